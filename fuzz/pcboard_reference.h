// A PCBoard text as the ANSI text a board sent for it, byte by byte and written apart from
// the interpreter: "@X" and two hex digits become ESC[0;1;5;3F;4Bm (the 1 and the 5 where
// the attribute has them), "@CLS@" ESC[2J, in either case; everything else passes. Read
// with the extended reading and ESC[2J clearing, it must draw what the interpreter's own
// reading of the codes draws. `codes` gets the file's bytes [from, to) of every code.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

inline std::vector<uint8_t> pcboard_as_ansi(std::span<const uint8_t> t,
                                            std::vector<std::pair<size_t, size_t>>* codes = nullptr) {
  static const std::string kHex = "0123456789abcdef";
  static const char kAnsiOfPc[] = "04261537";  // the PC's blue is ANSI's 4, and so on
  auto hex = [](uint8_t c) -> int {
    const char lower = char(c >= 'A' && c <= 'F' ? c + 32 : c);
    const size_t at = kHex.find(lower);
    return c != 0 && at != std::string::npos ? int(at) : -1;
  };
  auto upper = [](uint8_t c) { return char(c >= 'a' && c <= 'z' ? c - 32 : c); };
  std::vector<uint8_t> out;
  for (size_t i = 0; i < t.size();) {
    if (t[i] == '@' && i + 3 < t.size() && (t[i + 1] == 'X' || t[i + 1] == 'x') &&
        hex(t[i + 2]) >= 0 && hex(t[i + 3]) >= 0) {
      const int attr = hex(t[i + 2]) * 16 + hex(t[i + 3]);
      std::string s = "\x1b[0;";
      if (attr & 8) s += "1;";
      if (attr & 128) s += "5;";
      s += std::string("3") + kAnsiOfPc[attr & 7] + ";4" + kAnsiOfPc[(attr >> 4) & 7] + "m";
      out.insert(out.end(), s.begin(), s.end());
      if (codes) codes->push_back({i, i + 4});
      i += 4;
    } else if (t[i] == '@' && i + 4 < t.size() && upper(t[i + 1]) == 'C' && upper(t[i + 2]) == 'L' &&
               upper(t[i + 3]) == 'S' && t[i + 4] == '@') {
      for (char c : std::string("\x1b[2J")) out.push_back(uint8_t(c));
      if (codes) codes->push_back({i, i + 5});
      i += 5;
    } else {
      out.push_back(t[i++]);
    }
  }
  return out;
}

}  // namespace fuzz
