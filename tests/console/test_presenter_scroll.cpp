// Scrolling the viewer's window: the presenter moves the rows on the terminal instead of
// repainting them. After every key libvterm must show the page cell for cell, and a
// scroll must cost about the rows that come in, not the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "console/presenter.h"
#include "frame_check.h"

namespace {

constexpr int kPictureRows = 400;

// A picture of 400 rows as the interpreter leaves it: `used` rows of art (runs of
// blocks and letters in their colours, now and then an empty row), then zero rows.
std::vector<uint8_t> make_picture(int used, bool dense, uint32_t seed) {
  static const uint8_t kGlyphs[] = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, ' ', 'Z', 'y', 0xFE};
  std::vector<uint8_t> p(kPictureRows * kRowBytes, 0);
  std::mt19937 rng(seed);
  for (int r = 0; r < used; ++r) {
    if (rng() % 8 == 0) continue;
    for (int c = 0; c < kCols;) {
      int run = 1 + int(rng() % (dense ? 6 : 20));
      bool empty = !dense && rng() % 3 != 0;
      uint8_t ch = empty ? ' ' : kGlyphs[rng() % sizeof kGlyphs];
      uint8_t attr = empty ? 0x07 : uint8_t(rng());
      for (; run > 0 && c < kCols; --run, ++c) {
        p[r * kRowBytes + c * 2] = ch;
        p[r * kRowBytes + c * 2 + 1] = attr;
      }
    }
  }
  return p;
}

// The viewer's page: status line on row 1 (blank in the tall mode), the window below.
void window(Frame& f, const std::vector<uint8_t>& picture, int top, int rows, bool status,
            bool figure) {
  f.rows = rows;
  f.cursor_row = f.cursor_col = 1;
  f.cursor_visible = false;
  std::string text = " [- ZyRNoX -]  " + (figure ? std::to_string(top) : std::string()) + " LiNES";
  for (int c = 1; c <= kCols; ++c) {
    bool on = status && c <= int(text.size());
    set_cell(f, 1, c, on ? uint8_t(text[c - 1]) : ' ', status ? 0x71 : 0x07);
  }
  std::memcpy(f.cells + kRowBytes, picture.data() + top * kRowBytes, (rows - 1) * kRowBytes);
}

enum Key { Down, Up, PageDown, PageUp, Mode };

struct Viewer {
  std::vector<uint8_t> picture;
  int top = 0, rows = 25;
  bool figure;

  void press(Key k) {
    if (k == Down) top += 1;
    if (k == Up) top = std::max(0, top - 1);
    if (k == PageDown) top += 10;
    if (k == PageUp) top = std::max(0, top - 10);
    if (k == Mode) rows = rows == 25 ? 50 : 25;
    top = std::min(top, kPictureRows - (rows - 1));
  }
  void draw(Frame& f) const { window(f, picture, top, rows, rows == 25, figure); }
};

struct ScrollCase {
  ColorMode mode;
  TermSize size;
  bool dense;
  bool figure;  // the status line shows the top row, so it changes with every scroll
  bool bce;     // the presenter may erase (libvterm erases in the current colours)
  bool ice = false;  // iCE colours: bit 7 a bright background
};

class ScrollSequence : public testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollSequence, TerminalShowsThePageAfterEveryKey) {
  ScrollCase p = GetParam();
  std::mt19937 rng(uint32_t(p.size.rows * 7 + p.size.cols + p.dense * 3 + int(p.mode) + p.bce));
  Viewer v{make_picture(150 + int(rng() % 200), p.dense, rng()), 0, 25, p.figure};
  Link link(p.mode, p.size);
  link.abilities.back_color_erase = p.bce;
  link.abilities.ice_colours = p.ice;
  auto f = blank_frame(25);
  v.draw(*f);
  link.show(*f);
  for (int step = 0; step < 250; ++step) {
    unsigned roll = rng() % 100;
    Key k = roll < 35 ? Down : roll < 60 ? Up : roll < 77 ? PageDown : roll < 96 ? PageUp : Mode;
    // Now and then a run of one key, to reach the top and the end of the picture.
    int repeat = rng() % 20 == 0 ? 30 : 1;
    for (int i = 0; i < repeat; ++i) {
      v.press(k);
      v.draw(*f);
      // From the same state, the bytes never exceed those of the plain cell diff.
      PresenterState cells_only = link.st;
      cells_only.shift_lines = false;
      std::string plain;
      present_frame(plain, cells_only, *f, link.abilities, link.size);
      size_t sent = link.show(*f).size();
      ASSERT_LE(sent, plain.size()) << "step " << step;
      ASSERT_TRUE(shows(link.vt, *f, p.mode, p.ice)) << "step " << step << " key " << k << " top "
                                              << v.top << " rows " << v.rows;
    }
  }
}

