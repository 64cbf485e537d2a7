// The terminal presenter: from the frame the terminal shows to the next one, the bytes
// to send. Pure: no I/O; the caller writes the result in one write.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/palette.h"
#include "console/text_page.h"

// One frame: what the page holds and where the terminal's cursor must end.
struct Frame {
  uint8_t cells[kPageBytes];
  // Colours past the attributes', as TextPage::colours holds them: empty, or one a cell.
  std::vector<CellColour> colours;
  CodePage row_pages[kMaxRows] = {};  // the characters of each row's bytes
  int rows = 25;              // page rows in use
  int cursor_row = 1, cursor_col = 1;  // 1-based
  bool cursor_visible = false;
};

struct TermSize {
  int rows = 25, cols = 80;
};

// The bytes the terminal is sent for the glyph of each byte of a row in each code page,
// in the terminal's own character set, chosen once when the terminal is taken over.
struct GlyphBytes {
  std::array<std::array<std::string, 256>, kCodePageCount> of;
  const std::string& at(CodePage page, uint8_t b) const { return of[static_cast<size_t>(page)][b]; }
};
// The glyphs of every code page as UTF-8.
const GlyphBytes& utf8_glyph_bytes();

// What the terminal can show, found once when it is taken over, and how the page's blink
// bit is to look. A frame presented with other abilities than the last is a full repaint.
struct TermAbilities {
  ColorMode colors = ColorMode::Colors16;
  // The terminal erases in the current SGR colours (terminfo "bce"): blank runs may be
  // erased instead of written, and rows moved in are known to be blank in the colours
  // set before the move. false: every cell is written out.
  bool back_color_erase = false;
  // iCE colours: attribute bit 7 is the bright half of the background, not blink.
  bool ice_colours = false;
  // What is sent for each glyph; null: UTF-8 (utf8_glyph_bytes). Cursor moves are
  // costed in these bytes.
  const GlyphBytes* glyphs = nullptr;
  friend bool operator==(const TermAbilities&, const TermAbilities&) = default;
};

// What the terminal is known to show. `valid` false: unknown (first frame, after a
// resize or a resume), so the next frame is a full repaint.
struct PresenterState {
  Frame shown;
  bool valid = false;
  // Rows that moved (the viewer's scrolling) may be moved on the terminal with delete
  // and insert line where that sends fewer bytes; false: always paint the cells.
  bool shift_lines = true;
  TermAbilities abilities;  // those the shown frame was drawn with
  SgrState sgr;
  int cur_row = -1, cur_col = -1;  // terminal cursor, -1 unknown
  bool cursor_visible = true;      // the terminal's own cursor setting
  bool cursor_known = false;
};

// Appends to `out` the bytes that turn the terminal from `st` into `next`, wrapped in
// synchronized output, and updates `st`: a full repaint when `st` is not valid, else only
// the cells that changed, with the shortest cursor moves and SGR changes, after moving a
// block of rows 2 and below on the terminal when the rows moved and that is shorter.
// Only cells inside `size` are drawn (a small terminal shows the top-left part); the
// cursor ends at the page cursor, held inside the page's rows and the terminal (column
// 81 shows as 80).
// Appends nothing when nothing changes.
void present_frame(std::string& out, PresenterState& st, const Frame& next,
                   const TermAbilities& abilities, TermSize size);

// Whether terminal type `term` (TERM; null when unset) erases in the current background:
// the xterm, Linux console, rxvt, VTE, Konsole, Alacritty and foot families. screen and
// tmux do not, and neither does anything unknown.
bool term_has_back_color_erase(const char* term);

// The abilities of the terminal that COLORTERM and TERM (null when unset) describe:
// the colour form of color_mode_from_env and erasing by term_has_back_color_erase.
TermAbilities term_abilities_from_env(const char* colorterm, const char* term);

// Forget what the terminal shows: the next frame repaints everything.
inline void presenter_invalidate(PresenterState& st) {
  st.valid = false;
  st.sgr = SgrState{};
  st.cur_row = st.cur_col = -1;
  st.cursor_known = false;
}
