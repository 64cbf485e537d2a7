/*
 * Checks code page 437 in both directions, byte to UTF-8 glyph and code point back to byte, with
 * sweeps over bytes 1 to 254 and hand-picked cases. Bytes 0 and 255 stay out of the sweeps because
 * both show as a space, the glyph of 0x20.
 */
#include "pc/cp437.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/utf8.h"

namespace {

TEST(Cp437, EveryByteIsOneCharacterAndRoundTrips) {
  for (int b = 1; b < 255; ++b) {
    const long cp = test_support::utf8_single(cp437_glyph(static_cast<uint8_t>(b)));
    // Stops the test on a negative value, which the cast below would turn into a huge code point.
    ASSERT_GE(cp, 0) << "byte " << b;
    EXPECT_EQ(cp437_from_unicode(static_cast<uint32_t>(cp)), b) << "byte " << b;
  }
}

TEST(Cp437, ZeroAndFfAreBlank) {
  EXPECT_EQ(cp437_glyph(0), " ");
  EXPECT_EQ(cp437_glyph(255), " ");
  // A no-break space leads back to 255, while a plain space leads to 0x20.
  EXPECT_EQ(cp437_from_unicode(0xA0), 255);
}

TEST(Cp437, KnownGlyphs) {
  struct Case {
    uint8_t byte;
    const char* glyph;
  };
  const Case cases[] = {
      {0x01, "☺"}, {0x07, "•"}, {0x0A, "◙"}, {0x10, "►"}, {0x1F, "▼"}, {0x41, "A"},
      {0x5C, "\\"}, {0x7F, "⌂"}, {0x80, "Ç"}, {0x9E, "₧"}, {0xB0, "░"}, {0xB3, "│"},
      {0xC0, "└"}, {0xC3, "├"}, {0xC4, "─"}, {0xDB, "█"}, {0xE1, "ß"}, {0xE5, "σ"},
      {0xE6, "µ"}, {0xEA, "Ω"}, {0xF9, "∙"}, {0xFA, "·"}, {0xFC, "ⁿ"}, {0xFE, "■"},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_glyph(c.byte), c.glyph) << "byte " << int(c.byte);
}

TEST(Cp437, GlyphsAreDistinct) {
  for (int a = 1; a < 255; ++a)
    for (int b = a + 1; b < 255; ++b)
      ASSERT_NE(cp437_glyph(uint8_t(a)), cp437_glyph(uint8_t(b))) << a << " and " << b;
}

TEST(Cp437, ReverseLookupOfOtherCodePoints) {
  struct Case {
    uint32_t cp;
    int byte;
  };
  // -1 means no byte: U+000A gets it although byte 0x0A has a glyph, since lookup goes by the
  // glyph's code point. Lookalikes are accepted too: Greek beta, U+03B2, gives 0xE1, whose own
  // glyph is "ß".
  const Case cases[] = {
      {'A', 'A'},     {' ', ' '},     {'~', '~'},       {0x00, -1},     {0x0A, -1},
      {0x1B, -1},     {0x7F, -1},     {0x80, -1},       {0xE9, 0x82},   {0x2302, 0x7F},
      {0x263A, 0x01}, {0x25BC, 0x1F}, {0x03B2, 0xE1},   {0x03BC, 0xE6}, {0x2126, 0xEA},
      {0x20AC, -1},   {0x4E2D, -1},   {0x1F600, -1},    {0x110000, -1}, {0xFFFFFFFF, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_from_unicode(c.cp), c.byte) << "U+" << std::hex << c.cp;
}

}  // namespace
