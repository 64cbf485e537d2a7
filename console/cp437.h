// Code page 437: the glyph of every byte as UTF-8, and the way back.
#pragma once
#include <cstdint>
#include <string_view>

// The UTF-8 text of the glyph that the PC shows for byte b (0 and 255 show as a blank).
std::string_view cp437_glyph(uint8_t b);

// The byte whose glyph is the Unicode code point cp, or -1 when code page 437 has none.
// Printable ASCII maps to itself; the control-range glyphs map back to 1-31 and 127.
int cp437_from_unicode(uint32_t cp);
