#include "picture/ansi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "pc/pc.h"

namespace {

std::string rep(int n, const std::string& s) {
  std::string out;
  for (int k = 0; k < n; ++k) out += s;
  return out;
}
std::string rep(int n, char c) { return std::string(n, c); }
const std::string kEsc = "\x1b[";

// ESC[<first>m0 ESC[<first + 1>m1 ... ESC[<first + 7>m7: each colour number of a group
// with its digit drawn in it.
std::string colour_run(int first) {
  std::string out;
  for (int k = 0; k < 8; ++k) out += kEsc + std::to_string(first + k) + "m" + std::to_string(k);
  return out;
}

// Cells written from (row, col) onwards, addressed linearly like the page.
struct Span {
  int row, col;
  std::string chars;
  uint8_t attr;
};

struct Case {
  const char* name;
  std::string text;
  std::vector<Span> cells;  // every other cell of the page stays zero
  int16_t col, row, result;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The page as the viewer leaves it before a render: zero; the text as a picture holds it.
class AnsiTest : public ::testing::Test {
 protected:
  void load(const std::string& text) {
    page_.fill(0);
    text_.assign(text.begin(), text.end());
  }
  PageView classic() { return {page_.data(), kCols, kVirtualRows}; }
  RenderResult render() { return render_ansi(text_, classic(), saved_); }
  // Compares the whole page with the expected cells and reports the first difference.
  void expect_page(const std::vector<Span>& cells) const {
    std::vector<uint8_t> want(kVirtualBytes, 0);
    for (const Span& s : cells)
      for (size_t k = 0; k < s.chars.size(); ++k) {
        const size_t at = cell_offset(s.row, s.col + int(k));
        want[at] = static_cast<uint8_t>(s.chars[k]);
        want[at + 1] = s.attr;
      }
    for (int at = 0; at < kVirtualBytes; ++at)
      if (page_[at] != want[at]) {
        ADD_FAILURE() << "row " << at / kRowBytes << " col " << at % kRowBytes / 2
                      << (at % 2 ? " attribute " : " character ") << int(page_[at])
                      << ", expected " << int(want[at]);
        return;
      }
  }

