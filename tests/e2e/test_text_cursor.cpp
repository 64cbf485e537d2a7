// The text cursor of zyrnox, read from the terminal: shown where the last write left it,
// in the viewer (row 1, column 1 after the status line) and in the menu (row 21, column
// 65 after the panel), on the user's terminal and on a door caller's alike; hidden only
// while a --baud playback draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/door_session.h"
#include "tests/e2e/menu_session.h"
#include "tests/e2e/viewer_session.h"

namespace {

using e2e::Harness;
using menu_e2e::ArtDir;

struct Place {
  int row, col;
};

// Waits until the terminal's cursor is visible at `at`.
testing::AssertionResult shows_cursor_at(Harness& h, Place at) {
  if (h.wait_until([&] {
        const e2e::Cursor c = h.cursor();
        return c.visible && c.row == at.row && c.col == at.col;
      }))
    return testing::AssertionSuccess();
  const e2e::Cursor c = h.cursor();
  return testing::AssertionFailure() << "cursor " << (c.visible ? "shown" : "hidden") << " at "
                                     << c.row << "," << c.col << ", want shown at " << at.row
                                     << "," << at.col << "\n" << h.screen_text();
}

const std::vector<menu_e2e::Entry> kList = {{"pic.ans", "The picture"}, {"b.ans", "Another"}};
const std::string kPicture = "\x1b[1;33mA picture\r\nof two rows\r\n";

// The same steps on the user's terminal and as a door: the menu, a key there, the
// picture, a key there, back in the menu.
TEST(PageCursor, ShownInTheMenuAndTheViewerOnTheTerminalAndInADoor) {
  for (bool door : {false, true}) {
    SCOPED_TRACE(door ? "door" : "terminal");
    ArtDir dir;
    dir.write("mv.dat", menu_e2e::list_file(kList));
    dir.write("pic.ans", kPicture);
    e2e::Options o = menu_e2e::zyrnox_in(dir);
    if (door) {
      dir.write("DOOR32.SYS", door_e2e::door32(0, 0, 60, 1));
      o.args = {"--door", dir.file("DOOR32.SYS")};
      o.cp437 = true;
      o.term = "ansi-bbs";
    }
    Harness h(o);
    ASSERT_TRUE(h.wait_text("The picture")) << h.screen_text();
    EXPECT_TRUE(shows_cursor_at(h, {21, 65}));
    h.send("P");  // the bar moves; the cursor is parked again
    ASSERT_TRUE(h.wait_quiet());
    EXPECT_TRUE(shows_cursor_at(h, {21, 65}));
    h.send("H");
    ASSERT_TRUE(h.wait_quiet());
    h.send("\r");
    ASSERT_TRUE(h.wait_text("of two rows")) << h.screen_text();
    EXPECT_TRUE(shows_cursor_at(h, {1, 1}));
    h.send("M");  // the tall mode has no status line: the cursor stays at 1,1
    ASSERT_TRUE(h.wait_quiet());
    EXPECT_TRUE(shows_cursor_at(h, {1, 1}));
    h.send_esc();
    ASSERT_TRUE(h.wait_text("Another")) << h.screen_text();
    EXPECT_TRUE(shows_cursor_at(h, {21, 65}));
    h.send_esc();
    ASSERT_TRUE(h.wait_exit());
    EXPECT_EQ(h.exit_code(), 0);
  }
}

// --baud: no cursor trails the drawing; once a key shows the whole picture it is back.
TEST(PageCursor, HiddenWhilePlaybackDrawsAndShownAfter) {
  ArtDir dir;
  std::string slow;
  for (int r = 0; r < 20; ++r) slow += "a row of the picture, drawn at 300 baud\r\n";
  dir.write("slow.ans", slow);
  Harness h(viewer_e2e::zyrnox(dir, {"--baud=300", "slow.ans"}));
  ASSERT_TRUE(h.wait_text("a row of")) << h.screen_text();
  EXPECT_FALSE(h.cursor().visible);
  h.send("x");
  EXPECT_TRUE(shows_cursor_at(h, {1, 1}));
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
}

}  // namespace
