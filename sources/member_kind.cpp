// Which members of a pack or folder are shown, by name first and then by content.
#include "sources/member_kind.h"

#include <algorithm>
#include <cstring>

namespace {

// Sorts files into kinds from two constant tables, one of extensions and one of leading bytes. A
// caller asks by name first, and only an Unknown answer calls for the content test, which always
// settles on a kind. The content test and the two yes-or-no checks on a head share the signature
// table and differ in the column they look at, so a row added or changed there can alter all three
// answers. Nothing here keeps state or reads a file: callers pass in the name or the bytes.
struct ExtensionRule {
  std::string_view ext;  // lower case
  MemberKind kind;
};

// Only the name's side is lowered in the comparison, so an entry with a capital letter here would
// never match.
constexpr ExtensionRule kExtensionRules[] = {
    // Pictures and text.
    {"ans", MemberKind::Text}, {"ice", MemberKind::Text}, {"asc", MemberKind::Text},
    {"diz", MemberKind::Text}, {"nfo", MemberKind::Text}, {"txt", MemberKind::Text},
    {"lit", MemberKind::Text}, {"drk", MemberKind::Text}, {"doc", MemberKind::Text},
    {"me", MemberKind::Text},  {"1st", MemberKind::Text}, {"dok", MemberKind::Text},
    {"log", MemberKind::Text}, {"lst", MemberKind::Text},
    {"msg", MemberKind::Text}, {"pcb", MemberKind::Text}, {"avt", MemberKind::Text},
    // Pictures of cells, shown as the text pictures are.
    {"xb", MemberKind::Text}, {"bin", MemberKind::Text}, {"adf", MemberKind::Text},
    {"idf", MemberKind::Text}, {"tnd", MemberKind::Text},
    // Images.
    {"gif", MemberKind::Image}, {"png", MemberKind::Image}, {"jpg", MemberKind::Image},
    {"jpeg", MemberKind::Image}, {"bmp", MemberKind::Image}, {"pcx", MemberKind::Image},
    {"lbm", MemberKind::Image}, {"iff", MemberKind::Image}, {"tga", MemberKind::Image},
    {"tif", MemberKind::Image}, {"tiff", MemberKind::Image}, {"rip", MemberKind::Image}, {"ico", MemberKind::Image}, {"fli", MemberKind::Image},
    {"flc", MemberKind::Image},
    // Music.
    {"mod", MemberKind::Music}, {"s3m", MemberKind::Music}, {"xm", MemberKind::Music},
    {"it", MemberKind::Music}, {"mtm", MemberKind::Music}, {"669", MemberKind::Music},
    {"stm", MemberKind::Music}, {"far", MemberKind::Music}, {"ult", MemberKind::Music},
    {"mid", MemberKind::Music}, {"midi", MemberKind::Music}, {"voc", MemberKind::Music},
    {"wav", MemberKind::Music}, {"mp3", MemberKind::Music}, {"ogg", MemberKind::Music},
    // Programs.
    {"exe", MemberKind::Program}, {"com", MemberKind::Program}, {"dll", MemberKind::Program},
    {"sys", MemberKind::Program}, {"ovl", MemberKind::Program}, {"drv", MemberKind::Program},
    // Nested archives.
    {"zip", MemberKind::Archive}, {"arj", MemberKind::Archive}, {"lzh", MemberKind::Archive},
    {"lha", MemberKind::Archive}, {"rar", MemberKind::Archive}, {"7z", MemberKind::Archive},
    {"arc", MemberKind::Archive}, {"zoo", MemberKind::Archive}, {"pak", MemberKind::Archive},
    {"tar", MemberKind::Archive}, {"gz", MemberKind::Archive}, {"tgz", MemberKind::Archive},
    {"bz2", MemberKind::Archive}, {"xz", MemberKind::Archive}, {"cab", MemberKind::Archive},
    {"ha", MemberKind::Archive},  {"uc2", MemberKind::Archive}, {"sqz", MemberKind::Archive},
};

// The first bytes of a kind of file, at `at`. `pack` marks the packs and compressed
// streams that libarchive reads (a self-extracting pack begins as a program).
struct Signature {
  // Built from a literal, so its length ends at the first zero byte: a signature holding one would
  // be cut short there.
  std::string_view bytes;
  MemberKind kind;
  size_t at = 0;
  // Independent of `kind`: MZ is a Program with this set, ARJ an Archive without it.
  bool pack = false;
};

// The first matching row gives the kind, so order matters where two can match: a head of "MZ-lh"
// is a Program, not an Archive. Literals are split after a hex escape when the next character is
// itself a hex digit, as in "\x04" "1.4", or the escape would swallow it.
constexpr Signature kSignatures[] = {
    {"MZ", MemberKind::Program, 0, true},
    {"\x7F" "ELF", MemberKind::Program},
    {"PK\x03\x04", MemberKind::Archive, 0, true},
    {"PK\x05\x06", MemberKind::Archive, 0, true},  // a ZIP without members
    {"PK\x07\x08", MemberKind::Archive, 0, true},  // a ZIP written to be split
    {"PK00", MemberKind::Archive, 0, true},
    {"Rar!", MemberKind::Archive, 0, true},
    {"7z\xBC\xAF\x27\x1C", MemberKind::Archive, 0, true},
    {"\x1F\x8B", MemberKind::Archive, 0, true},  // gzip
    {"\x1F\x9D", MemberKind::Archive, 0, true},  // compress
    {"BZh", MemberKind::Archive, 0, true},
    {"\xFD" "7zXZ", MemberKind::Archive, 0, true},
    {"LZIP", MemberKind::Archive, 0, true},
    {"\x28\xB5\x2F\xFD", MemberKind::Archive, 0, true},  // zstd
    {"\x60\xEA", MemberKind::Archive},  // ARJ
    {"-lh", MemberKind::Archive, 2, true},  // LHA: a level 2 header may hold no zero byte
    {"-lz", MemberKind::Archive, 2, true},  // this early; its method id stands at 2
    {"GIF8", MemberKind::Image},
    {"\x89PNG", MemberKind::Image},
    {"\xFF\xD8\xFF", MemberKind::Image},
    {"\x0A\x05\x01", MemberKind::Image},  // PCX
    {"XBIN\x1A", MemberKind::Text},  // pictures of their own headers, shown
    {"\x18TUNDRA24", MemberKind::Text},
    {"\x04" "1.4", MemberKind::Text},  // iCE Draw
    {"\x04" "1.3", MemberKind::Text},
    {"MThd", MemberKind::Music},
    {"RIFF", MemberKind::Music},
    {"OggS", MemberKind::Music},
    {"ID3", MemberKind::Music},
    {"IMPM", MemberKind::Music},
};

constexpr uint8_t kCtrlZ = 26;

// Control bytes that text with ANSI sequences holds anyway: bell, backspace, tab, line
// feed, form feed, carriage return, Esc.
bool is_text_control(uint8_t c) {
  return c == 7 || c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == 27;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The size test comes first and keeps memcmp inside the head; a head too short just doesn't match.
// "-lh" at 2 needs five bytes.
bool starts_with(const uint8_t* head, size_t size, const Signature& s) {
  return size >= s.at + s.bytes.size() &&
         std::memcmp(head + s.at, s.bytes.data(), s.bytes.size()) == 0;
}

}  // namespace

MemberKind kind_by_name(std::string_view name) {
  size_t slash = name.rfind('/');
  // Cutting the folders off first keeps their dots out of the search: "v1.0/readme" has no
  // extension and is Text.
  std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
  size_t dot = base.rfind('.');
  if (dot == std::string_view::npos) return MemberKind::Text;
  // The last dot counts, so "a.tar.gz" gives "gz" and ".nfo" gives "nfo". "readme." gives an empty
  // extension, which no rule has, and ends as Unknown.
  std::string_view ext = base.substr(dot + 1);
  for (const ExtensionRule& r : kExtensionRules) {
    // Sizes are compared first because std::equal takes its length from `ext` alone and would run
    // past a shorter rule.
    if (r.ext.size() == ext.size() &&
        std::equal(ext.begin(), ext.end(), r.ext.begin(),
                   [](char a, char b) { return lower(a) == b; }))
      return r.kind;
  }
  return MemberKind::Unknown;
}

MemberKind kind_by_content(const uint8_t* head, size_t size) {
  size = std::min(size, kSniffBytes);
  // Signatures go before the byte counts, since a picture's header may hold zero bytes that would
  // make it Binary below.
  for (const Signature& s : kSignatures) {
    if (starts_with(head, size, s)) return s.kind;
  }
  size_t controls = 0, text = 0;
  // `text` ends as the number of bytes before the first Ctrl-Z, or `size` without one; zero bytes
  // after that point do no harm.
  for (; text < size && head[text] != kCtrlZ; ++text) {
    if (head[text] == 0) return MemberKind::Binary;
    if (head[text] < 32 && !is_text_control(head[text])) ++controls;
  }
  // Multiplying avoids the rounding of a division: of 80 bytes, 10 controls are still Text (80 >
  // 80 fails) and 11 are Binary. Empty content, or a Ctrl-Z at the very start, gives 0 > 0 and so
  // Text.
  return controls * 8 > text ? MemberKind::Binary : MemberKind::Text;
}

bool starts_like_pack(const uint8_t* head, size_t size) {
  for (const Signature& s : kSignatures)
    if (s.pack && starts_with(head, size, s)) return true;
  return false;
}

// Relies on every Text row of the table being a picture's header. may_be_pack refuses whatever
// matches here before it looks for zero bytes, so a Text row for anything else would keep such
// files from being opened as packs.
bool starts_like_picture(const uint8_t* head, size_t size) {
  for (const Signature& s : kSignatures)
    if (s.kind == MemberKind::Text && starts_with(head, size, s)) return true;
  return false;
}

std::string_view kind_noun(MemberKind k) {
  switch (k) {
    case MemberKind::Text: return "text";
    case MemberKind::Image: return "image";
    case MemberKind::Music: return "music";
    case MemberKind::Program: return "program";
    case MemberKind::Archive: return "archive";
    case MemberKind::Binary:
    // Both leave the switch for the return below it, so a kind not yet settled is named like a
    // binary one.
    case MemberKind::Unknown: break;
  }
  return "binary file";
}
