// VGA colours, their nearest xterm entries, and the SGR builder.
#include "pc/palette.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "pc/pc.h"

namespace {

constexpr std::array<Rgb, 16> kVga = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// The six levels of each axis of the xterm colour cube.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

constexpr Rgb xterm_entry(int index) {
  if (index < 16) {
    int vga = pc_of_ansi(index) + (index & 8);
    return kVga[vga];
  }
  if (index < 232) {
    int i = index - 16;
    return {uint8_t(kCubeLevels[i / 36]), uint8_t(kCubeLevels[i / 6 % 6]),
            uint8_t(kCubeLevels[i % 6])};
  }
  auto grey = uint8_t(8 + 10 * (index - 232));
  return {grey, grey, grey};
}

constexpr int distance2(Rgb a, Rgb b) {
  int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

constexpr int nearest_256(Rgb c) {
  int best = 16;
  for (int i = 17; i < 256; ++i)
    if (distance2(xterm_entry(i), c) < distance2(xterm_entry(best), c)) best = i;
  return best;
}

constexpr std::array<int, 16> make_nearest_table() {
  std::array<int, 16> t{};
  for (int c = 0; c < 16; ++c) t[c] = nearest_256(kVga[c]);
  return t;
}
constexpr std::array<int, 16> kNearest256 = make_nearest_table();

// SGR parameters being built: at most "0;38;2;255;255;255;48;2;255;255;255" (35).
struct Params {
  char text[48];
  int len = 0;
  void add(char c) { text[len++] = c; }
  void add(const char* s) {
    while (*s) add(*s++);
  }
  void add_number(int n) {
    if (n >= 100) add(char('0' + n / 100));
    if (n >= 10) add(char('0' + n / 10 % 10));
    add(char('0' + n % 10));
  }
  void separate() {
    if (len > 0) add(';');
  }
  // One colour; `base` is 30 for the foreground, 40 for the background.
  void add_colour(int colour, int base, ColorMode mode) {
    separate();
    if (mode == ColorMode::Truecolor) {
      Rgb c = kVga[colour];
      add_number(base + 8);
      add(";2;");
      add_number(c.r);
      add(';');
      add_number(c.g);
      add(';');
      add_number(c.b);
    } else if (mode == ColorMode::Colors256) {
      add_number(base + 8);
      add(";5;");
      add_number(kNearest256[colour]);
    } else {
      int bright = colour >= 8 ? 60 : 0;  // 90-97, 100-107 for the bright colours
      add_number(base + bright + ansi_of_pc(colour));
    }
  }
};

}  // namespace

Rgb vga_rgb(int colour) { return kVga[colour & 15]; }

Rgb xterm_rgb(int index) { return xterm_entry(index & 255); }

int vga_to_256(int colour) { return kNearest256[colour & 15]; }

int vga_to_ansi(int colour) { return ansi_of_pc(colour); }

ColorMode color_mode_from_env(const char* colorterm, const char* term) {
  if (colorterm && (std::strstr(colorterm, "truecolor") || std::strstr(colorterm, "24bit")))
    return ColorMode::Truecolor;
  if (term && std::strstr(term, "256color")) return ColorMode::Colors256;
  return ColorMode::Colors16;
}

ColorMode color_mode_from_env() {
  return color_mode_from_env(std::getenv("COLORTERM"), std::getenv("TERM"));
}

void append_sgr(std::string& out, SgrState& state, uint8_t attr, ColorMode mode, bool ice) {
  int fg = attr & 15, bg = ice ? attr >> 4 : (attr >> 4) & 7, blink = ice ? 0 : attr >> 7;
  bool colours = mode != ColorMode::None;
  bool need_fg = colours && state.fg != fg;
  bool need_bg = colours && state.bg != bg;
  bool need_blink = state.blink != blink;
  if (!need_fg && !need_bg && !need_blink) return;

  Params changed;
  if (need_blink) changed.add(blink ? "5" : "25");
  if (need_fg) changed.add_colour(fg, 30, mode);
  if (need_bg) changed.add_colour(bg, 40, mode);
  const Params* chosen = &changed;

  // "0" turns blink off and both colours to the defaults, so both colours follow it.
  Params reset;
  if (need_blink && !blink) {
    reset.add('0');
    if (colours) {
      reset.add_colour(fg, 30, mode);
      reset.add_colour(bg, 40, mode);
    }
    if (reset.len < changed.len) chosen = &reset;
  }
  out += "\x1b[";
  out.append(chosen->text, size_t(chosen->len));
  out += 'm';
  state.blink = blink;
  if (colours) {
    state.fg = fg;
    state.bg = bg;
  }
}
