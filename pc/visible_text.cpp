// Text from outside made safe for a terminal: control bytes shown as glyphs.
#include "pc/visible_text.h"

#include <algorithm>
#include <cstdint>

#include "pc/cp437.h"

namespace {

constexpr char kHex[] = "0123456789abcdef";

void append_octal(std::string& out, uint8_t b) {
  out += '\\';
  out += static_cast<char>('0' + (b >> 6));
  out += static_cast<char>('0' + ((b >> 3) & 7));
  out += static_cast<char>('0' + (b & 7));
}

void append_hex(std::string& out, uint8_t b) {
  out += "\\x";
  out += kHex[b >> 4];
  out += kHex[b & 15];
}

uint8_t at(std::string_view s, size_t i) { return static_cast<uint8_t>(s[i]); }

// The length of the well-formed UTF-8 character at s[i] that is not a C1 control, or 0.
size_t printable_utf8_length(std::string_view s, size_t i) {
  const uint8_t lead = at(s, i);
  const size_t n = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  uint32_t cp = lead & (0x7Fu >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((at(s, i + k) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (at(s, i + k) & 0x3F);
  }
  static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};  // no overlong forms
  const bool valid = cp >= kLeast[n] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
  return valid && cp >= 0xA0 ? n : 0;
}

// The well-formed UTF-8 form of a C1 control (U+0080 to U+009F) starts at s[i].
bool c1_at(std::string_view s, size_t i) {
  return at(s, i) == 0xC2 && i + 1 < s.size() && at(s, i + 1) >= 0x80 && at(s, i + 1) < 0xA0;
}

// The bytes escaped, characters kept; `stray` appends a byte that is no part of one.
template <class Stray>
std::string escaped(std::string_view bytes, Stray stray) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const uint8_t b = at(bytes, i);
    if (b == '\\') {
      out += "\\\\";
      ++i;
    } else if (b < 0x20 || b == 0x7F) {
      append_octal(out, b);
      ++i;
    } else if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
    } else if (const size_t n = printable_utf8_length(bytes, i)) {
      out.append(bytes.substr(i, n));
      i += n;
    } else if (c1_at(bytes, i)) {
      append_hex(out, b);
      append_hex(out, at(bytes, i + 1));
      i += 2;
    } else {
      stray(out, b);
      ++i;
    }
  }
  return out;
}

// The small letter of a capital, ASCII's or code page 437's; any other letter itself.
uint32_t small_letter(uint32_t letter) {
  if (letter >= 'A' && letter <= 'Z') return letter - 'A' + 'a';
  for (const auto& [capital, small] : cp437::kCapitals)
    if (letter == capital) return small;
  return letter;
}

}  // namespace

std::string visible_text(std::string_view bytes) { return escaped(bytes, append_hex); }

std::string visible_name(std::string_view name) {
  return escaped(name, [](std::string& out, uint8_t b) { out += cp437::kGlyphs[b]; });
}

std::string page_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    const size_t n = at(name, i) < 0x80 ? 0 : printable_utf8_length(name, i);
    if (n == 0) {
      out += name[i++];
      continue;
    }
    size_t next = i;
    const int byte = cp437_from_unicode(static_cast<uint32_t>(cp437::utf8_next(name, next)));
    // The glyphs of the control bytes stay '?': a line feed written would move the text.
    out += byte >= 0x80 ? static_cast<char>(byte) : '?';
    i += n;
  }
  return out;
}

std::u32string name_letters(std::string_view name) {
  std::u32string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    uint32_t letter = at(name, i);  // ASCII, or a byte that is no part of a UTF-8 character
    size_t n = letter < 0x80 ? 1 : std::max<size_t>(printable_utf8_length(name, i), 1);
    if (n == 1 && c1_at(name, i)) n = 2;
    if (n > 1) {
      size_t next = i;
      const auto cp = static_cast<uint32_t>(cp437::utf8_next(name, next));
      const int byte = cp437_from_unicode(cp);
      letter = byte >= 0x80 ? static_cast<uint32_t>(byte) : 0x100 + cp;
    }
    out += static_cast<char32_t>(small_letter(letter));
    i += n;
  }
  return out;
}
