// The picture page as a stream for a modern terminal or a pipe: UTF-8 text
// with SGR colours, one line per picture row, with the glyph table and SGR builder that
// the presenter uses.
#pragma once
#include <cstdint>
#include <string>

#include "pc/code_page_list.h"
#include "pc/palette.h"
#include "picture/ansi_stream.h"

// The last picture row to write, from a page and the largest row its cursor stood on:
// the last row that holds a non-zero cell, or max_row - 1 when that lies further down
// (rows the file reached with line feeds but left empty). -1 when there is nothing to
// write.
int print_last_row(const PageView& page, int max_row);
// The same for a page known to be blank from row `drawn_rows` on (0-based); below 0, any
// row may hold cells.
int print_last_row(const PageView& page, int max_row, int drawn_rows);

// Appends one row of 80 cells as a line: every cell's SGR change and glyph, the blanks at
// the end left out while they are black (background 0, no blink), then an SGR reset and
// a line feed. Each line starts from the reset state, so lines stand on their own.
// ColorMode::None writes the glyphs alone (no SGR at all) and leaves out every blank at
// the end. With `ice` bit 7 of an attribute is a bright background instead of blink.
void append_print_row(std::string& out, const uint8_t* row, ColorMode mode, bool ice);
// The same for a row of `width` cells.
void append_print_row(std::string& out, const uint8_t* row, int width, ColorMode mode,
                      bool ice, CodePage page = CodePage::Cp437);

// Appends rows 0 through print_last_row(page, max_row, drawn_rows), a line per row of its
// width, its bytes shown as the characters of `code_page`; `drawn_rows` below 0 stands for
// every row of the page. A page with colours, a palette or a font
// of its own shows its colours exactly in 24-bit colour, else as the nearest of the 256
// or 16 (a terminal has no font of a picture's: each byte is the character the code page
// gives it); its own iCE flag acts as `ice` does.
void append_print_picture(std::string& out, const PageView& page, int max_row, ColorMode mode,
                          bool ice, CodePage code_page = CodePage::Cp437, int drawn_rows = -1);
