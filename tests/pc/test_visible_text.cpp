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

}  // namespace
