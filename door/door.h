// Starting the console as the command line asks: the user's terminal in UTF-8 or in code
// page 437, or a BBS door's line as the drop file describes it:
// - comm type local (and every DOOR.SYS and DORINFO): the standard streams, whether a
//   pseudo-terminal or pipes; a DOOR32.SYS socket (comm type 2): the inherited descriptor,
//   with telnet on it, or the standard streams when that handle is no socket (boards that
//   run standard I/O doors still name their own socket there);
// - a caller without ANSI gets one line saying so, and the program ends (status 0);
// - the idle limit (--idle, 5 minutes in a door) and the drop file's minutes left.
// A drop file that cannot be read or used, or a serial line, ends the program with a
// line on standard error (status 1). ZRX_MINUTE_MS, when set, is the length of a minute
// in milliseconds, for tests.
#pragma once
#include "console/console_options.h"
#include "console/text_page.h"

void console_start(Flavor flavor, const ConsoleOptions& options);
