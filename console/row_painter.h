// How a pixel display turns rows of text cells into pixels. The program hands it one
// (the PNG engine's, with the picture's font, cells and colours), so the display shows
// exactly what a PNG of those rows shows.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "console/indexed_image.h"
#include "pc/code_page_list.h"

class RowPainter {
 public:
  virtual ~RowPainter() = default;
  // Pixels of a cell at scale 1.
  virtual int cell_width() const = 0;
  virtual int cell_height() const = 0;
  // `rows` rows of `columns` cells (two bytes a cell, a row after the other), each dot
  // drawn `scale` x `scale` pixels. `row_pages`, when given, holds the code page of each
  // row (a status line in 437 over a picture in another): a row in another code page
  // than the painter's is drawn in that page's characters; none: every row in the
  // painter's.
  virtual void draw(const uint8_t* cells, int rows, int columns, int scale, IndexedImage& out,
                    const CodePage* row_pages = nullptr) const = 0;
  // The same as the bytes of a PNG file; empty when it cannot be made.
  virtual std::string png(const uint8_t* cells, int rows, int columns, int scale,
                          const CodePage* row_pages = nullptr) const = 0;
};

// The picture a window of which the display rows from 2 on show: its cells, `columns` a
// row, and where the window stands. `picture` is a new number for every picture drawn,
// so that pixels kept of one are never shown for another. No cells: no such picture.
struct PixelWindow {
  const uint8_t* cells = nullptr;
  int rows = 0, columns = 0;
  uint64_t picture = 0;
  int top_row = 0, left_col = 0;
};
