// The glyphs the user's terminal is sent and the text it types, by its character set.
#include "console/glyph_set.h"

#include <iconv.h>

#include <cstdlib>
#include <cstring>

#include "pc/code_pages.h"
#include "pc/cp437.h"

namespace {

// The look-alikes of the glyphs outside printable ASCII, 16 to a line as in the glyph
// table: rows 0x00-0x1F, then 0x7F alone, then rows 0x80-0xFF.
constexpr std::string_view kLowLookAlikes =
    " oov+**.#o#o+dd*"   // 0x00  ☺☻♥♦♣♠•◘○◙♂♀♪♫☼
    "><|!PS_|^v><L-^v";  // 0x10  ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
constexpr char kDelLookAlike = '^';  // 0x7F  ⌂
constexpr std::string_view kHighLookAlikes =
    "CueaaaaceeeiiiAA"   // 0x80  ÇüéâäàåçêëèïîìÄÅ
    "EaAooouuyOUcLYPf"   // 0x90  ÉæÆôöòûùÿÖÜ¢£¥₧ƒ
    "aiounNao?--%%!<>"   // 0xA0  áíóúñÑªº¿⌐¬½¼¡«»
    ".:#|++++++|+++++"   // 0xB0  ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    "++++-+++++++++=+"   // 0xC0  └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    "+++++++++++#_[]\""  // 0xD0  ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
    "aBGnEoutOOOd8oen"   // 0xE0  αßΓπΣσµτΦΘΩδ∞φε∩
    "=+><||/~o..vn2# ";  // 0xF0  ≡±≥≤⌠⌡÷≈°∙·√ⁿ²■
static_assert(kLowLookAlikes.size() == 32 && kHighLookAlikes.size() == 128);

bool is_utf8_name(std::string_view cs) {
  std::string folded;
  for (char c : cs)
    if (c != '-' && c != '_') folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return folded == "utf8";
}

// `in` converted from one codeset to another as a whole; none when it cannot be.
std::optional<std::string> convert(iconv_t cd, std::string_view in) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
  char buf[16];
  char* src = const_cast<char*>(in.data());
  size_t left = in.size(), room = sizeof buf;
  char* dst = buf;
  if (iconv(cd, &src, &left, &dst, &room) == static_cast<size_t>(-1) || left != 0)
    return std::nullopt;
  if (iconv(cd, nullptr, nullptr, &dst, &room) == static_cast<size_t>(-1)) return std::nullopt;
  return std::string(buf, static_cast<size_t>(dst - buf));
}

// Typed bytes from 128 up, each a character of a single-byte codeset, as code page 437.
std::optional<std::array<uint8_t, 128>> high_keys_of(const std::string& codeset) {
  iconv_t cd = iconv_open("UTF-8", codeset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::array<uint8_t, 128> keys{};
  for (int b = 0x80; b < 0x100; ++b) {
    const char byte = static_cast<char>(b);
    const std::optional<std::string> u = convert(cd, std::string_view(&byte, 1));
    size_t i = 0;
    const int32_t cp = u ? cp437::utf8_next(*u, i) : -1;
    const int c = cp >= 0x80 && i == u->size() ? cp437_from_unicode(static_cast<uint32_t>(cp)) : -1;
    keys[static_cast<size_t>(b - 0x80)] = c >= 0x80 ? static_cast<uint8_t>(c) : 0;
  }
  iconv_close(cd);
  return keys;
}

}  // namespace

std::string locale_codeset(const char* lc_all, const char* lc_ctype, const char* lang) {
  const char* name = nullptr;
  for (const char* v : {lc_all, lc_ctype, lang})
    if (v && *v) {
      name = v;
      break;
    }
  if (!name) return "";
  std::string_view n = name;
  const size_t dot = n.find('.');
  if (dot == n.npos) return "";  // C, POSIX, or a name without a codeset
  std::string_view cs = n.substr(dot + 1);
  cs = cs.substr(0, cs.find('@'));
  if (cs.empty() || is_utf8_name(cs)) return "";
  return std::string(cs);
}

char ascii_look_alike(uint8_t b) {
  if (b < 0x20) return kLowLookAlikes[b];
  if (b < 0x7F) return static_cast<char>(b);
  if (b == 0x7F) return kDelLookAlike;
  return kHighLookAlikes[b - 0x80];
}

GlyphSet utf8_glyph_set() { return GlyphSet{}; }

GlyphSet ascii_glyph_set() {
  GlyphSet set;
  set.utf8 = false;
  set.glyphs.resize(256);
  for (int b = 0; b < 256; ++b) set.glyphs[b] = std::string(1, ascii_look_alike(uint8_t(b)));
  return set;
}

std::optional<GlyphSet> codeset_glyph_set(const std::string& codeset) {
  iconv_t cd = iconv_open(codeset.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  GlyphSet set = ascii_glyph_set();
  for (int b = 0; b < 256; ++b) {
    const std::optional<std::string> g = convert(cd, cp437_glyph(uint8_t(b)));
    if (g && !g->empty()) set.glyphs[b] = *g;
  }
  iconv_close(cd);
  set.high_keys = high_keys_of(codeset);
  return set;
}

GlyphSet locale_glyph_set() {
  const std::string cs =
      locale_codeset(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  if (cs.empty()) return utf8_glyph_set();
  return codeset_glyph_set(cs).value_or(utf8_glyph_set());
}

GlyphBytes frame_glyph_bytes(const GlyphSet& set) {
  if (set.utf8) return utf8_glyph_bytes();
  GlyphBytes bytes;
  for (int p = 0; p < kCodePageCount; ++p)
    for (int b = 0; b < 256; ++b)
      bytes.of[size_t(p)][size_t(b)] = in_glyph_set(code_page_glyph(CodePage(p), uint8_t(b)), set);
  return bytes;
}

std::string in_glyph_set(std::string_view utf8, const GlyphSet& set) {
  if (set.utf8) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<uint8_t>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    const int32_t cp = cp437::utf8_next(utf8, i);
    int byte = cp < 0 ? -1 : cp437_from_unicode(static_cast<uint32_t>(cp));
    // A Latin-1 letter that code page 437 lacks (an Amiga picture's): its nearest glyph.
    if (byte < 0 && cp >= 0xA0 && cp < 0x100) byte = code_page_437_byte(CodePage::Latin1, uint8_t(cp));
    out += byte >= 0 ? set.glyphs[static_cast<size_t>(byte)] : std::string(1, '?');
  }
  return out;
}
