// The form's shared scenarios through the pseudo-terminal: zrx_app itself, in a
// directory of its own, read back as the terminal shows it.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/form_session.h"
#include "tests/support/form_scenarios.h"

namespace {

using form_e2e::cells;
using form_e2e::FormRun;
using test_support::CursorIs;
using test_support::FormScenario;
using test_support::ShownAt;
using test_support::Stop;

// The byte count serves as the number of cells, so a ShownAt's text must hold one byte per cell.
// The glyphs call turns it into what the harness reads back.
int length(const ShownAt& at) { return static_cast<int>(at.text.size()); }

// A silent test for wait_until to repeat while output arrives: it records no failure. A cursor_row
// of 0 means that the stop does not state a position.
bool shows(const e2e::Harness& h, const Stop& s) {
  for (const ShownAt& at : s.shown) {
    if (cells(h, at.row, at.col, length(at)) != e2e::glyphs(at.text)) return false;
  }
  return s.cursor_row == 0 ||
         (h.cursor().row == s.cursor_row && h.cursor().col == s.cursor_col);
}

// Checks the stop again with a message for each difference, and adds what shows() leaves out:
// colours, cursor visibility and beeps.
void expect_stop(const e2e::Harness& h, const Stop& s) {
  for (const ShownAt& at : s.shown) {
    EXPECT_EQ(cells(h, at.row, at.col, length(at)), e2e::glyphs(at.text)) << "row " << at.row;
    // A negative attr makes the condition false at once, so only the text is checked.
    for (int c = at.col; at.attr >= 0 && c < at.col + length(at); ++c) {
      EXPECT_EQ(form_e2e::attr_of(h.cell(at.row, c)), at.attr) << "row " << at.row << " col " << c;
    }
  }
  if (s.cursor_row > 0) {
    EXPECT_EQ(h.cursor().row, s.cursor_row);
    EXPECT_EQ(h.cursor().col, s.cursor_col);
  }
  if (s.cursor != CursorIs::Unchecked) {
    EXPECT_EQ(h.cursor().visible, s.cursor == CursorIs::Shown);
  }
  if (s.beeps >= 0) {
    EXPECT_EQ(h.bells(), s.beeps);
  }
}

class FormScenarioTerminal : public ::testing::TestWithParam<FormScenario> {};

TEST_P(FormScenarioTerminal, EveryStopShowsItsScreenAndTheRunLeavesItsFile) {
  const FormScenario& sc = GetParam();
  FormRun run;
  e2e::Harness& h = run.h;
  ASSERT_TRUE(h.started()) << h.error();
  ASSERT_TRUE(h.wait_text("Real Name : "));
  int number = 0;
  for (const Stop& s : sc.stops) {
    SCOPED_TRACE("stop " + std::to_string(++number));
    h.send(s.keys);
    // EXPECT, not ASSERT: after a time-out the test still reaches expect_stop, which tells which
    // cell is wrong.
    EXPECT_TRUE(h.wait_until([&] { return shows(h, s); })) << h.screen_text();
    ASSERT_TRUE(h.wait_quiet());  // and nothing else follows
    expect_stop(h, s);
  }
  h.send(sc.finish);
  ASSERT_TRUE(h.wait_exit()) << h.screen_text();
  EXPECT_EQ(h.exit_code(), 0);
  if (sc.file_part.empty()) {
    EXPECT_TRUE(run.dir_empty()) << "no application file";
  } else {
    EXPECT_NE(run.app_file().find(sc.file_part), std::string::npos);
  }
  if (!sc.never_shown.empty()) {
    // Searches the raw bytes, not the screen, so text that was sent and then overwritten is found
    // too.
    EXPECT_EQ(h.output().find(sc.never_shown), std::string::npos) << "sent to the terminal";
  }
}

// The scenario's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shared, FormScenarioTerminal,
                         ::testing::ValuesIn(test_support::form_scenarios()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
