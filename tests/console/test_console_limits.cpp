// A session's limits on the headless console's own clock: the notices on the bottom row
// of the frames shown, when they come, what a key does to them, and how the session ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/headless_console.h"
#include "tests/support/page_rows.h"

namespace {

constexpr int64_t kMinute = 60000;
const std::string kIdleWarning =
    "No key for a while: the session ends in a minute unless you press one.";
const std::string kIdleEnd = "No key for too long: the session has ended.";
const std::string kTimeWarning = "Two minutes of your time are left.";
const std::string kTimeEnd = "Your time is up: the session has ended.";

// What the bottom row showed from a time on: a notice, or "" for none.
struct Shown {
  int64_t at;
  std::string notice;
  bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Shown& s) {
  return o << s.at << " [" << s.notice << "]";
}

// The bottom row of each frame, a notice read as its text without the blanks round it;
// a frame whose bottom row says what the one before said is left out. The notice's
// colour, bright white on red, is checked over the whole row.
std::vector<Shown> notices() {
  std::vector<Shown> seen;
  for (const HeadlessFrame& f : console_frames()) {
    std::string row = f.row_text(f.rows);
    const size_t first = row.find_first_not_of(' ');
    row = first == std::string::npos ? "" : test_support::trim_end(row.substr(first));
    if (!row.empty()) {
      for (int c = 1; c <= kCols; ++c) EXPECT_EQ(f.attr(f.rows, c), 0x4F) << "column " << c;
    }
    if (seen.empty() || seen.back().notice != row) seen.push_back({f.at, row});
  }
  return seen;
}

// Lines read until the session ends; its status.
int read_lines_until_the_end() {
  for (;;) {
    const OrEnd<std::string> line = read_line(false);
    if (!line) return line.end().status;
  }
}

struct LimitCase {
  const char* name;
  int idle_minutes, time_minutes;
  std::vector<std::string> keys;  // "": a wait in which no key comes
  std::vector<Shown> want;
};

TEST(ConsoleLimits, NoticesComeOnTimeAndTheLastEndsTheSession) {
  const LimitCase cases[] = {
      {"idle: warned a minute ahead, a key takes it away and starts the limit again",
       2,
       -1,
       {"", "J", "", ""},
       {{0, ""},
        {kMinute, kIdleWarning},
        {kMinute, ""},
        {2 * kMinute, kIdleWarning},
        {3 * kMinute, kIdleEnd}}},
      {"idle of one minute: warned at once, again after a key, the end a minute on",
       1,
       -1,
       {"", "x", ""},
       {{0, ""}, {0, kIdleWarning}, {0, ""}, {0, kIdleWarning}, {kMinute, kIdleEnd}}},
      {"time left: warned at two minutes; a key takes the warning away but adds no time",
       0,
       3,
       {"Jean\r", "x", "y"},
       {{0, ""}, {kMinute, kTimeWarning}, {kMinute, ""}, {3 * kMinute, kTimeEnd}}},
      {"time left ends before an idle limit that is further off",
       5,
       2,
       {"", ""},
       {{0, ""}, {0, kTimeWarning}, {2 * kMinute, kTimeEnd}}},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> keys = c.keys;
    keys.insert(keys.end(), 8, "");  // waits enough for the end, never the end of the keys
    console_init_headless(Flavor::Form, keys);
    console_set_limits(c.idle_minutes, c.time_minutes, kMinute);
    EXPECT_EQ(read_lines_until_the_end(), 0) << "a limit ends the session as done";
    EXPECT_EQ(notices(), c.want);
  }
}

// A key typed while the warning shows is taken as ever: its echo is on the page and in
// the frame that no longer shows the warning.
TEST(ConsoleLimits, TheKeyThatTakesTheWarningAwayIsTyped) {
  console_init_headless(Flavor::Form, {"", "J", "", ""});
  console_set_limits(2, -1, kMinute);
  write_text("Name : ");
  EXPECT_EQ(read_lines_until_the_end(), 0);
  EXPECT_EQ(test_support::trim_end(test_support::page_row(console_page(), 1)), "Name : J");
  bool echoed_without_warning = false;
  for (const HeadlessFrame& f : console_frames())
    if (f.row_text(1).starts_with("Name : J") &&
        f.row_text(f.rows).find(kIdleWarning) == std::string::npos)
      echoed_without_warning = true;
  EXPECT_TRUE(echoed_without_warning);
}

// Without limits no wait is cut short and nothing is laid over the page.
TEST(ConsoleLimits, NoLimitsNoNotices) {
  console_init_headless(Flavor::Form, {"", "", "", "Jean\r"});
  console_set_limits(0, -1, kMinute);
  const OrEnd<std::string> line = read_line(false);
  ASSERT_TRUE(line) << "the session ended";
  EXPECT_EQ(*line, "Jean");
  for (const HeadlessFrame& f : console_frames())
    EXPECT_EQ(f.row_text(f.rows), std::string(kCols, ' ')) << "at " << f.at;
}

}  // namespace
