// The fatal-error stop on a headless console (which counts as redirected: no key wait).
#include <gtest/gtest.h>

#include <string>

#include "appform/fatal.h"
#include "tests/appform/app_file_support.h"

namespace {

using appfile_test::page_row;

// fatal_stop hands back a status instead of ending the process, so the page can still be examined
// after the stop.
int stop_status(const char* message, const char* location) {
  return fatal_stop(message, location).status;
}

TEST(FatalStop, WritesItsLineBelowThePageAndEndsWithStatusZero) {
  console_init_headless(Flavor::Form, {"x"});
  // The text leaves the cursor in the middle of row 5, so the stop has to begin its line on row 6
  // and finish at the start of row 7.
  move_cursor(5, 1);
  write_text("last page");
  EXPECT_EQ(stop_status("Disk full", "0001:00F0"), 0);
  EXPECT_EQ(page_row(5), "last page");
  EXPECT_EQ(page_row(6), "Disk full in module ZRX_APP  at address 0001:00F0");
  EXPECT_EQ(console_page().row, 7);
  EXPECT_EQ(console_page().col, 1);
  for (int row = 7; row <= 25; ++row) EXPECT_EQ(page_row(row), "") << row;
  EXPECT_EQ(console_stdout(), "");
}

}  // namespace
