// The glyph tables made from the font files at build time: shapes whose rows anyone can
// state, ink in every printable glyph, and the VGA's own 9-dot letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "image/pc_fonts.h"

namespace {

const PcFontId kFonts[] = {PcFontId::Vga, PcFontId::Ega, PcFontId::Bios};

const uint8_t* glyph(const PcFont& f, uint8_t ch, bool nine = false) {
  return (nine ? f.glyphs9 : f.glyphs) + ch * f.height;
}

TEST(PcFonts, BlocksLinesAndBlanksHaveTheirKnownRows) {
  for (PcFontId id : kFonts) {
    const PcFont& f = pc_font(id);
    SCOPED_TRACE(f.height);
    for (uint8_t blank : {uint8_t(0), uint8_t(' '), uint8_t(255)})
      EXPECT_TRUE(std::all_of(glyph(f, blank), glyph(f, blank) + f.height,
                              [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(glyph(f, 0xDB), glyph(f, 0xDB) + f.height,
                            [](uint8_t b) { return b == 0xFF; }));
    // Half blocks: the lower one is the upper one turned upside down.
    for (int r = 0; r < f.height; ++r) {
      EXPECT_EQ(glyph(f, 0xDD)[r], 0xF0);  // left half
      EXPECT_EQ(glyph(f, 0xDE)[r], 0x0F);  // right half
      EXPECT_EQ(glyph(f, 0xDC)[r], uint8_t(~glyph(f, 0xDF)[r]));
      EXPECT_EQ(glyph(f, 0xB3)[r], 0x18);  // the vertical line
    }
    // The horizontal line: one full row, nothing else.
    EXPECT_EQ(std::count(glyph(f, 0xC4), glyph(f, 0xC4) + f.height, 0xFF), 1);
    EXPECT_EQ(std::count(glyph(f, 0xC4), glyph(f, 0xC4) + f.height, 0x00), f.height - 1);
  }
}

TEST(PcFonts, EveryPrintableGlyphHasInkAndItsOwnShape) {
  for (PcFontId id : kFonts) {
    const PcFont& f = pc_font(id);
    for (int ch = 1; ch < 255; ++ch) {
      if (ch == ' ') continue;
      const uint8_t* g = glyph(f, uint8_t(ch));
      EXPECT_TRUE(std::any_of(g, g + f.height, [](uint8_t b) { return b != 0; }))
          << "font " << f.height << " byte " << ch;
    }
    const std::string a(glyph(f, 'A'), glyph(f, 'A') + f.height);
    const std::string b(glyph(f, 'B'), glyph(f, 'B') + f.height);
    EXPECT_NE(a, b);
  }
}

// The VGA draws a few letters differently in 9-dot cells (M, W, ...); the rest, and all
// line graphics, are the same as in 8-dot cells.
TEST(PcFonts, VgaNineDotShapesDifferOnlyForItsOwnLetters) {
  const PcFont& f = pc_font(PcFontId::Vga);
  auto same = [&](uint8_t ch) { return std::equal(glyph(f, ch), glyph(f, ch) + 16, glyph(f, ch, true)); };
  EXPECT_FALSE(same('M'));
  EXPECT_FALSE(same('W'));
  EXPECT_TRUE(same('A'));
  for (int ch = 0xB0; ch <= 0xDF; ++ch) EXPECT_TRUE(same(uint8_t(ch))) << ch;
  EXPECT_EQ(pc_font(PcFontId::Ega).glyphs9, pc_font(PcFontId::Ega).glyphs);
}

TEST(PcFonts, NamesOfTheCommandLine) {
  EXPECT_EQ(pc_font_named("vga"), PcFontId::Vga);
  EXPECT_EQ(pc_font_named("ega"), PcFontId::Ega);
  EXPECT_EQ(pc_font_named("bios"), PcFontId::Bios);
  EXPECT_EQ(pc_font_named("EGA"), std::nullopt);
  EXPECT_EQ(pc_font_named(""), std::nullopt);
}

}  // namespace
