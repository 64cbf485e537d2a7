// The pixel displays' streams decoded back to pixels: a sixel image through libsixel's
// decoder, kitty graphics and iTerm2 images through their base64 PNGs, each compared
// pixel for pixel with the PNG that --png writes of the same rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/base64.h"
#include "console/iterm_image.h"
#include "console/kitty_graphics.h"
#include "pc/pc.h"
#include "console/sixel.h"
#include "image/page_painter.h"
#include "tests/support/kitty_stream.h"
#include "tests/support/page_png.h"
#include "tests/support/sixel_decode.h"

namespace {

using test_support::decode_png;
using test_support::decode_sixel;
using test_support::kitty_commands;
using test_support::KittyCommand;
using test_support::page_png;

// Rows of every colour on every background, in shades, blocks, line graphics and text,
// blink bits included: each cell differs from its neighbours.
std::vector<uint8_t> sample_page(int rows) {
  // Eleven glyphs: a step right moves one place along the list and a step down moves seven, so
  // side by side or one above the other two cells never share a glyph.
  const uint8_t glyphs[] = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, 0xC4, 0xC5, 'Z', 'y', 0xF9};
  std::vector<uint8_t> page(size_t(rows) * kRowBytes);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kCols; ++c) {
      page[size_t(cell_offset(r, c))] = glyphs[(r * 7 + c) % std::size(glyphs)];
      // The attribute wraps at 256: row 1, column 2 gets 37 + 22 = 59, or 0x3B, bright cyan on
      // cyan's background 3, with glyph index (7 + 2) % 11 = 9, the 'y'.
      page[size_t(cell_offset(r, c)) + 1] = uint8_t((r * 37 + c * 11) & 0xFF);
    }
  return page;
}

