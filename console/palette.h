// The VGA text palette and the SGR sequences that show its colours.
#pragma once
#include <cstdint>
#include <string>

enum class ColorMode : uint8_t { Truecolor, Colors256, Colors16, None };

struct Rgb { uint8_t r, g, b; };

// The 16 VGA text colours, 0 black ... 15 white.
Rgb vga_rgb(int colour);

// Nearest xterm 256-colour entry (16-255, the fixed cube and grey ramp) to VGA colour c.
int vga_to_256(int colour);

// Colour mode from the environment: 24-bit when COLORTERM says truecolor or 24bit,
// 256 colours when TERM names 256 colours, else the 16 SGR colours. Null means unset.
ColorMode color_mode_from_env(const char* colorterm, const char* term);
ColorMode color_mode_from_env();  // reads getenv

// What the terminal's SGR state is known to be; -1 for unknown.
struct SgrState {
  int fg = -1, bg = -1, blink = -1;
};

// Appends the shortest SGR sequence that takes the terminal from `state` to attribute
// byte `attr` (foreground bits 0-3, background bits 4-6, blink bit 7) and updates `state`.
// Appends nothing when nothing changes. ColorMode::None sends no colours, only blink.
void append_sgr(std::string& out, SgrState& state, uint8_t attr, ColorMode mode);
