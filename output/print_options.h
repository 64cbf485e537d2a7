// What the command line asks of --print: the option record and the colour forms it
// names, apart from the printing itself (extras.h).
#pragma once
#include <optional>
#include <string_view>

#include "console/console_options.h"
#include "pc/palette.h"
#include "picture/shape_options.h"

struct PrintOptions {
  std::optional<ColorMode> colors;  // --colors=...; none: from COLORTERM and TERM
  bool ice = false;                 // --ice; a file whose SAUCE sets iCE gets it anyway
  ShapeOptions shape;               // --columns, --long, --dos
  int baud = 0;                     // --baud=N: the output paced at N/10 characters a second
  // --charset=...: the glyphs as code page 437 bytes or ASCII look-alikes; none: UTF-8.
  std::optional<Charset> charset;
};

// The colour form named by the value of --colors: "24bit", "256", "16" or "none".
std::optional<ColorMode> color_mode_named(std::string_view name);
