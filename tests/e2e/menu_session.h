// Helpers of the menu's end-to-end tests: a directory with mv.dat and pictures, the
// program started in it, and the list rows read back from the terminal.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/harness/harness.h"
#include "tests/e2e/pc_cells.h"
#include "tests/support/menu_scenarios.h"
#include "tests/support/temp_dir.h"

namespace menu_e2e {

using e2e::glyphs;
using e2e::vga_of;

// A fresh directory for one run, removed with everything in it at the end.
struct ArtDir : test_support::TempDir {
  ArtDir() : TempDir("zrx-menu") {}
};

// zyrnox without arguments in `dir`, with 24-bit colour so that cell colours read back
// as the VGA colours themselves.
inline e2e::Options zyrnox_in(const ArtDir& dir, int rows = 25) {
  e2e::Options o;
  o.program = ZRX_BINARY_DIR "/zyrnox";
  o.cwd = dir.path();
  o.rows = rows;
  o.colorterm = "truecolor";
  return o;
}

// The PC attribute byte a cell shows (blink left out); -1 for a colour outside the palette.
inline int attr_of(const e2e::Cell& c) {
  const int attr = e2e::pc_attr(c);
  return attr < 0 ? attr : attr & 0x7F;
}

using Entry = test_support::MenuItem;

// mv.dat for the entries, LF line ends, ended by the marker.
inline std::string list_file(const std::vector<Entry>& entries) {
  return test_support::menu_list_file(entries);
}

// Columns 17 to 64 of a list row holding `e` (names up to 12 characters), or blank.
inline std::string list_row(const Entry* e) { return glyphs(test_support::menu_list_row(e)); }

// The first list row that differs from the entries around `selection`, or "".
inline std::string list_fault(const e2e::Harness& h, const std::vector<Entry>& entries,
                              int selection) {
  for (int k = 0; k < 10; ++k) {
    const int row = test_support::kMenuFirstListRow + k;
    std::string want = list_row(test_support::menu_entry_on(entries, selection, k));
    std::string got = e2e::cells(h, row, 17, 48);  // columns 17 to 64
    if (got != want) return "row " + std::to_string(row) + ": \"" + got + "\", want \"" + want + "\"";
  }
  return "";
}

inline bool row_blank(const e2e::Harness& h, int row) {
  return h.row_text(row).find_first_not_of(' ') == std::string::npos;
}

// The usage screen from row 1 of a cleared display, nothing else on it.
inline void expect_usage_screen(const e2e::Harness& h) {
  EXPECT_EQ(h.row_text(1).substr(0, 6), "ZyRNoX") << h.screen_text();
  EXPECT_EQ(h.row_text(4).substr(0, 6), "Usage:");
  EXPECT_EQ(h.row_text(5).substr(0, 20), " ZyRNoX [File_Name] ");
  for (int row = 15; row <= h.rows(); ++row) EXPECT_TRUE(row_blank(h, row)) << "row " << row;
  for (int row = 1; row <= h.rows(); ++row) {
    for (int col = 1; col <= 80; ++col) {
      int bg = vga_of(h.cell(row, col).bg);
      ASSERT_TRUE(bg == 0 || h.cell(row, col).bg.is_default) << row << "," << col;
    }
  }
}

// Waits until the list shows the entries around `selection`.
inline bool wait_list(e2e::Harness& h, const std::vector<Entry>& entries, int selection) {
  return h.wait_until([&] { return list_fault(h, entries, selection).empty(); });
}

// Entries e00.ans ... with descriptions "Entry number 00" ...
inline std::vector<Entry> numbered(int n) {
  std::vector<Entry> v;
  for (int i = 0; i < n; ++i) {
    std::string k = (i < 10 ? "0" : "") + std::to_string(i);
    v.push_back({"e" + k + ".ans", "Entry number " + k});
  }
  return v;
}

}  // namespace menu_e2e
