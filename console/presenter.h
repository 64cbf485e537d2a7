// The terminal presenter: from the frame the terminal shows to the next one, the bytes
// to send. Pure: no I/O; the caller writes the result in one write.
#pragma once
#include <cstdint>
#include <string>

#include "console/palette.h"
#include "console/text_page.h"

// One frame: what the page holds and where the terminal's cursor must end.
struct Frame {
  uint8_t cells[kPageBytes];
  int rows = 25;              // page rows in use
  int cursor_row = 1, cursor_col = 1;  // 1-based
  bool cursor_visible = false;
};

struct TermSize {
  int rows = 25, cols = 80;
};

// What the terminal is known to show. `valid` false: unknown (first frame, after a
// resize or a resume), so the next frame is a full repaint.
struct PresenterState {
  Frame shown;
  bool valid = false;
  SgrState sgr;
  int cur_row = -1, cur_col = -1;  // terminal cursor, -1 unknown
  bool cursor_visible = true;      // the terminal's own cursor setting
  bool cursor_known = false;
};

// Appends to `out` the bytes that turn the terminal from `st` into `next`, wrapped in
// synchronized output, and updates `st`. Only cells inside `size` are drawn (a small
// terminal shows the top-left part). Appends nothing when nothing changes.
void present_frame(std::string& out, PresenterState& st, const Frame& next, ColorMode mode,
                   TermSize size);

// Forget what the terminal shows: the next frame repaints everything.
inline void presenter_invalidate(PresenterState& st) {
  st.valid = false;
  st.sgr = SgrState{};
  st.cur_row = st.cur_col = -1;
  st.cursor_known = false;
}
