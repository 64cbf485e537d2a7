// Chooses a picture's format from its SAUCE record, its header, its name.
#include "picture/format.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Settles a picture's format by asking several sources in turn, each of which answers with a
// format or with nothing. choose_format takes the first answer and words the reason for it, so the
// order of its tests is the precedence. kFormats ties a format to its option, title and extension,
// and the lookups by name read it. Nothing here keeps state between calls, and the header tests
// look only at the leading bytes.
struct FormatRow {
  PictureFormat format;
  std::string_view option, title, extension;
};

constexpr FormatRow kFormats[] = {
    {PictureFormat::Ansi, "ansi", "ANSI", "ans"},
    {PictureFormat::Bin, "bin", "BIN", "bin"},
    {PictureFormat::XBin, "xbin", "XBin", "xb"},
    {PictureFormat::Adf, "adf", "ADF", "adf"},
    {PictureFormat::IceDraw, "idf", "iCE Draw", "idf"},
    {PictureFormat::Tundra, "tundra", "TundraDraw", "tnd"},
    {PictureFormat::PcBoard, "pcboard", "PCBoard", "pcb"},
    {PictureFormat::Avatar, "avatar", "Avatar", "avt"},
};

const FormatRow& row_of(PictureFormat f) {
  for (const FormatRow& r : kFormats)
    if (r.format == f) return r;
  // A value without a row is titled as the first one, so ANSI has to stay at the head of kFormats.
  return kFormats[0];
}

// SAUCE data types and the character file types that name formats.
constexpr uint8_t kCharacterData = 1, kBinaryTextData = 5, kXBinData = 6;
struct SauceRow {
  uint8_t file_type;
  PictureFormat format;
};
// A file type without a row, such as 3, gives no format, and the choice goes on to the header and
// the name.
constexpr SauceRow kCharacterTypes[] = {
    {0, PictureFormat::Ansi},    {1, PictureFormat::Ansi},   {2, PictureFormat::Ansi},
    {4, PictureFormat::PcBoard}, {5, PictureFormat::Avatar}, {8, PictureFormat::Tundra},
};

// The record has no type for ADF and iCE Draw, so their editors and the tools that
// add records later write plain text (ASCII or ANSi) for them: a record that says only
// text gives way to a header of a format of cells.
bool says_only_text(const SauceRecord& rec) {
  return rec.data_type == kCharacterData && rec.file_type <= 2;
}


bool starts_with(std::span<const uint8_t> b, std::string_view head) {
  return b.size() >= head.size() && std::memcmp(b.data(), head.data(), head.size()) == 0;
}

// ADF: version 1, a palette of 64 six-bit colours, a font, then the cells.
constexpr size_t kAdfCells = kFormatHeaderBytes;
// ADF has no signature text, so beside the version byte the test asks for all 4289 bytes that
// precede the cells and for 192 palette bytes (64 x 3) below 64. The size test comes first, as it
// keeps the reads within the content.
bool looks_like_adf(std::span<const uint8_t> b) {
  if (b.size() < kAdfCells || b[0] != 1) return false;
  return std::all_of(b.begin() + 1, b.begin() + 193, [](uint8_t v) { return v < 64; });
}

std::optional<PictureFormat> header_format(std::span<const uint8_t> b) {
  if (starts_with(b, std::string_view("XBIN\x1a", 5))) return PictureFormat::XBin;
  if (starts_with(b, "\x18TUNDRA24")) return PictureFormat::Tundra;
  // The literals are split because \x041 would be read as one escape, taking in the digit.
  if (starts_with(b, "\x04" "1.4") || starts_with(b, "\x04" "1.3")) return PictureFormat::IceDraw;
  if (looks_like_adf(b)) return PictureFormat::Adf;
  return std::nullopt;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::optional<PictureFormat> extension_format(std::string_view name) {
  // Directories go first, or the dot in art.bin/readme would count as the start of an extension.
  const size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string ext = lower(name.substr(dot + 1));
  // A name in .ans gives nothing here: choose_format then ends at ANSI anyway, with its last
  // reason.
  for (const FormatRow& r : kFormats)
    if (r.extension == ext && r.format != PictureFormat::Ansi) return r.format;
  return std::nullopt;
}

}  // namespace

std::optional<PictureFormat> format_named(std::string_view name) {
  for (const FormatRow& r : kFormats)
    if (r.option == name) return r.format;
  return std::nullopt;
}

std::string_view format_title(PictureFormat f) { return row_of(f).title; }

bool is_cell_format(PictureFormat f) {
  return f == PictureFormat::Bin || f == PictureFormat::XBin || f == PictureFormat::Adf ||
         f == PictureFormat::IceDraw || f == PictureFormat::Tundra;
}

bool reads_raw_bytes(std::span<const uint8_t> start, std::string_view name,
                     std::optional<PictureFormat> forced) {
  auto raw = [](std::optional<PictureFormat> f) {
    return f && *f != PictureFormat::Ansi && *f != PictureFormat::PcBoard;
  };
  // An empty `start` matches no header, so load_and_draw, which passes one, decides by name and
  // option alone.
  return raw(forced) || raw(extension_format(name)) || header_format(start).has_value();
}

FormatChoice choose_format(std::span<const uint8_t> content, const std::optional<SauceRecord>& rec,
                           std::string_view name, std::optional<PictureFormat> forced) {
  if (forced) return {*forced, "as --format says"};
  // With an XBIN header, a record of data type 1 and file type 1 is passed over and the header
  // decides; without a header the same record gives ANSI, even for a name in .bin.
  if (rec && !(says_only_text(*rec) && header_format(content))) {
    if (const auto f = sauce_format(*rec))
      return {*f, "by its SAUCE record (data type " + std::to_string(rec->data_type) +
                      ", file type " + std::to_string(rec->file_type) + ")"};
  }
  if (const auto f = header_format(content)) return {*f, "by its header"};
  if (const auto f = extension_format(name))
    return {*f, "by its name's extension ." + std::string(row_of(*f).extension)};
  return {PictureFormat::Ansi, "as nothing says otherwise"};
}

std::optional<PictureFormat> sauce_format(const SauceRecord& rec) {
  // The file type is not looked at for BIN, where it carries half the width.
  if (rec.data_type == kBinaryTextData) return PictureFormat::Bin;
  if (rec.data_type == kXBinData) return PictureFormat::XBin;
  if (rec.data_type != kCharacterData) return std::nullopt;
  for (const SauceRow& r : kCharacterTypes)
    if (r.file_type == rec.file_type) return r.format;
  return std::nullopt;
}
