// The text fonts a picture can be drawn in, found by name and code page.
#include "image/pc_fonts.h"

#include <array>

#include "image/font_tables.h"
#include "pc/name_table.h"

namespace {

constexpr NamedValue<PcFontId> kFontNames[] = {
    {"vga", PcFontId::Vga},
    {"ega", PcFontId::Ega},
    {"bios", PcFontId::Bios},
    {"topaz", PcFontId::Topaz},
};

constexpr int kTopazRows = 8;
constexpr int kPcFonts = 3;  // Vga, Ega, Bios: those with a table for each code page

// Topaz with every dot row twice.
const uint8_t* topaz_interlaced() {
  static const auto rows = [] {
    std::array<uint8_t, 256 * 2 * kTopazRows> t{};
    for (int ch = 0; ch < 256; ++ch)
      for (int r = 0; r < 2 * kTopazRows; ++r) t[size_t(ch * 2 * kTopazRows + r)] = kGlyphsTopaz[ch][r / 2];
    return t;
  }();
  return rows.data();
}

// In PcFontId order, each in every code page. The VGA's 8x16 font fills its 400-line
// mode; the EGA's 8x14 a 350-line one; the 8x8 font the VGA's 400-line 50-row mode.
struct FontTable {
  std::array<std::array<PcFont, kCodePageCount>, kPcFonts> pc;
  PcFont topaz;
};

const FontTable& fonts() {
  static const FontTable table = [] {
    FontTable t{};
    for (int p = 0; p < kCodePageCount; ++p) {
      t.pc[0][size_t(p)] = {16, 400, &kGlyphsVga[p][0][0], &kGlyphsVga9[p][0][0], kGlyphsVgaLacks[p]};
      t.pc[1][size_t(p)] = {14, 350, &kGlyphsEga[p][0][0], &kGlyphsEga[p][0][0], kGlyphsEgaLacks[p]};
      t.pc[2][size_t(p)] = {8, 400, &kGlyphsBios[p][0][0], &kGlyphsBios[p][0][0], kGlyphsBiosLacks[p]};
    }
    const uint8_t* topaz = topaz_interlaced();
    t.topaz = {2 * kTopazRows, 400, topaz, topaz, kGlyphsTopazLacks};
    return t;
  }();
  return table;
}

}  // namespace

const PcFont& pc_font(PcFontId id, CodePage page) {
  if (id == PcFontId::Topaz) return fonts().topaz;
  return fonts().pc[static_cast<size_t>(id)][static_cast<size_t>(page)];
}

std::optional<PcFontId> pc_font_named(std::string_view name) {
  return value_named(kFontNames, name);
}
