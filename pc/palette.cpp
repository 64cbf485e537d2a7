// VGA colours, their nearest xterm entries, and the SGR builder.
#include "pc/palette.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "pc/page_look.h"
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

// The SGR parameters of one colour, "38;2;170;85;0" at most 16 characters long.
struct ColourParams {
  char text[16] = {};
  uint8_t len = 0;
  constexpr void add(char c) { text[len++] = c; }
  constexpr void add_number(int n) {
    if (n >= 100) add(char('0' + n / 100));
    if (n >= 10) add(char('0' + n / 10 % 10));
    add(char('0' + n % 10));
  }
};

// `base` is 30 for the foreground, 40 for the background.
constexpr ColourParams direct_params(Rgb c, int base) {
  ColourParams p;
  p.add_number(base + 8);
  p.add(';');
  p.add('2');
  for (int v : {c.r, c.g, c.b}) {
    p.add(';');
    p.add_number(v);
  }
  return p;
}
constexpr ColourParams indexed_params(int entry, int base) {
  ColourParams p;
  p.add_number(base + 8);
  p.add(';');
  p.add('5');
  p.add(';');
  p.add_number(entry);
  return p;
}
constexpr ColourParams sgr16_params(int vga, int base) {
  ColourParams p;
  const int bright = vga >= 8 ? 60 : 0;  // 90-97, 100-107 for the bright colours
  p.add_number(base + bright + ansi_of_pc(vga));
  return p;
}

constexpr ColourParams colour_params(int colour, int base, ColorMode mode) {
  if (mode == ColorMode::Truecolor) return direct_params(kVga[size_t(colour)], base);
  if (mode == ColorMode::Colors256) return indexed_params(kNearest256[size_t(colour)], base);
  return sgr16_params(colour, base);
}

// The xterm entries, for the nearest of any colour at run time.
constexpr std::array<Rgb, 256> make_xterm_table() {
  std::array<Rgb, 256> t{};
  for (int i = 0; i < 256; ++i) t[size_t(i)] = xterm_entry(i);
  return t;
}
constexpr std::array<Rgb, 256> kXterm = make_xterm_table();

// A colour of a picture's own in `mode` (not None).
ColourParams own_params(Rgb c, int base, ColorMode mode) {
  if (mode == ColorMode::Truecolor) return direct_params(c, base);
  if (mode == ColorMode::Colors256) return indexed_params(rgb_to_256(c), base);
  return sgr16_params(nearest_vga(c), base);
}

// Every colour's parameters in each colour mode, foreground and background: the SGR
// builder copies them instead of formatting numbers.
struct ModeParams {
  ColourParams fg[16], bg[16];
};
constexpr std::array<ModeParams, 3> make_mode_params() {
  std::array<ModeParams, 3> t{};
  for (ColorMode mode : {ColorMode::Truecolor, ColorMode::Colors256, ColorMode::Colors16}) {
    for (int c = 0; c < 16; ++c) {
      t[size_t(mode)].fg[c] = colour_params(c, 30, mode);
      t[size_t(mode)].bg[c] = colour_params(c, 40, mode);
    }
  }
  return t;
}
constexpr std::array<ModeParams, 3> kModeParams = make_mode_params();

// An SGR sequence being written at `at`: "\x1b[", parameters joined by ';', "m".
struct Sequence {
  char* at;
  bool first = true;
  explicit Sequence(char* to) : at(to) {
    *at++ = '\x1b';
    *at++ = '[';
  }
  void add(const char* s, int n) {
    if (!first) *at++ = ';';
    first = false;
    std::memcpy(at, s, size_t(n));
    at += n;
  }
  // A colour's parameters in one move of all 16 bytes, the shorter ones with the zeros
  // after them, which what follows writes over: the longest sequence ends with both
  // sides of 16 and "m", so no move reaches past kMaxSgrBytes.
  void add(const ColourParams& p) {
    if (!first) *at++ = ';';
    first = false;
    std::memcpy(at, p.text, sizeof p.text);
    at += p.len;
  }
};

}  // namespace

Rgb vga_rgb(int colour) { return kVga[colour & 15]; }

Rgb xterm_rgb(int index) { return xterm_entry(index & 255); }

int vga_to_256(int colour) { return kNearest256[colour & 15]; }

namespace {

// The first of the nearest entries by a search of the table.
int search_256(Rgb c) {
  int best = 16, best_d = distance2(kXterm[16], c);
  for (int i = 17; i < 256; ++i) {
    const int d = distance2(kXterm[size_t(i)], c);
    if (d < best_d) best = i, best_d = d;
  }
  return best;
}

}  // namespace

