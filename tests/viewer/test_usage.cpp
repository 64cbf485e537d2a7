// The usage text: its size and line structure, and what it shows on a console that
// interprets its sequences (the headless page), row by row and colour by colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/headless_console.h"
#include "tests/support/page_rows.h"
#include "tests/support/usage_rows.h"
#include "viewer/usage.h"

namespace {

using test_support::kUsageRows;

TEST(Usage, SizeAndLines) {
  std::string_view t = usage_text();
  EXPECT_EQ(t.size(), 880u);
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 19);
  EXPECT_EQ(t.back(), '\n');
  EXPECT_EQ(t.find('\r'), std::string_view::npos);  // the line ends become CR LF on output
  EXPECT_EQ(t.find('\0'), std::string_view::npos);
  EXPECT_EQ(usage_text().data()[880], '\0');  // stored zero-terminated
  for (size_t i = t.find('\x1b'); i != std::string_view::npos; i = t.find('\x1b', i + 1)) {
    EXPECT_EQ(t.substr(i + 1, 1), "[") << "at byte " << i;
  }
}

// The 19 lines written out as plain literals, sequence by sequence, so that a wrong
// colour on a blank or a misplaced cursor move shows even where nothing is visible.
#define E "\x1b"
#define H3 "\xC4\xC4\xC4"
#define H9 H3 H3 H3
const char* const kLinesByHand[] = {
    E "[1;32mZy" E "[0;32mRN" E "[1;30moX      " E "[36m " E "[0;36m   " E "[1;37m " E "[0;31m ",
    E "[A" E "[14C" E "[1m " E "[0;31m " E "[14C" E "[1;37m " E "[0m  " E "[1;30m   " E "[37m "
      E "[0m  " E "[1m ",
    E "[A" E "[40C" E "[33m " E "[31m  " E "[0;31m   " E "[1;37m " E "[34m " E "[0;34m  "
      E "[1;30m " E "[37m",
    E "[A" E "[51C " E "[36m " E "[0;36m " E "[1;30m  " E "[37m " E "[0m " E "[1;30m ",
    E "[32m" H3 E "[0;32m" H9 E "[1;30m" H9 H9 H9 "\xC4\xC4 \xC4\xC4 \xC4 \xF9",
    "                          ",
    E "[32mUsage:",
    " " E "[1;34mZyRNoX [File_Name] -> Where File_Name is the ANSi you wanna view.         ",
    "",
    "",
    E "[1;32mNotes: ",
    " " E "[1;34mBy pressing the \"M\" Key, you'll be thrown in da mode 50",
    E "[A" E "[56C/43 Lines...     ",
    " Pressing It Again Will Take You Out.                              ",
    E "[A" E "[67C          ",
    "                                                                   ",
    E "[1;32m" H3 E "[0;32m" H9 E "[1;30m" H9 H9 H9 H9 H9 "\xC4 \xC4\xC4 \xC4 \xF9",
    E "[1;32mZy" E "[0;32mRN" E "[1;30moX                                                ",
    E "[0m" E "[255D",
};
#undef H9
#undef H3
#undef E

TEST(Usage, ByteForByte) {
  std::string want;
  for (const char* line : kLinesByHand) want += std::string(line) + "\n";
  ASSERT_EQ(want.size(), 880u);
  EXPECT_EQ(usage_text(), want);
}

TEST(Usage, WrittenToStandardOutputInOneCall) {
  console_init_headless(Flavor::Viewer, {});
  show_usage();
  EXPECT_EQ(console_stdout(), usage_text());
}

// Text of a page row without its trailing blanks.
std::string row_text(int row) {
  return test_support::trim_end(test_support::page_row(console_page(), row));
}

// Colour of the visible characters of a row, by column range.
struct Colours {
  int row, first, last;
  uint8_t attr;
};
const Colours kColours[] = {
    {1, 1, 2, 10},  {1, 3, 4, 2},   {1, 5, 6, 8},     // Zy bright green, RN green, oX grey
    {2, 1, 3, 10},  {2, 4, 12, 2},  {2, 13, 48, 8},
    {4, 1, 6, 10},                                    // Usage:
    {5, 2, 66, 9},                                    // bright blue
    {8, 1, 6, 10},                                    // Notes:
    {9, 2, 68, 9},  {10, 2, 37, 9},
    {12, 1, 3, 10}, {12, 4, 12, 2}, {12, 13, 65, 8},
    {13, 1, 2, 10}, {13, 3, 4, 2},  {13, 5, 6, 8},
};

TEST(Usage, ShowsItsRowsOnAnAnsiConsole) {
  console_init_headless(Flavor::Viewer, {});
  clear_screen();  // the page is in use, so standard output is interpreted into it
  show_usage();
  for (int r = 0; r < static_cast<int>(std::size(kUsageRows)); ++r) {
    EXPECT_EQ(row_text(r + 1), kUsageRows[r]) << "row " << r + 1;
  }
  for (const Colours& c : kColours) {
    for (int col = c.first; col <= c.last; ++col) {
      if (page_char(console_page(), c.row, col) == ' ') continue;
      EXPECT_EQ(page_attr(console_page(), c.row, col), c.attr)
          << "row " << c.row << " col " << col;
    }
  }
  EXPECT_EQ(console_page().row, 15);  // column 1 of the row below the last blank row
  EXPECT_EQ(console_page().col, 1);
  EXPECT_EQ(console_page().colour, 7);  // reset
}

}  // namespace
