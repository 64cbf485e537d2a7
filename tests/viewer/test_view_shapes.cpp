// view_file with --baud, wide and long pictures on the headless console: a key ends the
// playback at once and the keys then work as usual; a wide picture pans with its keys;
// a long picture scrolls to its own last row. On a clock of the test's own, the frames
// of --baud: pictures of cells row by row, a board's codes acting as they arrive. Cells'
// colours of their own follow the window, give way to the record box and arrive with
// their letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/headless_console.h"
#include "tests/support/in_temp_dir.h"
#include "tests/support/page_rows.h"
#include "tests/support/temp_dir.h"
#include "tests/support/sauce_bytes.h"
#include "viewer/view.h"

namespace {

using Keys = std::vector<std::string>;
const std::string kDown = "\x1b[B", kPgDn = "\x1b[6~", kEsc = "\x1b", kHome = "\x1b[H",
                  kEnd = "\x1b[F", kCtrlRight = "\x1b[1;5C", kCtrlLeft = "\x1b[1;5D";

// `rows` lines, each starting with its row number in five digits.
std::string numbered(int rows) {
  std::string s;
  char line[16];
  for (int r = 0; r < rows; ++r) {
    std::snprintf(line, sizeof line, "%05d\n", r);
    s += line;
  }
  return s;
}

class ViewShapes : public test_support::InTempDir {
 protected:
  ViewShapes() : InTempDir("zrx-view-shapes") {}

  // Views `name` with the keys; -1 when view_file returned.
  int view(const std::string& name, const Keys& keys) {
    console_init_headless(Flavor::Viewer, keys);
    const Ended end = view_file(*st_, name.c_str());
    return end ? end->status : -1;
  }
  static std::string row_text(int row) { return test_support::page_row(console_page(), row); }
  // The picture row shown on a display row, from its number.
  static int shown_row(int row) { return std::stoi(row_text(row).substr(0, 5)); }

