// The viewer's program-wide state, in one place: the picture page, the text of the file
// being viewed, the interpreter's cursors and the display mode flag.
#pragma once
#include <cstdint>

inline constexpr int kVirtualRows = 400;
inline constexpr int kVirtualBytes = 64000;  // 400 rows of 80 cells
inline constexpr int kTextBytes = 60000;

extern uint8_t VirtualScreen[kVirtualBytes];
extern uint8_t TextBuffer[kTextBytes];
extern uint16_t text_length;  // valid bytes of TextBuffer, at most 60000

// The interpreter's cursor (reset by every render) and saved cursor (kept across files).
extern int16_t cursor_col, cursor_row;
extern int16_t saved_col, saved_row;

extern int16_t tall_mode;  // 0: 80x25, 1: the tall display

// --ice: the blink bit of every picture shows as a bright background (only the display
// changes; VirtualScreen keeps its attribute bytes).
extern bool ice_colours;
