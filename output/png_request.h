// What the command line asks of --png: the option record, apart from the export itself
// (png_export.h).
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "image/pc_fonts.h"
#include "picture/shape_options.h"

struct PngRequest {
  std::string output_dir;          // --output=DIR; "" for the current directory
  std::optional<PcFontId> font;    // --font=...; none: the SAUCE record's, else the VGA's
  bool nine_dots = false;          // --9px; else as the SAUCE record's letter spacing
  int scale = 1;                   // --scale=N
  bool aspect = false;             // --aspect
  bool ice = false;                // --ice; a file whose SAUCE sets iCE gets it anyway
  ShapeOptions shape;              // --columns, --long; --dos: no hint of the record
  // The cells of drawn pictures held at once for encoding: a batch ends at the picture
  // that reaches this (one larger is a batch of its own), so memory stays bounded.
  size_t batch_bytes = size_t(256) << 20;
};
