// The presenter for code page 437 clients (BBS callers, a code page 437 console): from the
// frame the client shows to the next one, the bytes to send. Pure, like the terminal
// presenter, but for what such clients know:
// - the page's own bytes, no UTF-8 (the few that the display acts on swapped for safe
//   glyphs, bbs_glyphs.h);
// - colours as ANSI-BBS SGR 0, 1, 5, 30-37 and 40-47 only (no 22 or 25: turning bold or
//   blink off resets with 0);
// - cursor moves CUP, CUU, CUD, CUF, CUB, erasing with ED 2 and EL, inserting with ICH,
//   and line feeds on the last row where scrolling the whole screen up sends less;
// - no private modes but cursor hide and show, and the iCE switch below;
// - a screen of exactly 80x25, whatever the client or pseudo-terminal says.
// After a glyph in column 80 clients differ (wrap at once or later), so the cursor is then
// taken as unknown and placed again. The last cell of row 25 is never written in place,
// since a client that wraps at once would scroll the screen: its glyph goes into column
// 79, is pushed right by inserting a blank there, and column 79 is then written.
// iCE colours: the blink attribute is sent as SGR 5 either way; CSI ? 33 h (SyncTERM's and
// PabloDraw's switch) asks the client to show it as a bright background, CSI ? 33 l back.
// Clients without it ignore it.
#pragma once
#include <cstdint>
#include <string>

#include "console/bbs_glyphs.h"
#include "console/presenter.h"

inline constexpr int kBbsRows = 25;

struct BbsState {
  Cp437Display display = Cp437Display::BbsClient;  // which bytes it acts on
  Frame shown;
  bool valid = false;  // false: the next frame repaints everything
  int attr = -1;       // the client's SGR state as an attribute byte, -1 unknown
  bool fg_set = false; // a foreground was sent since the last reset (bold on the
                       // default foreground is not bright everywhere)
  int row = -1, col = -1;  // the client's cursor, -1 unknown
  int cursor_visible = -1;
  bool ice = false;    // iCE switched on at the client
};

// Appends the bytes that take the client from `st` to `next` and updates `st`: a full
// repaint when `st` is not valid or the iCE switch changes, else only the cells that
// changed (or a repaint, when that is shorter). Appends nothing when nothing changes.
void present_bbs(std::string& out, BbsState& st, const Frame& next, bool ice);