// The search covers 240 entries, and a picture's cells repeat few colours: the last
// answers are kept, in 64 slots by the colour's hash, one set for each thread.
int rgb_to_256(Rgb c) {
  struct Slot {
    uint32_t key;  // the colour + 1; 0 for an empty slot
    int entry;
  };
  thread_local std::array<Slot, 64> memo{};
  const uint32_t key = (uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b) + 1;
  Slot& slot = memo[(key * 2654435761u) >> 26];
  if (slot.key != key) slot = {key, search_256(c)};
  return slot.entry;
}

std::string colour_sgr_params(Rgb c, int base, ColorMode mode) {
  if (mode == ColorMode::None) return {};
  const ColourParams p = own_params(c, base, mode);
  return std::string(p.text, p.len);
}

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

namespace {

// The sequence from `state` to the sides `fg`, `bg` (keys as SgrState holds them) and
// `blink`, whose parameters are `fgp` and `bgp` (null for ColorMode::None).
char* write_sides(char* at, SgrState& state, int fg, int bg, int blink, const ColourParams* fgp,
                  const ColourParams* bgp) {
  const bool colours = fgp != nullptr;
  bool need_fg = colours && state.fg != fg;
  bool need_bg = colours && state.bg != bg;
  bool need_blink = state.blink != blink;
  if (!need_fg && !need_bg && !need_blink) return at;
  if (!need_blink) {  // the usual change: a colour or both
    Sequence seq(at);
    if (need_fg) seq.add(*fgp);
    if (need_bg) seq.add(*bgp);
    *seq.at++ = 'm';
    state.fg = fg;
    state.bg = bg;
    return seq.at;
  }

  // The changed parameters, or "0" (blink off, both colours to the defaults) and both
  // colours after it where that is shorter.
  int changed = need_blink ? (blink ? 1 : 2) : 0;
  if (need_fg) changed += (changed ? 1 : 0) + fgp->len;
  if (need_bg) changed += (changed ? 1 : 0) + bgp->len;
  const int reset = 1 + (colours ? 2 + fgp->len + bgp->len : 0);
  Sequence seq(at);
  if (need_blink && !blink && reset < changed) {
    seq.add("0", 1);
    if (colours) {
      seq.add(*fgp);
      seq.add(*bgp);
    }
  } else {
    if (need_blink) seq.add(blink ? "5" : "25", blink ? 1 : 2);
    if (need_fg) seq.add(*fgp);
    if (need_bg) seq.add(*bgp);
  }
  *seq.at++ = 'm';
  state.blink = blink;
  if (colours) {
    state.fg = fg;
    state.bg = bg;
  }
  return seq.at;
}

}  // namespace

char* write_sgr(char* at, SgrState& state, uint8_t attr, ColorMode mode, bool ice) {
  const int fg = attr & 15, bg = ice ? attr >> 4 : (attr >> 4) & 7, blink = ice ? 0 : attr >> 7;
  if (mode == ColorMode::None) return write_sides(at, state, fg, bg, blink, nullptr, nullptr);
  const ModeParams& params = kModeParams[size_t(mode)];
  return write_sides(at, state, fg, bg, blink, &params.fg[fg], &params.bg[bg]);
}

char* write_sgr(char* at, SgrState& state, uint8_t attr, uint32_t own_fg, uint32_t own_bg,
                ColorMode mode, bool ice) {
  if (!own_fg && !own_bg) return write_sgr(at, state, attr, mode, ice);
  int fg = attr & 15, bg = ice ? attr >> 4 : (attr >> 4) & 7;
  const int blink = ice ? 0 : attr >> 7;
  if (mode == ColorMode::None) return write_sides(at, state, fg, bg, blink, nullptr, nullptr);
  // In 16 colours an own colour is the nearest VGA colour and shares its key.
  const bool by_vga = mode == ColorMode::Colors16;
  if (own_fg) fg = by_vga ? nearest_vga(rgb_of(own_fg)) : int(own_fg);
  if (own_bg) bg = by_vga ? nearest_vga(rgb_of(own_bg)) : int(own_bg);
  const ModeParams& params = kModeParams[size_t(mode)];
  const ColourParams fgp = fg < 16 ? params.fg[fg] : own_params(rgb_of(uint32_t(fg)), 30, mode);
  const ColourParams bgp = bg < 16 ? params.bg[bg] : own_params(rgb_of(uint32_t(bg)), 40, mode);
  return write_sides(at, state, fg, bg, blink, &fgp, &bgp);
}

void append_sgr(std::string& out, SgrState& state, uint8_t attr, ColorMode mode, bool ice) {
  char seq[kMaxSgrBytes];
  out.append(seq, size_t(write_sgr(seq, state, attr, mode, ice) - seq));
}

void append_sgr(std::string& out, SgrState& state, uint8_t attr, uint32_t own_fg,
                uint32_t own_bg, ColorMode mode, bool ice) {
  char seq[kMaxSgrBytes];
  out.append(seq, size_t(write_sgr(seq, state, attr, own_fg, own_bg, mode, ice) - seq));
}
