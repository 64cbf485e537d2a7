// The file viewer through the real program: status lines after each switch, scrolling
// bounds in both modes, the mode carried to the next file, and "Error!" with its key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/viewer_session.h"

namespace {

using e2e::Harness;
using viewer_e2e::ArtDir;
using viewer_e2e::entry_status;
using viewer_e2e::kBanner109;
using viewer_e2e::kBanner77;
using viewer_e2e::numbered;
using viewer_e2e::row_blank;
using viewer_e2e::shown_row;
using viewer_e2e::switch_status;
using viewer_e2e::wait_row1;
using viewer_e2e::zyrnox;

constexpr int kTallRows = 50;

// The display shows picture rows from `top` on below row 1, over `rows` display rows,
// and nothing below them.
bool window_at(const Harness& h, int top, int rows) {
  for (int r = 2; r <= rows; ++r) {
    if (shown_row(h, r) != top + r - 2) return false;
  }
  for (int r = rows + 1; r <= h.rows(); ++r) {
    if (!row_blank(h, r)) return false;
  }
  return true;
}

std::string where(const Harness& h) {
  return "row 2 shows " + std::to_string(shown_row(h, 2)) + "\n" + h.screen_text();
}

struct Step {
  std::string key;
  int top;       // picture row on display row 2 afterwards
  int rows;      // display rows afterwards
  const char* what;
};

// One run through a 400-row picture on a 50-row terminal; each step is checked on the
// screen before the next key goes.
TEST(ViewerView, ScrollingBounds) {
  const std::string kDown = "\x1b[B", kUp = "\x1b[A", kPgDn = "\x1b[6~", kPgUp = "\x1b[5~";
  std::vector<Step> steps = {
      {"", 0, 25, "entry"},
      {kDown, 1, 25, "Down"},
      {kUp, 0, 25, "Up"},
      {kUp, 0, 25, "Up at row 0"},
      {kPgUp, 0, 25, "Page Up at row 0"},
      {kPgDn, 10, 25, "Page Down"},
      {kPgDn, 20, 25, "Page Down"},
      {kDown, 21, 25, "Down"},
      {kDown, 22, 25, "Down"},
      {kDown, 23, 25, "Down"},
      {kPgUp, 13, 25, "Page Up from 23"},
      {kPgUp, 3, 25, "Page Up from 13"},
      {kPgUp, 0, 25, "Page Up from 3"},
      {"Q", 10, 25, "Q as Page Down"},
      {"P", 11, 25, "P as Down"},
      {"H", 10, 25, "H as Up"},
      {"I", 0, 25, "I as Page Up"},
      {"q", 0, 25, "q does nothing"},
  };
  for (int k = 1; k <= 37; ++k) steps.push_back({kPgDn, k * 10, 25, "Page Down"});
  steps.push_back({kPgDn, 376, 25, "Page Down held: the window ends at row 399"});
  steps.push_back({kDown, 376, 25, "Down held"});
  steps.push_back({"M", 351, kTallRows, "the tall mode pulls the window up"});
  steps.push_back({kDown, 351, kTallRows, "Down held in the tall mode"});
  steps.push_back({kUp, 350, kTallRows, "Up in the tall mode"});
  steps.push_back({"m", 350, 25, "back to 25 lines: the window stays"});
  steps.push_back({kPgDn, 360, 25, "Page Down"});

  ArtDir dir;
  dir.write("tall.ans", numbered(400));
  Harness h(zyrnox(dir, {"tall.ans"}, kTallRows));
  for (const Step& s : steps) {
    if (!s.key.empty()) h.send(s.key);
    ASSERT_TRUE(h.wait_until([&] { return window_at(h, s.top, s.rows); }))
        << s.what << ": want " << s.top << ", " << where(h);
  }
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

struct Switch {
  std::string key;
  int rows;
  std::string row1;  // empty: a blank row
};

// The status line on row 1 after each switch, in blue on light grey.
TEST(ViewerView, StatusLinesAfterEachSwitch) {
  ArtDir dir;
  dir.write("pic.ans", numbered(30));  // the cursor ends on row 30: figures 30 and 6
  const std::vector<Switch> switches = {
      {"", 25, entry_status(30, "pic.ans")},
      {"M", kTallRows, ""},
      {"M", 25, switch_status(kBanner77, 6, "pic.ans")},
      {"m", kTallRows, ""},
      {"m", 25, switch_status(kBanner109, 6, "pic.ans")},
      {"\x1b[C", kTallRows, ""},  // Right
      {"m", 25, switch_status(kBanner109, 6, "pic.ans")},
      {"m", kTallRows, ""},
      {"\x1b[C", 25, switch_status(kBanner77, 6, "pic.ans")},
  };
  Harness h(zyrnox(dir, {"pic.ans"}, kTallRows));
  for (const Switch& s : switches) {
    if (!s.key.empty()) h.send(s.key);
    ASSERT_TRUE(h.wait_until([&] {
      bool row1 = s.row1.empty() ? row_blank(h, 1) : h.row_text(1) == s.row1;
      // 30 picture rows fill display rows 2-31 of the tall display, 2-25 of the other.
      return row1 && window_at(h, 0, s.rows == 25 ? 25 : 31);
    })) << "after " << s.key << "\n" << h.screen_text();
    if (!s.row1.empty()) {
      for (int col = 1; col <= 80; ++col) {
        ASSERT_EQ(menu_e2e::attr_of(h.cell(1, col)), 113) << "col " << col;
      }
    }
  }
  h.send("\r");
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

// Leaving the first file in the tall mode: the second starts in it, with its own entry
// status line on row 1 of the tall display, from its row 0.
TEST(ViewerView, ModeCarriedToTheNextFile) {
  ArtDir dir;
  dir.write("a.ans", numbered(80));
  dir.write("b.ans", "\x1b[1;31m" + numbered(70));
  Harness h(zyrnox(dir, {"a.ans", "b.ans"}, kTallRows));
  ASSERT_TRUE(wait_row1(h, entry_status(80, "a.ans"))) << h.screen_text();
  h.send("\x1b[6~");
  h.send("M");
  ASSERT_TRUE(h.wait_until([&] { return window_at(h, 10, kTallRows); })) << where(h);
  h.send_esc();
  ASSERT_TRUE(wait_row1(h, entry_status(70, "b.ans"))) << h.screen_text();
  ASSERT_TRUE(h.wait_until([&] { return window_at(h, 0, kTallRows); })) << where(h);
  EXPECT_EQ(menu_e2e::attr_of(h.cell(2, 1)), 12);  // the picture's own colour
  h.send("M");  // and the next switch takes it back to 25 lines
  ASSERT_TRUE(wait_row1(h, switch_status(kBanner77, 46, "b.ans"))) << h.screen_text();
  ASSERT_TRUE(h.wait_until([&] { return window_at(h, 0, 25); })) << where(h);
  h.send(" ");
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

// A match that is gone by the time it is viewed: "Error!" where the cursor stands, one
// key, exit status 0; the files after it and the exit screen are not shown.
TEST(ViewerView, ErrorAndItsKey) {
  ArtDir dir;
  dir.write("a.ans", numbered(40));
  dir.write("b.ans", numbered(40));
  dir.write("c.ans", "NOT SHOWN\r\n");
  Harness h(zyrnox(dir, {"*.ans"}));
  ASSERT_TRUE(wait_row1(h, entry_status(40, "a.ans"))) << h.screen_text();
  ASSERT_EQ(unlink((dir.path() + "/b.ans").c_str()), 0);
  h.send("\x1b[B");
  ASSERT_TRUE(h.wait_until([&] { return window_at(h, 1, 25); })) << where(h);
  h.send("\r");
  ASSERT_TRUE(h.wait_until([&] { return h.row_text(1).rfind("Error!", 0) == 0; }))
      << h.screen_text();
  EXPECT_EQ(h.cursor().row, 1);
  EXPECT_EQ(h.cursor().col, 7);
  EXPECT_TRUE(window_at(h, 1, 25));  // the last window stays
  EXPECT_FALSE(h.wait_exit(500)) << "ended without waiting for a key";
  h.send("x");
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_FALSE(h.contains("NOT SHOWN"));
  EXPECT_FALSE(h.contains("ZyRNoX ANSi Viewer"));
}

}  // namespace
