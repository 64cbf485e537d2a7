// The characters of a code page: what each byte shows, as UTF-8 and as a code point,
// from tables made once at build time, and the code pages by name.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "pc/code_page_list.h"
#include "pc/code_page_tables.h"

// The character byte `b` shows in `page` as UTF-8: never a control character (those
// show as a blank, and bytes 0-31 and 127 of the IBM pages as the PC's glyphs).
inline std::string_view code_page_glyph(CodePage page, uint8_t b) {
  const Utf8Char& c = kCodePageUtf8[static_cast<int>(page)][b];
  return {c.bytes, c.size};
}
inline uint32_t code_page_point(CodePage page, uint8_t b) {
  return kCodePagePoints[static_cast<int>(page)][b];
}

// The code page 437 byte a code page 437 display shows for byte `b` of `page`: the same
// glyph, or the nearest (a letter without its accent) for ISO-8859-1 text; the bytes of
// the IBM code pages go as they are, for a display set to that code page.
inline uint8_t code_page_437_byte(CodePage page, uint8_t b) {
  return page == CodePage::Latin1 ? kLatin1Nearest437[b] : b;
}

// "437", "850", "MIK"... as a font name's suffix and --codepage give it (letters in any
// case); none for a code page the program has no table for.
std::optional<CodePage> code_page_named(std::string_view name);
// The name of `page` as code_page_named takes it.
std::string_view code_page_name(CodePage page);