  std::unique_ptr<ViewerState> st_ = std::make_unique<ViewerState>();
};

// At 300 baud these 3000 characters would take 100 seconds. The first key (a Down)
// only ends the playback: the whole picture shows from row 0, and the next Down scrolls.
TEST_F(ViewShapes, AKeyEndsPlaybackAtOnceAndTheKeysThenWorkAsUsual) {
  dir_.write("pic.ans", numbered(500));
  st_->baud = 300;
  ASSERT_EQ(view("pic.ans", {kDown, kDown, kEsc}), -1);
  EXPECT_EQ(shown_row(2), 1);
  EXPECT_EQ(shown_row(25), 24);
  EXPECT_EQ(std::memcmp(console_page().cells + kRowBytes, st_->page.view().cells + kRowBytes,
                        24 * kRowBytes),
            0);
  // The status line as usual: the cursor went on below the page to row 500.
  EXPECT_EQ(row_text(1).substr(0, 20), "500 LiNES [pic.ans] ");
}

// A picture of 200 columns: each row holds "L" + its row number at column 0 and "R" at
// column 199. The pan keys move the window by 10 columns, or to an edge.
TEST_F(ViewShapes, AWidePicturePansWithItsKeys) {
  std::string text;
  for (int r = 0; r < 30; ++r) {
    char head[8];
    std::snprintf(head, sizeof head, "L%02d", r);
    text += head + std::string(196, '.') + "R";  // 200 characters: the row wraps by itself
  }
  sauce_test::Fields f;
  f.width = 200;
  dir_.write("wide.ans", text + "\x1a" + sauce_test::record(f));
  struct Case {
    const char* what;
    Keys keys;
    std::string row2;  // display row 2 from column 1
  } cases[] = {
      {"from column 0", {kEsc}, "L00" + std::string(77, '.')},
      {"End: to the right edge", {kEnd, kEsc}, std::string(79, '.') + "R"},
      {"Ctrl+Right twice", {kCtrlRight, kCtrlRight, kEsc}, std::string(80, '.')},
      {"> then <, then <", {">", "<", "<", kEsc}, "L00" + std::string(77, '.')},
      {"End then Ctrl+Left", {kEnd, kCtrlLeft, kEsc}, std::string(80, '.')},
      {"End then Home", {kEnd, kHome, kEsc}, "L00" + std::string(77, '.')},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(view("wide.ans", c.keys), -1) << c.what;
    EXPECT_EQ(row_text(2), c.row2) << c.what;
    EXPECT_EQ(row_text(3).substr(0, 3) == "L01", c.row2[0] == 'L') << c.what;
  }
}

// A picture of 200 columns with two cells in colours of their own on row 2: Y at column
// 40, Z at column 194. The display's cells carry them where the window shows them, and
// the record box over them shows its own colour.
TEST_F(ViewShapes, ColoursOfTheirOwnPanWithTheWindowAndGiveWayToTheRecordBox) {
  const CellColour kY{kOwnColour | 0x010203, 0};
  const CellColour kZ{kOwnColour | 0xFFFFFF, kOwnColour | 0xC86432};
  std::string text(400, '.');
  text += std::string(40, '.') + "\x1b[38;2;1;2;3mY\x1b[0m" + std::string(153, '.') +
          "\x1b[38;2;255;255;255;48;2;200;100;50mZ\x1b[0m" + std::string(5, '.');
  sauce_test::Fields f;
  f.width = 200;
  f.title = "wide colours";
  dir_.write("wide.ans", text + "\x1a" + sauce_test::record(f));

  ASSERT_EQ(view("wide.ans", {kEsc}), -1);
  EXPECT_EQ(row_text(4).substr(40, 1), "Y");
  EXPECT_EQ(page_colour(console_page(), 4, 41), kY);
  for (int c : {40, 42, 75}) EXPECT_EQ(page_colour(console_page(), 4, c), CellColour{}) << c;

  ASSERT_EQ(view("wide.ans", {kEnd, kEsc}), -1);  // columns 120 to 199
  EXPECT_EQ(row_text(4).substr(74, 1), "Z");
  EXPECT_EQ(page_colour(console_page(), 4, 75), kZ);
  for (int c : {41, 74, 76}) EXPECT_EQ(page_colour(console_page(), 4, c), CellColour{}) << c;

  ASSERT_EQ(view("wide.ans", {"S", "x", kEsc}), -1);
  const std::vector<HeadlessFrame>& frames = console_frames();
  const auto boxed = std::find_if(frames.begin(), frames.end(),
                                  [](const HeadlessFrame& fr) { return fr.attr(4, 41) == 0x1F; });
  ASSERT_NE(boxed, frames.end()) << "no frame shows the record box over column 41";
  EXPECT_EQ(boxed->colour(4, 41), CellColour{});
  EXPECT_EQ(frames.back().colour(4, 41), kY) << "after the box";
}

// Page Down 250 times: the window of a 2000-row picture stops at its own last rows with
// --long, at row 376 of the 400-row page without.
TEST_F(ViewShapes, ALongPictureScrollsToItsOwnEnd) {
  dir_.write("long.ans", numbered(2000));
  const Keys keys = [] {
    Keys k(250, kPgDn);
    k.push_back(kEsc);
    return k;
  }();
  ASSERT_EQ(view("long.ans", keys), -1);
  EXPECT_EQ(shown_row(2), 376);
  EXPECT_EQ(shown_row(25), 399);
  st_->shape.long_pictures = true;
  ASSERT_EQ(view("long.ans", keys), -1);
  EXPECT_EQ(shown_row(2), 2001 - 24);  // the page ends at the row the last line feed reached
  EXPECT_EQ(shown_row(24), 1999);
  EXPECT_EQ(row_text(25), std::string(80, '\0'));
  EXPECT_EQ(row_text(1).substr(0, 21), "2000 LiNES [long.ans]");
}

// --baud on a clock of the test's own: each wait of the playback shows a frame, which is
// read then, and moves the clock on by the wait. The frames are the display's rows 2 to
// 25 with their attributes and their cells' own colours.
struct Frame {
  int64_t at_us;
  std::vector<std::string> rows, attrs;
  std::vector<std::vector<CellColour>> own;
};

class BaudFrames : public ViewShapes {
 protected:
  BaudFrames() {
    st_->play_clock = {[this] { return now_; }, [this](int ms) {
                         Frame f{now_, {}, {}, {}};
                         for (int r = 2; r <= 25; ++r) {
                           f.rows.push_back(row_text(r));
                           std::string a;
                           std::vector<CellColour> own;
                           for (int c = 1; c <= 80; ++c) {
                             a += char(page_attr(console_page(), r, c));
                             own.push_back(page_colour(console_page(), r, c));
                           }
                           f.attrs.push_back(a);
                           f.own.push_back(own);
                         }
                         frames_.push_back(f);
                         now_ += int64_t(std::max(ms, 1)) * 1000;
                         return false;
                       }};
  }
  std::vector<Frame> frames_;
  int64_t now_ = 0;
};

// The little-endian 16-bit value as two bytes.
std::string u16(int v) { return {char(v & 0xFF), char(v >> 8)}; }

// A picture of cells arrives row by row at the line's pace, each cell a character: at
// 9600 baud 960 cells a second, so a frame at t shows the rows that t * 960 cells began.
TEST_F(BaudFrames, APictureOfCellsArrivesRowByRow) {
  struct Case {
    const char* name;
    std::string bytes;
    int width, rows;
    std::string cell = "A\x07";  // the bytes of each cell
    std::string tail = "";        // what follows the cells
  } cases[] = {
      // XBin: "XBIN", 0x1A, width, height, font height, flags (none); then the cells.
      {"pic.xb", "XBIN\x1a" + u16(80) + u16(20) + "\x10" + std::string(1, '\0'), 80, 20},
      {"pic.bin", "", 160, 10},  // BIN: rows of 160 cells, nothing else
      // ADF: a version byte, a palette of 64 RGB entries, a font of 256 x 16 bytes.
      {"pic.adf", "\x01" + std::string(192 + 4096, '\0'), 80, 15},
      // iCE Draw: 0x04, "1.4", the corners x1, y1, x2, y2; the cells; a font and palette.
      {"pic.idf", "\x04" "1.4" + u16(0) + u16(0) + u16(79) + u16(9), 80, 10, "A\x07",
       std::string(4096 + 48, '\0')},
  };
  for (Case& c : cases) {
    for (int i = 0; i < c.width * c.rows; ++i) c.bytes += c.cell;
    c.bytes += c.tail;
    dir_.write(c.name, c.bytes);
    frames_.clear();
    now_ = 0;
    st_->baud = 9600;
    ASSERT_EQ(view(c.name, {kEsc}), -1) << c.name;
    ASSERT_GE(frames_.size(), 10u) << c.name << ": shown at once";
    for (const Frame& f : frames_) {
      const int64_t cells = std::min<int64_t>(f.at_us * 960 / 1000000, c.width * c.rows);
      const int64_t rows = (cells + c.width - 1) / c.width;
      for (int r = 0; r < c.rows; ++r)
        EXPECT_EQ(f.rows[r][0], r < rows ? 'A' : '\0') << c.name << " row " << r << " at " << f.at_us;
    }
    EXPECT_EQ(row_text(2 + c.rows - 1).substr(0, 1), "A") << c.name << ": the whole at the end";
  }
}

// TundraDraw is a stream: its bytes arrive in file order at the line's pace (at 2400 baud
// 240 a second), each character shows once it has come and a position command moves the
// drawing as it arrives. The file by its layout: 0x18 "TUNDRA24"; 0x01 and the row and
// column (32-bit big-endian); 0x02, a character and its colour (0, R, G, B).
TEST_F(BaudFrames, TundraDrawArrivesInFileOrder) {
  auto position = [](int row, int col) {
    return std::string("\x01\0\0\0", 4) + char(row) + std::string("\0\0\0", 3) + char(col);
  };
  std::string bytes = "\x18TUNDRA24";          // bytes 0-8
  bytes += position(3, 70);                     // 9-17
  bytes += "abcdefghijklmn";                    // 18-31: row 3 from column 70, wrapping
  bytes += position(0, 5);                      // 32-40
  bytes += std::string("\x02Q\0\xff\0\0", 6);  // 41-46: Q in red at row 0, column 5
  bytes += std::string(150, 'z');               // 47-196: from row 0, column 6 on
  dir_.write("pic.tnd", bytes);
  struct Cell {
    int row, col;
    char ch;
    int64_t byte;  // the byte after the last of its command
  };
  std::vector<Cell> cells = {{3, 70, 'a', 19}, {3, 79, 'j', 28}, {4, 0, 'k', 29},
                             {4, 3, 'n', 32},  {0, 5, 'Q', 47},  {0, 6, 'z', 48},
                             {0, 79, 'z', 121}, {1, 0, 'z', 122}, {1, 75, 'z', 197}};
  st_->baud = 2400;
  ASSERT_EQ(view("pic.tnd", {kEsc}), -1);
  ASSERT_GE(frames_.size(), 20u) << "shown at once";
  for (const Frame& f : frames_) {
    const int64_t arrived = f.at_us * 240 / 1000000;
    for (const Cell& c : cells)
      EXPECT_EQ(f.rows[c.row][c.col], arrived >= c.byte ? c.ch : '\0')
          << "row " << c.row << " col " << c.col << " at " << f.at_us << " us, " << arrived
          << " bytes";
  }
  EXPECT_EQ(row_text(5).substr(70, 10), "abcdefghij") << "the whole at the end";
}

// A board's text arrives as it is read, its colour codes acting as they come: no frame
// shows a code's characters, and every letter shown has the colour its code gave.
TEST_F(BaudFrames, ABoardsCodesActAsTheyArrive) {
  struct Case {
    const char* name;
    std::string line;  // "ab" in bright white on blue, "cd" in yellow on red
  } cases[] = {
      {"pic.pcb", "@X1Fab@X4Ecd\r\n"},
      {"pic.avt", "\x16\x01\x1f" "ab\x16\x01\x4e" "cd\r\n"},
  };
  for (const Case& c : cases) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += c.line;
    dir_.write(c.name, text);
    frames_.clear();
    now_ = 0;
    st_->baud = 1200;
    ASSERT_EQ(view(c.name, {kEsc}), -1) << c.name;
    ASSERT_GE(frames_.size(), 10u) << c.name << ": shown at once";
    size_t shown_before = 0;
    for (const Frame& f : frames_) {
      size_t shown = 0;
      for (int r = 0; r < 24; ++r)
        for (int col = 0; col < 80; ++col) {
          const char ch = f.rows[r][col];
          if (ch == '\0') continue;
          ++shown;
          const std::string where = std::string(c.name) + " row " + std::to_string(r) + " col " +
                                    std::to_string(col) + " at " + std::to_string(f.at_us);
          ASSERT_TRUE(ch >= 'a' && ch <= 'd') << where << " shows " << int(ch);
          EXPECT_EQ(uint8_t(f.attrs[r][col]), ch <= 'b' ? 0x1F : 0x4E) << where;
        }
      EXPECT_GE(shown, shown_before) << c.name;
      shown_before = shown;
    }
    EXPECT_EQ(row_text(21).substr(0, 4), "abcd") << c.name << ": the whole at the end";
  }
}

