/*
 * Drives the text page through its functions and reads back cells, cursor and scroll results. A
 * page is set up by page_set_mode, then text goes in at the cursor in the current colour, and
 * wraps and line breaks move the cursor or scroll. The two flavours differ in what scrolls: Form
 * moves rows 1 to 24 and keeps row 25, while Viewer moves the whole page. Colours of a cell's own
 * live in a separate table that exists only after page_use_colours, and that has to follow the
 * cells.
 */
#include "console/text_page.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/page_rows.h"

namespace {

TextPage fresh(Flavor f, int rows = 25) {
  TextPage p;
  p.flavor = f;
  page_set_mode(p, rows);
  return p;
}

// Trailing blanks are cut, so a blank row compares equal to "".
std::string row_text(const TextPage& p, int row) {
  return test_support::trim_end(test_support::page_row(p, row));
}

TEST(TextPage, NewPageIsBlankInStartupColourWithCursorHome) {
  TextPage p = fresh(Flavor::Viewer, 50);
  // Set to something other than 7, so that the check below shows the mode change resetting it.
  p.colour = 0x1F;
  page_set_mode(p, 43);
  EXPECT_EQ(p.rows, 43);
  EXPECT_EQ(p.colour, 7);
  EXPECT_EQ(p.row, 1);
  EXPECT_EQ(p.col, 1);
  for (int r = 1; r <= 43; ++r)
    for (int c = 1; c <= kCols; ++c) {
      ASSERT_EQ(page_char(p, r, c), ' ');
      ASSERT_EQ(page_attr(p, r, c), 7);
    }
}

TEST(TextPage, ClearUsesCurrentColour) {
  TextPage p = fresh(Flavor::Form);
  page_write(p, "abc");
  // Unlike a mode change, a clear keeps the current colour and fills the cells with it, row 25
  // included even for Form.
  p.colour = 0x4E;
  page_clear(p);
  EXPECT_EQ(page_char(p, 1, 1), ' ');
  EXPECT_EQ(page_attr(p, 25, 80), 0x4E);
  EXPECT_EQ(p.row, 1);
  EXPECT_EQ(p.col, 1);
}

TEST(TextPage, TextTakesCurrentColourAndAdvances) {
  TextPage p = fresh(Flavor::Viewer);
  page_move(p, 3, 5);
  p.colour = 113;
  // The three characters fill columns 5 to 7 and the cursor stops at 8, a cell that keeps its old
  // colour. The byte 0xFE has to come back as 254, not as a negative char.
  page_write(p, "Hi\xFE");
  EXPECT_EQ(page_char(p, 3, 5), 'H');
  EXPECT_EQ(page_char(p, 3, 7), 0xFE);
  EXPECT_EQ(page_attr(p, 3, 6), 113);
  EXPECT_EQ(page_attr(p, 3, 8), 7);
  EXPECT_EQ(p.col, 8);
}

TEST(TextPage, Column80LeavesCursorPendingUntilNextCharacter) {
  for (Flavor f : {Flavor::Viewer, Flavor::Form}) {
    TextPage p = fresh(f);
    page_move(p, 1, 79);
    // "b" fills column 80, but the cursor stays there with `pending` set. The wrap happens only
    // when "c" arrives, which lands at 2,1 and leaves the cursor at 2,2.
    page_write(p, "ab");
    EXPECT_TRUE(p.pending);
    EXPECT_EQ(p.row, 1);
    EXPECT_EQ(p.col, 80);
    page_write(p, "c");
    EXPECT_EQ(page_char(p, 2, 1), 'c');
    EXPECT_EQ(p.row, 2);
    EXPECT_EQ(p.col, 2);
  }
}

TEST(TextPage, EightyTwoCharacterBannerSpillsTwoCellsIntoRowTwo) {
  TextPage p = fresh(Flavor::Viewer);
  page_write(p, std::string(80, 'x') + "yz");
  EXPECT_EQ(page_char(p, 1, 80), 'x');
  EXPECT_EQ(page_char(p, 2, 1), 'y');
  EXPECT_EQ(page_char(p, 2, 2), 'z');
}

TEST(TextPage, LineBreakAfterPendingColumnGoesOneRowDown) {
  TextPage p = fresh(Flavor::Form);
  page_write(p, std::string(80, 'x'));
  // The break takes the place of the pending wrap; doing both would end on row 3.
  page_newline(p);
  EXPECT_EQ(p.row, 2);
  EXPECT_EQ(p.col, 1);
}

TEST(TextPage, ViewerLineFeedMovesDownInSameColumn) {
  TextPage p = fresh(Flavor::Viewer);
  page_move(p, 12, 32);
  // The five characters from column 32 leave the cursor at 37, and the line feed keeps that
  // column, so "X" goes to 13,37.
  page_write(p, " desc\nX");
  EXPECT_EQ(row_text(p, 12), std::string(31, ' ') + " desc");
  EXPECT_EQ(p.row, 13);
  EXPECT_EQ(page_char(p, 13, 37), 'X');
}

TEST(TextPage, FormLineBreakOnRow24ScrollsRowsOneTo24Only) {
  TextPage p = fresh(Flavor::Form);
  for (int r = 1; r <= 25; ++r) {
    page_move(p, r, 1);
    page_write(p, "row" + std::to_string(r));
  }
  // Starting from column 10 shows that the line break also returns to column 1.
  page_move(p, 24, 10);
  page_newline(p);
  EXPECT_EQ(p.row, 24);
  EXPECT_EQ(p.col, 1);
  EXPECT_EQ(row_text(p, 1), "row2");
  EXPECT_EQ(row_text(p, 23), "row24");
  EXPECT_EQ(row_text(p, 24), "");
  EXPECT_EQ(row_text(p, 25), "row25");
  EXPECT_EQ(p.scrolls, 1u);
}

TEST(TextPage, FormWrapFromRow24ScrollsToo) {
  TextPage p = fresh(Flavor::Form);
  page_move(p, 1, 1);
  page_write(p, "top");
  page_move(p, 24, 80);
  // "a" fills 24,80 without scrolling. "b" forces the wrap, which scrolls first, so "a" ends up on
  // row 23 and "b" starts the emptied row 24.
  page_write(p, "ab");
  EXPECT_EQ(page_char(p, 23, 80), 'a');
  EXPECT_EQ(page_char(p, 24, 1), 'b');
  EXPECT_EQ(row_text(p, 25), "");
}

TEST(TextPage, ViewerScrollsWholePageAtBottom) {
  TextPage p = fresh(Flavor::Viewer);
  page_write(p, "first");
  page_move(p, 25, 1);
  page_write(p, "last");
  // Row 25 takes part in the scroll here: "last" moves up to row 24, "first" leaves the page, and
  // the cursor stays on row 25.
  page_newline(p);
  EXPECT_EQ(row_text(p, 1), "");
  EXPECT_EQ(row_text(p, 24), "last");
  EXPECT_EQ(p.row, 25);
}

TEST(TextPage, MoveIsHeldInsideThePage) {
  TextPage p = fresh(Flavor::Viewer);
  page_move(p, 0, 0);
  EXPECT_EQ(p.row, 1);
  EXPECT_EQ(p.col, 1);
  page_move(p, 99, 200);
  EXPECT_EQ(p.row, 25);
  EXPECT_EQ(p.col, 80);
}

}  // namespace

