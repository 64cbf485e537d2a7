// Code page 437: the glyph of every byte as UTF-8, and the way back. The table is the
// one source of both directions; the reverse is usable at compile time, so literals and
// picture tables written in UTF-8 become code page 437 bytes when the program is built.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace cp437 {

// The glyph the PC shows for every byte, 16 to a line, row 0x00 at the top.
// 0 and 255 (no-break space) show as a blank.
inline constexpr std::array<std::string_view, 256> kGlyphText = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",  // 0x00
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",  // 0x10
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/", // 0x20
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",  // 0x30
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",  // 0x40
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_", // 0x50
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",  // 0x60
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",  // 0x70
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",  // 0x80
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",  // 0x90
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",  // 0xA0
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",  // 0xB0
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",  // 0xC0
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",  // 0xD0
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",  // 0xE0
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",  // 0xF0
};

// The glyphs' bytes held in the table itself, four bytes to each: a table of addresses
// would be relocated by the loader at every start, in every run.
class GlyphBytes {
 public:
  constexpr explicit GlyphBytes(const std::array<std::string_view, 256>& text) {
    for (size_t b = 0; b < 256; ++b) {
      size_[b] = static_cast<uint8_t>(std::min(text[b].size(), sizeof bytes_[b]));
      for (size_t k = 0; k < size_[b]; ++k) bytes_[b][k] = text[b][k];
    }
  }
  constexpr std::string_view operator[](size_t b) const { return {bytes_[b], size_[b]}; }

 private:
  char bytes_[256][4] = {};
  uint8_t size_[256] = {};
};

inline constexpr GlyphBytes kGlyphs(kGlyphText);

// Look-alike code points that input methods send for some glyphs of the table.
inline constexpr std::pair<uint32_t, uint8_t> kAliases[] = {
    {0x00A0, 0xFF},  // no-break space
    {0x03B2, 0xE1},  // Greek beta, for the sharp s
    {0x03BC, 0xE6},  // Greek mu, for the micro sign
    {0x2126, 0xEA},  // ohm sign, for Omega
    {0x2211, 0xE4},  // n-ary sum, for Sigma
    {0x03D5, 0xED},  // phi symbol
    {0x2205, 0xED},  // empty set, drawn like phi
    {0x2208, 0xEE},  // element of, drawn like epsilon
};

// The capitals of the table whose small letter it holds too, each with that letter. DOS
// writes a name's letters as these capitals; a name is matched without case by them.
inline constexpr std::pair<uint8_t, uint8_t> kCapitals[] = {
    {0x80, 0x87},  // Ç ç
    {0x8E, 0x84},  // Ä ä
    {0x8F, 0x86},  // Å å
    {0x90, 0x82},  // É é
    {0x92, 0x91},  // Æ æ
    {0x99, 0x94},  // Ö ö
    {0x9A, 0x81},  // Ü ü
    {0xA5, 0xA4},  // Ñ ñ
};

// The code point of the UTF-8 sequence at s[i], advancing i past it; -1 (and i past the
// byte) for a malformed or cut-off sequence.
constexpr int32_t utf8_next(std::string_view s, size_t& i) {
  const auto b = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(s[k])); };
  const uint32_t lead = b(i);
  const size_t n = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || i + n > s.size()) {
    ++i;
    return -1;
  }
  uint32_t cp = n == 1 ? lead : lead & (0x7Fu >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    cp = cp << 6 | (b(i + k) & 0x3F);
  }
  i += n;
  return static_cast<int32_t>(cp);
}

// The one code point of a glyph of the table.
constexpr uint32_t glyph_code_point(uint8_t byte) {
  size_t i = 0;
  return static_cast<uint32_t>(utf8_next(kGlyphs[byte], i));
}

struct ReverseEntry {
  uint32_t cp;
  uint8_t byte;
};

// Bytes 1-254 whose glyph lies outside ASCII (printable ASCII maps to itself and needs
// no entry; the blanks at 0 and 255 have none).
constexpr bool in_reverse(int b) {
  return b > 0 && b < 255 && glyph_code_point(static_cast<uint8_t>(b)) >= 0x80;
}

constexpr size_t count_reverse() {
  size_t n = std::size(kAliases);
  for (int b = 0; b < 256; ++b) n += in_reverse(b);
  return n;
}

// The glyphs beyond ASCII and the aliases, sorted by code point for a binary search.
constexpr std::array<ReverseEntry, count_reverse()> build_reverse() {
  std::array<ReverseEntry, count_reverse()> r{};
  size_t n = 0;
  for (int b = 0; b < 256; ++b)
    if (in_reverse(b)) r[n++] = {glyph_code_point(static_cast<uint8_t>(b)), static_cast<uint8_t>(b)};
  for (const auto& [cp, byte] : kAliases) r[n++] = {cp, byte};
  std::sort(r.begin(), r.end(), [](ReverseEntry a, ReverseEntry b) { return a.cp < b.cp; });
  return r;
}

// Built once per program, so a compile-time caller that looks up thousands of glyphs
// (a picture table) stays within the compiler's evaluation limits.
inline constexpr auto kReverse = build_reverse();

// The byte whose glyph is code point cp, or -1: printable ASCII as itself, then the
// table's glyphs (1-254; the blanks at 0 and 255 are not looked up), then the aliases.
constexpr int byte_of(uint32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  const auto it = std::lower_bound(kReverse.begin(), kReverse.end(), cp,
                                   [](ReverseEntry e, uint32_t v) { return e.cp < v; });
  if (it == kReverse.end() || it->cp != cp) return -1;
  return it->byte;
}

}  // namespace cp437

// The UTF-8 text of the glyph that the PC shows for byte b (0 and 255 show as a blank).
inline std::string_view cp437_glyph(uint8_t b) { return cp437::kGlyphs[b]; }

// The byte whose glyph is the Unicode code point cp, or -1 when code page 437 has none.
// Printable ASCII maps to itself; the control-range glyphs map back to 1-31 and 127.
int cp437_from_unicode(uint32_t cp);
