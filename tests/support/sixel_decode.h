// Sixel images read back through libsixel's decoder for the tests: every pixel as RGB.
#pragma once
#include <sixel.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/palette.h"

namespace test_support {

struct DecodedSixel {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<Rgb> rgb;  // width x height

  Rgb at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

// The image of the first sixel sequence in `bytes` (from its DCS to its ST).
inline DecodedSixel decode_sixel(const std::string& bytes) {
  DecodedSixel d;
  std::string copy = bytes;
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int colours = 0;
  const SIXELSTATUS status =
      sixel_decode_raw(reinterpret_cast<unsigned char*>(copy.data()), int(copy.size()), &pixels,
                       &d.width, &d.height, &palette, &colours, nullptr);
  if (SIXEL_SUCCEEDED(status) && pixels && palette) {
    d.rgb.resize(size_t(d.width) * size_t(d.height));
    for (size_t i = 0; i < d.rgb.size(); ++i) {
      const int c = pixels[i];
      d.rgb[i] = {palette[3 * c], palette[3 * c + 1], palette[3 * c + 2]};
    }
    d.ok = true;
  }
  std::free(pixels);
  std::free(palette);
  return d;
}

}  // namespace test_support
