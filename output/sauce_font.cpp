// The font, letter spacing and shape a SAUCE record asks for.
#include "output/sauce_font.h"

#include "pc/name_table.h"
#include "picture/art_font.h"

namespace {

// The fonts of the records' list this program draws, with the fallbacks the record's
// authors give: VGA25G as VGA, EGA43 as the 8x8 font of the 43-line mode (as VGA50),
// and every Amiga font as Topaz, the only one a Debian package has.
constexpr NamedValue<PcFontId> kFontNames[] = {
    {"IBM VGA", PcFontId::Vga},   {"IBM VGA50", PcFontId::Bios}, {"IBM VGA25G", PcFontId::Vga},
    {"IBM EGA", PcFontId::Ega},   {"IBM EGA43", PcFontId::Bios},
};

// TFlags bits 1-2, the letter spacing: 01 8-dot cells, 10 9-dot cells (00 and 11 say
// nothing); bits 3-4, the aspect ratio: 01 stretch to the old monitor's shape.
constexpr int kSpacingShift = 1;
constexpr int kSpacing8 = 1, kSpacing9 = 2;
constexpr int kAspectShift = 3;
constexpr int kAspectStretch = 1;

}  // namespace

SauceFontChoice sauce_font_choice(const SauceRecord& rec) {
  SauceFontChoice c;
  const ArtFontName name = art_font_named(rec.font);
  c.font = name.machine == ArtMachine::Amiga ? PcFontId::Topaz : value_named(kFontNames, name.base);
  const int spacing = (rec.flags >> kSpacingShift) & 3;
  if (spacing == kSpacing8) c.nine_dots = false;
  if (spacing == kSpacing9) c.nine_dots = true;
  c.stretch = ((rec.flags >> kAspectShift) & 3) == kAspectStretch;
  return c;
}
