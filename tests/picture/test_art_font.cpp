// The font names of SAUCE records: the machine, the font without its code page, and the
// characters of the bytes, with the fallbacks the records' authors give.
#include <gtest/gtest.h>

#include "picture/art_font.h"

namespace {

TEST(ArtFont, NamesOfTheRecordsList) {
  const struct {
    const char* name;
    ArtMachine machine;
    const char* base;
    CodePage page;
  } kCases[] = {
      {"IBM VGA", ArtMachine::Pc, "IBM VGA", CodePage::Cp437},
      {"IBM VGA 437", ArtMachine::Pc, "IBM VGA", CodePage::Cp437},
      {"IBM VGA 866", ArtMachine::Pc, "IBM VGA", CodePage::Cp866},
      {"IBM EGA43 850", ArtMachine::Pc, "IBM EGA43", CodePage::Cp850},
      {"IBM VGA25G 852", ArtMachine::Pc, "IBM VGA25G", CodePage::Cp852},
      {"IBM VGA50 MIK", ArtMachine::Pc, "IBM VGA50", CodePage::Mik},
      {"IBM VGA 819", ArtMachine::Pc, "IBM VGA", CodePage::Latin1},
      // Code pages without a table drop the code page.
      {"IBM VGA 720", ArtMachine::Pc, "IBM VGA", CodePage::Cp437},
      {"IBM EGA KAM", ArtMachine::Pc, "IBM EGA", CodePage::Cp437},
      // Not a code page, or not an IBM font before it: the name stands whole.
      {"IBM VGA 999", ArtMachine::Pc, "IBM VGA 999", CodePage::Cp437},
      {"Some Font 866", ArtMachine::Pc, "Some Font 866", CodePage::Cp437},
      {"", ArtMachine::Pc, "", CodePage::Cp437},
      {"Amiga Topaz 1", ArtMachine::Amiga, "Amiga Topaz 1", CodePage::Latin1},
      {"Amiga Topaz 2+", ArtMachine::Amiga, "Amiga Topaz 2+", CodePage::Latin1},
      {"Amiga P0T-NOoDLE", ArtMachine::Amiga, "Amiga P0T-NOoDLE", CodePage::Latin1},
      {"Amiga mOsOul", ArtMachine::Amiga, "Amiga mOsOul", CodePage::Latin1},
      {"C64 PETSCII unshifted", ArtMachine::Unshown, "C64 PETSCII unshifted", CodePage::Cp437},
      {"Atari ATASCII", ArtMachine::Unshown, "Atari ATASCII", CodePage::Cp437},
  };
  for (const auto& c : kCases) {
    const ArtFontName n = art_font_named(c.name);
    EXPECT_EQ(n.machine, c.machine) << c.name;
    EXPECT_EQ(n.base, c.base) << c.name;
    EXPECT_EQ(n.code_page, c.page) << c.name;
  }
}

// --codepage first, then --font=topaz, then the record's (not with --dos), then 437.
TEST(ArtFont, ThePicturesCodePage) {
  SauceRecord cyrillic;
  cyrillic.font = "IBM VGA 866";
  const TextOptions none, by_852{CodePage::Cp852, false}, topaz{std::nullopt, true};
  EXPECT_EQ(picture_code_page(none, false, std::nullopt), CodePage::Cp437);
  EXPECT_EQ(picture_code_page(none, false, cyrillic), CodePage::Cp866);
  EXPECT_EQ(picture_code_page(none, true, cyrillic), CodePage::Cp437);
  EXPECT_EQ(picture_code_page(by_852, false, cyrillic), CodePage::Cp852);
  EXPECT_EQ(picture_code_page(by_852, true, std::nullopt), CodePage::Cp852);
  EXPECT_EQ(picture_code_page(topaz, false, cyrillic), CodePage::Latin1);
}

}  // namespace
