// --print --pixels over a picture with its own font and palette (an XBin of two cells):
// each protocol's image decoded again shows the picture's own glyphs in its own colours;
// colours past the sixteen exact, and the sixel registers when they are too few.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "output/extras.h"
#include "sources/targets.h"
#include "tests/support/kitty_stream.h"
#include "tests/support/png_decode.h"
#include "tests/support/sixel_decode.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::string;

// Two cells of a 512-glyph font of 8 rows: glyph 0x41 solid, its twin in the second half
// empty (foreground bit 3 picks it); colour 0 of the palette pure blue, colour 1 pure red.
Bytes two_cell_xbin() {
  Bytes b("XBIN\x1a\x02\x00\x01\x00\x08\x13", 11);  // 2 x 1, 8 rows, palette, font, 512
  Bytes palette(48, '\0');
  palette[2] = 63;  // colour 0: (0, 0, 63)
  palette[3] = 63;  // colour 1: (63, 0, 0)
  Bytes font(512 * 8, '\0');
  for (int row = 0; row < 8; ++row) font[0x41 * 8 + row] = char(0xFF);
  return b + palette + font + "A\x01" "A\x09";
}

std::string read_all(std::FILE* f) {
  std::rewind(f);
  std::string s;
  for (int c; (c = std::fgetc(f)) != EOF;) s += char(c);
  return s;
}

// The one image --print --pixels writes of `path` in `protocol`, decoded.
struct Printed {
  bool ok = false;
  int width = 0, height = 0;
  test_support::DecodedSixel sixel;
  test_support::DecodedPng png;
  Rgb at(int x, int y) const { return sixel.ok ? sixel.at(x, y) : png.at(x, y); }
};

Printed print_image(const std::string& path, PixelProtocol protocol) {
  Printed p;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = print_pixel_targets({target_named(path)}, {}, {}, protocol, out, err);
  const std::string bytes = read_all(out);
  EXPECT_EQ(status, 0) << read_all(err);
  std::fclose(out);
  std::fclose(err);
  EXPECT_EQ(bytes.back(), '\n');
  if (protocol == PixelProtocol::Sixel) {
    p.sixel = test_support::decode_sixel(bytes);
    p.ok = p.sixel.ok;
    p.width = p.sixel.width, p.height = p.sixel.height;
    return p;
  }
  std::string file;
  if (protocol == PixelProtocol::Kitty) {
    file = test_support::kitty_uploads(test_support::kitty_commands(bytes))[""];
  } else {
    const size_t colon = bytes.find(':'), bell = bytes.find('\a');
    if (!decode_base64(bytes.substr(colon + 1, bell - colon - 1), file)) return p;
  }
  p.png = test_support::decode_png(file);
  p.ok = p.png.ok;
  p.width = p.png.width, p.height = p.png.height;
  return p;
}

constexpr PixelProtocol kProtocols[] = {PixelProtocol::Sixel, PixelProtocol::Kitty,
                                        PixelProtocol::Iterm};

TEST(PixelPrint, TheOwnFontAndPaletteInEveryProtocol) {
  test_support::TempDir dir("pixel-print");
  const std::string path = dir.write("two.xb", two_cell_xbin());
  for (PixelProtocol protocol : kProtocols) {
    SCOPED_TRACE(int(protocol));
    const Printed got = print_image(path, protocol);
    ASSERT_TRUE(got.ok);
    const int width = got.width, height = got.height;
    auto at = [&](int x, int y) { return got.at(x, y); };
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    EXPECT_EQ(at(0, 0), (Rgb{255, 0, 0}));   // the solid glyph in colour 1
    EXPECT_EQ(at(7, 7), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(8, 0), (Rgb{0, 0, 255}));   // the empty twin shows colour 0
    EXPECT_EQ(at(15, 7), (Rgb{0, 0, 255}));
  }
}

// The colour of a cell of 24-bit colour: a full block in its foreground, or a blank on
// its background. The levels are steps of 20%, which a sixel register holds exactly, and
// none is a VGA colour.
struct OwnCell {
  bool block;
  Rgb colour;
};
constexpr OwnCell kOwnCells[] = {
    {true, {51, 102, 153}}, {true, {204, 51, 0}},  {false, {102, 204, 153}},
    {true, {153, 0, 204}},  {false, {51, 51, 51}}, {true, {255, 204, 102}},
    {false, {0, 153, 102}}, {true, {204, 204, 51}}, {true, {102, 0, 51}},
};

