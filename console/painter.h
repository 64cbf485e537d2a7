// Writing a frame's cells to the terminal: the shortest cursor moves, the SGR changes
// and erasing, while tracking where the terminal's cursor is and what its SGR state is.
#pragma once
#include <cstdint>
#include <string>

#include "pc/palette.h"
#include "pc/pc.h"
#include "console/presenter.h"

inline const uint8_t* cell_at(const Frame& f, int row, int col) {  // 1-based
  return f.cells + cell_offset(row - 1, col - 1);
}

// `row` or `col` -1: unknown (col after a character in the terminal's last column,
// where the terminal may or may not be about to wrap).
struct Painter {
  const Frame* frame;
  const GlyphBytes* glyphs;  // the terminal's bytes for each glyph
  ColorMode mode;
  TermSize term;
  bool bce;  // erasing fills with the current SGR colours
  bool ice;  // attribute bit 7 is the bright half of the background, not blink
  SgrState sgr;
  int row, col;
  std::string out;

  // Moves the cursor to (r, c) by the fewest bytes, counting the SGR change that the next
  // cell (`next`, or null for none) needs after the move. Every cell before (r, c) on
  // row r must already show, or may be rewritten with, the frame's content.
  void move_to(int r, int c, const uint8_t* next);
  // Paints cell (r, c) of the frame, moving there first.
  void paint_cell(int r, int c);
  // Erases n cells from (r, c) in attribute attr: to the end of the line when they reach
  // the terminal's last column, else by erase character. Needs `bce`.
  void erase(int r, int c, int n, uint8_t attr);
  // Erases from (r, c) to the end of the screen in attribute attr. Needs `bce`.
  void erase_below(int r, int c, uint8_t attr);
  // The SGR change from `state` to attribute attr, appended to s.
  void add_sgr(std::string& s, SgrState& state, uint8_t attr) const {
    append_sgr(s, state, attr, mode, ice);
  }
};
