// Build-time generator of the code page tables: asks glibc's iconv once for every byte of
// every code page of code_page_list.h and writes each page's characters as code points
// and as UTF-8, with the nearest code page 437 byte of each ISO-8859-1 character.
//
//   zrx_code_page_gen OUT.cpp
//
// Bytes 0-31 and 127 of the IBM code pages show the PC's own glyphs (the ROM draws them
// in every code page). A byte iconv has no character for, a no-break space and any
// control character show as a blank, so nothing of a picture reaches a terminal as a
// control. The Amiga's text has no glyphs below 32 or from 127 to 159 either.
#include <iconv.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "pc/code_page_list.h"
#include "pc/cp437.h"

namespace {

// Says what went wrong; the status main ends with.
int fail(const std::string& what) {
  std::fprintf(stderr, "zrx_code_page_gen: %s\n", what.c_str());
  return 1;
}

// One of iconv's conversions, opened once by main, which checks that it opened.
class Conversion {
 public:
  Conversion(const char* to, const char* from)
      : name_(std::string(from) + " to " + to), cd_(iconv_open(to, from)) {}
  ~Conversion() {
    if (opened()) iconv_close(cd_);
  }
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;

  bool opened() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  const std::string& name() const { return name_; }

  // `in` converted whole, or none.
  std::optional<std::string> operator()(const std::string& in) const {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // the state of a conversion's start
    char buf[32];
    char* src = const_cast<char*>(in.data());
    char* dst = buf;
    size_t left = in.size(), room = sizeof buf;
    if (iconv(cd_, &src, &left, &dst, &room) == size_t(-1) || left != 0) return std::nullopt;
    return std::string(buf, size_t(dst - buf));
  }

 private:
  std::string name_;
  iconv_t cd_;
};

uint32_t code_point_of(const std::string& utf8) {
  size_t i = 0;
  const int32_t cp = cp437::utf8_next(utf8, i);
  return cp < 0 || i != utf8.size() ? ' ' : uint32_t(cp);
}

bool is_control(uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

// The character of `byte` of `page`; `to_utf8` is iconv's from the page (none for 437).
uint32_t character_of(const CodePageName& page, const Conversion* to_utf8, int byte) {
  if (page.page == CodePage::Cp437) return cp437::glyph_code_point(uint8_t(byte));
  const bool pc_glyph = byte < 0x20 || byte == 0x7F;
  if (pc_glyph && page.page != CodePage::Latin1) return cp437::glyph_code_point(uint8_t(byte));
  const std::optional<std::string> u = (*to_utf8)(std::string(1, char(byte)));
  const uint32_t cp = u ? code_point_of(*u) : ' ';
  return is_control(cp) || cp == 0xA0 ? ' ' : cp;
}

std::string utf8_of(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += char(cp);
  } else if (cp < 0x800) {
    s += char(0xC0 | cp >> 6);
    s += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += char(0xE0 | cp >> 12);
    s += char(0x80 | (cp >> 6 & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  } else {
    s += char(0xF0 | cp >> 18);
    s += char(0x80 | (cp >> 12 & 0x3F));
    s += char(0x80 | (cp >> 6 & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  }
  return s;
}

// The code page 437 byte that shows `cp` or comes nearest: its own glyph, else iconv's
// transliteration when it is one byte, else the first letter or digit of it ("(C)" as
// C, "TH" as T), else a question mark. `translit` is iconv's from UTF-8 to
// CP437//TRANSLIT.
uint8_t nearest_437(uint32_t cp, const Conversion& translit) {
  if (cp == ' ') return ' ';
  const int own = cp437::byte_of(cp);
  if (own >= 0) return uint8_t(own);
  const std::optional<std::string> t = translit(utf8_of(cp));
  if (t && t->size() == 1) return uint8_t((*t)[0]);
  if (t)
    for (char c : *t)
      if (std::isalnum(static_cast<unsigned char>(c))) return uint8_t(c);
  return '?';
}

std::string literal(const std::string& utf8) {
  std::string s = "\"";
  char hex[8];
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\' && c != '?') {
      s += c;
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02X\"\"", b);
      s += hex;
    }
  }
  return s + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage: zrx_code_page_gen OUT.cpp");
  // Transliteration follows the locale; C.UTF-8 gives every build the same tables.
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) return fail("the C.UTF-8 locale is missing");
  std::unique_ptr<Conversion> to_utf8[kCodePageCount];
  for (const CodePageName& page : kCodePageNames) {
    if (page.iconv.empty()) continue;
    to_utf8[int(page.page)] =
        std::make_unique<Conversion>("UTF-8", std::string(page.iconv).c_str());
  }
  const Conversion translit("CP437//TRANSLIT", "UTF-8");
  for (const std::unique_ptr<Conversion>& c : to_utf8)
    if (c && !c->opened()) return fail("iconv has no " + c->name());
  if (!translit.opened()) return fail("iconv has no " + translit.name());
  uint32_t chars[kCodePageCount][256];
  for (const CodePageName& page : kCodePageNames)
    for (int b = 0; b < 256; ++b)
      chars[int(page.page)][b] = character_of(page, to_utf8[int(page.page)].get(), b);

  const std::string out_path = argv[1], tmp = out_path + ".tmp";
  std::ofstream out(tmp);
  out << "// Generated by zrx_code_page_gen from glibc's iconv; not to be edited.\n"
         "#include \"pc/code_page_tables.h\"\n\n";
  out << "const uint32_t kCodePagePoints[kCodePageCount][256] = {\n";
  for (const CodePageName& page : kCodePageNames) {
    out << "    {  // " << page.name << "\n";
    for (int b = 0; b < 256; b += 8) {
      out << "       ";
      for (int k = b; k < b + 8; ++k) out << " 0x" << std::hex << chars[int(page.page)][k] << ",";
      out << std::dec << "\n";
    }
    out << "    },\n";
  }
  // constinit: the table is whole before any code that runs at start-up reads it.
  out << "};\n\nconstinit const Utf8Char kCodePageUtf8[kCodePageCount][256] = {\n";
  for (const CodePageName& page : kCodePageNames) {
    out << "    {  // " << page.name << "\n";
    for (int b = 0; b < 256; b += 8) {
      out << "       ";
      for (int k = b; k < b + 8; ++k) {
        const std::string utf8 = utf8_of(chars[int(page.page)][k]);
        if (utf8.size() > 3) fail("a character past the Basic Multilingual Plane");
        out << " {" << literal(utf8) << ", " << utf8.size() << "},";
      }
      out << "\n";
    }
    out << "    },\n";
  }
  out << "};\n\nconst uint8_t kLatin1Nearest437[256] = {\n";
  for (int b = 0; b < 256; b += 16) {
    out << "   ";
    for (int k = b; k < b + 16; ++k)
      out << " " << int(nearest_437(chars[int(CodePage::Latin1)][k], translit)) << ",";
    out << "\n";
  }
  out << "};\n";
  out.close();
  if (!out || std::rename(tmp.c_str(), out_path.c_str()) != 0)
    return fail("cannot write " + out_path);
  return 0;
}