// Colours past the sixteen arrive with their letters: every letter a frame shows has
// the colours its sequences gave, 250,140,0 on the attribute's black for "ab", on xterm
// entry 62 (95,95,215) for "cd".
TEST_F(BaudFrames, ColoursPastTheSixteenArriveWithTheirLetters) {
  const CellColour kAb{kOwnColour | 0xFA8C00, 0};
  const CellColour kCd{kOwnColour | 0xFA8C00, kOwnColour | 0x5F5FD7};
  std::string text;
  for (int i = 0; i < 20; ++i) text += "\x1b[38;2;250;140;0mab\x1b[48;5;62mcd\x1b[0m\r\n";
  dir_.write("ext.ans", text);
  st_->baud = 1200;
  ASSERT_EQ(view("ext.ans", {kEsc}), -1);
  ASSERT_GE(frames_.size(), 10u) << "shown at once";
  for (const Frame& f : frames_)
    for (int r = 0; r < 20; ++r)
      for (int col = 0; col < 4; ++col) {
        const char ch = f.rows[size_t(r)][size_t(col)];
        if (ch == '\0') continue;
        ASSERT_EQ(ch, "abcd"[col]) << "row " << r << " at " << f.at_us;
        EXPECT_EQ(f.own[size_t(r)][size_t(col)], col < 2 ? kAb : kCd)
            << "row " << r << " col " << col << " at " << f.at_us;
      }
  EXPECT_EQ(page_colour(console_page(), 21, 4), kCd) << "the whole at the end";
}

