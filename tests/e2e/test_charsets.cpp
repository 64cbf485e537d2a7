// The terminal's character set through the real programs: a locale naming another
// codeset gets the glyphs in it (look-alikes where it has none) and its typed bytes are
// read in it; C and POSIX count as UTF-8; --charset=utf-8 or ascii overrides the locale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/viewer_session.h"

namespace {

using e2e::Harness;
using viewer_e2e::ArtDir;

const std::string kPicture = "A\x82\xB0\xC4" "B\r\n";  // A é ░ ─ B

// The harness sets LANG and LC_ALL; an empty LC_ALL leaves the choice to the others.
std::vector<std::string> locale(const std::string& lang) { return {"LC_ALL=", "LANG=" + lang}; }

struct ScreenCase {
  std::vector<std::string> env;
  std::vector<std::string> args;
  std::string row2;  // how the terminal (UTF-8) shows the picture's row
};

const ScreenCase kScreens[] = {
    {locale("C.UTF-8"), {}, "A\xC3\xA9\xE2\x96\x91\xE2\x94\x80" "B"},
    {locale("C"), {}, "A\xC3\xA9\xE2\x96\x91\xE2\x94\x80" "B"},  // C counts as UTF-8
    {locale("POSIX"), {}, "A\xC3\xA9\xE2\x96\x91\xE2\x94\x80" "B"},
    {locale("de_DE.ISO-8859-1"), {"--charset=utf-8"}, "A\xC3\xA9\xE2\x96\x91\xE2\x94\x80" "B"},
    {locale("C.UTF-8"), {"--charset=ascii"}, "Ae.-B"},
};

TEST(Charsets, GlyphsOnTheScreen) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.env[1] + (c.args.empty() ? "" : " " + c.args[0]));
    ArtDir dir;
    dir.write("pic.ans", kPicture);
    std::vector<std::string> args = c.args;
    args.push_back("pic.ans");
    e2e::Options o = viewer_e2e::zyrnox(dir, args);
    o.env = c.env;
    Harness h(o);
    EXPECT_TRUE(h.wait_until([&] { return h.row_text(2).rfind(c.row2, 0) == 0; }))
        << h.screen_text();
    h.send_esc();
    ASSERT_TRUE(h.wait_exit());
  }
}

// A Latin-1 terminal is sent Latin-1: é as its byte, ░ and ─ as look-alikes, no UTF-8.
TEST(Charsets, LatinOneLocaleIsSentLatinOne) {
  ArtDir dir;
  dir.write("pic.ans", kPicture);
  e2e::Options o = viewer_e2e::zyrnox(dir, {"pic.ans"});
  o.env = locale("de_DE.ISO-8859-1");
  Harness h(o);
  ASSERT_TRUE(h.wait_until([&] { return h.output().find("A\xE9.-B") != std::string::npos; }))
      << h.screen_text();
  EXPECT_EQ(h.output().find("\xC3\xA9"), std::string::npos);
  EXPECT_EQ(h.output().find("\xE2\x96"), std::string::npos);
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
}

// "René Müller" typed on a Latin-1 terminal arrives as é and ü.
TEST(Charsets, TypedLatinOneIsRead) {
  e2e::Options o;
  o.program = ZRX_TESTS_BIN_DIR "/prog_page_demo";
  o.args = {"keys"};
  o.env = locale("de_DE.ISO-8859-1");
  Harness h(o);
  ASSERT_TRUE(h.wait_text("keys:")) << h.screen_text();
  h.send("Ren\xE9 M\xFC");
  EXPECT_TRUE(h.wait_text("keys: 82 101 110 130 32 77 129")) << h.screen_text();
  h.send("q");
  ASSERT_TRUE(h.wait_exit());
}

}  // namespace
