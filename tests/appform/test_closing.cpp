// The closing screen: its rows in bright white whichever pages came before, the rest of
// the screen blank, the cursor on row 16.
#include <gtest/gtest.h>

#include <string>

#include "appform/answers.h"
#include "appform/closing.h"
#include "appform/form.h"
#include "tests/appform/headless_form.h"
#include "tests/support/closing_rows.h"

namespace {

using namespace form_test;


// Fills a row to the full 80 columns. The text must not be longer than 80 bytes, because the
// unsigned subtraction would wrap.
std::string padded(std::string s) { return s + std::string(80 - s.size(), ' '); }

TEST(ClosingScreen, SameScreenAfterAnyRun) {
  struct Case {
    const char* name;
    std::string keys;
    const char* extra_enabled;
  };
  const Case cases[] = {
      {"no to everything", "\r\r\r\r\rnnnnnnn", "N"},
      {"one rank page, ending in a line field", "\r\r\r\r\rnnnynnn\r\r\r", "N"},
      {"operator page", "\r\r\r\r\rnnnnnnn\r\r\r", "Y"},
  };
  for (const Case& c : cases) {
    const int status = run_headless({c.keys}, [&] {
      ApplicationAnswers a;
      init_answers(a);
      // Set after init_answers(), so the case's choice is what fill_form() sees.
      a.extra_enabled = c.extra_enabled;
      // An Ended that tests true leaves early, without drawing the closing screen.
      if (Ended end = fill_form(a)) return end;
      show_closing_screen();
      return Ended{};
    });
    // Stops the test, since the screen checks below mean nothing unless the run returned normally.
    ASSERT_EQ(status, kReturned) << c.name;
    for (int r = 1; r <= 12; ++r) EXPECT_EQ(row_text(r), padded(test_support::kClosingScreenRows[r - 1])) << c.name << " row " << r;
    // Needed beside the next check, which an empty text would pass on a blank row.
    EXPECT_FALSE(row_blank(13)) << c.name << ": the dial-up numbers";
    EXPECT_EQ(row_text(13), padded(std::string(kClosingRows[12]))) << c.name;
    EXPECT_TRUE(row_blank(14)) << c.name;
    EXPECT_EQ(row_text(15), padded("    Application by Grimlark")) << c.name;
    for (int r = 16; r <= 25; ++r) EXPECT_TRUE(row_blank(r)) << c.name << " row " << r;
    for (int r = 1; r <= 25; ++r) {
      for (int col = 1; col <= 80; ++col) {
        // Covers blank cells too. ASSERT stops at the first wrong one instead of reporting up to
        // 2000.
        ASSERT_EQ(attr_at(r, col), 0x0F) << c.name << " row " << r << " col " << col;
      }
    }
    EXPECT_EQ(console_page().row, 16) << c.name;
    EXPECT_EQ(console_page().col, 1) << c.name;
    EXPECT_EQ(console_page().scrolls, 0u) << c.name;
  }
}

}  // namespace
