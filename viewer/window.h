// The window of a picture page on the display: display rows 2 to the last show page
// rows from `top_row` on, 80 columns from `left_col` on (a page wider than the display
// pans).
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "pc/code_page_list.h"
#include "picture/ansi_stream.h"

struct Window {
  int top_row = 0;
  int left_col = 0;
  CodePage code_page = CodePage::Cp437;  // the characters of the picture's bytes
};

// The display rows below the status line that the user sees: all of the mode's, or on a
// terminal with fewer rows those it has.
int window_rows();

// Holds the window inside the page: never above row 0 or left of column 0, never so low
// or so far right that the rows the user sees pass the page's last row (so that every
// row can be reached), nor past its last column.
void hold_window(Window& w, const PageView& page);

// Copies the window's cells (character and attribute) onto every display row from row 2
// on, also those a small terminal clips, and gives those rows the window's code page;
// display row 1 is never written.
void copy_window(const Window& w, const PageView& page);

// The attribute the display shows for each of the page's: with a palette or a 512-glyph
// font of its own, the nearest colours of the VGA's (which is all a display of glyphs
// has; a 512-glyph font's bit 3 picks a glyph, no colour); none for a page without.
std::optional<std::array<uint8_t, 256>> shown_attributes(const PageView& page);

// Moves the window down as a terminal's screen scrolls with its cursor, so that the
// cursor's row is the window's last one once it passes the window; it never moves up.
void follow_row(Window& w, int cursor_row);
