// How a pixel display turns rows of text cells into pixels. The program hands it one
// (the PNG engine's, with the picture's font, cells and colours), so the display shows
// exactly what a PNG of those rows shows.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "console/indexed_image.h"
#include "pc/code_page_list.h"
#include "pc/page_look.h"

// How one row is drawn. A picture's row in its own look (its font, palette and colours),
// or, when `page` is not the picture's code page, the same font and cells in that page's
// characters. A row of the display's own (`plain`: the status line, a box over the
// picture) in the look of any picture: the VGA's palette and a PC font (the VGA's where
// its cells are the picture's size) in `page`'s characters.
struct RowLook {
  CodePage page = CodePage::Cp437;
  bool plain = false;
};

// What a call may add to the rows: their looks, colours past the sixteen, a bound on the
// colours of an indexed image.
struct RowOptions {
  const RowLook* looks = nullptr;  // one a row; none: every row the picture's
  // One a cell, in the order of the cells (`columns` a row); none: the attributes' colours.
  const CellColour* colours = nullptr;
  // draw: the palette's entries at most (a sixel terminal's colour registers). Past the
  // sixteen the colours are taken by the cells that show them, most first (ties: the lower
  // 0xRRGGBB), as long as there is room; any other shows as the nearest of those taken.
  int max_colours = 256;
};

class RowPainter {
 public:
  virtual ~RowPainter() = default;
  // Pixels of a cell at scale 1.
  virtual int cell_width() const = 0;
  virtual int cell_height() const = 0;
  // `rows` rows of `columns` cells (two bytes a cell, a row after the other), each dot
  // drawn `scale` x `scale` pixels, as `o` says.
  virtual void draw(const uint8_t* cells, int rows, int columns, int scale, IndexedImage& out,
                    const RowOptions& o = {}) const = 0;
  // The same as the bytes of a PNG file, its colours exact; empty when it cannot be made.
  virtual std::string png(const uint8_t* cells, int rows, int columns, int scale,
                          const RowOptions& o = {}) const = 0;
};

// The picture a window of which the display rows from 2 on show: its cells, `columns` a
// row, and where the window stands. `picture` is a new number for every picture drawn,
// so that pixels kept of one are never shown for another. No cells: no such picture.
// `attributes`: the attribute the display rows hold for each of the page's, where they
// differ (a picture's own palette or 512-glyph font in the VGA's nearest colours), so
// that a display row is known as the window's and drawn from the page in its own look.
struct PixelWindow {
  const uint8_t* cells = nullptr;
  int rows = 0, columns = 0;
  uint64_t picture = 0;
  int top_row = 0, left_col = 0;
  std::optional<std::array<uint8_t, 256>> attributes{};
  const CellColour* colours = nullptr;  // the page's colours past the sixteen, one a cell
  bool arriving = false;  // still being drawn (--baud): none of its pixels are kept
};