// A board's file is paced as the line carried it, not its translation: at 1200 baud 120
// bytes a second, a code shows once its last byte has come. Avatar's ^Y x 80 (3 bytes)
// fills the row at once; after PCBoard's @X1F (4 bytes) "a" is the 5th byte, "h" the 12th.
TEST_F(BaudFrames, ABoardsFileIsPacedAsItsBytesCome) {
  std::string lines;
  for (int i = 0; i < 20; ++i) lines += "line\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::pair<int, int64_t>> cells;  // a column of row 0 and its byte's number
    char ch;                                     // what those cells show
  } cases[] = {
      {"rep.avt", "\x19x\x50\r\n" + lines, {{0, 3}, {40, 3}, {79, 3}}, 'x'},
      {"col.pcb", "@X1Fhhhhhhhh\r\n" + lines, {{0, 5}, {3, 8}, {7, 12}}, 'h'},
  };
  for (const Case& c : cases) {
    dir_.write(c.name, c.bytes);
    frames_.clear();
    now_ = 0;
    st_->baud = 1200;
    ASSERT_EQ(view(c.name, {kEsc}), -1) << c.name;
    ASSERT_GE(frames_.size(), 10u) << c.name << ": shown at once";
    for (const Frame& f : frames_) {
      const int64_t arrived = f.at_us * 120 / 1000000;
      for (const auto& [col, byte] : c.cells)
        EXPECT_EQ(f.rows[0][size_t(col)], arrived >= byte ? c.ch : '\0')
            << c.name << " col " << col << " at " << f.at_us << " us, " << arrived << " bytes";
    }
  }
}

