// What a picture may bring of its own beyond the PC's cells: a palette of 16 colours, a
// font (256 or 512 glyphs, 8 dots wide, 1 to 32 dot rows) and colours past the sixteen
// in any cell. A page without them is the PC's: the VGA palette and font, and the
// colours its attribute bytes name.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "pc/palette.h"

// The widest page a picture may have; a wider one is refused.
inline constexpr int kMaxPageColumns = 1000;

// A glyph bitmap table: `count` glyphs of `height` row bytes each, bit 7 the leftmost dot.
struct GlyphFont {
  int count = 256;  // 256 or 512
  int width = 8;    // dots a row
  int height = 16;  // dot rows a glyph, 1 to 32
  std::vector<uint8_t> rows;

  const uint8_t* glyph(int index) const { return rows.data() + size_t(index) * size_t(height); }
};

// One side of a cell in a colour past the attribute's: 0 for the attribute's own colour,
// else kOwnColour with the colour's 0xRRGGBB.
inline constexpr uint32_t kOwnColour = 1u << 24;
struct CellColour {
  uint32_t fg = 0, bg = 0;
  friend bool operator==(CellColour, CellColour) = default;
};

constexpr uint32_t own_colour(Rgb c) {
  return kOwnColour | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}
constexpr Rgb rgb_of(uint32_t colour) {
  return {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
}

// A 6-bit palette value (0-63) as 8 bits, as the VGA's DAC shows it.
constexpr uint8_t dac_8bit(uint8_t v) { return uint8_t((v & 63) << 2 | (v & 63) >> 4); }

// The nearest of the first `count` VGA colours (16, or the 8 of a background) to `c`.
inline int nearest_vga(Rgb c, int count = 16) {
  int best = 0, best_d = 1 << 30;
  for (int i = 0; i < count; ++i) {
    const Rgb v = vga_rgb(i);
    const int dr = c.r - v.r, dg = c.g - v.g, db = c.b - v.b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < best_d) best = i, best_d = d;
  }
  return best;
}

struct PageLook {
  std::optional<std::array<Rgb, 16>> palette;  // the colours 0-15 stand for
  std::shared_ptr<const GlyphFont> font;
  bool ice = false;  // bit 7 of the attribute is a bright background, as the format says

  // With 512 glyphs, foreground bit 3 picks the second 256, and 8 colours remain.
  bool wide_font() const { return font && font->count == 512; }
  bool plain() const { return !palette && !font && !ice; }
};

// The colour attribute colour `index` (0-15) shows under `look`.
inline Rgb look_rgb(const PageLook* look, int index) {
  return look && look->palette ? (*look->palette)[size_t(index & 15)] : vga_rgb(index);
}
