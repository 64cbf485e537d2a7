// PCBoard's codes as the interpreter's pass meets them in a board's text: "@X" and two hex
// digits (background, foreground; either case) set the attribute, "@CLS@" (either case)
// clears the screen. Any other @ text is the board's own and shows as it stands.
#pragma once
#include <cstddef>
#include <cstdint>

#include "pc/pc.h"

namespace pcboard {

enum class Kind : uint8_t { None, Colour, Clear };

struct Code {
  Kind kind = Kind::None;
  uint8_t attr = 0;  // a colour code's attribute
  int size = 0;      // its bytes, the @ included
};

inline int hex_value(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<uint8_t>(c | 0x20);  // ASCII's lower case; no other byte becomes a-f
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// ASCII's upper case only, whatever the locale.
inline uint8_t upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

// The code that starts at t[i] (an '@') of a text of n bytes, reading nothing at or past n.
inline Code code_at(const uint8_t* t, size_t i, size_t n) {
  if (i + 3 < n && (t[i + 1] == 'X' || t[i + 1] == 'x')) {
    const int high = hex_value(t[i + 2]), low = hex_value(t[i + 3]);
    if (high >= 0 && low >= 0) return {Kind::Colour, static_cast<uint8_t>(high << 4 | low), 4};
  }
  if (i + 5 <= n && upper(t[i + 1]) == 'C' && upper(t[i + 2]) == 'L' && upper(t[i + 3]) == 'S' &&
      t[i + 4] == '@')
    return {Kind::Clear, 0, 5};
  return {};
}

// The ANSI sequence a board sends for a code: ESC[0;1;5;3F;4Bm (the 1 and the 5 only where
// the attribute has them) for a colour, ESC[2J for a clear. Written at `out`, which has room
// for kMostSequenceBytes; returns its length.
inline constexpr int kMostSequenceBytes = 14;
inline int sequence_of(const Code& code, uint8_t* out) {
  int n = 0;
  auto put = [&](char c) { out[n++] = static_cast<uint8_t>(c); };
  put('\x1b'), put('[');
  if (code.kind == Kind::Clear) {
    put('2'), put('J');
    return n;
  }
  put('0'), put(';');
  if (code.attr & kBrightBit) put('1'), put(';');
  if (code.attr & kBlinkBit) put('5'), put(';');
  put('3'), put(static_cast<char>('0' + ansi_of_pc(code.attr & 7))), put(';');
  put('4'), put(static_cast<char>('0' + ansi_of_pc((code.attr >> 4) & 7))), put('m');
  return n;
}

}  // namespace pcboard
