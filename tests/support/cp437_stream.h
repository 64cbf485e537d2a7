// A code page 437 BBS client in front of a UTF-8 terminal (libvterm): the bytes such a
// client acts on (console/bbs_glyphs.h) pass as they are, every other byte becomes the
// UTF-8 of its glyph. Escape sequences are ASCII and pass unchanged.
#pragma once
#include <string>
#include <string_view>

#include "console/bbs_glyphs.h"
#include "pc/cp437.h"

namespace test_support {

inline std::string cp437_stream_to_utf8(std::string_view bytes) {
  static const auto acted_on = [] {
    std::array<bool, 256> t{};
    for (const bbs::SafeGlyph& g : bbs::kBbsActedOn) t[g.byte] = true;
    t[0xFF] = false;  // a blank glyph, no control
    return t;
  }();
  std::string s;
  s.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    const auto b = static_cast<uint8_t>(ch);
    if (acted_on[b]) s += ch;
    else s += cp437_glyph(b);
  }
  return s;
}

}  // namespace test_support
