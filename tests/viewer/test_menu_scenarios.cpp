// The menu's shared scenarios on the headless console: run_menu on the scenario's list,
// the list rows and the bar checked at every stop, then Esc.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "tests/support/headless_console.h"
#include "tests/support/menu_scenarios.h"
#include "tests/support/temp_dir.h"
#include "viewer/menu.h"
#include "viewer/usage.h"

namespace {

using test_support::MenuScenario;
using test_support::MenuStop;

// Runs the menu with the keys typed so far; the status it ended with (1: the keys ran out).
int run(const std::vector<std::string>& keys, ViewerState& st) {
  console_init_headless(Flavor::Viewer, keys);
  st = ViewerState{};
  return run_menu(st).status;
}

std::string cells(int row, int col, int n) {
  std::string s;
  for (int c = col; c < col + n; ++c) s += static_cast<char>(page_char(console_page(), row, c));
  return s;
}

void expect_stop(const MenuScenario& sc, const MenuStop& s) {
  using namespace test_support;
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(cells(kMenuFirstListRow + k, kMenuListCol, kMenuListCols),
              menu_list_row(menu_entry_on(sc.entries, s.selection, k)))
        << "row " << kMenuFirstListRow + k;
  }
  for (int col : {17, 29, 31, 65}) {  // the bar, over both boxes edge to edge
    EXPECT_EQ(page_attr(console_page(), kMenuBarRow, col), kMenuBarAttr) << "col " << col;
  }
}

class MenuScenarioHeadless : public ::testing::TestWithParam<MenuScenario> {};

TEST_P(MenuScenarioHeadless, EveryStopShowsItsListAndEscTheUsage) {
  const MenuScenario& sc = GetParam();
  test_support::TempDir dir("zrx-menu-scenario");
  test_support::WorkingDir cwd;
  ASSERT_TRUE(cwd.enter(dir.path()));
  dir.write("mv.dat", sc.list);
  std::vector<std::string> keys;
  auto st = std::make_unique<ViewerState>();
  for (size_t k = 0; k < sc.stops.size(); ++k) {
    SCOPED_TRACE("stop " + std::to_string(k + 1) + " after key \"" + sc.stops[k].key + "\"");
    if (!sc.stops[k].key.empty()) keys.push_back(sc.stops[k].key);
    EXPECT_EQ(run(keys, *st), 1);  // the keys ran out in the menu, not in a viewer
    EXPECT_EQ(console_stdout(), "");
    expect_stop(sc, sc.stops[k]);
  }
  keys.push_back("\x1b");
  EXPECT_EQ(run(keys, *st), 0);
  EXPECT_EQ(st->mode, DisplayMode::Text80x25);
  EXPECT_EQ(console_stdout(), usage_text());
  EXPECT_EQ(console_page().rows, 25);
  EXPECT_EQ(page_char(console_page(), 1, 1), 'Z');
  EXPECT_TRUE(is_blank(page_char(console_page(), 23, 12)));  // the background is gone
  EXPECT_TRUE(cwd.leave());
}

INSTANTIATE_TEST_SUITE_P(Shared, MenuScenarioHeadless,
                         ::testing::ValuesIn(test_support::menu_scenarios()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
