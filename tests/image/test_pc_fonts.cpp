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

// The Amiga's Topaz as its screen shows it, 8 dots by 8, a few letters drawn here.
struct TopazLetter {
  uint8_t latin1;
  const char* rows[8];
};
const TopazLetter kTopaz[] = {
    {'A', {"...##...", "..####..", "..####..", ".##..##.", ".######.", "##....##", "##....##",
           "........"}},
    {'g', {"........", "........", "..###.##", ".##..##.", ".##..##.", "..####..", "##...##.",
           ".#####.."}},
    {0xE9, {"....##..", "...#....", "..####..", ".##..##.", ".######.", ".##.....", "..####..",
            "........"}},  // é
};

uint8_t row_byte(const char* dots) {
  uint8_t b = 0;
  for (int i = 0; i < 8; ++i) b = uint8_t(b << 1 | (dots[i] == '#'));
  return b;
}

// Every dot row comes twice, one under the other, as on the Amiga's interlaced screen,
// whatever code page is asked for: Topaz has ISO-8859-1's letters.
TEST(PcFonts, TopazHasTheAmigaShapesEachDotRowTwice) {
  for (CodePage page : {CodePage::Latin1, CodePage::Cp437}) {
    const PcFont& f = pc_font(PcFontId::Topaz, page);
    ASSERT_EQ(f.height, 16);
    for (const TopazLetter& l : kTopaz)
      for (int r = 0; r < 16; ++r)
        EXPECT_EQ(glyph(f, l.latin1)[r], row_byte(l.rows[r / 2])) << int(l.latin1) << " row " << r;
    EXPECT_FALSE(f.lacks['A']);
  }
}

// In another code page the PC fonts draw that page's characters: Cyrillic letters that
// look like Latin ones are drawn alike, line graphics stay, and what the font has no
// glyph for (the Arabic letters of 864) is marked and drawn as code page 437's.
TEST(PcFonts, CodePagesDrawTheirOwnCharacters) {
  for (PcFontId id : kFonts) {
    const PcFont& latin = pc_font(id), &cyrillic = pc_font(id, CodePage::Cp866);
    const int h = latin.height;
    EXPECT_TRUE(std::equal(glyph(cyrillic, 0x80), glyph(cyrillic, 0x80) + h, glyph(latin, 'A')));
    EXPECT_TRUE(std::equal(glyph(cyrillic, 0xE0), glyph(cyrillic, 0xE0) + h, glyph(latin, 'p')));
    EXPECT_TRUE(std::equal(glyph(cyrillic, 0xC4), glyph(cyrillic, 0xC4) + h, glyph(latin, 0xC4)));
    EXPECT_FALSE(std::equal(glyph(cyrillic, 0x8F), glyph(cyrillic, 0x8F) + h, glyph(latin, 0x8F)));
    EXPECT_FALSE(cyrillic.lacks[0x8F]);
    const PcFont& arabic = pc_font(id, CodePage::Cp864);
    EXPECT_TRUE(arabic.lacks[0xE0]);
    EXPECT_TRUE(std::equal(glyph(arabic, 0xE0), glyph(arabic, 0xE0) + h, glyph(latin, 0xE0)));
  }
}

TEST(PcFonts, NamesOfTheCommandLine) {
  EXPECT_EQ(pc_font_named("vga"), PcFontId::Vga);
  EXPECT_EQ(pc_font_named("ega"), PcFontId::Ega);
  EXPECT_EQ(pc_font_named("bios"), PcFontId::Bios);
  EXPECT_EQ(pc_font_named("topaz"), PcFontId::Topaz);
  EXPECT_EQ(pc_font_named("EGA"), std::nullopt);
  EXPECT_EQ(pc_font_named(""), std::nullopt);
}

}  // namespace