std::string sgr_rgb(int layer, Rgb c) {
  return "\x1b[" + std::to_string(layer) + ";2;" + std::to_string(c.r) + ";" +
         std::to_string(c.g) + ";" + std::to_string(c.b) + "m";
}

TEST(PixelPrint, ColoursPastSixteenAreExactInEveryProtocol) {
  test_support::TempDir dir("pixel-print-rgb");
  std::string text;
  for (const OwnCell& c : kOwnCells)
    text += "\x1b[0m" + (c.block ? sgr_rgb(38, c.colour) + "\xDB" : sgr_rgb(48, c.colour) + " ");
  const std::string path = dir.write("rgb.ans", text);
  for (PixelProtocol protocol : kProtocols) {
    SCOPED_TRACE(int(protocol));
    const Printed got = print_image(path, protocol);
    ASSERT_TRUE(got.ok);
    ASSERT_EQ(got.width, 640);
    for (size_t k = 0; k < std::size(kOwnCells); ++k) {
      SCOPED_TRACE(k);
      const int x = int(k) * 8;
      EXPECT_EQ(got.at(x, 0), kOwnCells[k].colour);
      EXPECT_EQ(got.at(x + 7, 15), kOwnCells[k].colour);
    }
  }
}

// 300 cells, each in a colour of its own: the sixel registers past the palette's sixteen
// go to 240 of them, the lower 0xRRGGBB first where the cells are as many; each of the
// others shows as the nearest colour of the 256 registers.
TEST(PixelPrint, SixelGivesTheRegistersToTheColoursOfMostCells) {
  constexpr int kColours = 300;
  std::vector<Rgb> colours;
  for (int i = 0; i < kColours; ++i)
    colours.push_back({uint8_t(i % 20 * 13), uint8_t(i / 20 * 17), 200});
  test_support::TempDir dir("pixel-print-many");
  std::string text;
  for (const Rgb c : colours) text += sgr_rgb(38, c) + "\xDB";
  const std::string path = dir.write("many.ans", text);
  // The registers the rule gives: the VGA's sixteen, then 240 by 0xRRGGBB.
  std::vector<Rgb> sorted = colours;
  std::sort(sorted.begin(), sorted.end(), [](Rgb a, Rgb b) {
    return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b);
  });
  // The VGA palette as IBM documented it.
  std::vector<Rgb> registers;
  for (int i = 0; i < 16; ++i) {
    const uint8_t lo = i & 8 ? 0x55 : 0, hi = i & 8 ? 0xFF : 0xAA;
    Rgb c{uint8_t(i & 4 ? hi : lo), uint8_t(i & 2 ? hi : lo), uint8_t(i & 1 ? hi : lo)};
    if (i == 6) c = {0xAA, 0x55, 0x00};  // brown
    registers.push_back(c);
  }
  registers.insert(registers.end(), sorted.begin(), sorted.begin() + 240);
  auto nearest = [&](Rgb c) {
    auto d = [&](Rgb r) {
      return (r.r - c.r) * (r.r - c.r) + (r.g - c.g) * (r.g - c.g) + (r.b - c.b) * (r.b - c.b);
    };
    Rgb best = registers[0];
    for (const Rgb r : registers)
      if (d(r) < d(best)) best = r;
    return best;
  };
  const Printed got = print_image(path, PixelProtocol::Sixel);
  ASSERT_TRUE(got.ok);
  int wrong = 0, exact = 0;
  for (int i = 0; i < kColours; ++i) {
    const Rgb want = nearest(colours[size_t(i)]);
    exact += want == colours[size_t(i)];
    const Rgb g = got.at(i % 80 * 8 + 3, i / 80 * 16 + 8);
    // A register holds percent: within 2 of each level.
    wrong += std::abs(g.r - want.r) > 2 || std::abs(g.g - want.g) > 2 || std::abs(g.b - want.b) > 2;
  }
  EXPECT_EQ(exact, 240);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
