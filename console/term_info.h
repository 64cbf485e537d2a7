// What the terminal database (terminfo, read through tinfo) says of a terminal type, and
// what the programs take from it: whether the cursor can be placed, and how many colours
// the terminal shows.
#pragma once
#include <optional>

#include "pc/palette.h"

struct TermInfo {
  bool known = false;             // terminfo has an entry for the type
  bool cursor_addressing = true;  // "cup"
  int colors = -1;                // "colors"; -1 when absent
  bool rgb = false;               // "RGB": direct colour
};

// The entry of terminal type `term` (TERM; null when unset). An unknown type, or none,
// gives `known` false and the other fields as above.
TermInfo term_info_of(const char* term);

// Whether a full-screen program can draw on the terminal: not TERM=dumb, and not a type
// whose terminfo entry has no cursor addressing. An unknown type is taken to have it.
bool term_can_place_cursor(const char* term, const TermInfo& info);

// The colour form: COLORTERM "truecolor" or "24bit" first; then terminfo, 24-bit for RGB
// or 2^24 colours, 256 for 256 and more, the 16 SGR colours from 8 on, none below; for a
// type terminfo does not know, the rule of the name (color_mode_from_env).
ColorMode color_mode_of(const char* colorterm, const char* term, const TermInfo& info);

// The colour form a type's name fixes by terminfo's naming rule: 256 for a name ending
// in "-256color", 24-bit for one ending in "-direct"; none for any other name.
std::optional<ColorMode> color_mode_by_name(const char* term);

// The same for the environment (COLORTERM, TERM): COLORTERM first, then a name that
// fixes the colours (color_mode_by_name), else the type's terminfo entry.
ColorMode terminal_color_mode();