std::string scroll_name(const testing::TestParamInfo<ScrollCase>& info) {
  static const char* kModes[] = {"truecolor", "c256", "c16", "none"};
  const ScrollCase& c = info.param;
  return std::string(kModes[int(c.mode)]) + "_" + std::to_string(c.size.cols) + "x" +
         std::to_string(c.size.rows) + (c.dense ? "_dense" : "_sparse") +
         (c.figure ? "_figure" : "") + (c.bce ? "_bce" : "") + (c.ice ? "_ice" : "");
}

INSTANTIATE_TEST_SUITE_P(
    ModesAndSizes, ScrollSequence,
    testing::Values(ScrollCase{ColorMode::Truecolor, {25, 80}, true, false, false},
                    ScrollCase{ColorMode::Truecolor, {25, 80}, false, true, true},
                    ScrollCase{ColorMode::Truecolor, {50, 80}, false, true, false},
                    ScrollCase{ColorMode::Colors256, {25, 80}, false, false, true},
                    ScrollCase{ColorMode::Colors256, {50, 80}, true, false, true},
                    ScrollCase{ColorMode::Colors16, {43, 80}, true, true, false},
                    ScrollCase{ColorMode::Colors16, {30, 100}, false, false, true},
                    ScrollCase{ColorMode::Truecolor, {60, 120}, true, true, false},
                    ScrollCase{ColorMode::Colors256, {30, 80}, false, true, true},
                    ScrollCase{ColorMode::Colors256, {20, 70}, true, false, true},
                    ScrollCase{ColorMode::Colors16, {25, 80}, true, false, true, true}),
    scroll_name);

// --- Bytes of one key --------------------------------------------------------------------

// The least that painting rows [first, first + n) of `f` cell by cell can send from an
// unknown SGR state: the glyphs' UTF-8 text and the SGR changes between the cells.
size_t paint_floor(const Frame& f, int first, int n, ColorMode mode) {
  std::string sgr;
  SgrState st;
  size_t text = 0;
  for (int r = first; r < first + n; ++r)
    for (int c = 1; c <= kCols; ++c) {
      append_sgr(sgr, st, attr_at(f, r, c), mode);
      text += cp437_glyph(char_at(f, r, c)).size();
    }
  return text + sgr.size();
}

TEST(ScrollBytes, OneKeyCostsTheRowsThatComeIn) {
  struct Case {
    const char* what;
    int from, to;
    const char* lines;  // the delete or insert line sequence that must be sent
    int first, n;       // the rows that come in
  } cases[] = {
      {"Down", 40, 41, "\x1b[M", 25, 1},
      {"Up", 40, 39, "\x1b[L", 2, 1},
      {"Page Down", 40, 50, "\x1b[10M", 16, 10},
      {"Page Up", 40, 30, "\x1b[10L", 2, 10},
  };
  auto picture = make_picture(300, true, 5);
  for (ColorMode mode : {ColorMode::Truecolor, ColorMode::Colors256}) {
    for (auto& c : cases) {
      auto before = blank_frame(25), after = blank_frame(25);
      window(*before, picture, c.from, 25, true, false);
      window(*after, picture, c.to, 25, true, false);
      Link link(mode, {25, 80});
      link.show(*before);
      std::string out = link.show(*after);
      ASSERT_TRUE(shows(link.vt, *after, mode)) << c.what;
      EXPECT_NE(out.find(c.lines), std::string::npos) << c.what;
      // Synchronized output 16, the line shift at most 8 with its move, a move to each
      // new row, the cursor home at the end.
      size_t bound = paint_floor(*after, c.first, c.n, mode) + 16 + 8 + 5 + 2 * c.n + 3;
      EXPECT_LE(out.size(), bound) << c.what;
    }
  }
}

