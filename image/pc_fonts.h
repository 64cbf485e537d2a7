// The text fonts a picture can be drawn in (the PC's, and the Amiga's Topaz), in each
// code page, and the display's 9th dot column.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "pc/code_page_list.h"

enum class PcFontId : uint8_t { Vga, Ega, Bios, Topaz };

struct PcFont {
  int height;              // dot rows of a cell
  int scan_lines;          // lines of the display mode that uses it, for the 4:3 shape
  const uint8_t* glyphs;   // 256 glyphs of `height` row bytes, bit 7 the leftmost dot
  const uint8_t* glyphs9;  // the same for 9-dot cells (the VGA has shapes of its own)
  const bool* lacks;       // 256 flags: the font has no glyph for the byte's character
};

// The font in code page `page`: the PC fonts draw each code page's characters from their
// wider repertoire; Topaz draws ISO-8859-1 whatever `page` says, its 8x8 dots each shown
// twice, one under the other, as the Amiga's interlaced screen showed them (8x16).
const PcFont& pc_font(PcFontId id, CodePage page = CodePage::Cp437);

// "vga", "ega", "bios" or "topaz"; none for any other name.
std::optional<PcFontId> pc_font_named(std::string_view name);

// In 9-dot cells the display repeats the 8th dot of the line graphics 0xC0-0xDF in the
// 9th column, so their lines join; every other character has a blank 9th column.
constexpr bool repeats_8th_dot(uint8_t ch) { return ch >= 0xC0 && ch <= 0xDF; }
