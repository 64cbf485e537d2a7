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
  if (rec.tinfo1 <= kMinColumns || rec.tinfo1 > kMaxColumns) return std::nullopt;
  return rec.tinfo1;
}

PictureShape shape_of(const ShapeOptions& opt, const Picture& pic) {
  PictureShape shape;
  shape.long_rows = opt.long_pictures;
  if (opt.columns) {
    shape.width = *opt.columns;
  } else if (!opt.dos && pic.sauce) {
    shape.width = sauce_width(*pic.sauce).value_or(kMinColumns);
  }
  return shape;
}

bool ice_of(bool ice_option, const ShapeOptions& opt, const Picture& pic) {
  return ice_option || (!opt.dos && pic.ice());
}

size_t text_cap(const ShapeOptions& opt) {
  return opt.long_pictures ? kLongTextBytes : size_t(kTextBytes);
}
