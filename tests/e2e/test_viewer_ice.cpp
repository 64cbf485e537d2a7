// iCE colours in the viewer: the blink bit shows as a bright background, with --ice or
// for a file whose SAUCE record asks for it, and only for that file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/viewer_session.h"
#include "tests/support/sauce_bytes.h"

namespace {

using e2e::Harness;
using viewer_e2e::ArtDir;
using viewer_e2e::zyrnox;

// Blinking light grey on red at row 0, column 0 of the picture.
const std::string kBlinkOnRed = "\x1b[5;41mB\x1b[0m\r\n";

std::string with_sauce(const std::string& art, bool ice) {
  sauce_test::Fields f;
  f.title = "test";
  f.flags = ice ? 1 : 0;
  return art + "\x1a" + sauce_test::record(f);
}

struct IceCase {
  const char* name;
  std::vector<std::string> args;
  bool ice;  // the cell shows a bright red background and does not blink
};

TEST(ViewerIce, BlinkBitShowsAsBrightBackgroundOnlyWhereAsked) {
  const IceCase cases[] = {
      {"plain", {"plain.ans"}, false},
      {"option", {"--ice", "plain.ans"}, true},
      {"sauce_flag", {"ice.ans"}, true},
      {"sauce_without_flag", {"noice.ans"}, false},
  };
  for (const IceCase& c : cases) {
    SCOPED_TRACE(c.name);
    ArtDir dir;
    dir.write("plain.ans", kBlinkOnRed);
    dir.write("ice.ans", with_sauce(kBlinkOnRed, true));
    dir.write("noice.ans", with_sauce(kBlinkOnRed, false));
    Harness h(zyrnox(dir, c.args));
    ASSERT_TRUE(h.wait_until([&] { return h.cell(2, 1).glyph == "B"; }));
    const e2e::Cell cell = h.cell(2, 1);
    EXPECT_EQ(cell.blink, !c.ice);
    const Rgb want = c.ice ? Rgb{255, 85, 85} : Rgb{170, 0, 0};
    EXPECT_EQ(cell.bg.rgb.r, want.r);
    EXPECT_EQ(cell.bg.rgb.g, want.g);
    EXPECT_EQ(cell.bg.rgb.b, want.b);
    h.send_esc();
    ASSERT_TRUE(h.wait_exit());
    EXPECT_EQ(h.exit_code(), 0);
  }
}

// The next file without the flag blinks again.
TEST(ViewerIce, SauceFlagHoldsForItsOwnFileOnly) {
  ArtDir dir;
  dir.write("a.ans", with_sauce(kBlinkOnRed, true));
  dir.write("b.ans", kBlinkOnRed);
  Harness h(zyrnox(dir, {"a.ans", "b.ans"}));
  ASSERT_TRUE(h.wait_until([&] { return h.cell(2, 1).glyph == "B" && !h.cell(2, 1).blink; }));
  h.send_esc();
  ASSERT_TRUE(h.wait_until([&] { return h.row_text(1).find("b.ans") != std::string::npos; }));
  ASSERT_TRUE(h.wait_until([&] { return h.cell(2, 1).blink; }));
  EXPECT_EQ(h.cell(2, 1).bg.rgb.r, 170);
}

}  // namespace
