// What terminfo says of a terminal type: cursor addressing and colours.
#include "console/term_info.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr int kDirectColours = 1 << 24;

bool names_truecolor(const char* colorterm) {
  return colorterm && (std::strstr(colorterm, "truecolor") || std::strstr(colorterm, "24bit"));
}

// The endings of terminal type names that fix the colours, by terminfo's naming rule:
// every entry so named says the same (colors#256; colors#0x1000000 with RGB).
struct NamedColours {
  std::string_view ending;
  ColorMode mode;
};
constexpr NamedColours kNamedColours[] = {
    {"-256color", ColorMode::Colors256},
    {"-direct", ColorMode::Truecolor},
};

}  // namespace

TermInfo term_info_of(const char* term) {
  TermInfo info;
  if (term == nullptr || *term == '\0') return info;
  int err = 0;
  TERMINAL* before = set_curterm(nullptr);  // put back when done; setupterm makes its own
  if (setupterm(term, -1, &err) != OK || err != 1) {
    // A type tinfo refuses (generic, hard copy) may still leave its entry made.
    if (TERMINAL* made = set_curterm(before); made && made != before) del_curterm(made);
    return info;
  }
  info.known = true;
  char* cup = tigetstr(const_cast<char*>("cup"));
  info.cursor_addressing = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  info.colors = tigetnum(const_cast<char*>("colors"));
  info.rgb = tigetflag(const_cast<char*>("RGB")) > 0;
  del_curterm(set_curterm(before));
  return info;
}

bool term_can_place_cursor(const char* term, const TermInfo& info) {
  if (term && std::strcmp(term, "dumb") == 0) return false;
  return !info.known || info.cursor_addressing;
}

ColorMode color_mode_of(const char* colorterm, const char* term, const TermInfo& info) {
  if (names_truecolor(colorterm)) return ColorMode::Truecolor;
  if (!info.known) return color_mode_from_env(colorterm, term);
  if (info.rgb || info.colors >= kDirectColours) return ColorMode::Truecolor;
  if (info.colors >= 256) return ColorMode::Colors256;
  if (info.colors >= 8) return ColorMode::Colors16;
  return ColorMode::None;
}

std::optional<ColorMode> color_mode_by_name(const char* term) {
  if (term == nullptr) return std::nullopt;
  const std::string_view name(term);
  for (const NamedColours& n : kNamedColours)
    if (name.size() > n.ending.size() && name.ends_with(n.ending)) return n.mode;
  return std::nullopt;
}

ColorMode terminal_color_mode() {
  const char* colorterm = std::getenv("COLORTERM");
  const char* term = std::getenv("TERM");
  // Where COLORTERM or the type's name decides, the entry is not read.
  if (names_truecolor(colorterm)) return ColorMode::Truecolor;
  if (const std::optional<ColorMode> named = color_mode_by_name(term)) return *named;
  return color_mode_of(colorterm, term, term_info_of(term));
}
