// The ANSI interpreter: draws a picture's text into a 400-row page of 80 columns.
#pragma once
#include <array>
#include <cstdint>

#include "picture/ansi_stream.h"

inline constexpr int kVirtualRows = 400;
inline constexpr int kVirtualBytes = 64000;  // 400 rows of 80 cells
inline constexpr int kTextBytes = 60000;

// The picture page (character byte, attribute byte per cell, row 0 first) and the room
// for a picture's text.
using VirtualScreen = std::array<uint8_t, kVirtualBytes>;
using TextBuffer = std::array<uint8_t, kTextBytes>;

// The classic page as a page of the one shape every output reads.
inline PageView classic_view(VirtualScreen& page) { return {page.data(), 80, kVirtualRows}; }

struct RenderResult {
  int16_t max_row = 0;  // the largest row the cursor stood on (0 or more)
  PageCursor cursor;    // where the text left it (16-bit numbers)
};

// Interprets the first `length` bytes of `text`, drawing into `page` over what is there,
// with the cursor starting at 0,0 and the saved cursor `saved` (kept from earlier calls,
// changed by "s"; taken as 16-bit numbers, as the classic page counts). Never writes outside `page` and never reads outside `text`; what
// would lie past `text` (a length above 60000) reads as 0. A sequence cut off by the end
// reads on into the bytes after `length`, which are zeros in a loaded picture.
RenderResult render_ansi(const TextBuffer& text, uint16_t length, VirtualScreen& page,
                         PageCursor& saved);