  std::array<uint8_t, kVirtualBytes> page_{};  // the classic page
  std::vector<uint8_t> text_;
  PageCursor saved_;
};

const Case kCases[] = {
    // Drawing, line feeds and the wrap at column 80.
    {"ColourThenText", kEsc + "1;33mHi", {{0, 0, "Hi", 14}}, 2, 0, 0},
    {"LineFeeds", "A\nB\n", {{0, 0, "A", 7}, {1, 0, "B", 7}}, 0, 2, 2},
    {"FullLineLeavesEmptyRow", rep(80, 'x') + "\ny", {{0, 0, rep(80, 'x'), 7}, {2, 0, "y", 7}}, 1, 2, 2},
    {"LongTextWraps", rep(200, 'x'), {{0, 0, rep(200, 'x'), 7}}, 40, 2, 2},
    {"ControlBytesAreDrawn", std::string("\0\a\f\x1d\x1f", 5), {{0, 0, std::string("\0\a\f\x1d\x1f", 5), 7}}, 5, 0, 0},
    {"BackspaceMovesTwo", "abcde\bX", {{0, 0, "abcXe", 7}}, 4, 0, 0},
    {"TabAnd28Skipped", "a\tb\x1c" "c", {{0, 0, "abc", 7}}, 3, 0, 0},
    {"EmptyText", "", {}, 0, 0, 0},

    // Colours.
    {"BareMKeepsColour", kEsc + "1;31mA" + kEsc + "mB", {{0, 0, "AB", 12}}, 2, 0, 0},
    {"EmptyParamResets", kEsc + "1;mA", {{0, 0, "A", 7}}, 1, 0, 0},
    {"BoldStaysOn", kEsc + "1m" + kEsc + "32mA", {{0, 0, "A", 10}}, 1, 0, 0},
    {"BlinkOnRed", kEsc + "5;41mA", {{0, 0, "A", 199}}, 1, 0, 0},
    {"BackgroundStays", kEsc + "0;1;33;44mA" + kEsc + "32mB", {{0, 0, "A", 30}, {0, 1, "B", 26}}, 2, 0, 0},
    {"EveryColourNumber", colour_run(30) + colour_run(40),
     {{0, 0, "0", 0x00}, {0, 1, "1", 0x04}, {0, 2, "2", 0x02}, {0, 3, "3", 0x06},
      {0, 4, "4", 0x01}, {0, 5, "5", 0x05}, {0, 6, "6", 0x03}, {0, 7, "7", 0x07},
      {0, 8, "0", 0x07}, {0, 9, "1", 0x47}, {0, 10, "2", 0x27}, {0, 11, "3", 0x67},
      {0, 12, "4", 0x17}, {0, 13, "5", 0x57}, {0, 14, "6", 0x37}, {0, 15, "7", 0x77}},
     16, 0, 0},
    {"ResetClearsBlinkBoldAndBackground", kEsc + "5;1;44mA" + kEsc + "0mB",
     {{0, 0, "A", 0x9F}, {0, 1, "B", 7}}, 2, 0, 0},
    {"UnknownColoursIgnored", kEsc + "38;2;255;40000mA", {{0, 0, "A", 7}}, 1, 0, 0},
    {"EleventhParamIgnored", kEsc + "5;1;1;1;1;1;1;1;1;1;0mA", {{0, 0, "A", 143}}, 1, 0, 0},
    {"DigitsPastFifthIgnored", kEsc + "3333333333;1mA", {{0, 0, "A", 15}}, 1, 0, 0},
    {"ParamWrapsAt16Bits", kEsc + "65566;47mA", {{0, 0, "A", 112}}, 1, 0, 0},

    // Sequence syntax: the skipped byte, parameter-less sequences, the final byte.
    {"ByteAfterEscUnexamined", "\x1bX5mA", {{0, 0, "A", 135}}, 1, 0, 0},
    {"PrivateSequenceDrawsRest", kEsc + "?7h", {{0, 0, "7h", 7}}, 2, 0, 0},
    {"SemicolonFirstIsFinal", kEsc + ";5HA", {{0, 0, "5HA", 7}}, 3, 0, 0},
    {"LowerFNamesNothing", kEsc + "3;3fA", {{0, 0, "A", 7}}, 1, 0, 0},
    {"CutOffSequence", "AB" + kEsc + "12", {{0, 0, "AB", 7}}, 2, 0, 0},
    {"SixthDigitOfMoveIgnored", kEsc + "000005CA", {{0, 0, "A", 7}}, 1, 0, 0},

    // Cursor moves and the holds at 79 and 0.
    {"ForwardHeldAt79", kEsc + "100CA", {{0, 79, "A", 7}}, 0, 1, 1},
    {"BackHeldAt0", "xxxxx" + kEsc + "100DA", {{0, 0, "Axxxx", 7}}, 1, 0, 0},
    {"ForwardSumWrapsThenHeldAt0", "xxxxx" + kEsc + "32767CA", {{0, 0, "Axxxx", 7}}, 1, 0, 0},
    {"NegativeForwardHeldAt0", "xx" + kEsc + "40000CA", {{0, 0, "Ax", 7}}, 1, 0, 0},
    {"HoldAppliesToAnySequence", kEsc + "1;90HA" + kEsc + "xB", {{1, 9, "A", 7}, {0, 79, "B", 7}}, 0, 1, 1},
    {"MaxRowKeepsHighest", kEsc + "50B" + kEsc + "50AX", {{0, 0, "X", 7}}, 1, 0, 50},
    {"ClearOnlyHomes", "abc" + kEsc + "2JXY", {{0, 0, "XYc", 7}}, 2, 0, 0},
    {"EraseToEndOfRow", "\n\n" + rep(75, 'x') + kEsc + "5D" + kEsc + "K",
     {{2, 0, rep(70, 'x'), 7}, {2, 70, rep(5, '\0'), 7}}, 70, 2, 2},
    {"SaveKeepsHeldColumn", kEsc + "1;90H" + kEsc + "s\nX" + kEsc + "uY", {{1, 0, "X", 7}, {0, 79, "Y", 7}}, 0, 1, 1},

    // Cursor position: rows from the top of the screen ending at the cursor's row.
    {"PositionOnRow3", "\n\n\n" + kEsc + "7HA", {{6, 0, "A", 7}}, 1, 6, 6},
    {"PositionOnRow30", rep(30, '\n') + kEsc + "5;10HA", {{10, 9, "A", 7}}, 10, 10, 30},
    {"HomeOnRow40", rep(40, '\n') + kEsc + "HA", {{16, 0, "A", 7}}, 1, 16, 40},
    {"HomeOnRow24", rep(24, '\n') + kEsc + "HA", {{0, 0, "A", 7}}, 1, 0, 24},
    {"HomeOnRow25", rep(25, '\n') + kEsc + "HA", {{1, 0, "A", 7}}, 1, 1, 25},
    {"FIsPosition", kEsc + "3;4FA", {{2, 3, "A", 7}}, 4, 2, 2},
    {"ZeroPositionIsOneBeforeBase", rep(30, '\n') + kEsc + "0;0HA", {{4, 79, "A", 7}}, 0, 5, 30},

    // Linear addressing outside columns 0-79, and the edges of the page.
    {"BackspaceAtColumn0", "\n\bBCD", {{0, 78, "BC", 7}, {1, 0, "D", 7}}, 1, 1, 1},
    {"BeforePageDropped", "\bABC", {{0, 0, "C", 7}}, 1, 0, 0},
    {"ColumnPast80", kEsc + "1;82HAB", {{1, 1, "AB", 7}}, 83, 0, 0},
    {"ColumnExactly80Wraps", kEsc + "1;80HAB", {{0, 79, "A", 7}, {1, 0, "B", 7}}, 1, 1, 1},
    {"ColumnMinus1", kEsc + "2;0HAB", {{0, 79, "A", 7}, {1, 0, "B", 7}}, 1, 1, 1},
    {"LastCellOfPage", kEsc + "400;80HA", {{399, 79, "A", 7}}, 0, 400, 400},
    {"BelowPageDropped", rep(400, '\n') + "A", {}, 1, 400, 400},
    {"EraseBelowPage", rep(400, '\n') + kEsc + "K", {}, 0, 400, 400},
    {"AbovePageDropped", kEsc + "AX", {}, 1, -1, 0},
    {"ColumnWrapsAt16Bits", kEsc + "65137;32768HAB", {{9, 47, "A", 7}}, -32767, -400, 0},
    {"RowWrapsAt16Bits", kEsc + "32767B" + kEsc + "BA", {}, 1, -32768, 32767},
    {"RepeatedHugeMoves", rep(100, kEsc + "32767B") + "A", {}, 1, -100, 32767},
};

class AnsiCases : public AnsiTest, public ::testing::WithParamInterface<Case> {};

TEST_P(AnsiCases, DrawsCellsCursorAndResult) {
  const Case& c = GetParam();
  load(c.text);
  const RenderResult result = render();
  expect_page(c.cells);
  EXPECT_EQ(result.cursor.col, c.col);
  EXPECT_EQ(result.cursor.row, c.row);
  EXPECT_EQ(result.max_row, c.result);
}

INSTANTIATE_TEST_SUITE_P(Render, AnsiCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The saved cursor outlives a call; the cursor itself starts at 0,0 every time.
TEST_F(AnsiTest, SavedCursorCarriesOverToNextFile) {
  load("\n\n" + kEsc + "5C" + kEsc + "s\n\n");
  render();
  EXPECT_EQ(saved_.col, 5);
  EXPECT_EQ(saved_.row, 2);
  load("A" + kEsc + "uZ");
  EXPECT_EQ(render().max_row, 2);
  expect_page({{0, 0, "A", 7}, {2, 5, "Z", 7}});
}

TEST_F(AnsiTest, DrawsOverWhatIsOnThePage) {
  load("A");
  page_[5 * kRowBytes] = 'q';
  render();
  EXPECT_EQ(page_[5 * kRowBytes], 'q');
  EXPECT_EQ(page_[0], 'A');
}

// A sequence cut off by the end of a full buffer reads what lies past it as 0 (not, say,
// the "H" at the start).
TEST_F(AnsiTest, SequenceCutOffByFullBuffer) {
  load("H" + rep(kTextBytes - 5, 'x') + kEsc + "1;");
  const RenderResult result = render();
  EXPECT_EQ(result.max_row, (kTextBytes - 4) / 80);
  EXPECT_EQ(result.cursor.col, (kTextBytes - 4) % 80);
  EXPECT_EQ(page_[kVirtualBytes - 2], 'x');
}

// The text ends where its span ends: a sequence cut off there reads zeros, not the bytes
// that lie after it in memory ("5C" would move the cursor on by five).
TEST_F(AnsiTest, TextEndsWithItsSpan) {
  page_.fill(0);
  const std::string memory = "ab" + kEsc + "5C" + kEsc + "1;1H";
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(memory.data()),
                                       memory.size());
  const RenderResult result = render_ansi(bytes.first(4), classic(), saved_);
  EXPECT_EQ(result.cursor.col, 2);
  EXPECT_EQ(result.cursor.row, 0);
  EXPECT_EQ(page_[2 * 2], 0) << "nothing drawn for the cut sequence";
}

}  // namespace
