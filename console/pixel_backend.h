// The console's backend for a terminal that shows images: the page's rows drawn by the
// program's painter (the PNG engine) as kitty graphics, sixel or iTerm2 images, scaled
// by a whole factor to the terminal's cells. It stands in front of the glyph backend,
// which keeps the keys, the standard output and the terminal's modes, shows the glyphs
// where there are no pixels (and after a toggle), and draws the last screen at the end.
#pragma once
#include <memory>
#include <string>

#include "console/backend.h"
#include "console/pixel_setup.h"

struct PixelBackendOptions {
  PixelWish wish = PixelWish::Auto;
  std::shared_ptr<const RowPainter> painter;
  std::string program;    // the name the line on standard error starts with
  std::string ruled_out;  // why there are no pixels whatever the terminal says, or empty
};

std::unique_ptr<ConsoleBackend> make_pixel_backend(std::unique_ptr<ConsoleBackend> glyphs,
                                                   PixelBackendOptions options);
