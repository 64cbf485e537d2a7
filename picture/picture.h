// A picture as the viewer takes it: its text under the DOS text rules, cut at 60000
// characters, and its SAUCE record, both from one reading of its source.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "picture/ansi.h"
#include "picture/picture_source.h"
#include "picture/sauce.h"

struct Picture {
  TextBuffer text{};  // `length` bytes of text, zeros after them
  uint16_t length = 0;
  // A text loaded with a bound above 60000 (--long) lives here instead, all of it.
  std::vector<uint8_t> long_text;
  bool is_long = false;
  std::optional<SauceRecord> sauce;

  // The text, wherever it lives.
  std::span<const uint8_t> bytes() const {
    return is_long ? std::span<const uint8_t>(long_text) : std::span<const uint8_t>(text.data(), length);
  }

  // The record asks for iCE colours.
  bool ice() const { return sauce && sauce->ice(); }
};

// Reads `src` once into `pic`. The text ends at the first Ctrl-Z, after `cap` characters
// (60000, or more for --long: the text then goes to long_text), at the end of the source
// or where a read fails. A source with a known end is then read
// on to its last bytes (moved to them when it can, so at most the text and the record's
// room are read) for the record; a source without one has no record, and is not read past
// its text.
void load_picture(PictureSource& src, Picture& pic, size_t cap = kTextBytes);

// Loads the picture and draws it into `page`, cleared first, with the saved cursor
// `saved`: what the viewer and --print do with every file.
RenderResult load_and_render(PictureSource& src, Picture& pic, VirtualScreen& page,
                             TextCursor& saved);
