/*
 * Runs bytes through a libvterm terminal and checks single cells of the result against a DOS
 * character and attribute byte. feed() changes the terminal, cell() and the cursor readers take
 * its state back out in 1-based coordinates, and cell_mismatch() judges one such cell. It compares
 * glyph, foreground, background and blink in that order and stops at the first difference, so a
 * cell wrong in two ways reports one of them.
 */
#include "vt_screen.h"

#include "console/cp437.h"

VtScreen::VtScreen(int rows, int cols) : rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  callbacks_.settermprop = &VtScreen::on_termprop;
  // libvterm keeps this pointer, not a copy, so the table is a member that lives as long as the
  // terminal.
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_reset(screen_, 1);
}

VtScreen::~VtScreen() { vterm_free(vt_); }

int VtScreen::on_termprop(VTermProp prop, VTermValue* val, void* user) {
  if (prop == VTERM_PROP_CURSORVISIBLE)
    static_cast<VtScreen*>(user)->cursor_visible_ = val->boolean;
  return 1;
}

void VtScreen::feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

VtCell VtScreen::cell(int row, int col) const {
  VTermScreenCell c;
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
  return VtCell{c.chars[0], c.fg, c.bg, c.attrs.blink != 0};
}

int VtScreen::cursor_row() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int VtScreen::cursor_col() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

uint32_t first_code_point(std::string_view s) {
  if (s.empty()) return 0;
  // Missing continuation bytes count as 0, so a cut-off text is not read past its end. E2 96 88
  // gives 0x2000 | 0x580 | 0x08 = 0x2588.
  auto b = [&](size_t i) { return i < s.size() ? uint32_t(uint8_t(s[i])) & 0x3F : 0; };
  uint32_t lead = uint8_t(s[0]);
  if (lead < 0x80) return lead;
  if (lead < 0xE0) return (lead & 0x1F) << 6 | b(1);
  if (lead < 0xF0) return (lead & 0x0F) << 12 | b(1) << 6 | b(2);
  return (lead & 0x07) << 18 | b(1) << 12 | b(2) << 6 | b(3);
}

namespace {

// The colour the terminal must hold for VGA colour `vga` in `mode`; `fg` picks the side.
// Texts are built only for a mismatch: this runs for every cell of every frame.
std::string colour_mismatch(const VTermColor& got, int vga, bool fg, ColorMode mode) {
  const char* side = fg ? "fg " : "bg ";
  bool is_default = fg ? VTERM_COLOR_IS_DEFAULT_FG(&got) : VTERM_COLOR_IS_DEFAULT_BG(&got);
  // Without colour the attribute is not looked at: the cell has to keep the terminal's own
  // default.
  if (mode == ColorMode::None) return is_default ? "" : std::string(side) + "not default";
  if (VTERM_COLOR_IS_DEFAULT_FG(&got) || VTERM_COLOR_IS_DEFAULT_BG(&got))
    return std::string(side) + "is the terminal default";
  if (mode == ColorMode::Truecolor) {
    Rgb want = vga_rgb(vga);
    if (!VTERM_COLOR_IS_RGB(&got)) return std::string(side) + "not RGB";
    Rgb have{got.rgb.red, got.rgb.green, got.rgb.blue};
    if (have == want) return "";
    return std::string(side) + "RGB differs for colour " + std::to_string(vga);
  }
  // Bright colours, those with bit 3 set, sit 8 above the index from vga_to_ansi().
  int want = mode == ColorMode::Colors256 ? vga_to_256(vga) : vga_to_ansi(vga) + (vga & 8);
  if (!VTERM_COLOR_IS_INDEXED(&got)) return std::string(side) + "not indexed";
  if (got.indexed.idx == want) return "";
  return std::string(side) + "index " + std::to_string(got.indexed.idx) + " want " +
         std::to_string(want);
}

}  // namespace

std::string cell_mismatch(const VtCell& got, uint8_t ch, uint8_t attr, ColorMode mode,
                          bool ice) {
  // Attribute 0x9E is background 1 with blink, or with `ice` background 9 without; the foreground
  // is 14 both ways.
  int bg = ice ? attr >> 4 : (attr >> 4) & 7;
  bool blink = !ice && (attr & 0x80) != 0;
  uint32_t want = first_code_point(cp437_glyph(ch));
  bool erased_blank = got.ch == 0 && want == ' ';  // erased in the cell's colours
  if (got.ch != want && !erased_blank)
    return "glyph U+" + std::to_string(got.ch) + " want U+" + std::to_string(want);
  std::string fg = colour_mismatch(got.fg, attr & 15, true, mode);
  if (!fg.empty()) return fg;
  std::string bg_text = colour_mismatch(got.bg, bg, false, mode);
  if (!bg_text.empty()) return bg_text;
  if (got.blink != blink) return "blink differs";
  return "";
}
