// Code page 437 glyphs as UTF-8, and the reverse lookup from Unicode.
#include "console/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The glyph the PC shows for every byte, 16 to a line, row 0x00 at the top.
// 0 and 255 (no-break space) show as a blank.
constexpr std::array<std::string_view, 256> kGlyphs = {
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

// Look-alike code points that input methods send for some glyphs of the table.
constexpr std::pair<uint32_t, uint8_t> kAliases[] = {
    {0x00A0, 0xFF},  // no-break space
    {0x03B2, 0xE1},  // Greek beta, for the sharp s
    {0x03BC, 0xE6},  // Greek mu, for the micro sign
    {0x2126, 0xEA},  // ohm sign, for Omega
    {0x2211, 0xE4},  // n-ary sum, for Sigma
    {0x03D5, 0xED},  // phi symbol
    {0x2205, 0xED},  // empty set, drawn like phi
    {0x2208, 0xEE},  // element of, drawn like epsilon
};

// The one code point of a glyph of the table (every glyph is a single character).
constexpr uint32_t decode_one(std::string_view s) {
  const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(s[i])); };
  if (s.size() == 1) return b(0);
  if (s.size() == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
}

struct Entry {
  uint32_t cp;
  uint8_t byte;
};

// Bytes 1-254 whose glyph lies outside ASCII (printable ASCII maps to itself and needs
// no entry; the blanks at 0 and 255 have none).
constexpr bool in_reverse(int b) { return b > 0 && b < 255 && decode_one(kGlyphs[b]) >= 0x80; }

constexpr size_t count_reverse() {
  size_t n = std::size(kAliases);
  for (int b = 0; b < 256; ++b) n += in_reverse(b);
  return n;
}

// Sorted by code point for a binary search.
constexpr std::array<Entry, count_reverse()> build_reverse() {
  std::array<Entry, count_reverse()> r{};
  size_t n = 0;
  for (int b = 0; b < 256; ++b)
    if (in_reverse(b)) r[n++] = {decode_one(kGlyphs[b]), static_cast<uint8_t>(b)};
  for (const auto& [cp, byte] : kAliases) r[n++] = {cp, byte};
  std::sort(r.begin(), r.end(), [](Entry a, Entry b) { return a.cp < b.cp; });
  return r;
}

constexpr auto kReverse = build_reverse();

constexpr bool unique_code_points() {
  for (size_t i = 1; i < kReverse.size(); ++i)
    if (kReverse[i - 1].cp == kReverse[i].cp) return false;
  return true;
}
static_assert(unique_code_points(), "two bytes claim the same code point");

}  // namespace

std::string_view cp437_glyph(uint8_t b) { return kGlyphs[b]; }

int cp437_from_unicode(uint32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  const auto it = std::lower_bound(kReverse.begin(), kReverse.end(), cp,
                                   [](Entry e, uint32_t v) { return e.cp < v; });
  if (it == kReverse.end() || it->cp != cp) return -1;
  return it->byte;
}
