// Writing a frame's cells to the terminal: the shortest cursor moves, the SGR changes
// and erasing, while tracking where the terminal's cursor is and what its SGR state is.
#pragma once
#include <cstdint>
#include <string>

#include "console/palette.h"
#include "console/presenter.h"

inline bool is_blank(uint8_t ch) { return ch == 0 || ch == ' ' || ch == 255; }

inline const uint8_t* cell_at(const Frame& f, int row, int col) {  // 1-based
  return f.cells + (row - 1) * kRowBytes + (col - 1) * 2;
}

// The background of attribute a: bits 4-6, or bits 4-7 with iCE colours.
inline int background(uint8_t a, bool ice) { return ice ? a >> 4 : (a >> 4) & 7; }

// The attribute to send for `cell` from SGR state s: a blank shows only its background,
// so it keeps the foreground and blink that s knows.
inline uint8_t attr_to_send(const SgrState& s, const uint8_t* cell, bool ice) {
  uint8_t a = cell[1];
  if (!is_blank(cell[0])) return a;
  if (s.fg >= 0) a = uint8_t((a & 0xF0) | s.fg);
  if (s.blink >= 0 && !ice) a = uint8_t((a & 0x7F) | s.blink << 7);
  return a;
}

// `row` or `col` -1: unknown (col after a character in the terminal's last column,
// where the terminal may or may not be about to wrap).
struct Painter {
  const Frame* frame;
  ColorMode mode;
  TermSize term;
  bool bce;  // erasing fills with the current SGR background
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
  // Erases n cells from (r, c) in background bg: to the end of the line when they reach
  // the terminal's last column, else by erase character. Needs `bce`.
  void erase(int r, int c, int n, int bg);
  // Erases from (r, c) to the end of the screen in background bg. Needs `bce`.
  void erase_below(int r, int c, int bg);
  // SGR with background bg, keeping the foreground and blink where they are known.
  void set_background(int bg);
  int background_of(const uint8_t* cell) const { return background(cell[1], ice); }
  void add_sgr(std::string& s, SgrState& state, const uint8_t* cell) const {
    append_sgr(s, state, attr_to_send(state, cell, ice), mode, ice);
  }
};
