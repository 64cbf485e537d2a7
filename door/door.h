// Starting the console as the command line asks: the user's terminal in UTF-8 or in code
// page 437, or a BBS door's line as the drop file describes it:
// - comm type local (and every DOOR.SYS and DORINFO): the standard streams, whether a
//   pseudo-terminal or pipes; a DOOR32.SYS socket (comm type 2): the inherited descriptor,
//   with telnet on it, or the standard streams when that handle is no socket (boards that
//   run standard I/O doors still name their own socket there);
// - a caller without ANSI gets one line saying so, and the program ends (status 0);
// - the idle limit (--idle, 5 minutes in a door), which also bounds a write to a caller
//   who stopped reading, and the drop file's minutes left (a negative figure: none);
// - the closing screen held for a key or 10 seconds, so that the caller sees it.
// A drop file that cannot be read or used (a FIFO or a device in its place included), a
// serial line, or a socket handle that is no caller's connection is refused: the
// program is to end with status 1 and the message. ZRX_MINUTE_MS, when set, is the
// length of a minute in milliseconds, for tests.
#pragma once
#include <string>

#include "console/console_options.h"
#include "console/text_page.h"

// How the start went: `status` -1 when the console is ready; else the program is to end
// with that status, `message` (without the program's name) on standard error when there
// is one.
struct ConsoleStart {
  int status = -1;
  std::string message;
  bool ready() const { return status < 0; }
};

ConsoleStart console_start(Flavor flavor, const ConsoleOptions& options);
