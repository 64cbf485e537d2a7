// From the menu to a picture and back, and out through Esc, through the real program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness/harness.h"
#include "tests/e2e/menu_session.h"

namespace {

using e2e::Harness;
using menu_e2e::ArtDir;
using menu_e2e::Entry;
using menu_e2e::expect_usage_screen;
using menu_e2e::row_blank;
using menu_e2e::list_fault;
using menu_e2e::wait_list;

const std::vector<Entry> kList = {
    {"a.ans", "Not shown"}, {"pic.ans", "The picture"}, {"c.ans", "Not shown either"}};

// 40 rows "LINE 01" ... "LINE 40".
std::string picture() {
  std::string s;
  for (int i = 1; i <= 40; ++i) s += "LINE " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n";
  return s;
}

TEST(MenuView, PictureLeftInTallModeComesBackToTheSameSelection) {
  ArtDir dir;
  dir.write("mv.dat", menu_e2e::list_file(kList));
  dir.write("pic.ans", picture());
  Harness h(menu_e2e::zyrnox_in(dir, 50));
  ASSERT_TRUE(wait_list(h, kList, 0)) << list_fault(h, kList, 0);
  h.send("P");
  ASSERT_TRUE(wait_list(h, kList, 1));
  h.send("\r");
  ASSERT_TRUE(h.wait_text("LINE 01")) << h.screen_text();
  EXPECT_NE(h.row_text(1).find("pic.ans"), std::string::npos);  // the status line
  h.send("M");  // the tall mode: the window reaches below row 25
  ASSERT_TRUE(h.wait_until([&] { return h.row_text(30).substr(0, 7) == "LINE 29"; }))
      << h.screen_text();
  h.send_esc();
  ASSERT_TRUE(wait_list(h, kList, 1)) << list_fault(h, kList, 1) << h.screen_text();
  EXPECT_TRUE(h.contains("Description"));
  EXPECT_EQ(menu_e2e::attr_of(h.cell(17, 20)), 0x4F);
  for (int row = 26; row <= 50; ++row) EXPECT_TRUE(row_blank(h, row)) << "row " << row;
  // The tall mode was left behind: the picture opens again in 25 lines.
  h.send("\r");
  ASSERT_TRUE(h.wait_text("LINE 24")) << h.screen_text();
  EXPECT_NE(h.row_text(1).find("pic.ans"), std::string::npos);
  EXPECT_EQ(h.row_text(25).substr(0, 7), "LINE 24");
  EXPECT_TRUE(row_blank(h, 26));
  h.send("M");  // and M takes it to the tall mode again, not back to 25 lines
  ASSERT_TRUE(h.wait_until([&] { return h.row_text(30).substr(0, 7) == "LINE 29"; }))
      << h.screen_text();
  h.send(" ");  // Space leaves the picture too
  ASSERT_TRUE(wait_list(h, kList, 1)) << list_fault(h, kList, 1);
  h.send("H");
  ASSERT_TRUE(wait_list(h, kList, 0));
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
  expect_usage_screen(h);
}

TEST(MenuView, AChosenFileThatIsMissingEndsWithError) {
  ArtDir dir;
  dir.write("mv.dat", menu_e2e::list_file(kList));
  Harness h(menu_e2e::zyrnox_in(dir));
  ASSERT_TRUE(wait_list(h, kList, 0));
  h.send("\r");
  ASSERT_TRUE(h.wait_text("Error!")) << h.screen_text();
  h.send("x");
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_FALSE(h.contains("Usage:"));
}

// Keys from a pipe that end while a picture chosen in the menu waits for a key end the
// program there, with status 1: the picture stays on the screen (no usage screen), the
// terminal is given back as it was found and nothing is said on standard error.
TEST(MenuView, KeysThatEndWhileAPictureIsShownEndTheProgramThere) {
  ArtDir dir;
  dir.write("mv.dat", menu_e2e::list_file(kList));
  dir.write("pic.ans", picture());
  e2e::Options o = menu_e2e::zyrnox_in(dir);
  o.in = e2e::Stream::Pipe;
  o.err = e2e::Stream::Pipe;
  Harness h(o);
  ASSERT_TRUE(wait_list(h, kList, 0)) << list_fault(h, kList, 0);
  h.send("P\r");
  ASSERT_TRUE(h.wait_text("LINE 01")) << h.screen_text();
  h.close_input();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 1);
  EXPECT_EQ(h.row_text(2).substr(0, 7), "LINE 01") << h.screen_text();
  EXPECT_FALSE(h.contains("Usage:"));
  EXPECT_TRUE(h.cursor().visible);
  EXPECT_TRUE(e2e::same_tty_mode(h.tty_mode(), h.tty_initial()));
  EXPECT_EQ(h.err_bytes(), "");
}

}  // namespace
