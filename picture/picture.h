// A picture as the viewer takes it: its text under the DOS text rules, cut at 60000
// characters, and its SAUCE record, both from one reading of its source.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "picture/ansi.h"
#include "picture/format.h"
#include "picture/picture_source.h"
#include "picture/sauce.h"
#include "picture/stream_formats.h"

struct Picture {
  // The text under the DOS text rules, as far as its cap (60000 characters, more with
  // --long): all of it and nothing after it.
  std::vector<uint8_t> text;
  std::optional<SauceRecord> sauce;
  // The source's bytes as they are (at most kRawBytes), and how many of them come before
  // the SAUCE record, its comments and the Ctrl-Z in front of them: what a format of
  // cells reads.
  std::vector<uint8_t> raw;
  size_t content_size = 0;
  FormatChoice format;  // ANSI until choose_picture_format says otherwise
  // A picture read whole gets its text from `raw` once its format asks for one.
  bool text_pending = false;
  size_t text_cap = kTextBytes;

  std::span<const uint8_t> content() const { return {raw.data(), content_size}; }
  // What the interpreter reads: the text (PCBoard's codes and all), or an Avatar file,
  // whose codes it reads itself.
  std::span<const uint8_t> ansi_text() const {
    return format.format == PictureFormat::Avatar ? content() : std::span<const uint8_t>(text);
  }

  // The record asks for iCE colours.
  bool ice() const { return sauce && sauce->ice(); }
};

// The most of a source kept as it is, for the formats of cells.
inline constexpr size_t kRawBytes = (size_t(16) << 20) + kSauceTailBytes;

// Reads `src` once into `pic`. The text ends at the first Ctrl-Z, after `cap` characters
// (60000, or more for --long), at the end of the source
// or where a read fails. A source with a known end is then read
// on to its last bytes (moved to them when it can, so at most the text and the record's
// room are read) for the record; a source without one has no record, and is not read past
// its text.
// The bytes as they are go to `raw` as far as the text goes, or on to the end (at most
// kRawBytes) when `whole` or the first bytes are a header of a format of cells. With
// `whole` the text is left for choose_picture_format to take from `raw`, when the
// format reads one.
void load_picture(PictureSource& src, Picture& pic, size_t cap = kTextBytes, bool whole = false);

// Chooses the format of a loaded picture named `name` (see choose_format; the record is
// not asked with `dos`).
void choose_picture_format(Picture& pic, std::string_view name,
                           std::optional<PictureFormat> forced, bool dos);
