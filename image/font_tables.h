// The glyph tables that zrx_font_gen writes at build time: 256 glyphs in code page 437
// order, one byte per dot row, bit 7 the leftmost of the 8 dots.
#pragma once
#include <cstdint>

extern const uint8_t kGlyphsVga[256][16];   // IBM VGA 8x16
extern const uint8_t kGlyphsVga9[256][16];  // the same with the VGA's own 9-dot shapes
extern const uint8_t kGlyphsEga[256][14];   // IBM EGA 8x14
extern const uint8_t kGlyphsBios[256][8];   // IBM PC BIOS 8x8 (as the CGA's)
