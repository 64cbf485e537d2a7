// The formats a picture may be in, and how the one of a picture is chosen: its SAUCE
// record's data and file type first (a record of plain text gives way to a header),
// then a header of its own at its start, then its name's extension, and ANSI when
// nothing says otherwise. --format=NAME forces one.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "picture/picture_format.h"
#include "picture/sauce.h"

// The name --format takes ("ansi", "bin", "xbin", "adf", "idf", "tundra", "pcboard",
// "avatar"), and the one --info shows ("ANSI", "BIN", "XBin", ...).
std::optional<PictureFormat> format_named(std::string_view name);
std::string_view format_title(PictureFormat f);

// A format of cells (character and attribute pairs, a page of a size of its own), as
// opposed to a stream of text the interpreter reads.
bool is_cell_format(PictureFormat f);

// The first bytes that tell a format of cells by its header: ADF's version, palette and
// font are the longest.
inline constexpr size_t kFormatHeaderBytes = 1 + 192 + 4096;

// True when the bytes start with the header of a format of cells (XBin, TundraDraw,
// iCE Draw, ADF), or the name's extension or `forced` names a format that is read from
// the bytes as they are (every format but ANSI and PCBoard): such a picture is read whole.
bool reads_raw_bytes(std::span<const uint8_t> start, std::string_view name,
                     std::optional<PictureFormat> forced);

// The format a SAUCE record gives its picture, if any.
std::optional<PictureFormat> sauce_format(const SauceRecord& rec);

struct FormatChoice {
  PictureFormat format = PictureFormat::Ansi;
  std::string reason;  // why, for --info: "by its header", "as --format says", ...
};

// The format of a picture whose bytes (before its SAUCE record) are `content`, named
// `name`. `rec` is left out with --dos.
FormatChoice choose_format(std::span<const uint8_t> content, const std::optional<SauceRecord>& rec,
                           std::string_view name, std::optional<PictureFormat> forced);
