/*
 * Compares one terminal cell with a character byte and its attribute, and returns the first
 * difference as text or an empty string for a match. Both cell checks go through glyph,
 * foreground, background and blink in that order. One judges colours by what the colour mode
 * sends; the other turns the terminal's colours back into PC numbers and compares those with the
 * attribute.
 */
#include "cell_check.h"

#include "pc/cp437.h"
#include "pc/pc.h"
#include "tests/support/utf8.h"

// Texts are built only for a mismatch: this runs for every cell of every frame.
std::string colour_mismatch(const VTermColor& got, int vga, bool fg, ColorMode mode) {
  const char* side = fg ? "fg " : "bg ";
  bool is_default = fg ? VTERM_COLOR_IS_DEFAULT_FG(&got) : VTERM_COLOR_IS_DEFAULT_BG(&got);
  if (mode == ColorMode::None) return is_default ? "" : std::string(side) + "not default";
  // This comes before the type tests because libvterm marks a default colour with a flag beside
  // its RGB or indexed type, so a default could otherwise pass as an explicit colour of equal
  // value.
  if (VTERM_COLOR_IS_DEFAULT_FG(&got) || VTERM_COLOR_IS_DEFAULT_BG(&got))
    return std::string(side) + "is the terminal default";
  if (mode == ColorMode::Truecolor) {
    Rgb want = vga_rgb(vga);
    if (!VTERM_COLOR_IS_RGB(&got)) return std::string(side) + "not RGB";
    Rgb have{got.rgb.red, got.rgb.green, got.rgb.blue};
    if (have == want) return "";
    return std::string(side) + "RGB differs for colour " + std::to_string(vga);
  }
  // In the 16-colour case the bright bit is added separately: VGA 12 adds 8 to the ANSI number of
  // its hue.
  int want = mode == ColorMode::Colors256 ? vga_to_256(vga) : vga_to_ansi(vga) + (vga & 8);
  if (!VTERM_COLOR_IS_INDEXED(&got)) return std::string(side) + "not indexed";
  if (got.indexed.idx == want) return "";
  return std::string(side) + "index " + std::to_string(got.indexed.idx) + " want " +
         std::to_string(want);
}

std::string cell_mismatch(const VtCell& got, uint8_t ch, uint8_t attr, ColorMode mode,
                          bool ice) {
  // Attribute 0x9E is background 9 without blink under ice, else background 1 with blink; the
  // foreground is 14 both ways.
  int bg = ice ? attr >> 4 : (attr >> 4) & 7;
  bool blink = !ice && (attr & 0x80) != 0;
  const auto want = static_cast<uint32_t>(test_support::utf8_single(cp437_glyph(ch)));
  bool erased_blank = got.ch == 0 && want == ' ';  // erased in the cell's colours
  if (got.ch != want && !erased_blank)
    return "glyph U+" + std::to_string(got.ch) + " want U+" + std::to_string(want);
  std::string fg = colour_mismatch(got.fg, attr & 15, true, mode);
  if (!fg.empty()) return fg;
  std::string bg_text = colour_mismatch(got.bg, bg, false, mode);
  if (!bg_text.empty()) return bg_text;
  if (got.blink != blink) return "blink differs";
  return "";
}

namespace {

// The PC colour a code page 437 client shows: its default, or an ANSI index 0-15.
int bbs_colour(const VTermColor& c, bool fg) {
  if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return fg ? 7 : 0;
  // No attribute field can equal -1, so an RGB colour or an index above 15 always ends as a
  // mismatch.
  if (!VTERM_COLOR_IS_INDEXED(&c) || c.indexed.idx > 15) return -1;
  return pc_of_ansi(c.indexed.idx) | (c.indexed.idx & 8);
}

// Whether code point `cp` is the glyph of a byte that `client` draws, or a blank.
bool drawn_glyph(uint32_t cp, test_support::Cp437Client client) {
  if (cp == 0 || cp == ' ') return true;
  for (int b = 0; b < 256; ++b)
    if (!test_support::client_acts_on(client, uint8_t(b)) &&
        static_cast<uint32_t>(test_support::utf8_single(cp437_glyph(uint8_t(b)))) == cp)
      return true;
  return false;
}

}  // namespace

std::string bbs_cell_mismatch(const VtCell& got, uint8_t ch, uint8_t attr,
                              test_support::Cp437Client client) {
  // For a byte the client acts on, which look-alike appears is left open, but colours and blink
  // are still checked below.
  if (test_support::client_acts_on(client, ch)) {
    if (!drawn_glyph(got.ch, client)) return "no look-alike: U+" + std::to_string(got.ch);
  } else {
    const auto want = static_cast<uint32_t>(test_support::utf8_single(cp437_glyph(ch)));
    const bool blank = (got.ch == 0 || got.ch == ' ') && is_blank(ch);
    if (got.ch != want && !blank)
      return "glyph U+" + std::to_string(got.ch) + " want U+" + std::to_string(want);
  }
  if (bbs_colour(got.fg, true) != (attr & 15)) return "fg differs";
  // Bit 7 counts as blink here, so the wanted background is 0-7 and a bright one from the terminal
  // differs.
  if (bbs_colour(got.bg, false) != ((attr >> 4) & 7)) return "bg differs";
  if (got.blink != ((attr & 0x80) != 0)) return "blink differs";
  return "";
}
