// The fatal-error stop on a headless console (which counts as redirected: no key wait).
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "appform/fatal.h"
#include "tests/appform/app_file_support.h"

namespace {

using appfile_test::page_row;

int stop_status(const char* message, const char* location) {
  try {
    fatal_stop(message, location);
  } catch (const ConsoleExit& e) {
    return e.status;
  }
  return -1;
}

TEST(FatalStop, WritesItsLineBelowThePageAndEndsWithStatusZero) {
  console_init_headless(Flavor::Form, {"x"});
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

TEST(FatalStop, ClosesTheWatchedFileOnlyOnce) {
  console_init_headless(Flavor::Form, {});
  int fd = open("/dev/null", O_RDWR);
  ASSERT_GE(fd, 0);
  fatal_watch_file(fd);
  EXPECT_EQ(stop_status("Device I/O error", "0001:00F0"), 0);
  errno = 0;
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
  EXPECT_EQ(errno, EBADF);
  // The next descriptor may get the same number; a second stop must leave it alone.
  int again = open("/dev/null", O_RDWR);
  ASSERT_GE(again, 0);
  EXPECT_EQ(stop_status("Disk full", "0001:00F0"), 0);
  EXPECT_NE(fcntl(again, F_GETFD), -1);
  close(again);
}

}  // namespace
