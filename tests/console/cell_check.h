// Whether a cell of the libvterm terminal shows what a page cell holds.
#pragma once
#include <cstdint>
#include <string>

#include "pc/palette.h"
#include "tests/support/vt_screen.h"

// Empty when the terminal holds `got` for VGA colour `vga` on one side (`fg`) as colour
// mode `mode` sends it; else what differs.
std::string colour_mismatch(const VTermColor& got, int vga, bool fg, ColorMode mode);

// Empty when terminal cell `got` shows the glyph of byte `ch` in the colours and blink of
// attribute `attr` as colour mode `mode` sends them; else what differs. A blank may
// also be an erased cell (no character) in those colours. With `ice`, bit 7 is the
// bright half of the background and nothing blinks.
std::string cell_mismatch(const VtCell& got, uint8_t ch, uint8_t attr, ColorMode mode,
                          bool ice = false);

// The same for a code page 437 display (VtScreen of that client): the glyph of `ch`
// where the client draws it, and where it acts on `ch` a look-alike, the glyph of a byte
// it draws (or a blank); the ANSI-BBS colours (the defaults are 7 on 0).
std::string bbs_cell_mismatch(const VtCell& got, uint8_t ch, uint8_t attr,
                              test_support::Cp437Client client = test_support::Cp437Client::Bbs);
