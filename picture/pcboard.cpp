// PCBoard's @ colour codes as ANSI text.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "pc/pc.h"
#include "picture/ansi_stream.h"
#include "picture/stream_formats.h"

namespace {

int hex_value(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = uint8_t(c | 0x20);  // ASCII's lower case; no other byte becomes a-f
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

namespace {

// Writes what sets `attr` at `o` (after `before`, the byte written last or -1) and returns
// the end: the interpreter's attribute sequence, or sgr_of_attribute after an ESC.
uint8_t* put_attribute(uint8_t* o, int before, uint8_t attr) {
  if (before == 27) {
    const std::string& sgr = sgr_table(attr);
    return std::copy(sgr.begin(), sgr.end(), o);
  }
  const uint8_t seq[] = {27, avatar_seq::kMark, avatar_seq::kAttribute, uint8_t('@' + (attr >> 4)),
                         uint8_t('@' + (attr & 15))};
  return std::copy(seq, seq + sizeof seq, o);
}

constexpr size_t kMostAttributeBytes = 14;  // ESC[0;1;5;3F;4Bm

}  // namespace

void append_attribute(std::vector<uint8_t>& out, uint8_t attr) {
  uint8_t seq[kMostAttributeBytes];
  uint8_t* end = put_attribute(seq, out.empty() ? -1 : out.back(), attr);
  out.insert(out.end(), seq, end);
}

// The text is written into room for the most it can become (a 4-byte colour code gives at
// most kMostAttributeBytes) and cut to what it became.
std::vector<uint8_t> pcboard_to_ansi(std::span<const uint8_t> t, std::vector<TextCode>* codes) {
  std::vector<uint8_t> out(t.size() / 4 * kMostAttributeBytes + 16);
  uint8_t* const base = out.data();
  uint8_t* o = base;
  auto at = [&] { return uint32_t(o - base); };
  auto note = [&](size_t from, size_t from_end, uint32_t to) {
    if (codes) codes->push_back({uint32_t(from), uint32_t(from_end), to, at()});
  };
  const size_t n = t.size();
  for (size_t i = 0; i < n;) {
    // The text up to the next @. The byte after an ESC is skipped unread: a mark there
    // becomes another byte, so that only the attribute sequences hold ESC and the mark
    // ('[' would start a sequence that the look for colours past the sixteen takes in).
    const uint8_t* from = t.data() + i;
    const void* sign = std::memchr(from, '@', n - i);
    const size_t next = sign ? size_t(static_cast<const uint8_t*>(sign) - t.data()) : n;
    o = std::copy(from, t.data() + next, o);
    for (size_t k = std::max<size_t>(i, 1); k < next; ++k) {
      const void* mark = std::memchr(t.data() + k, avatar_seq::kMark, next - k);
      if (!mark) break;
      k = size_t(static_cast<const uint8_t*>(mark) - t.data());
      if (t[k - 1] == 27) o[-long(next - k)] = 0x15;
    }
    i = next;
    if (i >= n) break;
    const uint32_t to = at();
    if (i + 3 < n && (t[i + 1] == 'X' || t[i + 1] == 'x') && hex_value(t[i + 2]) >= 0 &&
        hex_value(t[i + 3]) >= 0) {
      o = put_attribute(o, o == base ? -1 : o[-1], uint8_t(hex_value(t[i + 2]) << 4 | hex_value(t[i + 3])));
      note(i, i + 4, to);
      i += 4;
    } else if (at_word(t, i, "@CLS@")) {
      const char clear[] = "\x1b[2J";
      o = std::copy(clear, clear + 4, o);
      note(i, i + 5, to);
      i += 5;
    } else {
      *o++ = t[i++];
    }
  }
  out.resize(at());
  return out;
}
