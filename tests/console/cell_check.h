// Whether a cell of the libvterm terminal shows what a page cell holds.
#pragma once
#include <cstdint>
#include <string>

#include "console/bbs_glyphs.h"
#include "pc/palette.h"
#include "tests/support/vt_screen.h"

// Empty when terminal cell `got` shows the glyph of byte `ch` in the colours and blink of
// attribute `attr` as colour mode `mode` sends them; else what differs. A blank may
// also be an erased cell (no character) in those colours. With `ice`, bit 7 is the
// bright half of the background and nothing blinks.
std::string cell_mismatch(const VtCell& got, uint8_t ch, uint8_t attr, ColorMode mode,
                          bool ice = false);

// The same for a code page 437 client (VtScreen with cp437): the glyph of the byte that
// is sent for `ch` to display `d` (console/bbs_glyphs.h), the ANSI-BBS colours (the
// defaults are 7 on 0).
std::string bbs_cell_mismatch(const VtCell& got, uint8_t ch, uint8_t attr,
                              Cp437Display d = Cp437Display::BbsClient);
