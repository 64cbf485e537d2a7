// The shape a picture is drawn in: how wide its rows are and whether it keeps the
// classic page's limits. A SAUCE record may ask for a width, --columns gives one, --long
// lifts the limits to the picture's own size, and --dos turns every hint of the record
// off (the width and iCE colours, and the font of --png), for the 1994 program's view.
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

#include "picture/art_font.h"
#include "picture/format.h"
#include "picture/picture.h"
#include "picture/sauce.h"
#include "picture/shape_options.h"

struct PictureShape {
  int width = kMinColumns;  // the wrap column and the page's columns
  bool long_rows = false;   // the page grows to the picture's size, 32-bit cursor
  bool extended = true;     // colours past the sixteen are read (not with --dos)
  bool classic() const { return width == kMinColumns && !long_rows; }
};

// BIN without a width of its own: the format's convention.
inline constexpr int kBinColumns = 160;

// The value of --columns=N: a whole number from 80 to 255, or none.
std::optional<int> columns_named(std::string_view digits);

// The width a record asks for: its character width (TInfo1) when it describes an ASCII or
// ANSI file (data type 1, file type 0 or 1) and lies from 81 to 255; none otherwise.
std::optional<int> sauce_width(const SauceRecord& rec);

// The shape of `pic` under the options: --columns, else the record's width (not with
// --dos), else 80 (for BIN the record's FileType x 2, else 160; for TundraDraw the
// record's width up to 1000); long with --long.
PictureShape shape_of(const ShapeOptions& opt, const Picture& pic);

// iCE colours for `pic`: --ice, or a record that asks for them (not with --dos).
bool ice_of(bool ice_option, const ShapeOptions& opt, const Picture& pic);

// The characters the bytes of `pic` stand for (see picture_code_page).
CodePage code_page_of(const ShapeOptions& opt, const Picture& pic);

// The most text the loader keeps: 60000 characters, or with --long 16 MiB.
size_t text_cap(const ShapeOptions& opt);
