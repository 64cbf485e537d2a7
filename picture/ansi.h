// The classic page's sizes and the room of a picture's text, and one render of a text
// from the start, as every picture's text is drawn.
#pragma once
#include <cstdint>
#include <span>

#include "picture/ansi_stream.h"

inline constexpr int kVirtualRows = 400;
inline constexpr int kVirtualBytes = 64000;  // 400 rows of 80 cells
inline constexpr int kTextBytes = 60000;  // the most of a picture's text kept

struct RenderResult {
  int16_t max_row = 0;  // the largest row the cursor stood on (0 or more)
  PageCursor cursor;    // where the text left it (16-bit numbers)
};

// Interprets `text` the 1994 way, drawing into `page` over what is there, with the
// cursor starting at 0,0 and the saved cursor `saved` (kept from earlier calls, changed
// by "s"; taken as 16-bit numbers, as the classic page counts). The classic page (80
// columns of 400 rows) is drawn by a pass compiled for it. Never writes outside `page`
// and never reads outside `text`: a sequence cut off by its end reads zeros past it.
RenderResult render_ansi(std::span<const uint8_t> text, PageView page, PageCursor& saved);
