// The shape a picture is drawn in, from its SAUCE record and --columns, --long, --dos.
#include "picture/shape.h"

#include "pc/name_table.h"
#include "picture/page_store.h"

namespace {
constexpr uint8_t kCharacterData = 1;  // SAUCE data type of text files
constexpr uint8_t kAsciiFile = 0, kAnsiFile = 1;
}  // namespace

std::optional<int> columns_named(std::string_view digits) {
  return number_within(digits, kMinColumns, kMaxColumns);
}

std::optional<int> sauce_width(const SauceRecord& rec) {
  if (rec.data_type != kCharacterData) return std::nullopt;
  if (rec.file_type != kAsciiFile && rec.file_type != kAnsiFile) return std::nullopt;
  // A record of exactly 80 gives none too, since shape_of falls back to 80 anyway; 132 gives 132,
  // and 0 or 300 gives none.
  if (rec.tinfo1 <= kMinColumns || rec.tinfo1 > kMaxColumns) return std::nullopt;
  return rec.tinfo1;
}

namespace {

constexpr uint8_t kBinaryTextData = 5, kTundraFile = 8;

// The width a record gives a picture of a format of cells, where it gives one.
std::optional<int> sauce_cell_width(PictureFormat f, const SauceRecord& rec) {
  // FileType is one byte holding half the width: 80 gives 160 columns, and 255 gives 510, past the
  // limit of --columns. Zero gives none, so shape_of takes kBinColumns.
  if (f == PictureFormat::Bin && rec.data_type == kBinaryTextData && rec.file_type > 0)
    return rec.file_type * 2;
  // Narrow widths count here, unlike in sauce_width: a record of 40 gives 40 columns.
  if (f == PictureFormat::Tundra && rec.data_type == kCharacterData &&
      rec.file_type == kTundraFile && rec.tinfo1 > 0 && rec.tinfo1 <= kMaxPageColumns)
    return rec.tinfo1;
  return std::nullopt;
}

}  // namespace

// Call it after choose_picture_format: until then the format reads as ANSI, and a BIN picture
// would miss its own width rules.
PictureShape shape_of(const ShapeOptions& opt, const Picture& pic) {
  PictureShape shape;
  shape.long_rows = opt.long_pictures;
  shape.extended = !opt.dos;
  const PictureFormat f = pic.format.format;
  const bool sauce = !opt.dos && pic.sauce;
  // Tested first, so --columns wins for every format, and with --dos as well.
  if (opt.columns) {
    shape.width = *opt.columns;
  } else if (f == PictureFormat::Bin || f == PictureFormat::Tundra) {
    const std::optional<int> own = sauce ? sauce_cell_width(f, *pic.sauce) : std::nullopt;
    shape.width = own.value_or(f == PictureFormat::Bin ? kBinColumns : kMinColumns);
  } else if (sauce) {
    shape.width = sauce_width(*pic.sauce).value_or(kMinColumns);
  }
  return shape;
}

bool ice_of(bool ice_option, const ShapeOptions& opt, const Picture& pic) {
  // --dos silences only the record; --ice still holds with it.
  return ice_option || (!opt.dos && pic.ice());
}

CodePage code_page_of(const ShapeOptions& opt, const Picture& pic) {
  return picture_code_page(opt.text, opt.dos, pic.sauce);
}

// Takes no picture, because load_picture needs the cap before it has read the record.
size_t text_cap(const ShapeOptions& opt) {
  return opt.long_pictures ? kLongTextBytes : size_t(kTextBytes);
}
