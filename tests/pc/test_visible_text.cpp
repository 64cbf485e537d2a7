// Text from outside shown only as glyphs: every control and every malformed byte as an
// escape, everything printable as it is.
#include <gtest/gtest.h>

#include <string>

#include "pc/visible_text.h"

namespace {

struct Case {
  std::string in, out;
};

const Case kCases[] = {
    {"pic.ans", "pic.ans"},
    {"", ""},
    {"Ren\xC3\xA9 M\xC3\xBCller \xE2\x96\x91\xF0\x9F\x8E\xA8", "Ren\xC3\xA9 M\xC3\xBCller \xE2\x96\x91\xF0\x9F\x8E\xA8"},
    {"x\x1b]0;PWNED\x07y.ans", "x\\033]0;PWNED\\007y.ans"},  // an OSC title
    {std::string("a\0b", 3), "a\\000b"},
    {"a\nb\tc\rd", "a\\012b\\011c\\015d"},
    {"del\x7f", "del\\177"},
    {"c\x9b" "31m", "c\\x9b31m"},                 // a lone C1 byte: malformed UTF-8
    {"c\xC2\x9b" "31m", "c\\xc2\\x9b31m"},        // C1 well formed: still a control
    {"nbsp\xC2\xA0", "nbsp\xC2\xA0"},             // the first printable one after C1
    {"latin1 Ren\xE9", "latin1 Ren\\xe9"},        // a cut-off sequence
    {"\xE9t\xE9", "\\xe9t\\xe9"},
    {"\xC0\xAF", "\\xc0\\xaf"},                   // overlong '/'
    {"\xE0\x80\xAF", "\\xe0\\x80\\xaf"},
    {"\xED\xA0\x80", "\\xed\\xa0\\x80"},          // a surrogate
    {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}, // beyond U+10FFFF
    {"\xF5\x80", "\\xf5\\x80"},
    {"\xE2\x96", "\\xe2\\x96"},                   // cut off at the end
    {"back\\slash", "back\\\\slash"},             // so "\033" above is never a name
};

TEST(VisibleText, ControlsAndMalformedBytesBecomeEscapes) {
  for (const Case& c : kCases) {
    const std::string got = visible_text(c.in);
    EXPECT_EQ(got, c.out);
    for (char ch : got) {
      const auto b = static_cast<unsigned char>(ch);
      EXPECT_FALSE(b < 0x20 || b == 0x7F) << "a control is left in \"" << got << "\"";
    }
  }
}

// Names for a UTF-8 terminal: a DOS name's own bytes as their glyphs of the PC's chart
// (0x8E Ä, 0x90 É, 0x96 û, 0x9B ¢, 0xB0 ░, 0xE2 Γ, 0xE9 Θ), UTF-8 kept, controls escaped
// as above.
TEST(VisibleName, ADosNamesBytesShowAsTheirGlyphs) {
  const Case cases[] = {
      {"pic.ans", "pic.ans"},
      {"\x8E\x90.ANS", "\xC3\x84\xC3\x89.ANS"},
      {"latin1 Ren\xE9", "latin1 Ren\xCE\x98"},
      {"c\x9b" "31m", "c\xC2\xA2" "31m"},                        // a lone 0x9B is no CSI here
      {"c\xC2\x9b" "31m", "c\\xc2\\x9b31m"},                      // C1 in UTF-8 stays escaped
      {"caf\xC3\xA9 \xE2\x96\x91", "caf\xC3\xA9 \xE2\x96\x91"},  // UTF-8 as it is
      {"\xB0\xE2\x96", "\xE2\x96\x91\xCE\x93\xC3\xBB"},          // a cut-off sequence: Γ û
      {"x\x1b]0;PWNED\x07y.ANS", "x\\033]0;PWNED\\007y.ANS"},
      {"a\\\x8E", "a\\\\\xC3\x84"},
  };
  for (const Case& c : cases) {
    const std::string got = visible_name(c.in);
    EXPECT_EQ(got, c.out) << c.in;
    for (char ch : got) {
      const auto b = static_cast<unsigned char>(ch);
      EXPECT_FALSE(b < 0x20 || b == 0x7F) << "a control is left in \"" << got << "\"";
    }
  }
}

// Names on the page: UTF-8 characters as the code page 437 bytes of the PC's table
// (é 0x82, ï 0x8B, Ä 0x8E, Ö 0x99, Ü 0x9A, ░ 0xB0), '?' for one the table lacks and for
// the glyphs of control bytes; ASCII and a DOS name's own bytes as they are.
TEST(PageName, Utf8CharactersBecomeTheirCodePage437Bytes) {
  const Case cases[] = {
      {"pic.ans", "pic.ans"},
      {"caf\xC3\xA9.ans", "caf\x82.ans"},
      {"\xC3\x84\xC3\x96\xC3\x9C.ANS", "\x8E\x99\x9A.ANS"},
      {"na\xC3\xAFve \xE2\x96\x91.ans", "na\x8Bve \xB0.ans"},
      {"\xE2\x82\xAC \xF0\x9F\x8E\xA8.ans", "? ?.ans"},  // euro sign, an emoji
      {"\xE2\x98\xBA\xE2\x97\x99.ans", "??.ans"},       // the glyphs of 0x01 and 0x0A
      {"CAF\x90.ANS", "CAF\x90.ANS"},                    // code page 437's É, no UTF-8
      {"a\nb.ans", "a\nb.ans"},
      {"cut\xC3", "cut\xC3"},
      {"c\xC2\x9b" "31m", "c\xC2\x9b" "31m"},              // C1: no glyph to stand for
  };
  for (const Case& c : cases) EXPECT_EQ(page_name(c.in), c.out) << c.in;
}

// The letters of names: a capital, its small letter, both in UTF-8 and as the bytes of
// the PC's chart, read alike; the other letters, controls and characters the chart
// lacks each stay apart.
TEST(NameLetters, CapitalsAndSmallLettersReadAlike) {
  const struct {
    const char *capital, *small;
    char capital_byte, small_byte;
  } kPairs[] = {
      {"\xC3\x87", "\xC3\xA7", '\x80', '\x87'},  // Ç ç
      {"\xC3\x84", "\xC3\xA4", '\x8E', '\x84'},  // Ä ä
      {"\xC3\x85", "\xC3\xA5", '\x8F', '\x86'},  // Å å
      {"\xC3\x89", "\xC3\xA9", '\x90', '\x82'},  // É é
      {"\xC3\x86", "\xC3\xA6", '\x92', '\x91'},  // Æ æ
      {"\xC3\x96", "\xC3\xB6", '\x99', '\x94'},  // Ö ö
      {"\xC3\x9C", "\xC3\xBC", '\x9A', '\x81'},  // Ü ü
      {"\xC3\x91", "\xC3\xB1", '\xA5', '\xA4'},  // Ñ ñ
      {"Q", "q", 'Q', 'q'},
  };
  for (const auto& p : kPairs) {
    const std::u32string want = name_letters(p.small);
    EXPECT_EQ(want.size(), 1u) << p.small;
    EXPECT_EQ(name_letters(p.capital), want) << p.capital;
    EXPECT_EQ(name_letters(std::string(1, p.capital_byte)), want) << p.capital;
    EXPECT_EQ(name_letters(std::string(1, p.small_byte)), want) << p.small;
  }
  const char* kApart[] = {
      "a", "\xC3\xA0",          // a, à
      "\xCE\xA3", "\xE5",       // Σ, the chart's σ
      "\xE2\x82\xAC",          // the euro sign, which the chart lacks
      "\xE2\x82\xAD",          // the kip sign, which it lacks too
      "\x01", "\xE2\x98\xBA",  // a control byte, the glyph the PC shows for it
      "\xC2\x9B", "\x9B",       // C1 CSI in UTF-8, the chart's ¢
  };
  for (const char* a : kApart) {
    for (const char* b : kApart) {
      if (a == b) continue;
      EXPECT_NE(name_letters(a), name_letters(b)) << a << " / " << b;
    }
  }
}

}  // namespace
