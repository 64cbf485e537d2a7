// One picture page drawn picture after picture, as every output draws them: each picture
// leaves the page a fresh page would show, whatever came before it, in whatever shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "picture/draw.h"
#include "picture/page_store.h"
#include "picture/picture.h"
#include "picture/picture_source.h"
#include "picture/shape.h"

namespace {

struct Shown {
  int width = 0, rows = 0, max_row = 0;
  std::vector<uint8_t> cells;
  std::vector<CellColour> colours;
};

Shown draw(PageStore& page, const std::string& name, const std::string& bytes,
           const ShapeOptions& opt) {
  MemorySource src(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  Picture pic;
  PageCursor saved;
  const DrawnPage d = load_and_draw(src, opt, pic, page, saved, name);
  Shown s{d.page.width, d.page.rows, d.max_row, {}, {}};
  const size_t cells = size_t(d.page.width) * size_t(d.page.rows);
  s.cells.assign(d.page.cells, d.page.cells + cells * kCellBytes);
  if (d.page.colours) s.colours.assign(d.page.colours, d.page.colours + cells);
  return s;
}

std::string rows_of(int n, const std::string& row) {
  std::string out;
  for (int k = 0; k < n; ++k) out += row;
  return out;
}

ShapeOptions columns(int n) {
  ShapeOptions opt;
  opt.columns = n;
  return opt;
}

TEST(OnePage, EachPictureShowsWhatAFreshPageShows) {
  const struct {
    const char* name;
    std::string bytes;
    ShapeOptions opt;
  } kOrder[] = {
      {"tall.ans", rows_of(300, "\x1b[1;33;44mrow\r\n"), {}},
      {"short.ans", "hi", {}},             // rows below it were the tall one's
      {"far.ans", "\x1b[399Bz\x1b[Kq", {}},  // the last row, erased and drawn
      {"cells.bin", rows_of(400 * 80, "X\x1f"), columns(80)},  // a page of cells, 80x400
      {"after.ans", "\x1b[44mx", {}},
      {"own.ans", rows_of(30, "\x1b[38;2;1;2;3mX\r\n"), {}},  // colours past the sixteen
      // TundraDraw pages grow as the characters go down: own colours, a jump to row 300
      {"grows.tnd", std::string("\x18TUNDRA24\x02" "a\0\x0a\x14\x1e" "\x01\0\0\x01\x2c\0\0\0\0z", 25), {}},
      {"rows.tnd", "\x18TUNDRA24" + rows_of(30 * 80, "r"), {}},
      {"plain.ans", "y", {}},
      {"wide.ans", rows_of(200, std::string(150, 'w') + "\r\n"), columns(160)},
      {"wide2.ans", "v", columns(160)},
      {"board.pcb", "@X1FHello\r\n@CLS@there", {}},
      {"empty.ans", "", {}},
  };
  PageStore page;
  for (const auto& p : kOrder) {
    PageStore fresh;
    const Shown want = draw(fresh, p.name, p.bytes, p.opt);
    const Shown got = draw(page, p.name, p.bytes, p.opt);
    EXPECT_EQ(got.width, want.width) << p.name;
    EXPECT_EQ(got.rows, want.rows) << p.name;
    EXPECT_EQ(got.max_row, want.max_row) << p.name;
    EXPECT_TRUE(got.cells == want.cells) << p.name;
    EXPECT_TRUE(got.colours == want.colours) << p.name;
  }
}

// After a tall picture a short one leaves every row below its own clear: the page a
// picture is drawn on is clear, characters and attributes.
TEST(OnePage, ShortAfterTallIsClearBelowIt) {
  PageStore page;
  draw(page, "tall.ans", rows_of(390, "\x1b[1;37;41m" + std::string(80, '#')), {});
  const Shown s = draw(page, "short.ans", "ab", {});
  ASSERT_EQ(s.width, kCols);
  ASSERT_EQ(s.rows, 400);
  EXPECT_EQ(s.cells[0], 'a');
  EXPECT_EQ(s.cells[1], 7);
  EXPECT_EQ(s.cells[2], 'b');
  EXPECT_TRUE(std::all_of(s.cells.begin() + 4, s.cells.end(), [](uint8_t b) { return b == 0; }));
}

// A page that grows keeps its rows shown and adds clear ones, also where it held more
// rows before it was trimmed, and past its room.
TEST(OnePage, GrownRowsAreClear) {
  PageStore page;
  ASSERT_TRUE(page.reset(4, 3));
  ASSERT_TRUE(page.add_colours());
  PageView v = page.view();
  std::fill(v.cells, v.cells + v.bytes(), uint8_t{0xAB});
  std::fill(v.colours, v.colours + 12, CellColour{1, 2});
  page.trim_rows(1);
  ASSERT_TRUE(page.grow_rows(5));
  v = page.view();
  ASSERT_EQ(v.rows, 5);
  ASSERT_NE(v.colours, nullptr);
  for (int cell = 0; cell < 20; ++cell) {
    const bool kept = cell < 4;
    EXPECT_EQ(v.cells[cell * 2], kept ? 0xAB : 0) << cell;
    EXPECT_EQ(v.cells[cell * 2 + 1], kept ? 0xAB : 0) << cell;
    EXPECT_EQ(v.colours[cell], kept ? (CellColour{1, 2}) : CellColour{}) << cell;
  }
}

}  // namespace
