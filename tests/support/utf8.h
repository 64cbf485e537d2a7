// UTF-8 for the tests, written apart from the programs' own decoding so that it can
// check it: encoding, decoding, counting characters, and code page 437 from UTF-8.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/cp437.h"

namespace test_support {

// Appends code point cp as UTF-8; nothing past U+10FFFF.
inline void append_utf8(std::string& s, uint32_t cp) {
  if (cp < 0x80) {
    s += char(cp);
  } else if (cp < 0x800) {
    s += char(0xC0 | (cp >> 6));
    s += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += char(0xE0 | (cp >> 12));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x110000) {
    s += char(0xF0 | (cp >> 18));
    s += char(0x80 | ((cp >> 12) & 0x3F));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  }
}

// Bytes of the character that lead byte b starts (0: b does not start one).
inline size_t utf8_width(uint8_t b) {
  return b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
}

// The code point at s[i], i moved past it; -1 for a malformed or cut-off character (i
// past its first byte).
inline long utf8_next(std::string_view s, size_t& i) {
  const auto b0 = static_cast<uint8_t>(s[i]);
  const size_t n = utf8_width(b0);
  if (n == 0 || i + n > s.size()) {
    ++i;
    return -1;
  }
  long cp = n == 1 ? b0 : b0 & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    const auto b = static_cast<uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    cp = cp << 6 | (b & 0x3F);
  }
  i += n;
  return cp;
}

// The one character of s; -1 when s is not exactly one well-formed character.
inline long utf8_single(std::string_view s) {
  size_t i = 0;
  if (s.empty()) return -1;
  const long cp = utf8_next(s, i);
  return i == s.size() ? cp : -1;
}

// Characters in s: the bytes that are not continuation bytes.
inline size_t utf8_length(std::string_view s) {
  size_t n = 0;
  for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
  return n;
}

// Where the whole characters of s from `from` on end: a character cut off at the end
// is left for later.
inline size_t utf8_whole(std::string_view s, size_t from) {
  size_t end = s.size();
  for (size_t back = 1; back <= 3 && back <= end - from; ++back) {
    const auto c = static_cast<uint8_t>(s[end - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    return utf8_width(c) > back ? end - back : end;
  }
  return end;
}

// The code page 437 bytes of a UTF-8 text ('?' for what the code page lacks).
inline std::string cp437_of_utf8(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const long cp = utf8_next(s, i);
    const int byte = cp < 0 ? -1 : cp437_from_unicode(static_cast<uint32_t>(cp));
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}

}  // namespace test_support
