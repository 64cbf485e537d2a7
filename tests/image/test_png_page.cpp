// Pages of cells written as PNG and decoded again with libpng: every pixel of every cell
// against the glyph tables and the VGA palette, for each font, 9-dot cells, iCE colours,
// blink, scaling, the 4:3 shape and an empty page.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pc/palette.h"
#include "pc/pc.h"
#include "image/png_page.h"
#include "tests/support/page_png.h"

namespace {

using test_support::DecodedPng;

struct Cell {
  int row, col;
  uint8_t ch, attr;
};

std::vector<uint8_t> page_of(int rows, std::initializer_list<Cell> cells) {
  std::vector<uint8_t> page(size_t(rows) * kRowBytes, 0);
  for (const Cell& c : cells) {
    page[size_t(cell_offset(c.row, c.col))] = c.ch;
    page[size_t(cell_offset(c.row, c.col)) + 1] = c.attr;
  }
  return page;
}

using test_support::glyph_dot;
using test_support::page_png;

// Every pixel of every cell: the glyph's dot in the cell's foreground or background.
// `row_of(y)` is the font row that pixel row y of a cell shows.
template <class RowOf>
void expect_cells(const DecodedPng& png, const std::vector<uint8_t>& page, int rows,
                  const ImageOptions& opt, int cell_w, int cell_h, RowOf row_of) {
  ASSERT_TRUE(png.ok) << png.error;
  ASSERT_EQ(png.width, kCols * cell_w);
  ASSERT_EQ(png.height, rows * cell_h);
  const int scale = opt.scale;
  int wrong = 0;
  for (int y = 0; y < png.height && wrong < 5; ++y)
    for (int x = 0; x < png.width && wrong < 5; ++x) {
      const int row = y / cell_h, col = x / cell_w;
      const uint8_t ch = page[size_t(cell_offset(row, col))];
      const uint8_t attr = page[size_t(cell_offset(row, col)) + 1];
      const int bg = opt.ice ? attr >> 4 : (attr >> 4) & 7;
      const bool ink = glyph_dot(opt, ch, row_of(y % cell_h), x % cell_w / scale);
      const Rgb want = vga_rgb(ink ? attr & 15 : bg);
      if (png.at(x, y) == want) continue;
      ++wrong;
      ADD_FAILURE() << "pixel " << x << "," << y << " (cell row " << row << " col " << col
                    << ", byte " << int(ch) << ") is not colour " << (ink ? attr & 15 : bg);
    }
}

void expect_plain_cells(const DecodedPng& png, const std::vector<uint8_t>& page, int rows,
                        const ImageOptions& opt) {
  const int h = pc_font(opt.font).height;
  expect_cells(png, page, rows, opt, (opt.nine_dots ? 9 : 8) * opt.scale, h * opt.scale,
               [&](int y) { return y / opt.scale; });
}

// Two rows of text, line graphics, blocks and blinking or iCE attributes over a page of
// zero cells.
const std::vector<uint8_t> kMixed = page_of(
    2, {{0, 0, 'H', 0x1E}, {0, 1, 'i', 0x1E}, {0, 2, 0xDB, 0x04}, {0, 3, 0xC4, 0x2F},
        {0, 4, 0xC4, 0x2F}, {0, 5, 0xB3, 0x07}, {0, 6, 0xC3, 0x70}, {0, 79, 'M', 0x0A},
        {1, 0, 0xB1, 0x9C}, {1, 1, 'B', 0xF1}, {1, 2, 0xDF, 0x8E}, {1, 78, 0xFE, 0x47},
        {1, 79, 0x01, 0xCF}});

struct OptionCase {
  const char* name;
  ImageOptions opt;
};
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class PagePng : public ::testing::TestWithParam<OptionCase> {};

TEST_P(PagePng, EveryCellIsItsGlyphInItsColours) {
  const ImageOptions& opt = GetParam().opt;
  const DecodedPng png = page_png(kMixed, 2, opt);
  EXPECT_EQ(png.bit_depth, 4);
  EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.palette_entries, 16);
  expect_plain_cells(png, kMixed, 2, opt);
}