// Colours of a cell's own stay with its cell: a scroll carries them up, writing the cell
// gives it its attribute's colours back, and a clear or a new mode drops them all.
TEST(TextPage, OwnColoursStayWithTheirCells) {
  // kOwnColour is or-ed in to mark a half as set; a half that is 0 leaves that colour to the
  // attribute.
  const CellColour kOrange{kOwnColour | 0xFF8000, 0};
  const CellColour kOnTeal{0, kOwnColour | 0x008080};
  TextPage p = fresh(Flavor::Viewer);
  EXPECT_TRUE(p.colours.empty());
  page_use_colours(p, true);
  // The table has room for kMaxRows rows whatever the mode, here 25. It must exist before the
  // direct writes below index it.
  ASSERT_EQ(p.colours.size(), size_t(kMaxRows * kCols));
  EXPECT_EQ(page_colour(p, 25, 80), CellColour{});
  // Cells are stored row by row and counted from 0, while rows and columns count from 1.
  p.colours[(25 - 1) * kCols + (3 - 1)] = kOrange;  // row 25, column 3
  p.colours[(25 - 1) * kCols + (4 - 1)] = kOnTeal;  // row 25, column 4
  p.colours[(2 - 1) * kCols + (1 - 1)] = kOrange;   // row 2, column 1

  page_move(p, 25, 4);
  page_write(p, "x");  // column 4 takes the attribute's colours again
  EXPECT_EQ(page_colour(p, 25, 3), kOrange);
  EXPECT_EQ(page_colour(p, 25, 4), CellColour{});
  page_newline(p);  // past the last row: the page scrolls up one
  EXPECT_EQ(page_colour(p, 24, 3), kOrange);
  EXPECT_EQ(page_colour(p, 1, 1), kOrange);
  EXPECT_EQ(page_colour(p, 25, 3), CellColour{}) << "the row that came in";

  page_clear(p);
  EXPECT_TRUE(p.colours.empty());
  // The clear emptied the table, so it has to be made again before an entry can be written.
  page_use_colours(p, true);
  p.colours[0] = kOrange;
  page_set_mode(p, 50);
  EXPECT_TRUE(p.colours.empty());
  // The new table must start blank, without the orange put in its first cell before the mode
  // change.
  page_use_colours(p, true);
  EXPECT_EQ(page_colour(p, 1, 1), CellColour{}) << "colours from before came back";
  page_use_colours(p, false);
  EXPECT_TRUE(p.colours.empty());
}
