/*
 * Runs a libvterm terminal in memory: bytes go in through feed, and the screen state is read back
 * afterwards. While feed parses, libvterm calls the static callbacks, which find their object
 * through the user pointer and update its flags, bell count or reply handler.
 */
#include "tests/support/vt_screen.h"

#include <string>
#include <utility>


VtScreen::VtScreen(int rows, int cols, test_support::Cp437Client client)
    : rows_(rows), cols_(cols), client_(client) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  if (client != test_support::Cp437Client::None) vterm_state_set_bold_highbright(vterm_obtain_state(vt_), 1);
  vterm_output_set_callback(vt_, &VtScreen::on_output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  // libvterm keeps a pointer to this table, not a copy, so it is a member that lives as long as
  // the terminal.
  callbacks_.settermprop = &VtScreen::on_termprop;
  callbacks_.bell = &VtScreen::on_bell;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  // Reset comes after the callbacks are set, so the starting cursor visibility reaches
  // on_termprop.
  vterm_screen_reset(screen_, 1);
}

// Frees the screen and state as well, since both belong to vt_.
VtScreen::~VtScreen() { vterm_free(vt_); }

int VtScreen::on_termprop(VTermProp prop, VTermValue* val, void* user) {
  auto* vt = static_cast<VtScreen*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) vt->cursor_visible_ = val->boolean != 0;
  if (prop == VTERM_PROP_ALTSCREEN) vt->altscreen_ = val->boolean != 0;
  return 1;
}

int VtScreen::on_bell(void* user) {
  ++static_cast<VtScreen*>(user)->bells_;
  return 1;
}

void VtScreen::on_output(const char* s, size_t len, void* user) {
  auto* vt = static_cast<VtScreen*>(user);
  // A reply arrives during feed, and the view is good only for the call.
  if (vt->reply_) vt->reply_(std::string_view(s, len));
}

void VtScreen::feed(std::string_view bytes) {
  if (client_ != test_support::Cp437Client::None) {
    const std::string utf8 = test_support::cp437_stream_to_utf8(bytes, client_);
    vterm_input_write(vt_, utf8.data(), utf8.size());
  } else {
    vterm_input_write(vt_, bytes.data(), bytes.size());
  }
  vterm_screen_flush_damage(screen_);
}

VTermScreenCell VtScreen::full_cell(int row, int col) const {
  // Zeroed first, so a position off the screen gives an empty cell; row 1, column 1 is libvterm's
  // 0, 0.
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
  return c;
}

VtCell VtScreen::cell(int row, int col) const {
  VTermScreenCell c = full_cell(row, col);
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

void VtScreen::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
}
