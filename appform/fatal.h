// The fatal-error stop: a failure of the application file ends the program with one
// line naming the failure and the place of the failing step, then, on a console, waits
// for a key. The closing screen is not shown.
#pragma once

#include "appform/file_error.h"
#include "console/console.h"

// Writes "<message> in module ZRX_APP  at address <location>" below whatever the page
// shows and, unless standard input or output is redirected, "Hit any key to return to
// system" and waits for one key; then ends with status 0. `location` is "XXXX:XXXX",
// four upper-case hexadecimal digits on each side. Returns that end, or the session's
// end that came first.
ConsoleEnd fatal_stop(const char* message, const char* location);

// What the program does after the append: goes on (nothing returned) when the record was
// written; ends through the fatal-error stop when it failed, and with "*Break*" and
// status 0 when the applicant broke off the wait for the file.
[[nodiscard]] Ended end_unless_appended(const AppendOutcome& out);
