// A page of cells written as PNG to memory and decoded again, and the dot of a glyph that
// each pixel should show: what the image tests check every pixel against.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/pc_fonts.h"
#include "image/png_page.h"
#include "tests/support/png_decode.h"

namespace test_support {

// The page as write_page_png writes it, decoded; ok false with the writer's error when it
// refused.
inline DecodedPng page_png(const std::vector<uint8_t>& page, int rows, const ImageOptions& opt) {
  char* data = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  std::string error;
  const bool ok = out && write_page_png(out, page.data(), rows, opt, error);
  if (out) std::fclose(out);
  std::string bytes(data ? data : "", size);
  std::free(data);
  DecodedPng d = decode_png(bytes);
  if (!ok) {
    d.ok = false;
    d.error = error;
  }
  return d;
}

// The VGA's rule for the 9th dot column, as IBM published it: the line graphics 0xC0 to
// 0xDF repeat their 8th column there; every other glyph leaves it blank.
inline bool vga_repeats_8th_dot(uint8_t ch) { return ch >= 0xC0 && ch <= 0xDF; }

// Dot d (0 = leftmost) of row r of the glyph of ch in the table the options choose, with
// the 9th dot as the display makes it.
inline bool glyph_dot(const ImageOptions& opt, uint8_t ch, int r, int d) {
  const PcFont& f = pc_font(opt.font);
  const uint8_t bits = (opt.nine_dots ? f.glyphs9 : f.glyphs)[ch * f.height + r];
  if (d == 8) return vga_repeats_8th_dot(ch) && (bits & 1);
  return (bits >> (7 - d)) & 1;
}

}  // namespace test_support
