/*
 * Feeds strings with escape sequences to interpret_stdout_ansi and checks what they leave on a
 * 25-row page: cursor, current colour and text. The table gives each string a new page, so its
 * result depends on that string alone. The second test keeps one page over two calls, because the
 * erase has to use the colour the first call left.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/stdout_ansi.h"
#include "tests/support/page_rows.h"

namespace {

TextPage fresh_page() {
  TextPage p;
  page_set_mode(p, 25);
  return p;
}

// The colour is an attribute byte: foreground in the low four bits, background in bits 4 to 6,
// blink in bit 7.
struct Case {
  const char* text;
  int row, col;
  uint8_t colour;
};

// Where the cursor ends and the colour it leaves, from 1,1 in grey on black.
TEST(StdoutAnsi, CommandsMoveTheCursorAndSetTheColour) {
  // SGR numbers red 1 and blue 4, the attribute the other way round, so 31 gives 0x04. In 1;5;44
  // bold makes 7 into F, blink adds 0x80 and blue 0x10: 0x9F. A missing or zero count acts as 1,
  // moves stop at the edge, and unknown or unfinished sequences change nothing.
  const Case cases[] = {
      {"\x1b[5;10H", 5, 10, 0x07},         {"\x1b[5;10f", 5, 10, 0x07},
      {"\x1b[9;9H\x1b[H", 1, 1, 0x07},     {"\x1b[;7H", 1, 7, 0x07},
      {"\x1b[9;9H\x1b[3A", 6, 9, 0x07},    {"\x1b[9;9H\x1b[A", 8, 9, 0x07},
      {"\x1b[9;9H\x1b[0A", 8, 9, 0x07},    {"\x1b[9;9H\x1b[2B", 11, 9, 0x07},
      {"\x1b[9;9H\x1b[4C", 9, 13, 0x07},   {"\x1b[9;9H\x1b[4D", 9, 5, 0x07},
      {"\x1b[9;9H\x1b[99D", 9, 1, 0x07},   {"\x1b[9;9H\x1b[99999999A", 1, 9, 0x07},
      {"\x1b[9;9H\r", 9, 1, 0x07},         {"\x1b[9;9H\n", 10, 1, 0x07},
      {"\x1b[9;9H\x1b[5Z", 9, 9, 0x07},    {"\x1b[9;9H\x1b[12", 9, 9, 0x07},
      {"\x1b[30m", 1, 1, 0x00},            {"\x1b[31m", 1, 1, 0x04},
      {"\x1b[32m", 1, 1, 0x02},            {"\x1b[33m", 1, 1, 0x06},
      {"\x1b[34m", 1, 1, 0x01},            {"\x1b[35m", 1, 1, 0x05},
      {"\x1b[36m", 1, 1, 0x03},            {"\x1b[37m", 1, 1, 0x07},
      {"\x1b[40m", 1, 1, 0x07},            {"\x1b[41m", 1, 1, 0x47},
      {"\x1b[42m", 1, 1, 0x27},            {"\x1b[43m", 1, 1, 0x67},
      {"\x1b[44m", 1, 1, 0x17},            {"\x1b[45m", 1, 1, 0x57},
      {"\x1b[46m", 1, 1, 0x37},            {"\x1b[47m", 1, 1, 0x77},
      {"\x1b[1;5;44m", 1, 1, 0x9F},        {"\x1b[1;5;44m\x1b[0m", 1, 1, 0x07},
      {"\x1b[1;5;44m\x1b[m", 1, 1, 0x07},  {"\x1b[1m\x1b[32m", 1, 1, 0x0A},
      {"\x1b[5;31m\x1b[1m", 1, 1, 0x8C},   {"\x1b[44m\x1b[2;7m", 1, 1, 0x17},
      // More numbers than it keeps: the last place takes the rest.
      {"\x1b[0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;35m", 1, 1, 0x05},
  };
  for (const Case& c : cases) {
    TextPage p = fresh_page();
    interpret_stdout_ansi(p, c.text);
    // Printed in escaped form, so that a failure message doesn't send the sequence to the
    // terminal.
    const std::string shown = testing::PrintToString(std::string(c.text));
    EXPECT_EQ(p.row, c.row) << shown;
    EXPECT_EQ(p.col, c.col) << shown;
    EXPECT_EQ(p.colour, c.colour) << shown;
    // No byte of a sequence may land on the page as text, not even the 12 of the unfinished one.
    EXPECT_EQ(test_support::trim_end(test_support::page_row(p, c.row)), "") << shown;
  }
}

TEST(StdoutAnsi, TextGoesOnThePageAndEraseClearsIt) {
  TextPage p = fresh_page();
  // After "ab" the cursor is in column 3; two back puts "c" over the "a".
  interpret_stdout_ansi(p, "ab\x1b[2Dc\x1b[3;4H\x1b[41md\x1bx");
  EXPECT_EQ(test_support::page_row(p, 1).substr(0, 2), "cb");
  EXPECT_EQ(test_support::page_row(p, 3).substr(3, 3), "d\x1bx");  // ESC alone is a glyph
  EXPECT_EQ(page_attr(p, 3, 4), 0x47);
  interpret_stdout_ansi(p, "\x1b[2J");
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(test_support::trim_end(test_support::page_row(p, r)), "");
  // This cell was never written, so only the erase can have coloured it.
  EXPECT_EQ(page_attr(p, 25, 80), 0x47);  // in the current colour
  EXPECT_EQ(p.row, 1);
  EXPECT_EQ(p.col, 1);
}

}  // namespace
