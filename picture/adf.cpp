// ADF (Artworx): a version byte, an EGA palette, an 8x16 font, then rows of 80 cells.
#include <algorithm>
#include <cstring>

#include "picture/cell_formats.h"

namespace {

// Offsets follow from the sizes before them: 64 palette entries of 3 bytes put the font at 193,
// and 256 glyphs of 16 bytes put the cells at 4289.
constexpr size_t kPaletteAt = 1, kFontAt = 1 + 192, kCellsAt = 1 + 192 + 4096;
constexpr int kWidth = 80, kFontHeight = 16;
// The 16 colours in use are these entries of the 64 of the EGA palette.
constexpr uint8_t kEgaEntries[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

CellLoad load_adf(std::span<const uint8_t> b, PageStore& page) {
  CellLoad load;
  // Only whole pairs count, and a started row gets a full one: 81 cells ask for 2 rows.
  const size_t cells = b.size() > kCellsAt ? (b.size() - kCellsAt) / 2 : 0;
  if (!make_cell_page(page, kWidth, int64_t((cells + kWidth - 1) / kWidth), load)) return load;
  PageLook& look = page.look();
  look.ice = true;
  // The highest entry read, 63, ends at byte 192, so 193 bytes are enough for every index below.
  if (b.size() < kFontAt) {
    note_missing(load, "its palette, font and cells");
    return load;
  }
  std::array<Rgb, 16> colours{};
  for (size_t i = 0; i < 16; ++i) {
    const uint8_t* p = &b[kPaletteAt + 3 * kEgaEntries[i]];
    colours[i] = {dac_8bit(p[0]), dac_8bit(p[1]), dac_8bit(p[2])};
  }
  look.palette = colours;
  if (b.size() < kCellsAt) {
    note_missing(load, "its font and cells");
    return load;
  }
  auto font = std::make_shared<GlyphFont>();
  font->height = kFontHeight;
  font->rows.assign(b.begin() + long(kFontAt), b.begin() + long(kCellsAt));
  look.font = font;
  const PageView v = page.view();
  const size_t shown = std::min(cells, size_t(v.width) * size_t(v.rows));
  // With no cells, b may end exactly at kCellsAt, where indexing it would be out of range.
  if (shown > 0) std::memcpy(v.cells, &b[kCellsAt], shown * 2);
  if ((b.size() - kCellsAt) % 2) note_missing(load, "the attribute of its last cell");
  return load;
}
