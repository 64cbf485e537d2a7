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
inline CellColour colour_at(const Frame& f, int row, int col) {  // 1-based
  return f.colours.empty() ? CellColour{} : f.colours[size_t((row - 1) * kCols + col - 1)];
}

// What a cell shows besides its glyph: its attribute and its colours of its own.
struct CellLook {
  uint8_t attr = 7;
  CellColour own;
  friend bool operator==(const CellLook&, const CellLook&) = default;
};
inline CellLook look_at(const Frame& f, int row, int col) {
  return {cell_at(f, row, col)[1], colour_at(f, row, col)};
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

  // Moves the cursor to (r, c) by the fewest bytes, counting the SGR change that cell
  // (r, c) needs after the move when it is to be painted (`to_paint`). Every cell before
  // (r, c) on row r must already show, or may be rewritten with, the frame's content.
  void move_to(int r, int c, bool to_paint);
  // Paints cell (r, c) of the frame, moving there first.
  void paint_cell(int r, int c);
  // Erases n cells from (r, c) in `look`: to the end of the line when they reach the
  // terminal's last column, else by erase character. Needs `bce`.
  void erase(int r, int c, int n, CellLook look);
  // Erases from (r, c) to the end of the screen in `look`. Needs `bce`.
  void erase_below(int r, int c, CellLook look);
  // The SGR change from `state` to attribute attr, appended to s.
  void add_sgr(std::string& s, SgrState& state, uint8_t attr) const {
    append_sgr(s, state, attr, mode, ice);
  }
  // The same to a cell's look, its own colours included.
  void add_sgr(std::string& s, SgrState& state, CellLook look) const {
    if (look.own.fg | look.own.bg) append_sgr(s, state, look.attr, look.own.fg, look.own.bg, mode, ice);
    else append_sgr(s, state, look.attr, mode, ice);
  }
};
