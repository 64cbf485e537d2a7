// The code pages a picture's bytes can be read in: their names as art records and the
// command line give them, and the names glibc's iconv knows them by. The build turns
// each into a table once (code_page_gen.cpp); nothing calls iconv per byte.
#pragma once
#include <cstdint>
#include <iterator>
#include <string_view>

enum class CodePage : uint8_t {
  Cp437, Latin1, Cp737, Cp775, Cp850, Cp852, Cp855, Cp857, Cp858, Cp860,
  Cp861, Cp862, Cp863, Cp864, Cp865, Cp866, Cp869, Mik,
};

struct CodePageName {
  CodePage page;
  std::string_view name;   // as a font name's suffix says it ("IBM VGA 866") and --codepage
  std::string_view iconv;  // the iconv name; empty for 437, whose table is the program's own
};

// In CodePage order. ISO-8859-1 is IBM's code page 819 and the Amiga's text.
inline constexpr CodePageName kCodePageNames[] = {
    {CodePage::Cp437, "437", ""},          {CodePage::Latin1, "819", "ISO-8859-1"},
    {CodePage::Cp737, "737", "CP737"},     {CodePage::Cp775, "775", "CP775"},
    {CodePage::Cp850, "850", "IBM850"},    {CodePage::Cp852, "852", "IBM852"},
    {CodePage::Cp855, "855", "IBM855"},    {CodePage::Cp857, "857", "IBM857"},
    {CodePage::Cp858, "858", "IBM858"},    {CodePage::Cp860, "860", "IBM860"},
    {CodePage::Cp861, "861", "IBM861"},    {CodePage::Cp862, "862", "IBM862"},
    {CodePage::Cp863, "863", "IBM863"},    {CodePage::Cp864, "864", "IBM864"},
    {CodePage::Cp865, "865", "IBM865"},    {CodePage::Cp866, "866", "IBM866"},
    {CodePage::Cp869, "869", "IBM869"},    {CodePage::Mik, "MIK", "MIK"},
};
inline constexpr int kCodePageCount = int(std::size(kCodePageNames));
