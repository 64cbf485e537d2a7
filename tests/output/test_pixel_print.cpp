// --print --pixels over a picture with its own font and palette (an XBin of two cells):
// each protocol's image decoded again shows the picture's own glyphs in its own colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

TEST(PixelPrint, TheOwnFontAndPaletteInEveryProtocol) {
  test_support::TempDir dir("pixel-print");
  const std::string path = dir.write("two.xb", two_cell_xbin());
  for (PixelProtocol protocol : {PixelProtocol::Sixel, PixelProtocol::Kitty, PixelProtocol::Iterm}) {
    SCOPED_TRACE(int(protocol));
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_EQ(print_pixel_targets({target_named(path)}, {}, {}, protocol, out, err), 0)
        << read_all(err);
    const std::string bytes = read_all(out);
    std::fclose(out);
    std::fclose(err);
    ASSERT_EQ(bytes.back(), '\n');
    // The image as RGB at (x, y).
    std::function<Rgb(int, int)> at;
    int width = 0, height = 0;
    test_support::DecodedSixel six;
    test_support::DecodedPng png;
    if (protocol == PixelProtocol::Sixel) {
      six = test_support::decode_sixel(bytes);
      ASSERT_TRUE(six.ok);
      width = six.width, height = six.height;
      at = [&](int x, int y) { return six.at(x, y); };
    } else {
      std::string file;
      if (protocol == PixelProtocol::Kitty) {
        file = test_support::kitty_uploads(test_support::kitty_commands(bytes))[""];
      } else {
        const size_t colon = bytes.find(':'), bell = bytes.find('\a');
        ASSERT_TRUE(decode_base64(bytes.substr(colon + 1, bell - colon - 1), file));
      }
      png = test_support::decode_png(file);
      ASSERT_TRUE(png.ok) << png.error;
      width = png.width, height = png.height;
      at = [&](int x, int y) { return png.at(x, y); };
    }
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    EXPECT_EQ(at(0, 0), (Rgb{255, 0, 0}));   // the solid glyph in colour 1
    EXPECT_EQ(at(7, 7), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(8, 0), (Rgb{0, 0, 255}));   // the empty twin shows colour 0
    EXPECT_EQ(at(15, 7), (Rgb{0, 0, 255}));
  }
}

}  // namespace
