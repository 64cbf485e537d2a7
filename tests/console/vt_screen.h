// A libvterm terminal for the console tests: feed it bytes, read its screen back.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "console/palette.h"

#include <vterm.h>

struct VtCell {
  uint32_t ch;  // first code point, 0 for a cell never written
  VTermColor fg, bg;
  bool blink;
};

class VtScreen {
 public:
  VtScreen(int rows, int cols);
  ~VtScreen();
  VtScreen(const VtScreen&) = delete;
  VtScreen& operator=(const VtScreen&) = delete;

  void feed(std::string_view bytes);
  VtCell cell(int row, int col) const;  // 1-based
  int cursor_row() const;               // 1-based
  int cursor_col() const;
  bool cursor_visible() const { return cursor_visible_; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }

 private:
  static int on_termprop(VTermProp prop, VTermValue* val, void* user);
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  int rows_, cols_;
  bool cursor_visible_ = true;
};

// Empty when terminal cell `got` shows the glyph of byte `ch` in the colours and blink of
// attribute `attr` as colour mode `mode` sends them; else what differs. A blank may
// also be an erased cell (no character) in those colours. With `ice`, bit 7 is the
// bright half of the background and nothing blinks.
std::string cell_mismatch(const VtCell& got, uint8_t ch, uint8_t attr, ColorMode mode,
                          bool ice = false);

// The first code point of a UTF-8 text.
uint32_t first_code_point(std::string_view utf8);
