// The console's backend for code page 437 displays: a BBS caller's client reached
// through a door's line, or a local terminal that shows code page 437 (the Linux console
// with such a font, luit). Frames go through the code page 437 presenter, always 80x25;
// keys are 8-bit code page 437; over a telnet socket both directions speak telnet.
#pragma once
#include <memory>

#include "console/backend.h"
#include "console/bbs_glyphs.h"

struct Cp437Line {
  bool telnet = false;  // a socket door: telnet on the line (console/telnet.h)
  Cp437Display display = Cp437Display::BbsClient;
  // A door's caller: how long the closing screen waits for a key (0: not at all).
  int closing_wait_ms = 0;
};

// The line is whatever console/terminal.h was set up with: the user's terminal by
// default, or a door's line after term_use_line.
std::unique_ptr<ConsoleBackend> make_cp437_backend(Cp437Line line);
