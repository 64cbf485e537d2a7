// Pictures with a palette, a font or colours of their own through --print, --png and
// --info: exact colours where the output has them, the nearest where it has fewer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "output/by_name.h"
#include "tests/support/png_decode.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::string;

Bytes xbin(int width, int height, int font_height, uint8_t flags) {
  Bytes b("XBIN\x1a", 5);
  b += char(width), b += char(width >> 8), b += char(height), b += char(height >> 8);
  b += char(font_height);
  b += char(flags);
  return b;
}

// Colour 0 a pure blue (0, 0, 63), colour 1 a pure red (63, 0, 0), the rest black.
Bytes blue_red_palette() {
  Bytes p(48, '\0');
  p[2] = 63;
  p[3] = 63;
  return p;
}

std::string read_all(std::FILE* f) {
  std::rewind(f);
  std::string s;
  for (int c; (c = std::fgetc(f)) != EOF;) s += char(c);
  return s;
}

class FormatOutputs : public ::testing::Test {
 protected:
  std::string print(const std::string& path, ColorMode mode) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    PrintOptions opt;
    opt.colors = mode;
    EXPECT_EQ(run_print({path}, opt, out, err), 0);
    std::string s = read_all(out);
    err_ = read_all(err);
    std::fclose(out);
    std::fclose(err);
    return s;
  }
  test_support::DecodedPng png(const std::string& path) {
    std::FILE* err = std::tmpfile();
    PngRequest req;
    req.output_dir = dir_.path();
    EXPECT_EQ(run_png(png_inputs_of_files({path}), req, err), 0);
    std::fclose(err);
    const size_t slash = path.rfind('/');
    return test_support::decode_png(test_support::read_file(dir_.file(path.substr(slash + 1) + ".png")));
  }
  test_support::TempDir dir_{"zrx-format-outputs"};
  std::string err_;
};

// One cell "A" in colour 1 on colour 0 of the picture's palette.
TEST_F(FormatOutputs, PrintShowsTheOwnPaletteExactlyOrTheNearest) {
  const std::string path = dir_.write("one.xb", xbin(1, 1, 16, 0x01) + blue_red_palette() + "A\x01");
  struct Case {
    ColorMode mode;
    const char* line;
  } cases[] = {
      {ColorMode::Truecolor, "\x1b[38;2;255;0;0;48;2;0;0;255mA\x1b[0m\n"},
      {ColorMode::Colors256, "\x1b[38;5;196;48;5;21mA\x1b[0m\n"},
      {ColorMode::Colors16, "\x1b[31;44mA\x1b[0m\n"},  // red (170, 0, 0), blue (0, 0, 170)
      {ColorMode::None, "A\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(print(path, c.mode), c.line) << int(c.mode);
}

TEST_F(FormatOutputs, PrintShowsTundraColours) {
  Bytes t = "\x18TUNDRA24";
  t += Bytes("\x02" "Z\x00\xf0\x50\x50", 6);  // (240, 80, 80): nearest light red (255, 85, 85)
  const std::string path = dir_.write("one.tnd", t);
  EXPECT_EQ(print(path, ColorMode::Truecolor), "\x1b[38;2;240;80;80;48;2;0;0;0mZ\x1b[0m\n");
  EXPECT_EQ(print(path, ColorMode::Colors16), "\x1b[91;40mZ\x1b[0m\n");
}

// A font of 512 glyphs of 8 rows: glyph 0x41 solid, its twin in the second half empty;
// foreground bit 3 picks the twin and leaves colour 1.
TEST_F(FormatOutputs, PngDrawsTheOwnFontAndPalette) {
  Bytes font(512 * 8, '\0');
  for (int row = 0; row < 8; ++row) font[0x41 * 8 + row] = char(0xFF);
  const std::string path = dir_.write(
      "two.xb", xbin(2, 1, 8, 0x01 | 0x02 | 0x10) + blue_red_palette() + font + "A\x01" "A\x09");
  const test_support::DecodedPng img = png(path);
  ASSERT_TRUE(img.ok) << img.error;
  EXPECT_EQ(img.width, 16);
  EXPECT_EQ(img.height, 8);
  EXPECT_EQ(img.at(0, 0), (Rgb{255, 0, 0}));  // the solid glyph in colour 1
  EXPECT_EQ(img.at(7, 7), (Rgb{255, 0, 0}));
  EXPECT_EQ(img.at(8, 0), (Rgb{0, 0, 255}));  // the empty twin shows colour 0
  EXPECT_EQ(img.at(15, 7), (Rgb{0, 0, 255}));
}

TEST_F(FormatOutputs, PngOfColoursPastSixteenIsTrueColour) {
  const std::string path = dir_.write("c.ans", "\x1b[48;2;12;34;56m \x1b[38;5;208m\xdb");
  const test_support::DecodedPng img = png(path);
  ASSERT_TRUE(img.ok) << img.error;
  EXPECT_EQ(img.colour_type, 2);  // RGB
  EXPECT_EQ(img.at(0, 0), (Rgb{12, 34, 56}));
  EXPECT_EQ(img.at(12, 8), (Rgb{255, 135, 0}));  // xterm 208: cube 5, 2, 0
}

TEST_F(FormatOutputs, InfoNamesTheFormatTheSizeAndTheLook) {
  const std::string xb = dir_.write("two.xb", xbin(2, 1, 8, 0x03 | 0x10) + blue_red_palette() +
                                                  Bytes(512 * 8, '\0') + "ab" "cd");
  const std::string bin = dir_.write("wide.bin", Bytes(160 * 2 * 3, 'x'));
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(run_info({xb, bin}, out, err), 0);
  EXPECT_EQ(read_all(out),
            "File:        " + xb + "\n"
            "no SAUCE record\n"
            "Format:      XBin, by its header\n"
            "Size:        2 x 1 cells\n"
            "Own font:    yes, 512 glyphs of 8x8\n"
            "Own palette: yes\n"
            "\n"
            "File:        " + bin + "\n"
            "no SAUCE record\n"
            "Format:      BIN, by its name's extension .bin\n"
            "Size:        160 x 3 cells\n"
            "Own font:    no\n"
            "Own palette: no\n");
  std::fclose(out);
  std::fclose(err);
}

// What a damaged picture lacked goes to standard error; one too wide is refused.
TEST_F(FormatOutputs, PrintSaysWhatWasMissingAndRefusesTooWide) {
  const std::string cut = dir_.write("cut.xb", xbin(4, 2, 16, 0) + "ab");
  const std::string wide = dir_.write("wide.xb", xbin(1200, 1, 16, 0) + "ab");
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  PrintOptions opt;
  opt.colors = ColorMode::None;
  EXPECT_EQ(run_print({cut, wide}, opt, out, err), 1);
  EXPECT_EQ(read_all(out), "a\n");
  EXPECT_EQ(read_all(err), "zyrnox: " + cut + ": shown without 7 of its 8 cells\n"
                           "zyrnox: " + wide + ": 1200 columns, more than the 1000 shown; not shown\n");
  std::fclose(out);
  std::fclose(err);
}

}  // namespace
