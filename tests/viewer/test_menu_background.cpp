// The menu background: the panel and the marks cell by cell, and the artwork kept inside
// its regions with its glyphs and colours.
#include "viewer/menu_background.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "pc/pc.h"

namespace {

// Reads the menu_background array as an 80 by 25 text page and holds it to rules written out by
// position. at() fetches a glyph with its attribute and panel_cell() computes what a panel cell
// must be, so the panel is compared exactly, as are the marks below it. The logo and the ornaments
// are held only to permitted glyphs and colours and a minimum of drawn cells, with in_logo() and
// in_ornaments() dividing the page. Rows and columns count from 1.
struct Cell {
  int ch;
  int attr;
};

Cell at(int row, int col) {
  // cell_offset() takes positions from 0, hence the subtractions; the glyph's byte comes first and
  // its attribute follows.
  int i = cell_offset(row - 1, col - 1);
  return {menu_background[i], menu_background[i + 1]};
}

constexpr int kFull = 219, kUpper = 223, kLower = 220, kLeft = 221, kRight = 222;
constexpr int kDot = 250, kUp = 24, kDown = 25;

// The panel, rows 9-23 and columns 12-69, rule by rule.
Cell panel_cell(int row, int col) {
  const int white = 0x7F, dark = 0x78;
  // The order of these tests decides the corners: column 69 goes first, so (9, 69) is a lower half
  // block and (23, 69) a full one, both in 0x78, before the rules for rows 9 and 23 can claim
  // them.
  if (col == 69) return {row == 9 ? kLower : kFull, dark};
  if (row == 9) return {col == 12 ? kFull : kUpper, white};
  if (row == 23) return col == 12 ? Cell{kUpper, white} : Cell{kLower, dark};
  if (col == 12) return {kFull, white};
  if (row == 10) {
    const char* file = "File";
    const char* description = "Description";
    if (col >= 17 && col <= 20) return {file[col - 17], white};
    if (col >= 31 && col <= 41) return {description[col - 31], white};
    return {col == 14 || col == 67 ? kDot : ' ', white};
  }
  if (row == 11) {
    bool box_edge = (col >= 16 && col <= 29) || (col >= 31 && col <= 65);
    return {box_edge ? kLower : ' ', col <= 15 ? white : dark};
  }
  if (row == 22) {
    bool box_edge = (col >= 16 && col <= 29) || (col >= 31 && col <= 65);
    return {box_edge ? kUpper : (col == 14 || col == 67 ? kDot : ' '), white};
  }
  // Rows 12-21: the black insides of the two boxes.
  if (col <= 15) return {' ', white};
  if (col == 16) return {kLeft, 0x0F};
  if (col <= 28) return {' ', 0x07};
  if (col == 29) return {kRight, 0x0F};
  if (col == 30) return {' ', white};
  if (col == 31) return {kLeft, 0x08};
  if (col <= 64) return {' ', 0x07};
  if (col == 65) return {kRight, 0x08};
  if (col == 66) return {' ', dark};
  // Only columns 67 and 68 get this far. On rows 12 and 21 both take 0x7F, with the arrow in 67;
  // on the rows between they are blanks in 0x78.
  bool arrow_row = row == 12 || row == 21;
  if (col == 67 && arrow_row) return {row == 12 ? kUp : kDown, white};
  return {' ', arrow_row ? white : dark};
}

TEST(MenuBackground, PanelCellByCell) {
  for (int row = 9; row <= 23; ++row) {
    for (int col = 12; col <= 69; ++col) {
      Cell want = panel_cell(row, col), got = at(row, col);
      EXPECT_EQ(got.ch, want.ch) << "row " << row << " col " << col;
      EXPECT_EQ(got.attr, want.attr) << "row " << row << " col " << col;
    }
  }
}

TEST(MenuBackground, BottomRowsAreBlankButThreeMarks) {
  struct Mark {
    int row, col, ch;
  };
  const Mark marks[] = {{24, 36, ':'}, {25, 26, ':'}, {25, 48, ']'}};
  for (int row = 24; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const Mark* m = std::find_if(std::begin(marks), std::end(marks),
                                   [&](const Mark& k) { return k.row == row && k.col == col; });
      Cell got = at(row, col);
      if (m != std::end(marks)) {
        EXPECT_EQ(got.ch, m->ch) << row << "," << col;
        EXPECT_EQ(got.attr, 0x08) << row << "," << col;
      } else {
        EXPECT_EQ(got.ch, ' ') << row << "," << col;
        EXPECT_EQ(got.attr & 0x70, 0) << row << "," << col;  // shows black
      }
    }
  }
}

