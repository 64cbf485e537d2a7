// PCBoard's @ colour codes as ANSI text.
#include <array>
#include <cctype>
#include <cstring>

#include "pc/pc.h"
#include "picture/stream_formats.h"

namespace {

int hex_value(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = uint8_t(std::tolower(c));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool at_word(std::span<const uint8_t> t, size_t i, const char* word) {
  const size_t n = std::strlen(word);
  if (i + n > t.size()) return false;
  for (size_t k = 0; k < n; ++k)
    if (std::toupper(t[i + k]) != word[k]) return false;
  return true;
}

std::string sgr_text(uint8_t attr) {
  std::string s = "\x1b[0;";
  if (attr & kBrightBit) s += "1;";
  if (attr & kBlinkBit) s += "5;";
  s += std::to_string(30 + ansi_of_pc(attr & 7)) + ";" +
       std::to_string(40 + ansi_of_pc((attr >> 4) & 7)) + "m";
  return s;
}

// The sequence of every attribute, made once.
const std::string& sgr_table(uint8_t attr) {
  static const std::array<std::string, 256> kSgr = [] {
    std::array<std::string, 256> t;
    for (size_t a = 0; a < t.size(); ++a) t[a] = sgr_text(uint8_t(a));
    return t;
  }();
  return kSgr[attr];
}

}  // namespace

std::string sgr_of_attribute(uint8_t attr) { return sgr_table(attr); }

std::vector<uint8_t> pcboard_to_ansi(std::span<const uint8_t> t, std::vector<TextCode>* codes) {
  std::vector<uint8_t> out;
  out.reserve(t.size() * 2);
  auto note = [&](size_t from, size_t from_end, size_t to) {
    if (codes) codes->push_back({uint32_t(from), uint32_t(from_end), uint32_t(to), uint32_t(out.size())});
  };
  for (size_t i = 0; i < t.size();) {
    const uint8_t* at = static_cast<const uint8_t*>(std::memchr(t.data() + i, '@', t.size() - i));
    const size_t next = at ? size_t(at - t.data()) : t.size();
    out.insert(out.end(), t.begin() + long(i), t.begin() + long(next));  // the text before it
    i = next;
    if (i >= t.size()) break;
    const size_t to = out.size();
    if (i + 3 < t.size() && (t[i + 1] == 'X' || t[i + 1] == 'x') && hex_value(t[i + 2]) >= 0 &&
        hex_value(t[i + 3]) >= 0) {
      const std::string& sgr = sgr_table(uint8_t(hex_value(t[i + 2]) << 4 | hex_value(t[i + 3])));
      out.insert(out.end(), sgr.begin(), sgr.end());
      note(i, i + 4, to);
      i += 4;
    } else if (at_word(t, i, "@CLS@")) {
      const char clear[] = "\x1b[2J";
      out.insert(out.end(), clear, clear + 4);
      note(i, i + 5, to);
      i += 5;
    } else {
      out.push_back(t[i++]);
    }
  }
  return out;
}
