// The form's shared scenarios on the headless console: the whole program from the
// first page to the application file, in a directory of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "appform/answers.h"
#include "appform/app_file.h"
#include "appform/closing.h"
#include "appform/fatal.h"
#include "appform/form.h"
#include "tests/appform/headless_form.h"
#include "tests/support/form_scenarios.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace form_test;
using test_support::CursorIs;
using test_support::FormScenario;
using test_support::Stop;

// What zrx_app runs, on the headless console, appending to `path`.
int run_program(std::vector<std::string> keys, const std::string& path) {
  return run_headless(std::move(keys), [&] {
    ApplicationAnswers a;
    init_answers(a);
    // A truthy Ended leaves the lambda at once, so a form that ends early neither appends a record
    // nor reaches the closing screen.
    if (Ended end = fill_form(a)) return end;
    FileCalls host;
    ConsoleLockWait wait;
    if (Ended end = end_unless_appended(append_record_to(path.c_str(), a, host, wait)))
      return end;
    show_closing_screen();
    return Ended{};
  });
}

bool page_holds(const std::string& text) {
  for (int r = 1; r <= 25; ++r) {
    if (row_text(r).find(text) != std::string::npos) return true;
  }
  return false;
}

void expect_stop(const Stop& s) {
  for (const auto& at : s.shown) {
    EXPECT_EQ(text_at(at.row, at.col, at.text.size()), at.text) << "row " << at.row;
    // A negative attr skips the colour check and leaves only the text compared.
    for (int c = at.col; at.attr >= 0 && c < at.col + static_cast<int>(at.text.size()); ++c) {
      EXPECT_EQ(attr_at(at.row, c), at.attr) << "row " << at.row << " col " << c;
    }
  }
  // Row 0 or less, CursorIs::Unchecked and a beep count below 0 each leave their check out, while
  // a beep count of 0 demands silence.
  if (s.cursor_row > 0) {
    EXPECT_EQ(console_page().row, s.cursor_row);
    EXPECT_EQ(console_page().col, s.cursor_col);
  }
  if (s.cursor != CursorIs::Unchecked) {
    EXPECT_EQ(console_page().cursor_visible, s.cursor == CursorIs::Shown);
  }
  if (s.beeps >= 0) {
    EXPECT_EQ(console_beep_count(), s.beeps);
  }
}

class FormScenarioHeadless : public ::testing::TestWithParam<FormScenario> {};

TEST_P(FormScenarioHeadless, EveryStopShowsItsScreenAndTheRunLeavesItsFile) {
  const FormScenario& sc = GetParam();
  test_support::TempDir dir("zrx_scenario");
  const std::string path = dir.file("ZYRNOX.APP");
  std::vector<std::string> keys;
  // Each stop replays the program from the first page with one more entry in keys: the third stop
  // runs with entries one to three, and the screen checked is the one that run ends on. The runs
  // share one path, so what an earlier run wrote is still there for the next.
  for (const Stop& s : sc.stops) {
    SCOPED_TRACE("stop " + std::to_string(keys.size() + 1));
    keys.push_back(s.keys);
    run_program(keys, path);
    expect_stop(s);
    if (!sc.never_shown.empty()) {
      EXPECT_FALSE(page_holds(sc.never_shown));
    }
  }
  if (!sc.finish.empty()) keys.push_back(sc.finish);
  const int status = run_program(keys, path);
  EXPECT_TRUE(status == kReturned || status == 0) << "ended with " << status;
  // An empty file_part means that no run, those of the stops included, may leave anything in the
  // directory.
  if (sc.file_part.empty()) {
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no application file";
  } else {
    EXPECT_NE(test_support::read_file(path).find(sc.file_part), std::string::npos);
  }
}

// GoogleTest builds the test's name from this string, so scenario names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shared, FormScenarioHeadless,
                         ::testing::ValuesIn(test_support::form_scenarios()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
