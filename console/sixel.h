// Indexed pixels as a sixel image: the palette's colours as the colour registers, bands
// of six pixel rows, each colour's dots run-length coded. No quantising: every index is
// a register of its own.
#pragma once
#include <string>

#include "console/indexed_image.h"

// The colour registers of a sixel image where the terminal does not say: 256, as xterm
// (with numColorRegisters), mlterm, foot and WezTerm hold at least.
inline constexpr int kSixelRegisters = 256;

// Appends the sixel image of pixel rows first_row to first_row + rows - 1 of `image`
// (held inside it): DCS 0;1;0 q, the raster size, the registers of the colours used,
// the bands, ST. The image lands with its top left at the terminal's cursor.
void append_sixel(std::string& out, const IndexedImage& image, int first_row, int rows);
