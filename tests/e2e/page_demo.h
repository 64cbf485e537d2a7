// The page that prog_page_demo draws and the end-to-end tests expect on the terminal:
// every glyph beside its code, every foreground on every background, blinking cells.
#pragma once
#include <cstdint>

#include "console/text_page.h"

inline constexpr int kDemoRows = 25;

//  rows 1-16   16 entries of 5 cells a row, entry k of row r for code 16*r + k:
//              two hex digits (7 on 0), ':' (8 on 0), the glyph (14 on 1), a blank
//  rows 17-24  background 0-7, entry f for foreground 0-15: the hex digits of f and
//              of the background, a full block and a medium shade, all in that
//              colour, then a blank (7 on 0)
//  row 25      "Blink: " (7 on 0), then letters whose attributes run through all
//              backgrounds with blink on two cells of three
inline void demo_page(uint8_t* cells) {
  const char* hex = "0123456789ABCDEF";
  auto put = [&](int row, int col, uint8_t ch, uint8_t attr) {
    uint8_t* c = cells + (row - 1) * kRowBytes + (col - 1) * 2;
    c[0] = ch;
    c[1] = attr;
  };
  for (int code = 0; code < 256; ++code) {
    int row = code / 16 + 1, col = code % 16 * 5 + 1;
    put(row, col, uint8_t(hex[code >> 4]), 0x07);
    put(row, col + 1, uint8_t(hex[code & 15]), 0x07);
    put(row, col + 2, ':', 0x08);
    put(row, col + 3, uint8_t(code), 0x1E);
    put(row, col + 4, ' ', 0x07);
  }
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      int row = 17 + bg, col = fg * 5 + 1;
      auto attr = uint8_t(bg << 4 | fg);
      put(row, col, uint8_t(hex[fg]), attr);
      put(row, col + 1, uint8_t(hex[bg]), attr);
      put(row, col + 2, 0xDB, attr);
      put(row, col + 3, 0xB1, attr);
      put(row, col + 4, ' ', 0x07);
    }
  }
  const char* label = "Blink: ";
  for (int col = 1; col <= 7; ++col) put(25, col, uint8_t(label[col - 1]), 0x07);
  for (int col = 8; col <= kCols; ++col) {
    auto attr = uint8_t((col * 7) & 0x7F);
    if (col % 3 != 0) attr |= 0x80;
    put(25, col, uint8_t('A' + col % 26), attr);
  }
}
