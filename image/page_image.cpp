// A page of text cells as pixels of a PC font in the 16 VGA colours.
#include "image/page_image.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "pc/pc.h"

namespace {

// For each row byte of a glyph, its 8 dots as 4 bytes of nibbles, 0xF for ink, in
// pixel order (the left dot in the high half of the first byte).
constexpr auto kNibbleMasks = [] {
  std::array<std::array<uint8_t, 4>, 256> masks{};
  for (int bits = 0; bits < 256; ++bits)
    for (int d = 0; d < 8; ++d)
      if (bits >> (7 - d) & 1) masks[size_t(bits)][size_t(d / 2)] |= d % 2 ? 0x0F : 0xF0;
  return masks;
}();

// 8-dot cells at scale 1, the usual case: each cell is 4 whole bytes, made by masking
// its foreground and background repeated in every nibble.
void draw_packed_8(const uint8_t* row_cells, int columns, const uint8_t* glyph_rows,
                   int height, uint8_t bg_mask, uint8_t* packed) {
  constexpr uint32_t kEveryNibble = 0x11111111u;
  for (int c = 0; c < columns; ++c) {
    const uint8_t ch = row_cells[c * kCellBytes], attr = row_cells[c * kCellBytes + 1];
    uint32_t mask;
    std::memcpy(&mask, kNibbleMasks[glyph_rows[ch * height]].data(), sizeof mask);
    const uint32_t fg = (attr & 0x0Fu) * kEveryNibble, bg = ((attr >> 4) & bg_mask) * kEveryNibble;
    const uint32_t pixels = (fg & mask) | (bg & ~mask);
    std::memcpy(packed + c * 4, &pixels, sizeof pixels);
  }
}

// For each 9-dot pattern (bit 8 the left dot), its dots as 36 bits of nibbles, 0xF for
// ink, the left dot in the highest nibble.
constexpr auto kNineDotMasks = [] {
  std::array<uint64_t, 512> masks{};
  for (unsigned bits = 0; bits < 512; ++bits)
    for (unsigned d = 0; d < 9; ++d)
      if (bits >> (8 - d) & 1) masks[bits] |= uint64_t(0xF) << (4 * (8 - d));
  return masks;
}();

// 9-dot cells at scale 1: every cell's 36 bits go through an accumulator that hands on
// whole bytes (80 cells make 360 bytes; an odd number of cells leaves half a byte, which
// goes out in the high half of the last).
void draw_packed_9(const uint8_t* row_cells, int columns, const uint8_t* glyph_rows,
                   int height, uint8_t bg_mask, uint8_t* packed) {
  constexpr uint64_t kNineNibbles = 0x111111111u;
  uint64_t acc = 0;
  int bits_held = 0;
  for (int c = 0; c < columns; ++c) {
    const uint8_t ch = row_cells[c * kCellBytes], attr = row_cells[c * kCellBytes + 1];
    unsigned dots = unsigned(glyph_rows[ch * height]) << 1;
    if (repeats_8th_dot(ch)) dots |= (dots >> 1) & 1;
    const uint64_t mask = kNineDotMasks[dots];
    const uint64_t fg = (attr & 0x0Fu) * kNineNibbles, bg = ((attr >> 4) & bg_mask) * kNineNibbles;
    acc = acc << 36 | (fg & mask) | (bg & ~mask & 0xFFFFFFFFFu);
    bits_held += 36;
    for (; bits_held >= 8; bits_held -= 8) *packed++ = uint8_t(acc >> (bits_held - 8));
  }
  if (bits_held > 0) *packed = uint8_t(acc << (8 - bits_held));
}

// The glyph table a picture is drawn in, chosen per picture: its own font, or a PC font.
struct Glyphs {
  const uint8_t* rows;  // glyph after glyph, `height` row bytes each
  int height, scan_lines;
  bool wide;  // 512 glyphs: foreground bit 3 picks the second 256
};

Glyphs glyphs_of(const ImageOptions& opt, bool nine_dots) {
  if (opt.own_font)
    return {opt.own_font->rows.data(), opt.own_font->height, opt.own_font->height * 25,
            opt.own_font->count == 512};
  const PcFont& font = pc_font(opt.font, opt.code_page);
  return {nine_dots ? font.glyphs9 : font.glyphs, font.height, font.scan_lines, false};
}

// A cell's glyph index and foreground colour index.
inline int glyph_index(const Glyphs& g, uint8_t ch, uint8_t attr) {
  return g.wide ? ch | (attr & 8) << 5 : ch;
}
inline uint8_t fg_index(const Glyphs& g, uint8_t attr) { return g.wide ? attr & 7 : attr & 15; }

// The dots of a cell's glyph row, bit 8 the left one, with the 9th dot as the VGA draws it.
inline unsigned cell_dots(const Glyphs& g, uint8_t ch, uint8_t attr, int font_row, int dots) {
  unsigned bits = unsigned(g.rows[glyph_index(g, ch, attr) * g.height + font_row]) << 1;
  if (dots == 9 && repeats_8th_dot(ch)) bits |= (bits >> 1) & 1;
  return bits;
}

int held_scale(const ImageOptions& opt) { return std::clamp(opt.scale, 1, kMaxScale); }
int held_columns(const ImageOptions& opt) { return std::clamp(opt.columns, 1, kMaxImageColumns); }

// Round(font rows x 3 x 80 x dots / (4 x scan lines)): the cell's height at scale 1,
// which a scale then multiplies whole.
int aspect_height(const Glyphs& font, int dots) {
  const long num = long(font.height) * 3 * kCols * dots;
  const long den = 4L * font.scan_lines;
  return int((2 * num + den) / (2 * den));
}

}  // namespace