INSTANTIATE_TEST_SUITE_P(
    Options, PagePng,
    ::testing::Values(OptionCase{"vga", {}},
                      OptionCase{"vga_ice", {PcFontId::Vga, false, 1, false, true}},
                      OptionCase{"vga_9_dots", {PcFontId::Vga, true, 1, false, false}},
                      OptionCase{"vga_9_dots_ice_scale_3", {PcFontId::Vga, true, 3, false, true}},
                      OptionCase{"ega", {PcFontId::Ega, false, 1, false, false}},
                      OptionCase{"ega_9_dots", {PcFontId::Ega, true, 1, false, false}},
                      OptionCase{"bios_scale_2", {PcFontId::Bios, false, 2, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// Colours chosen by hand for the two meanings of bit 7, so a mistake shared by the
// checker above and the writer still shows.
TEST(PagePng, BlinkIsDrawnVisibleAndIceBrightensTheBackground) {
  const auto page = page_of(1, {{0, 0, ' ', 0x9E}, {0, 1, 0xDB, 0x9E}});
  const DecodedPng blink = page_png(page, 1, {});
  const DecodedPng ice = page_png(page, 1, {PcFontId::Vga, false, 1, false, true});
  ASSERT_TRUE(blink.ok && ice.ok);
  EXPECT_EQ(blink.at(3, 5), vga_rgb(1));   // blank: background blue, blink bit dropped
  EXPECT_EQ(ice.at(3, 5), vga_rgb(9));     // blank: background bright blue
  EXPECT_EQ(blink.at(11, 5), vga_rgb(14)); // full block: yellow, in its visible phase
  EXPECT_EQ(ice.at(11, 5), vga_rgb(14));
}

// In 9-dot cells a row of 0xC4 is one unbroken line, while letters keep a gap.
TEST(PagePng, NineDotLineGraphicsJoinTheirNeighbours) {
  std::vector<uint8_t> page = page_of(1, {});
  for (int c = 0; c < kCols; ++c) {
    page[size_t(cell_offset(0, c))] = c == 40 ? 'H' : 0xC4;
    page[size_t(cell_offset(0, c)) + 1] = 0x0F;
  }
  const DecodedPng png = page_png(page, 1, {PcFontId::Vga, true, 1, false, false});
  ASSERT_TRUE(png.ok) << png.error;
  ASSERT_EQ(png.width, 720);
  int line_row = -1;
  for (int y = 0; y < 16; ++y)
    if (png.at(0, y) == vga_rgb(15)) line_row = y;
  ASSERT_GE(line_row, 0);
  for (int x = 0; x < 720; ++x) {
    if (x / 9 == 40) continue;  // the H
    EXPECT_EQ(png.at(x, line_row), vga_rgb(15)) << "x " << x;
  }
  EXPECT_EQ(png.at(40 * 9 + 8, 5), vga_rgb(0));  // H's 9th column stays blank
  expect_plain_cells(png, page, 1, {PcFontId::Vga, true, 1, false, false});
}

// Every byte in 9-dot cells: wherever its 8th dot column is lit, its 9th is lit too for
// exactly the line graphics 0xC0 to 0xDF, and blank for every other byte.
TEST(PagePng, TheNinthColumnRepeatsTheEighthForLineGraphicsOnly) {
  std::vector<uint8_t> page = page_of(4, {});
  for (int b = 0; b < 256; ++b) {
    page[size_t(cell_offset(b / 64, b % 64))] = uint8_t(b);
    page[size_t(cell_offset(b / 64, b % 64)) + 1] = 0x0F;
  }
  const ImageOptions opt{PcFontId::Vga, true, 1, false, false};
  const DecodedPng png = page_png(page, 4, opt);
  ASSERT_TRUE(png.ok) << png.error;
  const PcFont& font = pc_font(PcFontId::Vga);
  int lit_eighth = 0;
  for (int b = 0; b < 256; ++b) {
    const bool repeats = b >= 0xC0 && b <= 0xDF;
    for (int y = 0; y < 16; ++y) {
      const int x = (b % 64) * 9, top = (b / 64) * 16;
      const bool eighth = png.at(x + 7, top + y) == vga_rgb(15);
      EXPECT_EQ(eighth, bool(font.glyphs9[b * font.height + y] & 1)) << "byte " << b;
      if (!eighth) continue;
      ++lit_eighth;
      EXPECT_EQ(png.at(x + 8, top + y), vga_rgb(repeats ? 15 : 0)) << "byte " << b << " row " << y;
    }
  }
  EXPECT_GT(lit_eighth, 100);  // the check saw both kinds of glyph at work
}

TEST(PagePng, AnEmptyPageIsOneBlackRow) {
  const DecodedPng png = page_png({}, 0, {});
  ASSERT_TRUE(png.ok) << png.error;
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 16);
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x) ASSERT_EQ(png.at(x, y), vga_rgb(0));
}

// A long page (--long gives up to 100000 rows) of 62501 rows: 1000016 pixel rows, just
// past libpng's default bound of a million.
TEST(PagePng, ALongPageIsWrittenWhole) {
  constexpr int kRows = 62501;
  const std::vector<uint8_t> page(size_t(kRows) * kCols * 2, 0);
  std::FILE* out = std::fopen("/dev/null", "wb");
  ASSERT_NE(out, nullptr);
  std::string error;
  EXPECT_TRUE(write_page_png(out, page.data(), kRows, {}, error)) << error;
  std::fclose(out);
}

// The 4:3 shape: each cell is taller by whole repeated dot rows, each dot row shown once
// or twice, in order, the same in every cell. `cell_w` x `cell_h` is the cell at scale 1
// (8x19 for 8x16 cells, 9x22 for 9x16 ones); a scale of N repeats every pixel of that
// image N x N times, so the image is exactly N times as wide and as high.
struct AspectCase {
  const char* name;
  ImageOptions opt;
  int cell_w, cell_h;
};
void PrintTo(const AspectCase& c, std::ostream* os) { *os << c.name; }

class AspectPng : public ::testing::TestWithParam<AspectCase> {};

TEST_P(AspectPng, CellsGrowByWholeRepeatedRows) {
  const AspectCase& c = GetParam();
  const int h = pc_font(c.opt.font).height, scale = c.opt.scale;
  std::vector<int> rows_of;  // font row of each unscaled pixel row: spread evenly, in order
  for (int y = 0; y < c.cell_h; ++y) rows_of.push_back(y * h / c.cell_h);
  ASSERT_EQ(rows_of.back(), h - 1);
  for (int y = 1; y < c.cell_h; ++y) ASSERT_LE(rows_of[size_t(y)] - rows_of[size_t(y) - 1], 1);
  const DecodedPng png = page_png(kMixed, 2, c.opt);
  expect_cells(png, kMixed, 2, c.opt, c.cell_w * scale, c.cell_h * scale,
               [&](int y) { return rows_of[size_t(y / scale)]; });
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, AspectPng,
    ::testing::Values(AspectCase{"vga_640x480", {PcFontId::Vga, false, 1, true, false}, 8, 19},
                      AspectCase{"vga_9_dots", {PcFontId::Vga, true, 1, true, false}, 9, 22},
                      AspectCase{"vga_scale_2", {PcFontId::Vga, false, 2, true, false}, 8, 19},
                      AspectCase{"vga_9_dots_scale_2", {PcFontId::Vga, true, 2, true, false}, 9, 22},
                      AspectCase{"vga_9_dots_scale_3", {PcFontId::Vga, true, 3, true, false}, 9, 22},
                      AspectCase{"ega_350_lines", {PcFontId::Ega, false, 1, true, false}, 8, 19},
                      AspectCase{"ega_scale_4", {PcFontId::Ega, false, 4, true, false}, 8, 19},
                      AspectCase{"bios_50_rows", {PcFontId::Bios, false, 1, true, false}, 8, 10}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
