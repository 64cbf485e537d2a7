// The PNG engine as a pixel display's painter: rows of cells drawn exactly as --png
// draws them (font, 9-dot cells, aspect, iCE colours), at the display's whole scale.
#pragma once
#include <memory>

#include "console/row_painter.h"
#include "image/page_image.h"

// A painter with `opt`'s look; its scale and columns are the caller's of each call.
std::shared_ptr<const RowPainter> make_page_painter(const ImageOptions& opt);
