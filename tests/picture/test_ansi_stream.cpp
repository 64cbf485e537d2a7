// The interpreter over pages of any shape and in steps: at 80 columns it draws what
// render_ansi draws; fed a prefix at a time, each step's page is the render of that
// prefix; at another width it wraps and holds at that width.
#include "picture/ansi_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "picture/ansi.h"

namespace {

const std::string kEsc = "\x1b[";

struct Rendered {
  std::vector<uint8_t> cells;
  int32_t max_row = 0;
  PageCursor cursor, saved;
};

const uint8_t* bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// One render of the text; `stepped`, it is fed whole first and then finished, the way a
// page of any shape is drawn in steps (the classic page's one render has a pass of its
// own).
Rendered render_shape(const std::string& text, int width, int rows, bool wide_cursor = false,
                      PageCursor saved = {}, bool stepped = false) {
  Rendered r;
  r.cells.assign(size_t(width) * rows * 2, 0);
  PageView page{r.cells.data(), width, rows};
  AnsiStream s;
  s.wide_cursor = wide_cursor;
  if (stepped) ansi_feed(s, bytes(text), int(text.size()), page, saved);
  ansi_finish(s, bytes(text), int(text.size()), page, saved);
  r.max_row = s.max_row;
  r.cursor = s.cursor;
  r.saved = saved;
  return r;
}

Rendered render_classic(const std::string& text, PageCursor saved = {}) {
  Rendered r;
  r.cells.assign(size_t(kVirtualBytes), 0);
  PageCursor kept{int16_t(saved.col), int16_t(saved.row)};
  const RenderResult drawn =
      render_ansi({bytes(text), text.size()}, {r.cells.data(), kCols, kVirtualRows}, kept);
  r.max_row = drawn.max_row;
  r.cursor = {drawn.cursor.col, drawn.cursor.row};
  r.saved = {kept.col, kept.row};
  return r;
}

// Texts that reach every rule: art-like rows, cut-off and long sequences, moves off the
// page, saves and restores, erases, wraps at and past the last column.
std::vector<std::string> sample_texts() {
  std::vector<std::string> texts = {
      "",
      kEsc + "1;33mHi\n" + kEsc + "5;41mX" + kEsc + "m" + kEsc + "1;mY",
      std::string(200, 'x') + "\n" + kEsc + "100C" + kEsc + "100D" + kEsc + "K",
      "\n\n" + kEsc + "5C" + kEsc + "s\n\n" + kEsc + "uZ" + kEsc + "?7h",
      std::string(30, '\n') + kEsc + "5;10HA" + kEsc + "HB" + kEsc + "2JC" + kEsc + "0;0HD",
      kEsc + "1;200HAB" + kEsc + "32767B" + kEsc + "BA\b\b\bq\tr\x1cs",
      kEsc + "1;2;3;4;5;6;7;8;9;10;11;12;31;44mZ" + kEsc + "1234567;65566H!",
      "AB" + kEsc + "12",
  };
  std::mt19937 rng(3);
  const std::string pieces[] = {"\x1b[", "1;", "33", "m", "A", "B", "C", "D", "H", "K", "s",
                                "u", "\n", "\b", "\xdb", "x", "\t", "40", "200", "99999"};
  for (int t = 0; t < 6; ++t) {
    std::string text;
    while (text.size() < 3000) text += pieces[rng() % std::size(pieces)];
    texts.push_back(text);
  }
  return texts;
}

// At 80 columns of 400 rows, the general pass (fed, then finished) draws what the classic
// page's own pass draws in one render.
TEST(AnsiStream, EightyColumnsDrawWhatRenderAnsiDraws) {
  for (const std::string& text : sample_texts()) {
    const PageCursor saved{7, 3};
    const Rendered want = render_classic(text, saved);
    const Rendered got = render_shape(text, 80, kVirtualRows, false, saved, true);
    EXPECT_EQ(got.cells, want.cells) << text;
    EXPECT_EQ(got.max_row, want.max_row) << text;
    EXPECT_EQ(got.cursor.col, want.cursor.col) << text;
    EXPECT_EQ(got.cursor.row, want.cursor.row) << text;
    EXPECT_EQ(got.saved.col, want.saved.col) << text;
    EXPECT_EQ(got.saved.row, want.saved.row) << text;
  }
}

// Fed one more byte at a time, every step leaves the page and max_row of the render of
// the prefix fed so far, a sequence cut off by the prefix included; the last step leaves
// the whole render, cursor and saved cursor too.
TEST(AnsiStream, EachStepDrawsThePrefixFedSoFar) {
  for (const std::string& text : sample_texts()) {
    if (text.size() > 400) continue;  // a prefix render per byte: the short texts
    std::vector<uint8_t> cells(80 * 400 * 2, 0);
    const PageView page{cells.data(), 80, 400};
    AnsiStream s;
    PageCursor saved;
    for (size_t fed = 0; fed <= text.size(); ++fed) {
      ansi_feed(s, bytes(text), int(fed), page, saved);
      const Rendered want = render_shape(text.substr(0, fed), 80, 400);
      ASSERT_EQ(cells, want.cells) << "prefix " << fed << " of " << text;
      ASSERT_EQ(s.max_row, want.max_row) << "prefix " << fed << " of " << text;
    }
    ansi_finish(s, bytes(text), int(text.size()), page, saved);
    const Rendered whole = render_shape(text, 80, 400);
    EXPECT_EQ(cells, whole.cells);
    EXPECT_EQ(s.cursor.col, whole.cursor.col);
    EXPECT_EQ(s.cursor.row, whole.cursor.row);
    EXPECT_EQ(saved.row, whole.saved.row);
  }
}

// Steps of random sizes over long texts end where one render ends.
TEST(AnsiStream, RandomStepsEndAsOneRender) {
  std::mt19937 rng(11);
  for (const std::string& text : sample_texts()) {
    for (int width : {80, 160}) {
      std::vector<uint8_t> cells(size_t(width) * 400 * 2, 0);
      const PageView page{cells.data(), width, 400};
      AnsiStream s;
      PageCursor saved;
      for (size_t fed = 0; fed < text.size(); fed += rng() % 40)
        ansi_feed(s, bytes(text), int(fed), page, saved);
      ansi_finish(s, bytes(text), int(text.size()), page, saved);
      const Rendered whole = render_shape(text, width, 400);
      EXPECT_EQ(cells, whole.cells) << width << " " << text;
      EXPECT_EQ(s.max_row, whole.max_row);
      EXPECT_EQ(s.cursor.col, whole.cursor.col);
      EXPECT_EQ(s.cursor.row, whole.cursor.row);
    }
  }
}

int cell_char(const Rendered& r, int width, int row, int col) {
  return r.cells[(size_t(row) * width + col) * 2];
}

// At 160 columns the wrap, the hold of "C", the erase of "K" and the linear addressing
// past the last column all go by 160.
TEST(AnsiStream, WidePageWrapsAndHoldsAtItsWidth) {
  const int w = 160;
  const Rendered full = render_shape(std::string(160, 'x') + "\ny", w, 400);
  EXPECT_EQ(cell_char(full, w, 0, 159), 'x');
  EXPECT_EQ(cell_char(full, w, 2, 0), 'y');  // the 160th wraps, the line feed moves on
  EXPECT_EQ(cell_char(full, w, 1, 0), 0);
  EXPECT_EQ(full.max_row, 2);

  const Rendered held = render_shape(kEsc + "300CA" + kEsc + "1;162HB", w, 400);
  EXPECT_EQ(cell_char(held, w, 0, 159), 'A');
  EXPECT_EQ(cell_char(held, w, 1, 1), 'B');  // column 161 lands in the next row

  const Rendered erased = render_shape(std::string(150, 'x') + kEsc + "10D" + kEsc + "K", w, 400);
  EXPECT_EQ(cell_char(erased, w, 0, 139), 'x');
  EXPECT_EQ(cell_char(erased, w, 0, 140), 0);
  EXPECT_EQ(cell_char(erased, w, 0, 149), 0);
  EXPECT_EQ(erased.cells[(140) * 2 + 1], 7);  // the attribute stays
}

// The 16-bit cursor wraps past row 32767 as the classic one does; the long pictures'
// cursor goes on.
TEST(AnsiStream, WideCursorGoesPastRow32767) {
  const std::string text = kEsc + "32767B" + kEsc + "32767B" + kEsc + "3BA";
  const Rendered narrow = render_shape(text, 80, 400, false);
  EXPECT_EQ(narrow.cursor.row, 1);
  EXPECT_EQ(narrow.max_row, 32767);
  const Rendered wide = render_shape(text, 80, 70000, true);
  EXPECT_EQ(wide.cursor.row, 65537);
  EXPECT_EQ(wide.max_row, 65537);
  EXPECT_EQ(cell_char(wide, 80, 65537, 0), 'A');
}

}  // namespace
