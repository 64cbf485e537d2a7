// What the command line says about the shape a picture is drawn in (see shape.h), apart
// from the pictures themselves, so that the option structs need no more than this.
#pragma once
#include <optional>

#include "pc/code_page_list.h"
#include "picture/picture_format.h"

inline constexpr int kMinColumns = 80;
inline constexpr int kMaxColumns = 255;

// What the command line says about the characters of the bytes.
struct TextOptions {
  std::optional<CodePage> code_page;  // --codepage=N
  bool topaz = false;                 // --font=topaz: the text is the Amiga's
};

struct ShapeOptions {
  std::optional<int> columns;  // --columns=N, 80 to 255: wins over the record's width
  bool long_pictures = false;  // --long
  bool dos = false;            // --dos
  std::optional<PictureFormat> format;  // --format=NAME: wins over every sign
  TextOptions text{};                   // --codepage, --font=topaz
};
