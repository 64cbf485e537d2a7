// The code page 437 literals of the form's tables: each glyph becomes its one byte.
#include <gtest/gtest.h>

#include <string>

#include "appform/cp437_text.h"

namespace {

TEST(Cp437Text, GlyphsBecomeTheirBytes) {
  struct Case {
    std::string_view got;
    std::string_view want;
  };
  // The mixed literals, such as "| ∙ ·", check that ASCII, the plain | included, passes through
  // unchanged beside converted glyphs.
  const Case cases[] = {
      {"■"_cp, "\xFE"},
      {"─"_cp, "\xC4"},
      {"│"_cp, "\xB3"},
      {"├"_cp, "\xC3"},
      {"└"_cp, "\xC0"},
      {"∙"_cp, "\xF9"},
      {"·"_cp, "\xFA"},
      {"| ∙ ·"_cp, "| \xF9 \xFA"},
      {"(XXX)·"_cp, "(XXX)\xFA"},
      {"plain ASCII ~!"_cp, "plain ASCII ~!"},
      {""_cp, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(c.got), std::string(c.want));
}

TEST(Cp437Text, LengthCountsCharactersNotUtf8Bytes) {
  // Seventeen rule glyphs, two dots and 7 ASCII characters make 26, where UTF-8 takes 63 bytes.
  // One byte per character lets size() count screen columns.
  EXPECT_EQ(" ─────────────────-- - ∙ ·"_cp.size(), 26u);
  EXPECT_EQ("·····"_cp.size(), 5u);
}

}  // namespace
