// The bundled art through the real program: every picture of art/ opens with its line
// figure, the tall one is held at row 399, and art/mv.dat lists exactly these pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "tests/e2e/viewer_session.h"
#include "tests/support/temp_dir.h"

namespace {

using e2e::Harness;
using viewer_e2e::entry_status;

const std::string kArt = ZRX_SOURCE_DIR "/art";

struct Picture {
  const char* name;
  int lines;  // the entry figure
};
// In name order, as the pattern "*.ans" yields them.
const Picture kPictures[] = {
    {"colours.ans", 12}, {"helix.ans", 430}, {"nightsky.ans", 60}, {"zyrnox.ans", 25}};

e2e::Options in_art(std::vector<std::string> args) {
  e2e::Options o;
  o.program = ZRX_BINARY_DIR "/zyrnox";
  o.cwd = kArt;
  o.args = std::move(args);
  return o;
}

TEST(ViewerArt, EveryPictureOpensWithItsFigure) {
  Harness h(in_art({"*.ans"}));
  for (const Picture& p : kPictures) {
    ASSERT_TRUE(viewer_e2e::wait_row1(h, entry_status(p.lines, p.name))) << h.screen_text();
    h.send_esc();
  }
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

// The helix is taller than the page: scrolling stops with row 399 on the last line.
TEST(ViewerArt, TallPictureEndsAtThePageBottom) {
  Harness h(in_art({"helix.ans"}));
  ASSERT_TRUE(viewer_e2e::wait_row1(h, entry_status(430, "helix.ans"))) << h.screen_text();
  for (int k = 0; k < 45; ++k) h.send("Q");
  ASSERT_TRUE(h.wait_until([&] {
    // The note stands on picture rows 396-399: display rows 22-25 when row 376 is on top.
    return h.row_text(22).find("the page ends below row 399") != std::string::npos &&
           h.row_text(25).find("the page ends below row 399") != std::string::npos &&
           h.row_text(21).find("the page ends") == std::string::npos;
  })) << h.screen_text();
  EXPECT_FALSE(h.contains("never shown"));
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
}

// What `make demo` starts: the menu of mv.dat, whose first entry opens the logo.
TEST(ViewerArt, DemoMenuOpensTheArt) {
  Harness h(in_art({}));
  ASSERT_TRUE(h.wait_text("The group logo, 25 rows")) << h.screen_text();
  h.send("\r");
  ASSERT_TRUE(viewer_e2e::wait_row1(h, entry_status(25, "zyrnox.ans"))) << h.screen_text();
  h.send_esc();
  ASSERT_TRUE(h.wait_text("Description")) << h.screen_text();
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

// Each "name description" line of mv.dat names a picture of art/, and every picture is
// listed; the list ends with its marker line.
TEST(ViewerArt, ListNamesEveryPicture) {
  const std::string text = test_support::read_file(kArt + "/mv.dat");
  ASSERT_TRUE(text.size() >= 3 && text.substr(text.size() - 3) == "*\r\n") << text;
  std::set<std::string> listed, present;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line) && line.rfind("*", 0) != 0;) {
    std::string name = line.substr(0, line.find(' '));
    EXPECT_TRUE(std::filesystem::is_regular_file(kArt + "/" + name)) << name;
    // The description box shows 31 characters after the blank that ends the name.
    ASSERT_TRUE(line.ends_with('\r')) << line;
    EXPECT_LE(line.size() - name.size() - 2, 31u) << "description too long: " << line;
    listed.insert(name);
  }
  for (const Picture& p : kPictures) present.insert(p.name);
  EXPECT_EQ(listed, present);
}

}  // namespace
