// The code pages by name.
#include "pc/code_pages.h"

namespace {

// code_page_name indexes the table by enum value, so a row out of place would answer with another
// page's name.
constexpr bool names_in_code_page_order() {
  for (int i = 0; i < kCodePageCount; ++i)
    if (static_cast<int>(kCodePageNames[i].page) != i) return false;
  return true;
}
static_assert(names_in_code_page_order(), "kCodePageNames out of CodePage order");

// Changes ASCII letters only, whatever the locale.
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

}  // namespace

// Whole names are compared, so "mik" finds Mik while "0437" and an empty name find nothing.
std::optional<CodePage> code_page_named(std::string_view name) {
  for (const CodePageName& entry : kCodePageNames)
    if (same_name(entry.name, name)) return entry.page;
  return std::nullopt;
}

std::string_view code_page_name(CodePage page) {
  return kCodePageNames[static_cast<int>(page)].name;
}
