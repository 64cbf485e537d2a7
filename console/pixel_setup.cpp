// The pixel protocol and the size of its pixels, from what the terminal told.
#include "console/pixel_setup.h"

#include <algorithm>
#include <cstring>

namespace {

struct WishName {
  std::string_view name;
  PixelWish wish;
};
// Names match exactly and case counts: "Kitty" or an empty name finds no entry.
constexpr WishName kWishes[] = {{"auto", PixelWish::Auto},
                                {"kitty", PixelWish::Kitty},
                                {"sixel", PixelWish::Sixel},
                                {"iterm", PixelWish::Iterm}};

constexpr int kMaxWholeScale = 8;

// Terminals whose XTVERSION text or TERM_PROGRAM starts so show iTerm2's images.
constexpr std::string_view kItermTerminals[] = {"iTerm2", "iTerm.app", "WezTerm"};

// A prefix is enough, so a version may follow the name: "WezTerm 2024..." matches. Empty text
// matches nothing.
bool names_iterm_terminal(std::string_view text) {
  return std::any_of(std::begin(kItermTerminals), std::end(kItermTerminals),
                     [&](std::string_view t) { return text.starts_with(t); });
}

}  // namespace

std::optional<PixelWish> pixel_wish_named(std::string_view name) {
  for (const WishName& w : kWishes)
    if (w.name == name) return w.wish;
  return std::nullopt;
}

std::string_view pixels_ruled_out(const char* term, const char* tmux) {
  // The null test must come first, since strcmp and the string_view below both need a real string.
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0)
    return "this terminal type shows no pixels";
  const std::string_view t(term);
  // Either sign is enough: a non-empty `tmux` rules pixels out even when `term` reads like
  // "xterm-256color".
  if ((tmux != nullptr && *tmux != '\0') || t.starts_with("screen") || t.starts_with("tmux"))
    return "tmux and screen pass no pixels on";
  return {};
}

PixelProtocol pixel_protocol_of(PixelWish wish, const PixelReplies& got, const char* term_program) {
  if (!got.answered) return PixelProtocol::None;
  switch (wish) {
    case PixelWish::Kitty: return PixelProtocol::Kitty;
    case PixelWish::Sixel: return PixelProtocol::Sixel;
    case PixelWish::Iterm: return PixelProtocol::Iterm;
    case PixelWish::Auto: break;
  }
  if (got.kitty) return PixelProtocol::Kitty;
  if (got.sixel) return PixelProtocol::Sixel;
  // The null test guards the conversion to string_view, which a null pointer may not go through.
  if (names_iterm_terminal(got.version) || (term_program && names_iterm_terminal(term_program)))
    return PixelProtocol::Iterm;
  return PixelProtocol::None;
}

CellPixels cell_pixels_of(const PixelReplies& got, int xpixel, int ypixel, int rows, int cols) {
  if (got.cell_width > 0 && got.cell_height > 0) return {got.cell_width, got.cell_height};
  // All four must be positive, as the counts are divisors. The division drops the remainder: 1285
  // pixels over 80 columns give cells 16 wide.
  if (got.window_width > 0 && got.window_height > 0 && got.text_cols > 0 && got.text_rows > 0)
    return {got.window_width / got.text_cols, got.window_height / got.text_rows};
  if (xpixel > 0 && ypixel > 0 && cols > 0 && rows > 0) return {xpixel / cols, ypixel / rows};
  return {};
}

int whole_scale(int width, int height, int room_width, int room_height) {
  // Keeps zero out of the divisions below.
  if (width <= 0 || height <= 0) return 0;
  // The tighter side decides: 640 x 400 in 1920 x 1000 gives min(3, 2) = 2. A room smaller than
  // the image, or negative, ends at 0.
  return std::clamp(std::min(room_width / width, room_height / height), 0, kMaxWholeScale);
}
