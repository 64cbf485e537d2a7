// The console with no terminal, for tests: the same page and operations, keys from a
// script, standard output and beeps recorded. Reading the page: console_page()
// (console/backend.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"

// Starts the console headless. Each chunk of key bytes is decoded as a terminal sends
// it, and a pause follows each chunk (so "\x1b" alone is Esc); an empty chunk is one
// wait in which no key comes. The console's clock starts at 0 and moves only when a
// timed wait for keys ends without one, by the whole of that wait, so that session
// limits fall due without real time passing. `tall_rows` is the height
// the display has for the tall mode. When the keys run out, a read ends the session
// with status 1 (ConsoleEnd, console/console.h). `display`: false, there is nothing to
// draw on.
void console_init_headless(Flavor flavor, std::vector<std::string> key_chunks,
                           int tall_rows = 50, bool display = true);

// What went to standard output, and the beeps so far.
const std::string& console_stdout();
int console_beep_count();

// The console's clock, in milliseconds.
int64_t console_headless_now();

// A frame the display was given: when, its rows, its cells (rows x kRowBytes) and their
// own colours, with what the console lays over the page (a session limit's notice).
struct HeadlessFrame {
  int64_t at;
  int rows;
  std::string cells;
  std::vector<CellColour> colours;  // the page's colours of their own, or none
  std::string row_text(int row) const;  // 1-based, kCols code page 437 bytes
  uint8_t attr(int row, int col) const;
  CellColour colour(int row, int col) const;  // {} for the attribute's
};
// Every frame that differed from the one before, in order.
const std::vector<HeadlessFrame>& console_frames();
