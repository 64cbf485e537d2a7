// BIN: the PC's cells as they are, rows of a width its SAUCE record gives.
#include <algorithm>
#include <cstring>

#include "picture/cell_formats.h"

// Copies pairs of bytes unchanged into a page whose rows follow from how many pairs there are. The
// rows are bounded first, then the page is reset, and the bounded count in load.rows limits the
// copy. A shortfall joins load.missing and the page still shows, while load.refused means that no
// page was made.
void note_missing(CellLoad& load, const std::string& what) {
  load.missing += (load.missing.empty() ? "" : "; ") + what;
}

// Up to 335 columns kLongRows decides; at 336 the bytes do, 67108864 / 672 giving 99864 rows.
int64_t most_cell_rows(int width) {
  return std::min<int64_t>(kLongRows, int64_t(kMaxCellPageBytes / (size_t(std::max(width, 1)) * 2)));
}

int64_t rows_within(int width, int64_t rows, CellLoad& load) {
  const int64_t most = most_cell_rows(width);
  if (rows <= most) return std::max<int64_t>(rows, 0);
  note_missing(load, "cut at " + std::to_string(most) + " of its " + std::to_string(rows) + " rows");
  return most;
}

bool make_cell_page(PageStore& page, int width, int64_t rows, CellLoad& load) {
  // Refusing comes before the reset, so the store still holds its earlier page and callers must
  // check load.refused.
  if (width > kMaxPageColumns) {
    load.refused = std::to_string(width) + " columns, more than the " +
                   std::to_string(kMaxPageColumns) + " shown";
    return false;
  }
  width = std::max(width, 1);
  load.rows = int(rows_within(width, rows, load));
  if (!page.reset(width, load.rows)) {
    load.refused = "not enough memory";
    return false;
  }
  return true;
}

std::array<Rgb, 16> palette_of_6bit(const uint8_t* p) {
  std::array<Rgb, 16> colours{};
  for (size_t i = 0; i < 16; ++i)
    colours[i] = {dac_8bit(p[3 * i]), dac_8bit(p[3 * i + 1]), dac_8bit(p[3 * i + 2])};
  return colours;
}

CellLoad load_bin(std::span<const uint8_t> bytes, int width, PageStore& page) {
  CellLoad load;
  width = std::max(width, 1);
  const size_t cells = bytes.size() / 2, row_cells = size_t(width);
  // Rounds up: 161 cells at 160 columns take 2 rows, the second zero after its first cell.
  if (!make_cell_page(page, width, int64_t((cells + row_cells - 1) / row_cells), load)) return load;
  const size_t shown = std::min(cells, size_t(load.rows) * row_cells);
  if (shown > 0) std::memcpy(page.view().cells, bytes.data(), shown * 2);
  if (bytes.size() % 2) note_missing(load, "the attribute of its last cell");
  return load;
}
