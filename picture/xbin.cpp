// XBin: a header with its size, then a palette, a font and cells, plain or in runs.
#include <algorithm>
#include <cstring>

#include "picture/cell_formats.h"

namespace {

constexpr size_t kHeaderBytes = 11, kPaletteBytes = 48;
constexpr uint8_t kHasPalette = 0x01, kHasFont = 0x02, kCompressed = 0x04, kNonBlink = 0x08,
                  kWideFont = 0x10;
constexpr int kDefaultFontHeight = 16, kMostFontHeight = 32;

uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Cells are written one after the other into the page, up to its end.
struct CellWriter {
  uint8_t* cells;
  size_t count, at = 0;
  bool full() const { return at >= count; }
  void put(uint8_t ch, uint8_t attr) {
    if (full()) return;
    cells[2 * at] = ch;
    cells[2 * at + 1] = attr;
    ++at;
  }
};

// The runs: a byte whose top two bits are the kind and low six the count less one.
// Kind 0: count pairs; 1: a character, then count attributes; 2: an attribute, then
// count characters; 3: one pair, count times. Returns the bytes read.
size_t read_runs(std::span<const uint8_t> b, CellWriter& w) {
  size_t i = 0;
  while (!w.full() && i < b.size()) {
    const int kind = b[i] >> 6, count = (b[i] & 63) + 1;
    ++i;
    const size_t fixed = kind == 0 ? 0 : kind == 3 ? 2 : 1;  // bytes before the varying ones
    const size_t each = kind == 0 ? 2 : kind == 3 ? 0 : 1;
    if (i + fixed > b.size()) return b.size();
    const uint8_t first = fixed > 0 ? b[i] : 0;
    const uint8_t second = fixed == 2 ? b[i + 1] : 0;
    i += fixed;
    for (int k = 0; k < count && !w.full(); ++k) {
      if (each > 0 && i + each > b.size()) return b.size();
      switch (kind) {
        case 0: w.put(b[i], b[i + 1]); break;
        case 1: w.put(first, b[i]); break;
        case 2: w.put(b[i], first); break;
        default: w.put(first, second); break;
      }
      i += each;
    }
  }
  return i;
}

}  // namespace

CellLoad load_xbin(std::span<const uint8_t> b, PageStore& page) {
  CellLoad load;
  if (b.size() < kHeaderBytes || std::memcmp(b.data(), "XBIN\x1a", 5) != 0) {
    note_missing(load, "its XBin header");
    make_cell_page(page, 80, 0, load);
    return load;
  }
  const int width = u16(&b[5]), height = u16(&b[7]);
  const uint8_t flags = b[10];
  int font_height = b[9] == 0 ? kDefaultFontHeight : b[9];
  if (!make_cell_page(page, width, width == 0 ? 0 : height, load)) return load;
  if (width == 0 && height > 0) note_missing(load, "its cells, in rows of no width");
  PageLook& look = page.look();
  look.ice = flags & kNonBlink;
  size_t at = kHeaderBytes;
  if (flags & kHasPalette) {
    if (at + kPaletteBytes > b.size()) {
      note_missing(load, "its palette");
      return load;
    }
    look.palette = palette_of_6bit(&b[at]);
    at += kPaletteBytes;
  }
  if (flags & kHasFont) {
    const int glyphs = flags & kWideFont ? 512 : 256;
    const size_t font_bytes = size_t(font_height) * size_t(glyphs);
    if (at + font_bytes > b.size()) {
      note_missing(load, "its font");
      return load;
    }
    if (font_height <= kMostFontHeight) {
      auto font = std::make_shared<GlyphFont>();
      font->count = glyphs;
      font->height = font_height;
      font->rows.assign(b.begin() + long(at), b.begin() + long(at + font_bytes));
      look.font = font;
    } else {
      note_missing(load, "a font of " + std::to_string(font_height) + " rows (at most 32 are drawn)");
    }
    at += font_bytes;
  }
  const PageView v = page.view();
  CellWriter w{v.cells, size_t(v.width) * size_t(v.rows)};
  const std::span<const uint8_t> cells = b.subspan(at);
  if (flags & kCompressed) {
    read_runs(cells, w);
  } else {
    const size_t n = std::min(w.count, cells.size() / 2);
    if (n > 0) std::memcpy(v.cells, cells.data(), n * 2);
    w.at = n;
  }
  if (!w.full()) {
    note_missing(load, std::to_string(w.count - w.at) + " of its " + std::to_string(w.count) + " cells");
    load.rows = int((w.at + size_t(v.width) - 1) / size_t(v.width));
    page.trim_rows(load.rows);
  }
  return load;
}
