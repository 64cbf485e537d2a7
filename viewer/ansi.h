// The ANSI interpreter: draws the text of TextBuffer into the 400-row VirtualScreen.
#pragma once
#include <cstdint>

// Interprets the first text_length bytes of TextBuffer, drawing into VirtualScreen with
// the cursor (reset to 0,0) and the saved cursor (kept from earlier calls), and returns
// the largest row the cursor stood on (0 or more). Never writes outside VirtualScreen and
// never reads outside TextBuffer; what would lie past TextBuffer reads as 0.
int16_t render_ansi();