TEST(ScrollBytes, RowsMovedInAreBlankInTheColoursSetBeforeTheMove) {
  // The picture ends at row 99; Down from 76 brings in row 100, a zero row: black blanks.
  auto picture = make_picture(100, true, 4);
  auto before = blank_frame(25), after = blank_frame(25);
  window(*before, picture, 76, 25, true, false);
  window(*after, picture, 77, 25, true, false);
  for (bool bce : {false, true}) {
    Link link(ColorMode::Truecolor, {25, 80});
    link.abilities.back_color_erase = bce;
    link.show(*before);
    std::string out = link.show(*after);
    EXPECT_TRUE(shows(link.vt, *after, link.abilities.colors)) << bce;
    EXPECT_NE(out.find("\x1b[M"), std::string::npos) << bce;
    if (bce) {
      // Sync, the colours, the line shift, the cursor home: nothing of row 25.
      EXPECT_NE(out.find("48;2;0;0;0m"), std::string::npos) << out;
      EXPECT_LE(out.size(), 16u + 33 + 8 + 3) << out;
    } else {
      EXPECT_NE(out.find(std::string(80, ' ')), std::string::npos) << "row 25 painted";
    }
  }
}

TEST(ScrollBytes, BlockAboveTheLastRowPutsTheRowsBelowBack) {
  // A 25-row page on a 30-row terminal: the rows under the page must stay blank.
  auto picture = make_picture(300, true, 9);
  auto before = blank_frame(25), after = blank_frame(25);
  window(*before, picture, 60, 25, true, false);
  window(*after, picture, 61, 25, true, false);
  Link link(ColorMode::Colors16, {30, 80});
  link.show(*before);
  std::string out = link.show(*after);
  EXPECT_NE(out.find("\x1b[M"), std::string::npos);
  EXPECT_NE(out.find("\x1b[25H\x1b[L"), std::string::npos);
  EXPECT_TRUE(shows(link.vt, *after, link.abilities.colors));
}

TEST(ScrollBytes, NoScrollWhereItDoesNotSave) {
  std::mt19937 rng(3);
  auto before = blank_frame(25), after = blank_frame(25);
  // Only the status line and one row change; nothing moved.
  set_cell(*after, 1, 5, 'x', 0x71);
  set_cell(*after, 12, 5, 'y', 0x1E);
  Link link(ColorMode::Truecolor, {25, 80});
  link.show(*before);
  std::string out = link.show(*after);
  EXPECT_EQ(out.find("\x1b[M"), std::string::npos);
  EXPECT_EQ(out.find("\x1b[L"), std::string::npos);

  // Three rows of one glyph each move up by one: moving them would bring in a row of 80
  // blanks to paint, so the few cells are painted instead.
  auto sparse = blank_frame(25), moved = blank_frame(25);
  set_cell(*sparse, 10, 30, '*', 0x07);
  set_cell(*sparse, 11, 50, '+', 0x07);
  set_cell(*sparse, 12, 70, '#', 0x07);
  set_cell(*moved, 9, 30, '*', 0x07);
  set_cell(*moved, 10, 50, '+', 0x07);
  set_cell(*moved, 11, 70, '#', 0x07);
  Link plain(ColorMode::Truecolor, {25, 80});
  plain.show(*sparse);
  std::string diff = plain.show(*moved);
  EXPECT_EQ(diff.find("\x1b[M"), std::string::npos) << "the rows were moved";
  EXPECT_TRUE(shows(plain.vt, *moved, plain.abilities.colors));
}

}  // namespace
