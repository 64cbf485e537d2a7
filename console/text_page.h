// The emulated PC colour text page: 80 columns, 25/43/50 rows of character and
// attribute bytes, a cursor and a current colour. It is the one truth of what the
// display shows; the presenter only copies it to the terminal.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pc/code_page_list.h"
#include "pc/page_look.h"
#include "pc/pc.h"

inline constexpr int kMaxRows = 50;
inline constexpr int kPageBytes = kMaxRows * kRowBytes;
inline constexpr int kPageCells = kMaxRows * kCols;

// The line rules differ between the two programs and are chosen once at start.
//  Viewer: a line feed inside write_text moves one row down in the same column; a line
//          break past the last row scrolls the whole page.
//  Form:   a line break on row 24 (or 25) scrolls rows 1-24 up; row 25 never scrolls.
enum class Flavor : uint8_t { Viewer, Form };

struct TextPage {
  uint8_t cells[kPageBytes];  // row-major, 160 bytes a row, rows beyond `rows` unused
  // The characters each row's bytes stand for: code page 437, or a picture's own code
  // page on the rows that show it.
  CodePage row_pages[kMaxRows] = {};
  int rows = 25;
  int row = 1, col = 1;       // cursor, 1-based
  bool pending = false;       // a character went into column 80; the next wraps first
  uint8_t colour = 7;         // current attribute
  uint8_t startup_colour = 7;
  bool cursor_visible = false;
  Flavor flavor = Flavor::Viewer;
  uint32_t scrolls = 0;       // scrolls so far, so a line editor can follow its text
  // Colours past the attribute's: empty while every cell shows its attribute's colours
  // (the usual page), else kPageCells of them, one a cell in the order of `cells` (cell
  // row, column at (row - 1) * 80 + column - 1). A side 0 shows the attribute's colour.
  // A cell written through the operations below goes back to its attribute's colours;
  // setting a mode or clearing the page drops them all.
  std::vector<CellColour> colours;
};

// A fresh page of `rows` rows: blanks in the start-up colour, colour reset, cursor 1,1.
void page_set_mode(TextPage& p, int rows);
// All rows blank in the current colour; cursor 1,1.
void page_clear(TextPage& p);
// Cursor to row, column (1-based, held inside the page).
void page_move(TextPage& p, int row, int col);
// Code page 437 text at the cursor in the current colour, with wrap and line-feed rules.
void page_write(TextPage& p, std::string_view text);
// Cursor to column 1 of the next row, scrolling as the flavour says.
void page_newline(TextPage& p);
// Cell access: character and attribute of row, column (1-based).
inline uint8_t page_char(const TextPage& p, int row, int col) {
  return p.cells[cell_offset(row - 1, col - 1)];
}
inline uint8_t page_attr(const TextPage& p, int row, int col) {
  return p.cells[cell_offset(row - 1, col - 1) + 1];
}
// The colours of its own of row, column (1-based): {} for the attribute's.
inline CellColour page_colour(const TextPage& p, int row, int col) {
  return p.colours.empty() ? CellColour{} : p.colours[size_t((row - 1) * kCols + col - 1)];
}
// Gives the page colours of its own, all the attribute's so far (`on`), or drops them.
void page_use_colours(TextPage& p, bool on);
