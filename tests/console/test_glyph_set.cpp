// The terminal's character set: the codeset the locale names, the glyphs sent in it
// (iconv where the codeset has them, ASCII look-alikes where not) and typed bytes read
// from it.
#include "console/glyph_set.h"

#include <gtest/gtest.h>

#include <string>

#include "console/keys.h"

namespace {

struct LocaleCase {
  const char *lc_all, *lc_ctype, *lang;
  const char* codeset;
};

const LocaleCase kLocales[] = {
    {nullptr, nullptr, "de_DE.ISO-8859-1", "ISO-8859-1"},
    {nullptr, nullptr, "en_US.UTF-8", ""},
    {nullptr, nullptr, "en_US.utf8", ""},
    {nullptr, nullptr, "C", ""},  // C and POSIX count as UTF-8
    {nullptr, nullptr, "POSIX", ""},
    {nullptr, nullptr, "C.UTF-8", ""},
    {nullptr, nullptr, "en_US", ""},  // no codeset named
    {nullptr, nullptr, "de_DE.ISO-8859-15@euro", "ISO-8859-15"},
    {nullptr, nullptr, nullptr, ""},
    {"C", nullptr, "de_DE.ISO-8859-1", ""},  // LC_ALL first
    {"", "ru_RU.KOI8-R", "de_DE.ISO-8859-1", "KOI8-R"},  // an empty one does not count
    {nullptr, "en_US.UTF-8", "de_DE.ISO-8859-1", ""},
};

TEST(GlyphSet, CodesetOfTheLocale) {
  for (const LocaleCase& c : kLocales) {
    EXPECT_EQ(locale_codeset(c.lc_all, c.lc_ctype, c.lang), c.codeset)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

struct GlyphCase {
  uint8_t byte;
  const char* latin1;  // what ISO-8859-1 is sent
  const char* koi8r;   // what KOI8-R is sent
  char ascii;
};

const GlyphCase kGlyphs[] = {
    {'A', "A", "A", 'A'},
    {0x82, "\xE9", "e", 'e'},     // é: Latin-1 has it, KOI8-R not
    {0xE1, "\xDF", "B", 'B'},     // ß
    {0xB0, ".", "\x90", '.'},     // ░: KOI8-R has the shades
    {0xC4, "-", "\x80", '-'},     // ─
    {0xDB, "#", "\x8D", '#'},     // █
    {0x01, "o", "o", 'o'},        // ☺
    {0xFA, "\xB7", "\x9E", '.'},  // ·
};

TEST(GlyphSet, GlyphsInTheCodesetOrAsLookAlikes) {
  const std::optional<GlyphSet> latin1 = codeset_glyph_set("ISO-8859-1");
  const std::optional<GlyphSet> koi8r = codeset_glyph_set("KOI8-R");
  ASSERT_TRUE(latin1 && koi8r);
  const GlyphSet ascii = ascii_glyph_set();
  for (const GlyphCase& c : kGlyphs) {
    EXPECT_EQ(latin1->glyphs[c.byte], c.latin1) << int(c.byte);
    EXPECT_EQ(koi8r->glyphs[c.byte], c.koi8r) << int(c.byte);
    EXPECT_EQ(ascii.glyphs[c.byte], std::string(1, c.ascii)) << int(c.byte);
  }
  for (int b = 0; b < 256; ++b) {
    const std::string& g = ascii.glyphs[b];
    ASSERT_EQ(g.size(), 1u);
    EXPECT_TRUE(g[0] >= 0x20 && g[0] < 0x7F) << b;
  }
  EXPECT_FALSE(codeset_glyph_set("NO-SUCH-CODESET"));
}

TEST(GlyphSet, FramesSentInTheSet) {
  const std::optional<GlyphSet> latin1 = codeset_glyph_set("ISO-8859-1");
  ASSERT_TRUE(latin1);
  // Escape sequences pass; each glyph of the table becomes the set's bytes.
  EXPECT_EQ(in_glyph_set("\x1b[1;31mRen\xC3\xA9 \xE2\x96\x91\xE2\x94\x80!", *latin1),
            "\x1b[1;31mRen\xE9 .-!");
  EXPECT_EQ(in_glyph_set("\x1b[HRen\xC3\xA9", utf8_glyph_set()), "\x1b[HRen\xC3\xA9");
  // Latin-1 letters code page 437 lacks come without their accents; other characters it
  // lacks (the currency sign, Cyrillic) as a question mark.
  EXPECT_EQ(in_glyph_set("\xC3\x80\xC3\x90\xC3\xB5 \xC2\xA4\xD0\x9F", ascii_glyph_set()), "ADo ??");
}

// "René Müller" typed on a Latin-1 terminal reaches the program as code page 437.
TEST(GlyphSet, TypedBytesReadFromTheCodeset) {
  const std::optional<GlyphSet> latin1 = codeset_glyph_set("ISO-8859-1");
  ASSERT_TRUE(latin1 && latin1->high_keys);
  KeyDecoder d;
  d.high_keys = latin1->high_keys->data();
  KeyList out;
  for (char b : std::string("Ren\xE9 M\xFCller \xA4\xDF")) key_feed(d, static_cast<uint8_t>(b), out);
  std::string typed;
  for (const PcKey& k : out) typed += static_cast<char>(k.ch);
  EXPECT_EQ(typed, "Ren\x82 M\x81ller \xE1");  // ¤ has no code page 437 byte
  EXPECT_FALSE(ascii_glyph_set().high_keys);
}

}  // namespace
