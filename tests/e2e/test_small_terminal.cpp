// A terminal of 80x24, the size many start in: the viewer's 25-line window loses only
// its bottom row, and the picture's last row can still be scrolled onto the screen; the
// menu keeps its 25-row layout, clipped at the bottom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/menu_session.h"
#include "tests/e2e/viewer_session.h"

namespace {

using e2e::Harness;
using viewer_e2e::ArtDir;
using viewer_e2e::numbered;
using viewer_e2e::shown_row;

TEST(SmallTerminal, ViewerReachesThePicturesLastRow) {
  for (int rows : {24, 20}) {
    ArtDir dir;
    dir.write("tall.ans", numbered(400));
    Harness h(viewer_e2e::zyrnox(dir, {"tall.ans"}, rows));
    ASSERT_TRUE(h.wait_until([&] { return shown_row(h, 2) == 0; })) << h.screen_text();
    for (int k = 0; k < 40; ++k) h.send(e2e::key::PageDown);
    EXPECT_TRUE(h.wait_until([&] { return shown_row(h, rows) == 399; }))
        << rows << " rows\n" << h.screen_text();
    EXPECT_EQ(shown_row(h, 2), 401 - rows);
    h.send(e2e::key::Up);  // one row up, as on 25 rows
    EXPECT_TRUE(h.wait_until([&] { return shown_row(h, rows) == 398; })) << h.screen_text();
    h.send_esc();
    ASSERT_TRUE(h.wait_exit());
    EXPECT_EQ(h.exit_code(), 0);
  }
}

TEST(SmallTerminal, MenuKeepsItsLayoutClipped) {
  const std::vector<menu_e2e::Entry> entries = menu_e2e::numbered(3);
  ArtDir dir;
  dir.write("mv.dat", menu_e2e::list_file(entries));
  Harness h(menu_e2e::zyrnox_in(dir, 24));
  ASSERT_TRUE(menu_e2e::wait_list(h, entries, 0)) << menu_e2e::list_fault(h, entries, 0);
  EXPECT_EQ(menu_e2e::attr_of(h.cell(17, 20)), 0x4F);  // the bar on its row
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
}

}  // namespace
