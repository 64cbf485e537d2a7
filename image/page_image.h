// A page of text cells (rows of 80 character and attribute bytes) as pixels of a PC font
// in the 16 VGA colours: the geometry of the image and its dot rows as colour indexes.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "image/pc_fonts.h"
#include "pc/page_look.h"

inline constexpr int kMaxScale = 8;
inline constexpr int kMaxImageColumns = kMaxPageColumns;  // the widest picture's cells a row

struct ImageOptions {
  PcFontId font = PcFontId::Vga;
  bool nine_dots = false;  // 9-dot cells, as the VGA's text modes draw them
  int scale = 1;           // pixels per dot each way, 1 to kMaxScale (held inside)
  bool aspect = false;     // the 4:3 shape of the monitor (see image_shape)
  bool ice = false;        // bit 7 a bright background; else blink, drawn visible
  int columns = 80;        // cells a row: 80, or up to kMaxImageColumns for a wide picture
  CodePage code_page = CodePage::Cp437;  // the characters the cells' bytes stand for
  // Colours past the sixteen, one CellColour a cell in the order of the cells; none: the
  // attribute's. With them the PNG is one of 24-bit colour.
  const CellColour* colours = nullptr;
  // A picture's own font (256 or 512 glyphs, 1-32 rows) in place of `font`, and its own
  // palette in place of the VGA's.
  std::shared_ptr<const GlyphFont> own_font{};
  std::optional<std::array<Rgb, 16>> palette{};
};

// The colour `index` (0-15) shows in the image: the picture's palette or the VGA's.
Rgb image_rgb(const ImageOptions& opt, int index);

struct ImageShape {
  int text_rows;                // rows of cells drawn: a page of none gives one blank row
  int dots;                     // 8 or 9 dot columns a cell
  int cell_width, cell_height;  // pixels of a cell
  int width, height;            // pixels of the image
};

// Without `aspect` a dot is scale x scale pixels. With it, a cell keeps its width and
// gets the height that the 4:3 screen gave it: the font's rows times (3/4) x (80 x dots)
// / (the scan lines of its mode), rounded to whole pixels, then times scale; every cell
// has the same height, and its pixel rows repeat whole dot rows (see font_row_of), so
// nothing is blurred. 8x16 cells become 8x19, 9x16 ones 9x22; a scale multiplies that
// image exactly, every pixel of it N x N.
ImageShape image_shape(int rows, const ImageOptions& opt);

// The dot row of the font that pixel row y (0 to cell_height - 1) of a cell shows: with
// the unscaled row u = y / scale and height H = cell_height / scale, u x font height / H,
// rounded down, so the repeated rows are spread evenly.
int font_row_of(int y, const ImageShape& shape, const ImageOptions& opt);

// Colour indexes (0-15, a byte each) of dot row `font_row` across the cells of one text
// row (opt.columns of them): `shape.width` bytes. The foreground is bits 0-3 of the attribute; the
// background bits 4-6, or bits 4-7 with iCE colours.
void draw_dot_row(const uint8_t* row_cells, int font_row, const ImageShape& shape,
                  const ImageOptions& opt, uint8_t* pixels);

// The same dot row with colours past the sixteen as indexes of a larger palette: `own`
// holds each cell's foreground and background index (two a cell), kAttributeColour where
// the cell shows its attribute's colour, whose index (0-15) then goes up by `offset`.
inline constexpr uint16_t kAttributeColour = 0xFFFF;
void draw_index_row(const uint8_t* row_cells, const uint16_t* own, uint8_t offset, int font_row,
                    const ImageShape& shape, const ImageOptions& opt, uint8_t* pixels);

// The same dot row in 24-bit colour, 3 bytes a pixel: the colours of `row_colours` (one
// CellColour a cell; none: every cell's attribute colours) where a cell has its own.
void draw_rgb_row(const uint8_t* row_cells, const CellColour* row_colours, int font_row,
                  const ImageShape& shape, const ImageOptions& opt, uint8_t* rgb);

// The same dot row as a PNG row of 4-bit pixels: two a byte, the left one in the high
// half, (shape.width + 1) / 2 bytes (an odd width leaves the low half of the last byte
// 0). `scratch` is room for shape.width bytes.
void draw_packed_row(const uint8_t* row_cells, int font_row, const ImageShape& shape,
                     const ImageOptions& opt, uint8_t* scratch, uint8_t* packed);
