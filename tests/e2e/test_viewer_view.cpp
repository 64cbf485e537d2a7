// The file viewer through the real program: "Error!" with its key. The scrolling bounds,
// the status lines after each switch and the mode carried to the next file are shared
// scenarios (test_viewer_scenarios.cpp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/viewer_session.h"

namespace {

using e2e::Harness;
using viewer_e2e::ArtDir;
using viewer_e2e::entry_status;
using viewer_e2e::numbered;
using viewer_e2e::row_blank;
using viewer_e2e::shown_row;
using viewer_e2e::wait_row1;
using viewer_e2e::zyrnox;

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
