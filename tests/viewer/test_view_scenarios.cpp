// The viewer's shared scenarios on the headless console: view_file over the pictures of
// each, the screen checked at every stop, and the window compared byte for byte with the
// state's picture page.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "tests/support/headless_console.h"
#include "tests/support/page_rows.h"
#include "tests/support/temp_dir.h"
#include "tests/support/viewer_scenarios.h"
#include "viewer/view.h"

namespace {

using test_support::ViewerScenario;
using test_support::ViewerStop;

constexpr int kReturned = -1;

// Views the scenario's pictures in `st` with the keys typed so far; kReturned when the
// last one was left, else the status the program ended with (1: the keys ran out).
int run_viewer(const ViewerScenario& sc, const std::vector<std::string>& keys,
               ViewerState& st) {
  console_init_headless(Flavor::Viewer, keys, sc.tall_rows);
  for (const auto& f : sc.files) {
    if (const Ended end = view_file(st, f.name.c_str())) return end->status;
  }
  return kReturned;
}

std::string row_text(int row) { return test_support::page_row(console_page(), row); }

bool row_blank(int row) {
  for (int c = 1; c <= kCols; ++c) {
    if (!is_blank(page_char(console_page(), row, c))) return false;
  }
  return true;
}

std::string numbered_row(int r) {
  char line[16];
  std::snprintf(line, sizeof line, "ROW %03d", r);
  return line;
}

void expect_stop(const ViewerScenario& sc, const ViewerStop& s, const ViewerState& st) {
  const TextPage& p = console_page();
  ASSERT_EQ(p.rows, s.rows);
  EXPECT_EQ(st.mode, s.rows == 25 ? DisplayMode::Text80x25 : DisplayMode::Tall);
  if (s.row1.empty()) {
    EXPECT_EQ(row_text(1), std::string(80, ' '));
  } else {
    EXPECT_EQ(row_text(1), s.row1);
  }
  for (int c = 1; c <= kCols; ++c) {
    EXPECT_EQ(page_attr(p, 1, c), s.row1.empty() ? 7 : test_support::kStatusAttr) << "col " << c;
  }
  const int picture_rows = sc.files[size_t(s.file)].rows;
  for (int r = 2; r <= s.rows; ++r) {
    const int shown = s.top + r - 2;
    if (shown < picture_rows) {
      EXPECT_EQ(row_text(r).substr(0, 7), numbered_row(shown)) << "display row " << r;
    } else {
      EXPECT_TRUE(row_blank(r)) << "display row " << r;
    }
  }
  EXPECT_EQ(std::memcmp(p.cells + kRowBytes, st.page.view().cells + s.top * kRowBytes,
                        size_t(p.rows - 1) * kRowBytes),
            0)
      << "the window is not the page from row " << s.top;
  if (s.picture_attr >= 0) {
    EXPECT_EQ(page_attr(p, 2, 1), s.picture_attr);
  }
}

class ViewerScenarioHeadless : public ::testing::TestWithParam<ViewerScenario> {};

TEST_P(ViewerScenarioHeadless, EveryStopShowsItsScreen) {
  const ViewerScenario& sc = GetParam();
  test_support::TempDir dir("zrx-view-scenario");
  test_support::WorkingDir cwd;
  ASSERT_TRUE(cwd.enter(dir.path()));
  for (const auto& f : sc.files) dir.write(f.name, test_support::picture_bytes(f));
  std::vector<std::string> keys;
  auto st = std::make_unique<ViewerState>();
  for (size_t k = 0; k < sc.stops.size(); ++k) {
    SCOPED_TRACE("stop " + std::to_string(k + 1) + " after key \"" + sc.stops[k].key + "\"");
    if (!sc.stops[k].key.empty()) keys.push_back(sc.stops[k].key);
    *st = ViewerState{};
    EXPECT_EQ(run_viewer(sc, keys, *st), 1);  // the keys ran out on this screen
    expect_stop(sc, sc.stops[k], *st);
  }
  keys.push_back(sc.finish);
  *st = ViewerState{};
  EXPECT_EQ(run_viewer(sc, keys, *st), kReturned);
  EXPECT_TRUE(cwd.leave());
}

INSTANTIATE_TEST_SUITE_P(Shared, ViewerScenarioHeadless,
                         ::testing::ValuesIn(test_support::viewer_scenarios()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
