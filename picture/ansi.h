// The ANSI interpreter: draws a picture's text into a 400-row page of 80 columns.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "picture/ansi_stream.h"

inline constexpr int kVirtualRows = 400;
inline constexpr int kVirtualBytes = 64000;  // 400 rows of 80 cells
inline constexpr int kTextBytes = 60000;  // the most of a picture's text kept

// The picture page: a character byte and an attribute byte per cell, row 0 first.
using VirtualScreen = std::array<uint8_t, kVirtualBytes>;

// The classic page as a page of the one shape every output reads.
inline PageView classic_view(VirtualScreen& page) { return {page.data(), 80, kVirtualRows}; }

struct RenderResult {
  int16_t max_row = 0;  // the largest row the cursor stood on (0 or more)
  PageCursor cursor;    // where the text left it (16-bit numbers)
};

// Interprets `text` (a loaded picture's text: at most 60000 bytes), drawing into `page`
// over what is there, with the cursor starting at 0,0 and the saved cursor `saved` (kept
// from earlier calls, changed by "s"; taken as 16-bit numbers, as the classic page
// counts). Never writes outside `page` and never reads outside `text`: a sequence cut
// off by its end reads zeros past it.
RenderResult render_ansi(std::span<const uint8_t> text, VirtualScreen& page, PageCursor& saved);

// render_ansi that also says how far it drew: `drawn_end` is the byte offset after the
// furthest cell drawn (0: none). Past it nothing was drawn; erasing there only cleared
// characters, so a page clear past it before is clear past it after.
RenderResult render_ansi_reach(std::span<const uint8_t> text, VirtualScreen& page,
                               PageCursor& saved, int32_t& drawn_end);