// A sixel register holds a level in percent: 0xAA comes back as 0xAB.
bool near(Rgb a, Rgb b) {
  // Rounding to a whole percent moves a level by at most 1.275, and rounding back by half a level
  // more, so 2 is enough. VGA levels lie 85 apart, so a wrong palette colour still fails.
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

// The scale stands apart from the options because the painter takes it as an argument to draw,
// while page_png reads it from ImageOptions.
struct Look {
  const char* name;
  ImageOptions opt;
  int scale;
};

const Look kLooks[] = {
    {"vga 8 dots", {}, 1},
    {"vga 9 dots, scale 2", {.nine_dots = true}, 2},
    {"ega, aspect", {.font = PcFontId::Ega, .aspect = true}, 1},
    {"bios font, ice, scale 3", {.font = PcFontId::Bios, .ice = true}, 3},
};

TEST(SixelStream, DecodesToThePngOfTheSameRows) {
  constexpr int kRows = 3;
  const std::vector<uint8_t> page = sample_page(kRows);
  for (const Look& look : kLooks) {
    SCOPED_TRACE(look.name);
    ImageOptions opt = look.opt;
    // Only this copy carries the scale; the painter below is made from look.opt and gets the same
    // number through draw.
    opt.scale = look.scale;
    const test_support::DecodedPng want = page_png(page, kRows, opt);
    ASSERT_TRUE(want.ok) << want.error;
    IndexedImage image;
    make_page_painter(look.opt)->draw(page.data(), kRows, kCols, look.scale, image);
    std::string out;
    append_sixel(out, image, 0, image.height);
    const test_support::DecodedSixel got = decode_sixel(out);
    ASSERT_TRUE(got.ok);
    // Sizes are asserted before the loops, which index both images by the PNG's width and height.
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    // Mismatches are counted, so a bad look gives one failure and not one for each pixel.
    int wrong = 0;
    for (int y = 0; y < want.height; ++y)
      for (int x = 0; x < want.width; ++x) wrong += !near(got.at(x, y), want.at(x, y));
    EXPECT_EQ(wrong, 0);
  }
}

TEST(SixelStream, APartOfTheRowsIsThoseRowsAlone) {
  const std::vector<uint8_t> page = sample_page(4);
  const test_support::DecodedPng want = page_png(page, 4, {});
  IndexedImage image;
  make_page_painter({})->draw(page.data(), 4, kCols, 1, image);
  // Rows that start inside a band and end inside another.
  constexpr int kFirst = 21, kCount = 26;
  std::string out;
  // A sixel band is six rows. Row 21 is the fourth row of band 18 to 23, and the last row taken,
  // 46, is the fifth of band 42 to 47.
  append_sixel(out, image, kFirst, kCount);
  const test_support::DecodedSixel got = decode_sixel(out);
  ASSERT_TRUE(got.ok);
  ASSERT_EQ(got.width, want.width);
  // The height is the 26 rows asked for, not the 30 that five whole bands would cover.
  ASSERT_EQ(got.height, kCount);
  int wrong = 0;
  // Row 0 of the stream is row 21 of the page.
  for (int y = 0; y < kCount; ++y)
    for (int x = 0; x < want.width; ++x) wrong += !near(got.at(x, y), want.at(x, kFirst + y));
  EXPECT_EQ(wrong, 0);
}

TEST(SixelStream, TheFramingIsTheTerminalsAndRunsAreCounted) {
  // Four cells of one colour: 32 equal columns in each band.
  std::vector<uint8_t> page(kRowBytes, 0);
  // Foreground and background are both colour 1, so the glyph cannot show and all 640 columns are
  // equal.
  for (int c = 0; c < kCols; ++c) page[size_t(2 * c) + 1] = 0x11;  // blue on blue
  IndexedImage image;
  make_page_painter({})->draw(page.data(), 1, kCols, 1, image);
  std::string out;
  append_sixel(out, image, 0, 12);
  // Twelve rows make two bands, parted by '-'. '~' is 63 + 63, all six dots set, and !640 repeats
  // it across the width. Blue's 0xAA becomes 67 percent, and only the register in use is defined.
  EXPECT_EQ(out, "\x1bP0;1;0q\"1;1;640;12#1;2;0;0;67#1!640~-#1!640~\x1b\\");
}

TEST(KittyStream, AnUploadInChunksDecodesToThePng) {
  const std::vector<uint8_t> page = sample_page(25);
  const std::shared_ptr<const RowPainter> painter = make_page_painter({.nine_dots = true});
  const std::string png = painter->png(page.data(), 25, kCols, 1);
  const test_support::DecodedPng want = page_png(page, 25, {.nine_dots = true});
  ASSERT_TRUE(want.ok);
  std::string out;
  append_kitty_upload(out, 77, png);
  const std::vector<KittyCommand> cmds = kitty_commands(out);
  // With a single chunk the loop below would never reach a continuation.
  ASSERT_GT(cmds.size(), 1u) << "a page of this size takes several chunks";
  EXPECT_EQ(cmds.front().keys, "a=t,f=100,i=77,q=2,m=1");
  for (size_t i = 0; i < cmds.size(); ++i) {
    EXPECT_LE(cmds[i].payload.size(), 4096u);
    if (i > 0) {
      // Later chunks repeat neither the id nor the format; m=1 says more follows and m=0 closes
      // the upload.
      EXPECT_EQ(cmds[i].keys, i + 1 == cmds.size() ? "q=2,m=0" : "q=2,m=1");
    }
  }
  const test_support::DecodedPng got = decode_png(test_support::kitty_uploads(cmds)["77"]);
  ASSERT_TRUE(got.ok) << got.error;
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  // PNG is lossless, so this comparison is exact, unlike the sixel one.
  EXPECT_EQ(got.rgb, want.rgb);
}

TEST(KittyStream, PlacementsAndDeletesNameTheirImage) {
  std::string out;
  append_kitty_place(out, {.id = 5, .placement = 2, .x = 0, .y = 160, .w = 720, .h = 384});
  append_kitty_place(out, {.id = 5, .placement = 3, .x = 90, .y = 0, .w = 720, .h = 16,
                           .offset_y = 4});
  append_kitty_unplace(out, 5, 2);
  append_kitty_delete(out, 5);
  EXPECT_EQ(out,
            "\x1b_Ga=p,i=5,p=2,x=0,y=160,w=720,h=384,C=1,q=2\x1b\\"
            "\x1b_Ga=p,i=5,p=3,x=90,y=0,w=720,h=16,Y=4,C=1,q=2\x1b\\"
            "\x1b_Ga=d,d=i,i=5,p=2,q=2\x1b\\"
            "\x1b_Ga=d,d=I,i=5,q=2\x1b\\");
}

TEST(ItermStream, OneSequenceHoldsThePngAtItsSize) {
  const std::vector<uint8_t> page = sample_page(2);
  const std::string png = make_page_painter({})->png(page.data(), 2, kCols, 2);
  std::string out;
  // 80 columns of 8 dots at scale 2 are 1280 pixels, and 2 rows of 16 are 64.
  append_iterm_image(out, png, 1280, 64);
  // The size field counts the PNG's bytes before base64, not the longer encoded text.
  const std::string head = "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) +
                           ";width=1280px;height=64px;preserveAspectRatio=0:";
  ASSERT_TRUE(out.starts_with(head));
  ASSERT_EQ(out.back(), '\a');
  std::string bytes;
  // The payload lies between the header and the closing BEL, hence the 1 taken off. The asserts
  // above must come first, since substr throws if its start is past the end.
  ASSERT_TRUE(decode_base64(std::string_view(out).substr(head.size(), out.size() - head.size() - 1),
                            bytes));
  EXPECT_EQ(bytes, png);
  ImageOptions opt;
  opt.scale = 2;
  EXPECT_EQ(decode_png(bytes).rgb, page_png(page, 2, opt).rgb);
}

}  // namespace