Rgb image_rgb(const ImageOptions& opt, int index) {
  return opt.palette ? (*opt.palette)[size_t(index & 15)] : vga_rgb(index);
}

ImageShape image_shape(int rows, const ImageOptions& opt) {
  const Glyphs font = glyphs_of(opt, false);
  const int scale = held_scale(opt);
  ImageShape s{};
  s.text_rows = std::max(rows, 1);
  s.dots = opt.nine_dots && opt.font != PcFontId::Topaz ? 9 : 8;  // the Amiga had 8-dot cells
  s.cell_width = s.dots * scale;
  s.cell_height = (opt.aspect ? aspect_height(font, s.dots) : font.height) * scale;
  s.width = s.cell_width * held_columns(opt);
  s.height = s.cell_height * s.text_rows;
  return s;
}

int font_row_of(int y, const ImageShape& shape, const ImageOptions& opt) {
  const int scale = held_scale(opt);
  return y / scale * glyphs_of(opt, false).height / (shape.cell_height / scale);
}

void draw_dot_row(const uint8_t* row_cells, int font_row, const ImageShape& shape,
                  const ImageOptions& opt, uint8_t* pixels) {
  const Glyphs glyphs = glyphs_of(opt, shape.dots == 9);
  const int scale = held_scale(opt);
  const uint8_t bg_mask = opt.ice ? 0x0F : 0x07;
  for (int c = 0; c < held_columns(opt); ++c) {
    const uint8_t ch = row_cells[c * kCellBytes], attr = row_cells[c * kCellBytes + 1];
    const uint8_t fg = fg_index(glyphs, attr), bg = (attr >> 4) & bg_mask;
    const unsigned bits = cell_dots(glyphs, ch, attr, font_row, shape.dots);
    for (int d = 0; d < shape.dots; ++d) {
      const uint8_t colour = (bits >> (8 - d)) & 1 ? fg : bg;
      pixels = std::fill_n(pixels, scale, colour);
    }
  }
}

void draw_index_row(const uint8_t* row_cells, const uint16_t* own, uint8_t offset, int font_row,
                    const ImageShape& shape, const ImageOptions& opt, uint8_t* pixels) {
  const Glyphs glyphs = glyphs_of(opt, shape.dots == 9);
  const int scale = held_scale(opt);
  const uint8_t bg_mask = opt.ice ? 0x0F : 0x07;
  for (int c = 0; c < held_columns(opt); ++c) {
    const uint8_t ch = row_cells[c * kCellBytes], attr = row_cells[c * kCellBytes + 1];
    const uint16_t f = own[2 * c], b = own[2 * c + 1];
    const uint8_t fg = f == kAttributeColour ? uint8_t(fg_index(glyphs, attr) + offset) : uint8_t(f);
    const uint8_t bg = b == kAttributeColour ? uint8_t(((attr >> 4) & bg_mask) + offset) : uint8_t(b);
    const unsigned bits = cell_dots(glyphs, ch, attr, font_row, shape.dots);
    for (int d = 0; d < shape.dots; ++d) pixels = std::fill_n(pixels, scale, (bits >> (8 - d)) & 1 ? fg : bg);
  }
}

void draw_rgb_row(const uint8_t* row_cells, const CellColour* row_colours, int font_row,
                  const ImageShape& shape, const ImageOptions& opt, uint8_t* rgb) {
  const Glyphs glyphs = glyphs_of(opt, shape.dots == 9);
  const int scale = held_scale(opt);
  const uint8_t bg_mask = opt.ice ? 0x0F : 0x07;
  for (int c = 0; c < held_columns(opt); ++c) {
    const uint8_t ch = row_cells[c * kCellBytes], attr = row_cells[c * kCellBytes + 1];
    const CellColour own = row_colours ? row_colours[c] : CellColour{};
    const Rgb fg = own.fg ? rgb_of(own.fg) : image_rgb(opt, fg_index(glyphs, attr));
    const Rgb bg = own.bg ? rgb_of(own.bg) : image_rgb(opt, (attr >> 4) & bg_mask);
    const unsigned bits = cell_dots(glyphs, ch, attr, font_row, shape.dots);
    for (int d = 0; d < shape.dots; ++d) {
      const Rgb colour = (bits >> (8 - d)) & 1 ? fg : bg;
      for (int k = 0; k < scale; ++k, rgb += 3) rgb[0] = colour.r, rgb[1] = colour.g, rgb[2] = colour.b;
    }
  }
}

void draw_packed_row(const uint8_t* row_cells, int font_row, const ImageShape& shape,
                     const ImageOptions& opt, uint8_t* scratch, uint8_t* packed) {
  const Glyphs glyphs = glyphs_of(opt, shape.dots == 9);
  if (held_scale(opt) == 1 && !glyphs.wide) {
    const uint8_t bg_mask = opt.ice ? 0x0F : 0x07;
    const int columns = held_columns(opt);
    if (shape.dots == 8)
      draw_packed_8(row_cells, columns, glyphs.rows + font_row, glyphs.height, bg_mask, packed);
    else
      draw_packed_9(row_cells, columns, glyphs.rows + font_row, glyphs.height, bg_mask, packed);
    return;
  }
  draw_dot_row(row_cells, font_row, shape, opt, scratch);
  for (int i = 0; i < shape.width / 2; ++i)
    packed[i] = uint8_t(scratch[2 * i] << 4 | scratch[2 * i + 1]);
  if (shape.width % 2) packed[shape.width / 2] = uint8_t(scratch[shape.width - 1] << 4);
}
