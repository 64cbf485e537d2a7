// Pixels as colour indexes into a palette: what the pixel displays are handed to show.
#pragma once
#include <cstdint>
#include <vector>

#include "pc/palette.h"

struct IndexedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width x height indexes, the top row first
  std::vector<Rgb> palette;     // the colour of each index (at most 256)
};
