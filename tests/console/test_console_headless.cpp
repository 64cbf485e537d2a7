#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/headless_console.h"
#include "tests/support/page_rows.h"

namespace {

std::string row_text(int row, int from = 1, int to = kCols) {
  const std::string s = test_support::page_row(console_page(), row);
  return test_support::trim_end(
      s.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1)));
}

// The value an operation brought, or none where the session ended instead.
template <class T>
std::optional<T> value_of(const OrEnd<T>& r) {
  if (!r) return std::nullopt;
  return *r;
}

TEST(ConsoleColour, ForegroundKeepsBackgroundAndBlinkComesFrom16To31) {
  console_init_headless(Flavor::Form, {});
  set_colour_fg_bg(15, 0);
  EXPECT_EQ(console_page().colour, 15);
  set_colour_fg(31);
  EXPECT_EQ(console_page().colour, 0x8F);
  set_colour(113);
  set_colour_fg(8);
  EXPECT_EQ(console_page().colour, 0x78);
  set_colour_fg_bg(7, 4);
  EXPECT_EQ(console_page().colour, 0x47);
}

TEST(ConsoleMode, DisplayModeResetsColourAndTallUsesConfiguredRows) {
  console_init_headless(Flavor::Viewer, {}, 43);
  set_colour(113);
  set_display_mode(DisplayMode::Tall);
  EXPECT_EQ(screen_rows(), 43);
  EXPECT_EQ(console_page().colour, 7);
  set_display_mode(DisplayMode::Text80x25);
  EXPECT_EQ(screen_rows(), 25);
}

// The letter P and the Down key share the code 80 as the BIOS gives them, one as the
// character and one as the scan code, and stay apart.
TEST(ConsoleKeys, ExtendedKeyGivesItsScanCodeWithoutACharacter) {
  console_init_headless(Flavor::Viewer, {"\x1b[B", "P", "\x1b"});
  EXPECT_EQ(value_of(read_key()), (PcKey{0, 80}));
  EXPECT_EQ(value_of(read_key()), (PcKey{'P', 0}));
  EXPECT_EQ(value_of(read_key()), (PcKey{27, 0}));
  const OrEnd<PcKey> last = read_key();
  ASSERT_FALSE(last) << "a key after the input ended";
  EXPECT_EQ(last.end().status, 1);
}

// A poll finds no key where the input has ended, and goes on; a wait for a key ends the
// session there, and from then on the poll brings that end.
TEST(ConsoleKeys, PollGivesTheWaitingKeyOrNone) {
  console_init_headless(Flavor::Form, {"y", "\x1b[17;2~"});
  EXPECT_EQ(value_of(poll_key()), (PcKey{'y', 0}));
  EXPECT_EQ(value_of(poll_key()), (PcKey{0, 89}));  // Shift+F6: scan code 89, the code of "Y"
  const OrEnd<std::optional<PcKey>> none = poll_key();
  ASSERT_TRUE(none) << "the poll ended the session";
  EXPECT_EQ(*none, std::nullopt);
  EXPECT_FALSE(console_ended());
  const Ended waited = wait_for_key(10);
  ASSERT_TRUE(waited) << "the wait went on without input";
  EXPECT_EQ(waited->status, 1);
  const OrEnd<std::optional<PcKey>> after = poll_key();
  ASSERT_FALSE(after);
  EXPECT_EQ(after.end().status, 1);
}

struct LineCase {
  const char* name;
  std::vector<std::string> keys;
  bool masked;
  std::string result;
  std::string echo;  // row 5 from column 10 after the line
};

class ReadLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadLine, EditsAndEchoes) {
  const LineCase& c = GetParam();
  console_init_headless(Flavor::Form, c.keys);
  move_cursor(5, 10);
  set_colour(15);
  EXPECT_EQ(value_of(read_line(c.masked)), c.result);
  EXPECT_EQ(row_text(5, 10), c.echo);
  EXPECT_EQ(console_page().row, 6);
  EXPECT_EQ(console_page().col, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLine,
    ::testing::Values(
        LineCase{"plain", {"hello\r"}, false, "hello", "hello"},
        LineCase{"empty", {"\r"}, false, "", ""},
        LineCase{"backspace_127", {"abc\x7f" "d\r"}, false, "abd", "abd"},
        LineCase{"backspace_8", {"ab\x08\x08\x08x\r"}, false, "x", "x"},
        LineCase{"masked", {"s3cret\r"}, true, "s3cret", "******"},
        LineCase{"arrows_ignored", {"a", "\x1b[D", "b\r"}, false, "ab", "ab"},
        LineCase{"cp437_from_utf8", {"caf\xc3\xa9\r"}, false, "caf\x82", "caf\x82"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadLineLimit, Takes255CharactersAndBeepsBeyond) {
  console_init_headless(Flavor::Form, {std::string(257, 'x') + "\r"});
  move_cursor(1, 1);
  EXPECT_EQ(value_of(read_line(false)), std::string(255, 'x'));
  EXPECT_EQ(console_beep_count(), 2);
  // 255 characters from row 1, column 1: three full rows and 15 cells of row 4.
  EXPECT_EQ(row_text(4), std::string(15, 'x'));
  EXPECT_EQ(console_page().row, 5);
}

TEST(ReadLineWrap, ContinuesOnNextRowAndBackspaceReturnsAcrossTheWrap) {
  console_init_headless(Flavor::Form, {"abc\x7f\x7f" "Z\r"});
  move_cursor(2, 79);
  EXPECT_EQ(value_of(read_line(false)), "aZ");
  EXPECT_EQ(row_text(2, 79), "aZ");
  EXPECT_EQ(row_text(3), "");
}

TEST(ReadLineWrap, ScrollOnRow24KeepsBackspaceOnTheText) {
  console_init_headless(Flavor::Form, {"ab\x7f\r"});
  move_cursor(24, 80);
  EXPECT_EQ(value_of(read_line(false)), "a");
  // "a" at 24,80; "b" wrapped and rows 1-24 scrolled, so Backspace erases 24,1; the
  // line break of Enter on row 24 scrolls once more: "a" ends at 22,80.
  EXPECT_EQ(page_char(console_page(), 22, 80), 'a');
  EXPECT_EQ(row_text(23), "");
  EXPECT_EQ(row_text(24), "");
  EXPECT_EQ(console_page().row, 24);
}

// The Break ends the session: what the program draws after it changes nothing, and
// every read brings the same end instead of the keys that wait.
TEST(ReadLineBreak, CtrlCWritesBreakAndEndsTheSession) {
  console_init_headless(Flavor::Form, {"ab\x03", "x\r"});
  move_cursor(3, 1);
  const OrEnd<std::string> line = read_line(false);
  ASSERT_FALSE(line) << "read_line returned " << *line;
  EXPECT_EQ(line.end().status, 0);
  EXPECT_EQ(row_text(3), "ab*Break*");
  const int row = console_page().row, col = console_page().col;
  move_cursor(1, 1);
  write_line("after");
  clear_screen();
  screen_cells()[0] = 'Z';
  use_screen_colours(true);
  EXPECT_EQ(screen_colours(), nullptr) << "colours to write after the end";
  EXPECT_EQ(row_text(1), "");
  EXPECT_EQ(row_text(3), "ab*Break*");
  EXPECT_EQ(console_page().row, row);
  EXPECT_EQ(console_page().col, col);
  const OrEnd<PcKey> key = read_key();
  ASSERT_FALSE(key) << "read the key " << int(key->ch) << " after the end";
  EXPECT_EQ(key.end().status, 0);
  const OrEnd<std::string> again = read_line(false);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.end().status, 0);
}

TEST(StdoutAnsi, InterpretedIntoPageOnceThePageIsInUse) {
  console_init_headless(Flavor::Viewer, {});
  clear_screen();
  const std::string text =
      "\x1b[1;32mZy\x1b[0;32mRN\n\x1b[A\x1b[10C\x1b[1;34mX\n\x1b[0m\x1b[255D";
  write_stdout_ansi(text);
  EXPECT_EQ(row_text(1), "ZyRN      X");
  EXPECT_EQ(page_attr(console_page(), 1, 1), 10);
  EXPECT_EQ(page_attr(console_page(), 1, 3), 2);
  EXPECT_EQ(page_attr(console_page(), 1, 11), 9);
  EXPECT_EQ(console_page().row, 2);
  EXPECT_EQ(console_page().col, 1);
  EXPECT_EQ(console_stdout(), text);
}

// With nothing to draw on, every operation that draws reports it to its caller and
// leaves the page alone; standard output still goes out.
TEST(ConsoleFailure, NothingToDrawOnEndsTheSessionAtEveryDrawingOperation) {
  const std::pair<const char*, void (*)()> operations[] = {
      {"set_display_mode", [] { set_display_mode(DisplayMode::Tall); }},
      {"clear_screen", [] { clear_screen(); }},
      {"write_text", [] { write_text("x"); }},
      {"write_line", [] { write_line("x"); }},
      {"read_line", [] { EXPECT_FALSE(read_line(false)) << "read a line"; }},
      {"screen_cells", [] { screen_cells()[0] = 'x'; }},
  };
  for (const auto& [name, operation] : operations) {
    console_init_headless(Flavor::Viewer, {"a\r"}, 50, false);
    write_stdout_ansi("\x1b[31mred\n");
    operation();
    const Ended& ended = console_ended();
    ASSERT_TRUE(ended) << name << " went on";
    EXPECT_EQ(ended->status, 1) << name;
    EXPECT_EQ(ended->fault, ConsoleFault::NoDisplay) << name;
    EXPECT_STREQ(console_fault_text(ConsoleFault::NoDisplay), "no terminal to draw on");
    write_text("y");
    EXPECT_EQ(row_text(1), "") << name;
    EXPECT_EQ(screen_rows(), 25) << name;
    EXPECT_EQ(console_stdout(), "\x1b[31mred\n") << name;
    const OrEnd<PcKey> key = read_key();
    ASSERT_FALSE(key) << name << ": read a key";
    EXPECT_EQ(key.end().fault, ConsoleFault::NoDisplay) << name;
  }
}

}  // namespace
