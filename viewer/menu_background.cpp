// The menu background as a picture: each row is a line of glyphs and, under it, a line of
// colour letters, column for column. The table is turned into the 4000 screen bytes when
// the program is compiled; a row that is not 80 glyphs long, or a glyph or letter missing
// from the legends, stops the build.
#include "viewer/menu_background.h"

#include <string_view>

#include "pc/cp437.h"
#include "pc/pc.h"

namespace {

// Glyphs: printable ASCII stands for itself, the rest are written as their Unicode
// forms and looked up in the code page 437 table.

// Colour letters: lower case on black, upper case on light grey, y/Y on cyan, R on red.
struct ColourName {
  char letter;
  uint8_t attr;
};
constexpr ColourName kColours[] = {
    {' ', 0x07},  // blank cells: light grey on black
    {'g', 0x07},  // light grey on black: the logo's shading
    {'w', 0x0F},  // white on black
    {'d', 0x08},  // dark grey on black
    {'c', 0x0B},  // bright cyan on black
    {'t', 0x03},  // cyan on black
    {'r', 0x04},  // red on black
    {'W', 0x7F},  // white on light grey
    {'D', 0x78},  // dark grey on light grey
    {'C', 0x7B},  // bright cyan on light grey
    {'T', 0x73},  // cyan on light grey
    {'y', 0x3B},  // bright cyan on cyan
    {'Y', 0x3F},  // white on cyan
    {'R', 0x44},  // solid red
};

struct Row {
  std::string_view glyphs;
  std::string_view colours;
};

// Rows 1-8: the logo (columns 21-60). Rows 3-21: the ornaments at both sides.
// Rows 9-23: the panel (columns 12-69), its two boxes inside. Rows 24-25: three marks.
constexpr Row kRows[25] = {
    {"                     ▄▄▄▄▄▄▄▄▄▄▄  ▄▄▄▄▄▄▄▄▄▄   ▄▄▄     ▄▄▄                      ",  // 1
     "                     wwwwwwwwwww  wwwwwwwwww   www     www                      "},
    {"                     ████████████ ███▀▀▀▀▀███▄ ▀██▄   ▄██▀█                     ",  // 2
     "                     wwwwwwwwwwwg wwwWWWWWwwwg wwwW   wwwWg                     "},
    {"          ▄▄▄▄▄▄▄▄▄   ▀▀▀▀▀▄███▀█ ████    ████   ▀██▄██▀█▀   ▄▄▄▄▄▄▄▄▄          ",  // 3
     "          rrrrrrrrr   gggggCcccCg cccg    cccg   ccccccCgg   rrrrrrrrr          "},
    {"     ▄▄▄▓██████████      ▄███▀█▀  ██████████▀█     ████▀     ██████████▓▄▄▄     ",  // 4
     "     rrrrRRRRRRRRRR      ccccCgg  ccccccccccCg     cccgg     RRRRRRRRRRrrrr     "},
    {"   ▄▓██▀▀▀▀▀▀▀▀▀▀▀▀    ▄▀▀▀▀█▀    ▀▀▀█▀▀▀▀▄▀▀     ▄▀▀▀▄      ▀▀▀▀▀▀▀▀▀▀▀▀██▓▄   ",  // 5
     "   rrRRrrrrrrrrrrrr    tyyyCgg    yyyggcyyTgg     tyyyT      rrrrrrrrrrrrRRrr   "},
    {"  ▐██▀ ▄▄▄▄▄▄▄▄▄▄▄▄  ▄████▄▄▄▄▄▄  ████   ▀██▄   ▄██▀█▀██▄    ▄▄▄▄▄▄▄▄▄▄▄▄ ▀██▌  ",  // 6
     "  rRRr rrrrrrrrrrrr  tttttTTtttt  tttg   tttt   tttTgtttt    rrrrrrrrrrrr rRRr  "},
    {"  ▐█▌ ▐██▀▀▀▀▀▀▀▀▀▀  ████████████ ████    ████ ████▀   ███▄  ▀▀▀▀▀▀▀▀▀▀██▌ ▐█▌  ",  // 7
     "  rRr rRRrrrrrrrrrr  tttttttttttg tttg    tttg tttgg   tttg  rrrrrrrrrrRRr rRr  "},
    {"  ▐█▌ ▐█▌ ░░▒▒▓▓▓▓▀   ▀▀▀▀▀▀▀▀▀▀▀  ▀▀▀     ▀▀▀  ▀▀▀     ▀▀▀  ▀▓▓▓▓▒▒░░ ▐█▌ ▐█▌  ",  // 8
     "  rRr rRr rrrrrrrrr   ggggggggggg  ggg     ggg  ggg     ggg  rrrrrrrrr rRr rRr  "},
    {"  ▐█▌ ▐█▌  █▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▄  ▐█▌ ▐█▌  ",  // 9
     "  rRr rRr  WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWD  rRr rRr  "},
    {"  ▐█▌ ▐█▌  █ ·  File          Description                         · █  ▐█▌ ▐█▌  ",  // 10
     "  rRr rRr  WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWD  rRr rRr  "},
    {"  ▐█▌  ▀   █   ▄▄▄▄▄▄▄▄▄▄▄▄▄▄ ▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄   █   ▀  ▐█▌  ",  // 11
     "  rRr  r   WWWWDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD   r  rRr  "},
    {"  ▐█▌      █   ▌            ▐ ▌                                 ▐ ↑ █      ▐█▌  ",  // 12
     "  rRr      WWWWwggggggggggggwWdgggggggggggggggggggggggggggggggggdDWWD      rRr  "},
    {"  ▐█▌  ▄   █   ▌            ▐ ▌                                 ▐   █   ▄  ▐█▌  ",  // 13
     "  rRr  r   WWWWwggggggggggggwWdgggggggggggggggggggggggggggggggggdDDDD   r  rRr  "},
    {"  ▐█▌ ▐█▌  █   ▌            ▐ ▌                                 ▐   █  ▐█▌ ▐█▌  ",  // 14
     "  rRr rRr  WWWWwggggggggggggwWdgggggggggggggggggggggggggggggggggdDDDD  rRr rRr  "},
    {"  ▐█▌ ▐█▌  █   ▌            ▐ ▌                                 ▐   █  ▐█▌ ▐█▌  ",  // 15
     "  rRr rRr  WWWWwggggggggggggwWdgggggggggggggggggggggggggggggggggdDDDD  rRr rRr  "},
    {"  ▐█▌  ▀   █   ▌            ▐ ▌                                 ▐   █   ▀  ▐█▌  ",  // 16
     "  rRr  r   WWWWwggggggggggggwWdgggggggggggggggggggggggggggggggggdDDDD   r  rRr  "},
    {"  ▐█▌      █   ▌            ▐ ▌                                 ▐   █      ▐█▌  ",  // 17
     "  rRr      WWWWwggggggggggggwWdgggggggggggggggggggggggggggggggggdDDDD      rRr  "},
    {"  ▐█▌   ░▒▓█   ▌            ▐ ▌                                 ▐   █▓▒░   ▐█▌  ",  // 18
     "  rRr   rrrWWWWwggggggggggggwWdgggggggggggggggggggggggggggggggggdDDDDrrr   rRr  "},
    {"▄▄▓█▓▄▄▄▄▄▄█   ▌            ▐ ▌                                 ▐   █▄▄▄▄▄▄▓█▓▄▄",  // 19
     "rrrRrrrrrrrWWWWwggggggggggggwWdgggggggggggggggggggggggggggggggggdDDDDrrrrrrrRrrr"},
    {"░▒▓█▓▒░    █   ▌            ▐ ▌                                 ▐   █    ░▒▓█▓▒░",  // 20
     "rrrRrrr    WWWWwggggggggggggwWdgggggggggggggggggggggggggggggggggdDDDD    rrrRrrr"},
    {"▀▀▀▀▀▀▀▀▀▀▀█   ▌            ▐ ▌                                 ▐ ↓ █▀▀▀▀▀▀▀▀▀▀▀",  // 21
     "rrrrrrrrrrrWWWWwggggggggggggwWdgggggggggggggggggggggggggggggggggdDWWDrrrrrrrrrrr"},
    {"           █ · ▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ · █           ",  // 22
     "           WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWD           "},
    {"           ▀▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█           ",  // 23
     "           WDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD           "},
    {"                                   :                                            ",  // 24
     "                                   d                                            "},
    {"                         :                     ]                                ",  // 25
     "                         d                     d                                "},
};

consteval uint8_t glyph_code(std::string_view text, size_t& i) {
  const int32_t cp = cp437::utf8_next(text, i);
  const int byte = cp < 0 ? -1 : cp437::byte_of(static_cast<uint32_t>(cp));
  if (byte < 0) throw "no code page 437 glyph for this character";
  return static_cast<uint8_t>(byte);
}

consteval uint8_t colour_attr(char letter) {
  for (const ColourName& c : kColours) {
    if (c.letter == letter) return c.attr;
  }
  throw "colour letter missing from the legend";
}

consteval std::array<uint8_t, kBackgroundBytes> build() {
  std::array<uint8_t, kBackgroundBytes> out{};
  for (int r = 0; r < 25; ++r) {
    const Row& row = kRows[r];
    if (row.colours.size() != 80) throw "colour line is not 80 letters long";
    size_t i = 0;
    for (int c = 0; c < 80; ++c) {
      if (i >= row.glyphs.size()) throw "glyph line is shorter than 80";
      out[cell_offset(r, c)] = glyph_code(row.glyphs, i);
      out[cell_offset(r, c) + 1] = colour_attr(row.colours[c]);
    }
    if (i != row.glyphs.size()) throw "glyph line is longer than 80";
  }
  return out;
}

}  // namespace

constinit const std::array<uint8_t, kBackgroundBytes> menu_background = build();
