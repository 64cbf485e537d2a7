/*
 * Builds page frames cell by cell and compares a whole terminal with one. A cell is two bytes,
 * character then attribute, addressed by row and column from 1. Link::show sends a frame through
 * the presenter into its terminal, after which shows can check the outcome.
 */
#include "frame_check.h"

#include <algorithm>

void set_cell(Frame& f, int row, int col, uint8_t ch, uint8_t attr) {
  f.cells[(row - 1) * kRowBytes + (col - 1) * 2] = ch;
  f.cells[(row - 1) * kRowBytes + (col - 1) * 2 + 1] = attr;
}

uint8_t char_at(const Frame& f, int row, int col) {
  return f.cells[(row - 1) * kRowBytes + (col - 1) * 2];
}

uint8_t attr_at(const Frame& f, int row, int col) {
  return f.cells[(row - 1) * kRowBytes + (col - 1) * 2 + 1];
}

std::unique_ptr<Frame> blank_frame(int rows, uint8_t attr) {
  auto f = std::make_unique<Frame>();
  // Fills all kMaxRows rows, not just the visible ones, so raising f->rows later uncovers blanks
  // in the same attribute.
  for (int r = 1; r <= kMaxRows; ++r)
    for (int c = 1; c <= kCols; ++c) set_cell(*f, r, c, ' ', attr);
  f->rows = rows;
  return f;
}

void randomize_cell(Frame& f, int row, int col, std::mt19937& rng) {
  set_cell(f, row, col, uint8_t(rng()), uint8_t(rng()));
}

testing::AssertionResult shows(const VtScreen& vt, const Frame& f, ColorMode mode, bool ice) {
  for (int r = 1; r <= vt.rows(); ++r)
    for (int c = 1; c <= vt.cols(); ++c) {
      VtCell got = vt.cell(r, c);
      std::string m;
      if (r <= f.rows && c <= kCols) {
        m = cell_mismatch(got, char_at(f, r, c), attr_at(f, r, c), mode, ice);
      } else if (got.ch != 0 || !VTERM_COLOR_IS_DEFAULT_BG(&got.bg)) {
        m = "not blank outside the page";
      }
      if (!m.empty())
        return testing::AssertionFailure() << "row " << r << " col " << c << ": " << m;
    }
  // The cursor is expected at the nearest place that both page and terminal have: row 25 on a
  // 24-row terminal becomes row 24. The inner clamp keeps the upper bound from falling below 1
  // when f.rows is 0.
  int want_row = std::clamp(f.cursor_row, 1, std::min(std::clamp(f.rows, 1, kMaxRows), vt.rows()));
  int want_col = std::clamp(std::min(f.cursor_col, kCols), 1, vt.cols());
  if (vt.cursor_row() != want_row || vt.cursor_col() != want_col)
    return testing::AssertionFailure() << "cursor at " << vt.cursor_row() << ","
                                       << vt.cursor_col() << " want " << want_row << ","
                                       << want_col;
  if (vt.cursor_visible() != f.cursor_visible)
    return testing::AssertionFailure() << "cursor visibility differs";
  return testing::AssertionSuccess();
}

std::string Link::show(const Frame& f) {
  std::string out;
  // st carries over from call to call, so the terminal must receive each output once and in order
  // to stay in step with it.
  present_frame(out, st, f, abilities, size);
  vt.feed(out);
  return out;
}
