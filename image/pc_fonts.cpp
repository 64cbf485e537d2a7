// The PC text fonts a picture can be drawn in, found by name.
#include "image/pc_fonts.h"

#include "pc/name_table.h"
#include "image/font_tables.h"

namespace {

constexpr NamedValue<PcFontId> kFontNames[] = {
    {"vga", PcFontId::Vga},
    {"ega", PcFontId::Ega},
    {"bios", PcFontId::Bios},
};

// In PcFontId order. The VGA's 8x16 font fills its 400-line mode; the EGA's 8x14 a
// 350-line one; the 8x8 font the VGA's 400-line 50-row mode.
const PcFont kFonts[] = {
    {16, 400, &kGlyphsVga[0][0], &kGlyphsVga9[0][0]},
    {14, 350, &kGlyphsEga[0][0], &kGlyphsEga[0][0]},
    {8, 400, &kGlyphsBios[0][0], &kGlyphsBios[0][0]},
};

}  // namespace

const PcFont& pc_font(PcFontId id) { return kFonts[static_cast<int>(id)]; }

std::optional<PcFontId> pc_font_named(std::string_view name) {
  return value_named(kFontNames, name);
}
