// The VGA text palette and the SGR sequences that show its colours.
#pragma once
#include <cstdint>
#include <string>

enum class ColorMode : uint8_t { Truecolor, Colors256, Colors16, None };

struct Rgb {
  uint8_t r, g, b;
  friend bool operator==(Rgb, Rgb) = default;
};

// The 16 VGA text colours, 0 black ... 15 white (colour taken modulo 16).
Rgb vga_rgb(int colour);

// The colour of xterm 256-colour entry `index` (16-231 the 6x6x6 cube, 232-255 the grey
// ramp; 0-15 as the VGA colours of the same SGR numbers).
Rgb xterm_rgb(int index);

// Nearest xterm 256-colour entry (16-255, the fixed cube and grey ramp; 0-15 are left
// out because themes change them) to VGA colour c, by squared RGB distance.
int vga_to_256(int colour);

// Nearest xterm 256-colour entry (16-255, as above) to any colour, by squared RGB
// distance; the first of equals.
int rgb_to_256(Rgb c);

// The SGR colour number (0-7) of VGA colour c & 7: VGA counts blue before red.
int vga_to_ansi(int colour);

// Colour mode from the environment: 24-bit when COLORTERM says truecolor or 24bit,
// 256 colours when TERM contains "256color", else the 16 SGR colours. Null means unset.
ColorMode color_mode_from_env(const char* colorterm, const char* term);
ColorMode color_mode_from_env();  // reads getenv

// What the terminal's SGR state is known to be; -1 for unknown.
struct SgrState {
  int fg = -1, bg = -1, blink = -1;  // bg 8-15 only with iCE colours or an own colour
};                                   // past 15: an own colour (kOwnColour | 0xRRGGBB)

// The SGR parameters that show colour `c` on side `base` (30 the foreground, 40 the
// background) in `mode`: "38;2;R;G;B", "38;5;N" with the nearest entry of rgb_to_256,
// or the nearest of the 16 VGA colours (30-37, 90-97, 40-47, 100-107). Empty for None.
std::string colour_sgr_params(Rgb c, int base, ColorMode mode);

// Appends the shortest SGR sequence that takes the terminal from `state` to attribute
// byte `attr` (foreground bits 0-3, background bits 4-6, blink bit 7) and updates `state`.
// All changed parameters go into one CSI ... m; when blink must go off, "0" plus both
// colours is used where that is shorter than "25" plus the changed ones.
// Appends nothing when nothing changes. ColorMode::None sends no colours, only blink
// (5 on, 25 off), so that a monochrome display still blinks what the page blinks.
// With `ice` (iCE colours) bit 7 is no blink but the bright half of the background:
// bits 4-7 are background 0-15 (100-107 in the 16-colour form), blink stays off.
void append_sgr(std::string& out, SgrState& state, uint8_t attr, ColorMode mode,
                bool ice = false);

// The longest sequence append_sgr writes: "\x1b[0;38;2;255;255;255;48;2;255;255;255m".
inline constexpr size_t kMaxSgrBytes = 38;
// The same written at `at`, which has room for kMaxSgrBytes; returns the end of what was
// written.
char* write_sgr(char* at, SgrState& state, uint8_t attr, ColorMode mode, bool ice = false);

// The same for a cell with colours of its own on either side (`own_fg`, `own_bg`: 0 for
// the attribute's, else kOwnColour with the 0xRRGGBB, as page_look.h's CellColour holds
// them): such a side is sent by colour_sgr_params, in place of the attribute's colour.
// The blink bit keeps its meaning (with `ice` the bright background, which an own
// background then replaces).
char* write_sgr(char* at, SgrState& state, uint8_t attr, uint32_t own_fg, uint32_t own_bg,
                ColorMode mode, bool ice = false);
void append_sgr(std::string& out, SgrState& state, uint8_t attr, uint32_t own_fg,
                uint32_t own_bg, ColorMode mode, bool ice = false);
