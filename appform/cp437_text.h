// Code page 437 text written readably: "■─── ∙ ·"_cp is the string_view of its code page
// 437 bytes, converted at compile time from the UTF-8 of the source. A glyph the form does
// not use is a compile error (the bytes are a constant), so no UTF-8 byte can reach the
// page.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cp437_text {

// A string literal as a template argument.
template <size_t N>
struct Literal {
  char bytes[N]{};
  constexpr Literal(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

// The byte of one code point: ASCII as it is, and the glyphs of the form's pages and file.
constexpr uint8_t byte_of(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<uint8_t>(cp);
  switch (cp) {
    case U'■': return 0xFE;
    case U'─': return 0xC4;
    case U'│': return 0xB3;
    case U'├': return 0xC3;
    case U'└': return 0xC0;
    case U'∙': return 0xF9;
    case U'·': return 0xFA;
    default: throw "no code page 437 byte for this character";
  }
}

// Length of the UTF-8 sequence that starts with lead byte b.
constexpr size_t sequence_length(uint8_t b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  throw "broken UTF-8";
}

// The code point at s[i], whose sequence is n bytes long.
constexpr char32_t decode(const char* s, size_t i, size_t n) {
  const uint8_t lead = static_cast<uint8_t>(s[i]);
  char32_t cp = n == 1 ? lead : lead & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) cp = cp << 6 | (static_cast<uint8_t>(s[i + k]) & 0x3F);
  return cp;
}

template <size_t N>
constexpr size_t char_count(const Literal<N>& s) {
  size_t count = 0;
  for (size_t i = 0; i + 1 < N; i += sequence_length(static_cast<uint8_t>(s.bytes[i]))) {
    ++count;
  }
  return count;
}

template <size_t M, size_t N>
constexpr std::array<char, M> convert(const Literal<N>& s) {
  std::array<char, M> out{};
  size_t o = 0;
  for (size_t i = 0; i + 1 < N;) {
    const size_t n = sequence_length(static_cast<uint8_t>(s.bytes[i]));
    out[o++] = static_cast<char>(byte_of(decode(s.bytes, i, n)));
    i += n;
  }
  return out;
}

// One static array of bytes per distinct literal.
template <Literal S>
struct Bytes {
  static constexpr size_t size = char_count(S);
  static constexpr std::array<char, size> data = convert<size>(S);
};

}  // namespace cp437_text

template <cp437_text::Literal S>
constexpr std::string_view operator""_cp() {
  return {cp437_text::Bytes<S>::data.data(), cp437_text::Bytes<S>::size};
}
