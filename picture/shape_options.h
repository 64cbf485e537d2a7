// What the command line says about the shape a picture is drawn in (see shape.h), apart
// from the pictures themselves, so that the option structs need no more than this.
#pragma once
#include <optional>

#include "picture/picture_format.h"

inline constexpr int kMinColumns = 80;
inline constexpr int kMaxColumns = 255;

struct ShapeOptions {
  std::optional<int> columns;  // --columns=N, 80 to 255: wins over the record's width
  bool long_pictures = false;  // --long
  bool dos = false;            // --dos
  std::optional<PictureFormat> format;  // --format=NAME: wins over every sign
};
