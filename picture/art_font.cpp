// The machine and the code page a SAUCE record's font name stands for.
#include "picture/art_font.h"

#include "pc/code_pages.h"

namespace {

// The IBM fonts of the records' list; each may be followed by a blank and a code page.
constexpr std::string_view kIbmFonts[] = {"IBM VGA", "IBM VGA50", "IBM VGA25G", "IBM EGA",
                                          "IBM EGA43"};
// Code pages the list names that glibc's iconv has no table for: read as 437.
constexpr std::string_view kPagesWithoutTable[] = {"720", "872", "KAM", "MAZ"};
// Amiga fonts are named by this prefix: Topaz 1, 1+, 2, 2+, P0T-NOoDLE, MicroKnight(+),
// mOsOul.
constexpr std::string_view kAmigaPrefix = "Amiga ";
// Fonts of machines whose glyphs this program has none of.
constexpr std::string_view kUnshownPrefixes[] = {"C64 ", "Atari "};

bool is_ibm_font(std::string_view name) {
  for (std::string_view f : kIbmFonts)
    if (name == f) return true;
  return false;
}

bool is_page_without_table(std::string_view page) {
  for (std::string_view p : kPagesWithoutTable)
    if (page == p) return true;
  return false;
}

}  // namespace

ArtFontName art_font_named(std::string_view font) {
  ArtFontName n;
  n.base = font;
  if (font.starts_with(kAmigaPrefix)) {
    n.machine = ArtMachine::Amiga;
    n.code_page = CodePage::Latin1;
    return n;
  }
  for (std::string_view prefix : kUnshownPrefixes)
    if (font.starts_with(prefix)) n.machine = ArtMachine::Unshown;
  const size_t blank = font.rfind(' ');
  if (n.machine != ArtMachine::Pc || blank == font.npos || !is_ibm_font(font.substr(0, blank)))
    return n;
  const std::string_view page = font.substr(blank + 1);
  const std::optional<CodePage> known = code_page_named(page);
  if (!known && !is_page_without_table(page)) return n;
  n.base = font.substr(0, blank);
  n.code_page = known.value_or(CodePage::Cp437);
  return n;
}

CodePage picture_code_page(const TextOptions& opt, bool dos, const std::optional<SauceRecord>& rec) {
  if (opt.code_page) return *opt.code_page;
  if (opt.topaz) return CodePage::Latin1;
  if (!dos && rec) return art_font_named(rec->font).code_page;
  return CodePage::Cp437;
}
