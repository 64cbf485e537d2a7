// The menu's shared scenarios through the real program: zyrnox without arguments on the
// scenario's mv.dat, each stop waited for on the screen, then Esc.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/menu_session.h"
#include "tests/support/menu_scenarios.h"

namespace {

using e2e::Harness;
using test_support::MenuScenario;
using test_support::MenuStop;

// Runs one test per shared scenario, each with a fresh folder and a fresh process. The stops build
// on each other: a key goes out only once the list of the stop before it has appeared, so a failed
// wait ends that scenario.
class MenuScenarioTerminal : public ::testing::TestWithParam<MenuScenario> {};

TEST_P(MenuScenarioTerminal, EveryStopShowsItsListAndEscTheUsage) {
  const MenuScenario& sc = GetParam();
  menu_e2e::ArtDir dir;
  dir.write("mv.dat", sc.list);
  Harness h(menu_e2e::zyrnox_in(dir));
  ASSERT_TRUE(h.started()) << h.error();
  for (size_t k = 0; k < sc.stops.size(); ++k) {
    const MenuStop& s = sc.stops[k];
    // A stop with an empty key checks the screen as it stands, without input.
    if (!s.key.empty()) h.send(s.key);
    ASSERT_TRUE(menu_e2e::wait_list(h, sc.entries, s.selection))
        << "stop " << k + 1 << " after key \"" << s.key
        << "\": " << menu_e2e::list_fault(h, sc.entries, s.selection) << "\n"
        << h.screen_text();
    // Samples both ends of the bar and both neighbours of column 30, which has a different
    // attribute.
    for (int col : {17, 29, 31, 65}) {
      EXPECT_EQ(menu_e2e::attr_of(h.cell(test_support::kMenuBarRow, col)),
                test_support::kMenuBarAttr)
          << "stop " << k + 1 << " col " << col;
    }
  }
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
  menu_e2e::expect_usage_screen(h);
  // The test writes only mv.dat, so opening an entry by mistake would show this message.
  EXPECT_FALSE(h.contains("Error!"));
}

// googletest accepts only unique names of letters, digits and underscores here, which binds each
// scenario's name.
INSTANTIATE_TEST_SUITE_P(Shared, MenuScenarioTerminal,
                         ::testing::ValuesIn(test_support::menu_scenarios()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
