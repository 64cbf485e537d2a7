// Pictures for the presenter benchmarks: dense synthetic art, or a real ANSI file drawn by
// the viewer's interpreter into the benchmarks' page, and frames cut out of them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "pc/cp437.h"
#include "pc/palette.h"
#include "console/presenter.h"
#include "picture/ansi.h"
#include "picture/load_and_render.h"
#include "picture/page_store.h"
#include "picture/picture.h"

namespace bench_art {

// The real picture a benchmark measures: ZRX_BENCH_PICTURE, else avg-alove.ans of the art
// corpus beside the checkout, else the bundled helix.
inline std::string picture_path() {
  if (const char* path = std::getenv("ZRX_BENCH_PICTURE")) return path;
  for (const char* p : {ZRX_SOURCE_DIR "/../shared/art-corpus/avg-alove.ans",
                        ZRX_SOURCE_DIR "/../../shared/art-corpus/avg-alove.ans"})
    if (std::filesystem::is_regular_file(p)) return p;
  return ZRX_SOURCE_DIR "/art/helix.ans";
}

// The picture page the benchmarks draw into and cut frames out of: the classic page.
inline PageStore& page() {
  static PageStore p = [] {
    PageStore classic;
    classic.reset(kCols, kVirtualRows);
    return classic;
  }();
  return p;
}
inline uint8_t* cells() { return page().view().cells; }

// Fills the page with art-like rows: runs of shading blocks, half blocks, letters
// and blanks, each run in its own colours, as dense pictures have them.
inline void synthetic(uint32_t seed) {
  static const uint8_t kGlyphs[] = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, 0xDD, 0xDE, ' ', ' ',
                                    'Z',  'y',  0xFE, 0xC4, 0xB3, 0xF9};
  std::mt19937 rng(seed);
  for (int i = 0; i < kVirtualBytes / 2;) {
    int run = 1 + int(rng() % 8);
    uint8_t ch = kGlyphs[rng() % sizeof kGlyphs];
    uint8_t attr = uint8_t((rng() % 16) | (rng() % 8) << 4);
    for (; run > 0 && i < kVirtualBytes / 2; --run, ++i) {
      cells()[2 * i] = ch;
      cells()[2 * i + 1] = attr;
    }
  }
}

// Loads `path` as the viewer does and draws it into the cleared page; returns the rows it
// used, or 0 when the file cannot be opened.
inline int load_file(const char* path) {
  FileSource source(path);
  if (source.error() != 0) return 0;
  static Picture picture;
  PageCursor saved;
  const RenderResult drawn = load_and_render(source, picture, page(), saved);
  return std::min(drawn.max_row + 1, kVirtualRows);  // the cursor may stand below the page
}

// Bytes of UTF-8 text that a row of the page shows, a measure of how dense it is.
inline int row_weight(int row) {
  int n = 0;
  for (int c = 0; c < kCols; ++c) {
    const uint8_t* cell = cells() + cell_offset(row, c);
    bool blank = is_blank(cell[0]) && (cell[1] & 0x70) == 0;
    n += blank ? 0 : int(cp437_glyph(cell[0]).size());
  }
  return n;
}

// First row of the densest `height` rows among the first `used` rows.
inline int densest_window(int used, int height) {
  if (used <= height) return 0;
  int best = 0, best_weight = -1;
  for (int top = 0; top + height <= used; ++top) {
    int w = 0;
    for (int r = top; r < top + height; ++r) w += row_weight(r);
    if (w > best_weight) {
      best = top;
      best_weight = w;
    }
  }
  return best;
}

// The viewer's frame: a status line on row 1 and page rows from `top` below it.
inline void window_frame(Frame& f, int top, int rows) {
  f.rows = rows;
  f.cursor_row = f.cursor_col = 1;
  f.cursor_visible = false;
  static const char kStatus[] = " ZyRNoX viewer   Up/Down PgUp/PgDn scroll   M mode   Esc leave";
  for (int c = 0; c < kCols; ++c) {
    f.cells[2 * c] = c < int(sizeof kStatus) - 1 ? uint8_t(kStatus[c]) : ' ';
    f.cells[2 * c + 1] = 0x71;
  }
  for (int r = 1; r < rows; ++r) {
    int src = top + r - 1;
    if (src < kVirtualRows)
      std::memcpy(f.cells + r * kRowBytes, cells() + src * kRowBytes, kRowBytes);
    else
      for (int c = 0; c < kCols; ++c) {
        f.cells[r * kRowBytes + 2 * c] = ' ';
        f.cells[r * kRowBytes + 2 * c + 1] = 7;
      }
  }
}

// The least a terminal can be sent for rows [first, first + rows) (from 0) of the frame,
// cell by cell in order: each glyph's UTF-8 text plus the SGR change from cell to cell.
inline size_t text_and_colour_bytes(const Frame& f, ColorMode mode, int first, int rows) {
  std::string sgr;
  SgrState st;
  size_t text = 0;
  for (int r = first; r < first + rows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const uint8_t* cell = f.cells + r * kRowBytes + c * 2;
      append_sgr(sgr, st, cell[1], mode);
      text += cp437_glyph(cell[0]).size();
    }
  return text + sgr.size();
}

}  // namespace bench_art
