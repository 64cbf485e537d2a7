// Which pixel protocol a terminal gets and how large its pixels are drawn: from the
// command line's wish, the environment and the terminal's answers (pixel_replies.h).
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/pixel_replies.h"

enum class PixelWish : uint8_t { Auto, Kitty, Sixel, Iterm };
enum class PixelProtocol : uint8_t { None, Kitty, Sixel, Iterm };

// "auto", "kitty", "sixel" or "iterm"; none for any other name.
std::optional<PixelWish> pixel_wish_named(std::string_view name);

// Why this terminal cannot show pixels whatever it answers (TERM unset or dumb, tmux or
// screen in between, which pass no images on), or empty when it may.
std::string_view pixels_ruled_out(const char* term, const char* tmux);

// The protocol to draw with. Auto: kitty graphics when its query was answered OK, else
// sixel when the device attributes list it, else iTerm2 images when XTVERSION or
// TERM_PROGRAM names a terminal that shows them (iTerm2, WezTerm). A named protocol is
// used on any terminal that answered at all. None when the terminal stayed silent.
PixelProtocol pixel_protocol_of(PixelWish wish, const PixelReplies& got, const char* term_program);

struct CellPixels {
  int width = 0, height = 0;  // 0: unknown
};
// A cell's pixels: the terminal's answer to CSI 16 t, else its window's pixels over its
// text size (CSI 14 t and 18 t), else the pixels and cells of TIOCGWINSZ (xpixel,
// ypixel, rows, cols). Unknown when none gives both.
CellPixels cell_pixels_of(const PixelReplies& got, int xpixel, int ypixel, int rows, int cols);

// The largest whole factor, at most 8, at which an image of width x height pixels fits in
// room_width x room_height; 0 when it does not fit even at 1.
int whole_scale(int width, int height, int room_width, int room_height);
