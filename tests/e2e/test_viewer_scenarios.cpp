// The viewer's shared scenarios through the real program: zyrnox with the scenario's
// pictures on a terminal of its height, each stop waited for on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/viewer_session.h"
#include "tests/support/viewer_scenarios.h"

namespace {

using e2e::Harness;
using test_support::ViewerScenario;
using test_support::ViewerStop;
using viewer_e2e::ArtDir;
using viewer_e2e::row_blank;
using viewer_e2e::shown_row;

// Escape goes out through send_esc() and other keys as they are; an empty key sends nothing, so a
// stop can check the screen without a key press.
void type(Harness& h, const std::string& key) {
  if (key == "\x1b") {
    h.send_esc();
  } else if (!key.empty()) {
    h.send(key);
  }
}

// The first difference between the screen and the stop, or "".
std::string stop_fault(const Harness& h, const ViewerScenario& sc, const ViewerStop& s) {
  // An empty row1 asks for a blank first row, not for a row left unchecked.
  const bool row1 = s.row1.empty() ? row_blank(h, 1) : h.row_text(1) == e2e::glyphs(s.row1);
  if (!row1) return "row 1";
  const int picture_rows = sc.files[size_t(s.file)].rows;
  for (int r = 2; r <= h.rows(); ++r) {
    // Display row 2 holds picture row `top`: with top 5, display row 10 must show picture row 13.
    const int shown = s.top + r - 2;
    // Rows below s.rows or past the picture's end must be blank, so leftovers of an earlier screen
    // count as a fault.
    const bool ok = r <= s.rows && shown < picture_rows ? shown_row(h, r) == shown
                                                        : row_blank(h, r);
    if (!ok) return "display row " + std::to_string(r);
  }
  return "";
}

class ViewerScenarioTerminal : public ::testing::TestWithParam<ViewerScenario> {};

TEST_P(ViewerScenarioTerminal, EveryStopShowsItsScreen) {
  const ViewerScenario& sc = GetParam();
  ArtDir dir;
  std::vector<std::string> names;
  for (const auto& f : sc.files) {
    dir.write(f.name, test_support::picture_bytes(f));
    names.push_back(f.name);
  }
  Harness h(viewer_e2e::zyrnox(dir, names, sc.tall_rows));
  ASSERT_TRUE(h.started()) << h.error();
  for (size_t k = 0; k < sc.stops.size(); ++k) {
    const ViewerStop& s = sc.stops[k];
    type(h, s.key);
    // The whole screen is compared again until it matches, as a frame may arrive in parts; on a
    // timeout the message names the first row still wrong.
    ASSERT_TRUE(h.wait_until([&] { return stop_fault(h, sc, s).empty(); }))
        << "stop " << k + 1 << " after key \"" << s.key << "\": " << stop_fault(h, sc, s)
        << "\n" << h.screen_text();
    // With an empty row1 the loop ends at once and no attributes are checked.
    for (int col = 1; !s.row1.empty() && col <= 80; ++col) {
      ASSERT_EQ(menu_e2e::attr_of(h.cell(1, col)), test_support::kStatusAttr) << "col " << col;
    }
    // A negative picture_attr skips this check; otherwise the window's top left cell stands for
    // the picture.
    if (s.picture_attr >= 0) {
      EXPECT_EQ(menu_e2e::attr_of(h.cell(2, 1)), s.picture_attr) << "stop " << k + 1;
    }
  }
  type(h, sc.finish);
  ASSERT_TRUE(h.wait_text(viewer_e2e::kExitLine.substr(0, 18))) << h.screen_text();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

// The scenario's name becomes the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shared, ViewerScenarioTerminal,
                         ::testing::ValuesIn(test_support::viewer_scenarios()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
