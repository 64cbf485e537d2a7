// What the user's terminal takes for the page's glyphs and sends for typed text, by its
// character set: UTF-8 (also for the C and POSIX locales, as modern runtimes treat them),
// another codeset that the locale names (converted with iconv, with ASCII look-alikes for
// the glyphs it does not have), or plain ASCII look-alikes.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/presenter.h"

struct GlyphSet {
  bool utf8 = true;  // the glyphs go out as the table's UTF-8
  // Otherwise: the bytes for each code page 437 byte, 256 of them; none for UTF-8, so that
  // the usual set costs nothing to make or move at start-up.
  std::vector<std::string> glyphs;
  // The codeset's typed bytes from 128 up as code page 437 bytes (0: none); null for
  // UTF-8 input (also with the ASCII set).
  std::optional<std::array<uint8_t, 128>> high_keys;
};

// The codeset that LC_ALL, LC_CTYPE or LANG (the first one set and not empty) names:
// the part after the dot, before any '@'. "" for UTF-8: a UTF-8 codeset in any spelling,
// the C and POSIX locales, a name without a codeset, or none set.
std::string locale_codeset(const char* lc_all, const char* lc_ctype, const char* lang);

// The ASCII look-alike of the glyph of page byte b (printable ASCII as itself).
char ascii_look_alike(uint8_t b);

GlyphSet utf8_glyph_set();
GlyphSet ascii_glyph_set();
// The set for `codeset` through iconv; none when iconv does not know the codeset.
std::optional<GlyphSet> codeset_glyph_set(const std::string& codeset);
// The set the locale's environment asks for: UTF-8, or its codeset where iconv knows it
// (else UTF-8).
GlyphSet locale_glyph_set();

// What the set sends for the glyph of each byte of each code page: UTF-8 as it is;
// otherwise the set's bytes for the same or the nearest code page 437 glyph, '?' where
// there is none.
GlyphBytes frame_glyph_bytes(const GlyphSet& set);

// Terminal bytes written for UTF-8 (escape sequences and the table's glyphs) with each
// glyph replaced by the set's bytes for it; a Latin-1 letter code page 437 lacks (of an
// Amiga picture) as its nearest glyph, anything else the table lacks as '?'. The UTF-8
// set leaves them as they are.
std::string in_glyph_set(std::string_view utf8, const GlyphSet& set);