bool in_logo(int row, int col) { return row <= 8 && col >= 21 && col <= 60; }
bool in_ornaments(int row, int col) {
  // Beside the logo this leaves columns 1-19 and 61-80 on rows 3-8, beside the panel 1-11 and
  // 70-80 on rows 9-21. Column 20 belongs to neither region, so it must be blank on rows 3-8.
  if (row < 3 || row > 21 || in_logo(row, col)) return false;
  if (row >= 9 && col >= 12 && col <= 69) return false;  // the panel
  return col <= 19 || col >= 60;
}

bool one_of(int v, std::initializer_list<int> set) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

TEST(MenuBackground, LogoUsesItsBlocksAndColours) {
  int drawn = 0;
  for (int row = 1; row <= 8; ++row) {
    for (int col = 21; col <= 60; ++col) {
      Cell c = at(row, col);
      ASSERT_TRUE(one_of(c.ch, {' ', kFull, kUpper, kLower})) << row << "," << col;
      if (c.ch == ' ') {
        EXPECT_EQ(c.attr & 0x70, 0) << row << "," << col;
        continue;
      }
      ++drawn;
      EXPECT_TRUE(one_of(c.attr, {0x0B, 0x03, 0x0F, 0x07, 0x3B, 0x3F, 0x73, 0x7B, 0x7F}))
          << row << "," << col;
      if (row == 8) {
        EXPECT_EQ(c.attr, 0x07) << "row 8 holds only the shading, col " << col;
      }
    }
  }
  // Blank cells pass the loop, so this count is what fails an empty logo.
  EXPECT_GT(drawn, 100);
}

TEST(MenuBackground, OrnamentsAreRedBlocksBesideLogoAndPanel) {
  int left = 0, right = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      if (in_logo(row, col) || (row >= 9 && row <= 23 && col >= 12 && col <= 69)) continue;
      if (row >= 24) continue;  // checked with the marks
      Cell c = at(row, col);
      // A space shows only its background, so it is blank when bits 4-6 are 0: a space in 0x44
      // leaves 0x40 and counts as drawn.
      bool blank = c.ch == ' ' && (c.attr & 0x70) == 0;
      if (!in_ornaments(row, col)) {
        EXPECT_TRUE(blank) << row << "," << col;
        continue;
      }
      if (blank) continue;
      EXPECT_TRUE(one_of(c.attr, {0x04, 0x44})) << row << "," << col;
      // In 0x44 ink and background are the same red, so the glyph doesn't show and any is
      // accepted; in 0x04 it must be a shade (176-178) or a block (219-223).
      EXPECT_TRUE(c.attr == 0x44 || (c.ch >= 176 && c.ch <= 178) || (c.ch >= 219 && c.ch <= 223))
          << row << "," << col;
      (col <= 19 ? left : right)++;
    }
  }
  EXPECT_GT(left, 50);
  EXPECT_GT(right, 50);
  for (int row : {19, 21}) {
    for (int col : {1, 80}) {
      Cell c = at(row, col);
      EXPECT_TRUE(c.ch != ' ' || c.attr == 0x44) << "ornament reaches the edge " << row << "," << col;
    }
  }
}

}  // namespace
