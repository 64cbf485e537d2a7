#include "image/page_image.h"

#include <algorithm>

#include "console/pc.h"

namespace {

int held_scale(const ImageOptions& opt) { return std::clamp(opt.scale, 1, kMaxScale); }

// Round(font rows x scale x 3 x 80 x dots / (4 x scan lines)).
int aspect_height(const PcFont& font, int scale, int dots) {
  const long num = long(font.height) * scale * 3 * kCols * dots;
  const long den = 4L * font.scan_lines;
  return int((2 * num + den) / (2 * den));
}

}  // namespace

ImageShape image_shape(int rows, const ImageOptions& opt) {
  const PcFont& font = pc_font(opt.font);
  const int scale = held_scale(opt);
  ImageShape s{};
  s.text_rows = std::max(rows, 1);
  s.dots = opt.nine_dots ? 9 : 8;
  s.cell_width = s.dots * scale;
  s.cell_height = opt.aspect ? aspect_height(font, scale, s.dots) : font.height * scale;
  s.width = s.cell_width * kCols;
  s.height = s.cell_height * s.text_rows;
  return s;
}

int font_row_of(int y, const ImageShape& shape, const ImageOptions& opt) {
  return y * pc_font(opt.font).height / shape.cell_height;
}

void draw_dot_row(const uint8_t* row_cells, int font_row, const ImageShape& shape,
                  const ImageOptions& opt, uint8_t* pixels) {
  const PcFont& font = pc_font(opt.font);
  const uint8_t* glyphs = opt.nine_dots ? font.glyphs9 : font.glyphs;
  const int scale = held_scale(opt);
  const uint8_t bg_mask = opt.ice ? 0x0F : 0x07;
  for (int c = 0; c < kCols; ++c) {
    const uint8_t ch = row_cells[c * kCellBytes], attr = row_cells[c * kCellBytes + 1];
    const uint8_t fg = attr & 0x0F, bg = (attr >> 4) & bg_mask;
    unsigned bits = unsigned(glyphs[ch * font.height + font_row]) << 1;
    if (shape.dots == 9 && repeats_8th_dot(ch)) bits |= (bits >> 1) & 1;
    for (int d = 0; d < shape.dots; ++d) {
      const uint8_t colour = (bits >> (8 - d)) & 1 ? fg : bg;
      pixels = std::fill_n(pixels, scale, colour);
    }
  }
}
