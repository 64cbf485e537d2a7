// iCE Draw: a header with the picture's corners, cells with runs, then a font and a
// palette at the end.
#include <algorithm>
#include <cstring>
#include <vector>

#include "picture/cell_formats.h"

namespace {

// Spreads the runs into a plain list of cells, sizes the page from how many came out, then copies
// them in. Of the header only the left and right edges are read; the row count comes from the
// cells. Font and palette are found by counting back from the end of the bytes, so `end` is
// lowered before the cells are read and later marks where the font begins.
constexpr size_t kHeaderBytes = 12, kFontBytes = 4096, kPaletteBytes = 48;
constexpr int kFontHeight = 16;

uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

CellLoad load_idf(std::span<const uint8_t> b, PageStore& page) {
  CellLoad load;
  if (b.size() < kHeaderBytes) {
    note_missing(load, "its header");
    make_cell_page(page, 80, 0, load);
    return load;
  }
  // Both edges are inclusive: 0 and 79 give 80 columns.
  const int x1 = u16(&b[4]), x2 = u16(&b[8]);
  const int width = x2 >= x1 ? x2 - x1 + 1 : 80;
  if (x2 < x1) note_missing(load, "a right edge left of its left one (shown as 80 columns)");
  if (width > kMaxPageColumns) {
    make_cell_page(page, width, 0, load);
    return load;
  }
  size_t end = b.size();
  const bool has_tail = end >= kHeaderBytes + kFontBytes + kPaletteBytes;
  if (has_tail) end -= kFontBytes + kPaletteBytes;
  else note_missing(load, "its font and palette");
  // The cells, runs spread, no more than the largest page holds.
  const size_t most = std::min<size_t>(size_t(kLongRows) * size_t(width),
                                       kMaxCellPageBytes / 2);
  std::vector<uint8_t> cells;
  bool cut = false;
  for (size_t i = kHeaderBytes; i + 1 < end && cells.size() / 2 < most;) {
    // The pair 1, 0 opens a run of 6 bytes: 1 0 5 0 65 7 gives five cells of character 65,
    // attribute 7.
    if (b[i] == 1 && b[i + 1] == 0) {
      if (i + 6 > end) {
        cut = true;
        break;
      }
      // Six bytes can ask for 65535 cells, so the count is held to the room left.
      const size_t count = std::min<size_t>(u16(&b[i + 2]), most - cells.size() / 2);
      for (size_t k = 0; k < count; ++k) cells.insert(cells.end(), {b[i + 4], b[i + 5]});
      i += 6;
    } else {
      cells.insert(cells.end(), {b[i], b[i + 1]});
      i += 2;
    }
  }
  if (cut) note_missing(load, "the rest of its last run");
  const size_t n = cells.size() / 2;
  if (!make_cell_page(page, width, int64_t((n + size_t(width) - 1) / size_t(width)), load))
    return load;
  const PageView v = page.view();
  const size_t shown = std::min(n, size_t(v.width) * size_t(v.rows));
  if (shown > 0) std::memcpy(v.cells, cells.data(), shown * 2);
  // Set after make_cell_page, whose reset puts the look back to its default.
  PageLook& look = page.look();
  look.ice = true;
  if (has_tail) {
    auto font = std::make_shared<GlyphFont>();
    font->height = kFontHeight;
    font->rows.assign(b.begin() + long(end), b.begin() + long(end + kFontBytes));
    look.font = font;
    look.palette = palette_of_6bit(&b[end + kFontBytes]);
  }
  return load;
}
