// Wide pages (81 to 255 cells a row) as PNG, decoded again: every pixel of every cell
// against the glyph table and the palette, with 8- and 9-dot cells and odd widths whose
// last byte holds one pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pc/palette.h"
#include "pc/pc.h"
#include "image/png_page.h"
#include "tests/support/page_png.h"

namespace {

// A page of `columns` cells a row, every cell its own glyph and colours.
std::vector<uint8_t> wide_page(int rows, int columns) {
  std::vector<uint8_t> page(size_t(rows) * size_t(columns) * 2);
  for (size_t i = 0; i < page.size() / 2; ++i) {
    page[2 * i] = uint8_t(0xB0 + i * 7 % 80);        // blocks, line graphics, letters
    page[2 * i + 1] = uint8_t((i * 5 + 1) % 128);    // every colour on every background
  }
  return page;
}

using test_support::glyph_dot;
using test_support::page_png;

TEST(PngWide, EveryPixelOfWidePages) {
  struct Case {
    int columns;
    bool nine;
    int scale;
  } cases[] = {{160, false, 1}, {255, false, 1}, {81, true, 1}, {81, true, 3}, {81, false, 3}};
  const int rows = 3;
  for (const Case& c : cases) {
    ImageOptions opt;
    opt.columns = c.columns;
    opt.nine_dots = c.nine;
    opt.scale = c.scale;
    const std::vector<uint8_t> page = wide_page(rows, c.columns);
    const test_support::DecodedPng png = page_png(page, rows, opt);
    ASSERT_TRUE(png.ok) << png.error;
    const int cell_w = (c.nine ? 9 : 8) * c.scale, cell_h = 16 * c.scale;
    ASSERT_EQ(png.width, c.columns * cell_w) << c.columns;
    ASSERT_EQ(png.height, rows * cell_h);
    int wrong = 0;
    for (int y = 0; y < png.height && wrong < 3; ++y)
      for (int x = 0; x < png.width && wrong < 3; ++x) {
        const size_t at = (size_t(y / cell_h) * size_t(c.columns) + size_t(x / cell_w)) * 2;
        const uint8_t ch = page[at], attr = page[at + 1];
        const bool ink = glyph_dot(opt, ch, y % cell_h / c.scale, x % cell_w / c.scale);
        if (png.at(x, y) == vga_rgb(ink ? attr & 15 : (attr >> 4) & 7)) continue;
        ++wrong;
        ADD_FAILURE() << c.columns << " columns, " << (c.nine ? 9 : 8) << " dots, scale "
                      << c.scale << ": pixel " << x << "," << y;
      }
  }
}

}  // namespace
