// The code page tables made at build time, against characters of the code pages'
// published charts, and the code pages by name.
#include <gtest/gtest.h>

#include <string>

#include "pc/code_pages.h"

namespace {

struct Char {
  CodePage page;
  uint8_t byte;
  const char* utf8;
};

// A few characters of each chart, among them the ones that tell the pages apart.
const Char kChars[] = {
    {CodePage::Cp437, 0x82, "é"},     {CodePage::Cp437, 0xC4, "─"},
    {CodePage::Latin1, 0xE9, "é"},    {CodePage::Latin1, 0xC4, "Ä"},
    {CodePage::Latin1, 0xFF, "ÿ"},    {CodePage::Latin1, 0xA9, "©"},
    {CodePage::Cp866, 0x80, "А"},     {CodePage::Cp866, 0xAF, "п"},
    {CodePage::Cp866, 0xE0, "р"},     {CodePage::Cp866, 0xC4, "─"},
    {CodePage::Cp850, 0x9B, "ø"},     {CodePage::Cp850, 0xD5, "ı"},
    {CodePage::Cp852, 0xA5, "ą"},     {CodePage::Cp737, 0x80, "Α"},
    {CodePage::Cp862, 0x80, "א"},     {CodePage::Cp858, 0xD5, "€"},
    {CodePage::Mik, 0x80, "А"},       {CodePage::Cp865, 0x9B, "ø"},
};

TEST(CodePages, BytesShowTheCharactersOfTheirCharts) {
  for (const Char& c : kChars) {
    SCOPED_TRACE(std::string(code_page_name(c.page)) + " byte " + std::to_string(c.byte));
    EXPECT_EQ(code_page_glyph(c.page, c.byte), c.utf8);
  }
  EXPECT_EQ(code_page_point(CodePage::Cp866, 0x80), 0x0410u);
  EXPECT_EQ(code_page_point(CodePage::Latin1, 0xE9), 0xE9u);
}

// Nothing a picture holds reaches a terminal as a control character: the IBM pages show
// the PC's glyphs for bytes 0-31 and 127, ISO-8859-1 (which has no glyphs there, nor
// from 128 to 159) blanks, as does a no-break space.
TEST(CodePages, ControlBytesShowAsGlyphsOrBlanks) {
  EXPECT_EQ(code_page_glyph(CodePage::Cp866, 0x01), "☺");
  EXPECT_EQ(code_page_glyph(CodePage::Cp850, 0x7F), "⌂");
  for (int b : {0x00, 0x01, 0x1B, 0x7F, 0x85, 0x9B, 0xA0})
    EXPECT_EQ(code_page_glyph(CodePage::Latin1, uint8_t(b)), " ") << b;
  for (const CodePageName& n : kCodePageNames)
    for (int b = 0; b < 256; ++b) {
      const uint32_t cp = code_page_point(n.page, uint8_t(b));
      EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp <= 0xA0)) << n.name << " " << b;
    }
}

// A code page 437 display gets ISO-8859-1 letters as code page 437 has them, else the
// letter without its accent; the IBM pages' bytes go as they are.
TEST(CodePages, Latin1TextComesNearestInCodePage437) {
  const struct {
    uint8_t latin1, cp437;
  } kNearest[] = {{'a', 'a'}, {0xE9, 0x82}, {0xC4, 0x8E}, {0xDF, 0xE1}, {0xC0, 'A'},
                  {0xD5, 'O'}, {0xFD, 'y'}, {0xA9, 'C'}, {0xA0, ' '}, {0x90, ' '}};
  for (const auto& n : kNearest)
    EXPECT_EQ(code_page_437_byte(CodePage::Latin1, n.latin1), n.cp437) << int(n.latin1);
  EXPECT_EQ(code_page_437_byte(CodePage::Cp866, 0x80), 0x80);
}

TEST(CodePages, NamedAsArtRecordsAndTheCommandLineName) {
  EXPECT_EQ(code_page_named("866"), CodePage::Cp866);
  EXPECT_EQ(code_page_named("437"), CodePage::Cp437);
  EXPECT_EQ(code_page_named("819"), CodePage::Latin1);
  EXPECT_EQ(code_page_named("mik"), CodePage::Mik);
  EXPECT_EQ(code_page_named("MIK"), CodePage::Mik);
  for (const char* none : {"720", "872", "KAM", "MAZ", "", "86", "8660"})
    EXPECT_EQ(code_page_named(none), std::nullopt) << none;
  EXPECT_EQ(code_page_name(CodePage::Cp852), "852");
}

}  // namespace
