// PNG files read back through libpng for the tests: the header's fields and every pixel
// as RGB.
#pragma once
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pc/palette.h"

namespace test_support {

struct DecodedPng {
  bool ok = false;
  std::string error;
  int width = 0, height = 0;
  int bit_depth = 0, colour_type = 0;  // as the IHDR chunk holds them
  int palette_entries = 0;
  std::vector<uint8_t> rgb;  // width x height x 3

  Rgb at(int x, int y) const {
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// The PNG in `bytes`; ok false with libpng's message when it is no valid image.
inline DecodedPng decode_png(const std::string& bytes) {
  DecodedPng d;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    d.error = image.message;
    return d;
  }
  image.format = PNG_FORMAT_RGB;
  d.width = int(image.width);
  d.height = int(image.height);
  d.palette_entries = int(image.colormap_entries);
  d.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr)) {
    d.error = image.message;
    return d;
  }
  constexpr size_t kIhdrDepth = 24, kIhdrType = 25;  // signature 8, length 4, "IHDR" 4, 8
  d.bit_depth = static_cast<unsigned char>(bytes[kIhdrDepth]);
  d.colour_type = static_cast<unsigned char>(bytes[kIhdrType]);
  d.ok = true;
  return d;
}

}  // namespace test_support
