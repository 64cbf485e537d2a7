// The glyph tables that zrx_font_gen writes at build time: one byte per dot row, bit 7
// the leftmost of the 8 dots. The PC fonts come once for every code page (the font's
// glyph for each byte's character, or code page 437's where the font has none, which
// Lacks marks); the Amiga's font for the bytes of ISO-8859-1.
#pragma once
#include <cstdint>

#include "pc/code_page_list.h"

extern const uint8_t kGlyphsVga[kCodePageCount][256][16];   // IBM VGA 8x16
extern const uint8_t kGlyphsVga9[kCodePageCount][256][16];  // with the VGA's 9-dot shapes
extern const uint8_t kGlyphsEga[kCodePageCount][256][14];   // IBM EGA 8x14
extern const uint8_t kGlyphsBios[kCodePageCount][256][8];   // IBM PC BIOS 8x8 (the CGA's)
extern const bool kGlyphsVgaLacks[kCodePageCount][256];
extern const bool kGlyphsVga9Lacks[kCodePageCount][256];
extern const bool kGlyphsEgaLacks[kCodePageCount][256];
extern const bool kGlyphsBiosLacks[kCodePageCount][256];
extern const uint8_t kGlyphsTopaz[256][8];  // Amiga Topaz 8x8 (fonts-amiga)
extern const bool kGlyphsTopazLacks[256];