// An Avatar file's playback ends where its reading does: at a Ctrl-Z, or at a command
// that the end of the file cuts off (a pattern of 255 bytes with 250 left). Two bytes
// come before it, so at 120 bytes a second the playback is over long before the bytes
// after it could have come (250 or 600 of them).
TEST_F(BaudFrames, AvatarPlaybackEndsWhereItsReadingDoes) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"end.avt", "ab\x1a" + std::string(600, 'x')},
      {"cut.avt", "ab\x16\x19\xff" + std::string(250, 'x')},
  };
  for (const auto& c : cases) {
    dir_.write(c.name, c.bytes);
    frames_.clear();
    now_ = 0;
    st_->baud = 1200;
    ASSERT_EQ(view(c.name, {kEsc}), -1) << c.name;
    ASSERT_FALSE(frames_.empty()) << c.name;
    EXPECT_LT(frames_.back().at_us * 120 / 1000000, 10) << c.name << ": paced past its end";
    EXPECT_EQ(row_text(2).substr(0, 3), std::string("ab\0", 3)) << c.name << ": the whole at the end";
  }
}

// Avatar's own commands act as they arrive too: "ab" inserted before "cd" never
// overwrites it, in any frame. Lines after it keep the playback going.
TEST_F(BaudFrames, AvatarInsertModeActsAsItArrives) {
  std::string text = std::string("cd\x16\x08\x01\x01\x16\x09" "ab\x16\x01\x07", 12) + "\r\n";
  for (int i = 0; i < 20; ++i) text += "line\r\n";
  dir_.write("ins.avt", text);
  st_->baud = 1200;
  ASSERT_EQ(view("ins.avt", {kEsc}), -1);
  ASSERT_GE(frames_.size(), 10u) << "shown at once";
  std::vector<std::string> seen;
  for (const Frame& f : frames_) {
    const std::string row0 = f.rows[0].substr(0, f.rows[0].find('\0'));
    if (seen.empty() || seen.back() != row0) seen.push_back(row0);
  }
  // Each frame shows one of these, in this order (a frame may carry more than one step).
  const std::vector<std::string> steps = {"", "c", "cd", "acd", "abcd"};
  size_t at = 0;
  for (const std::string& row : seen) {
    while (at < steps.size() && steps[at] != row) ++at;
    ASSERT_LT(at, steps.size()) << "a frame shows \"" << row << "\"";
  }
  EXPECT_EQ(seen.back(), "abcd");
}

}  // namespace
