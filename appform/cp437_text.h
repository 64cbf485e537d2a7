// Code page 437 text written readably: "■─── ∙ ·"_cp is the string_view of its code page
// 437 bytes, converted at compile time from the UTF-8 of the source through the code page
// table. A character without a code page 437 glyph is a compile error (the bytes are a
// constant), so no UTF-8 byte can reach the page.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pc/cp437.h"

namespace cp437_text {

// A string literal as a template argument.
template <size_t N>
struct Literal {
  char bytes[N]{};
  constexpr Literal(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

// The byte of one code point, from the code page 437 table; a character without one
// stops the build.
constexpr uint8_t byte_of(uint32_t cp) {
  const int byte = cp437::byte_of(cp);
  if (byte < 0) throw "no code page 437 byte for this character";
  return static_cast<uint8_t>(byte);
}

// The code point at s[i], i moved past it; broken UTF-8 stops the build.
constexpr uint32_t next_code_point(std::string_view s, size_t& i) {
  const int32_t cp = cp437::utf8_next(s, i);
  if (cp < 0) throw "broken UTF-8";
  return static_cast<uint32_t>(cp);
}

template <size_t N>
constexpr size_t char_count(const Literal<N>& s) {
  const std::string_view text(s.bytes, N - 1);
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) next_code_point(text, i);
  return count;
}

template <size_t M, size_t N>
constexpr std::array<char, M> convert(const Literal<N>& s) {
  std::array<char, M> out{};
  const std::string_view text(s.bytes, N - 1);
  size_t o = 0;
  for (size_t i = 0; i < text.size();) out[o++] = static_cast<char>(byte_of(next_code_point(text, i)));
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
