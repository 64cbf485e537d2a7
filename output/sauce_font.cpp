// The font and letter spacing a SAUCE record asks for.
#include "output/sauce_font.h"

#include <string_view>

#include "pc/name_table.h"

namespace {

// The IBM font names of the SAUCE font list that this program has glyphs for. Each may
// carry the code page " 437"; other code pages have other glyphs and are left alone.
constexpr NamedValue<PcFontId> kFontNames[] = {
    {"IBM VGA", PcFontId::Vga},   {"IBM VGA50", PcFontId::Bios},
    {"IBM EGA", PcFontId::Ega},   {"IBM EGA43", PcFontId::Bios},
};
constexpr std::string_view kCodePageSuffix = " 437";

// TFlags bits 1-2, the letter spacing: 01 8-dot cells, 10 9-dot cells (00 and 11 say
// nothing).
constexpr int kSpacingShift = 1;
constexpr int kSpacing8 = 1, kSpacing9 = 2;

std::optional<PcFontId> font_named(std::string_view name) {
  if (name.ends_with(kCodePageSuffix)) name.remove_suffix(kCodePageSuffix.size());
  return value_named(kFontNames, name);
}

}  // namespace

SauceFontChoice sauce_font_choice(const SauceRecord& rec) {
  SauceFontChoice c;
  c.font = font_named(rec.font);
  const int spacing = (rec.flags >> kSpacingShift) & 3;
  if (spacing == kSpacing8) c.nine_dots = false;
  if (spacing == kSpacing9) c.nine_dots = true;
  return c;
}
