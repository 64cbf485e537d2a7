// A libvterm terminal for the tests: feed it bytes, read its screen back. The presenter
// tests and the end-to-end harness both read the terminal through it.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include <vterm.h>

#include "tests/support/cp437_stream.h"

struct VtCell {
  uint32_t ch;  // first code point, 0 for a cell never written
  VTermColor fg, bg;
  bool blink;
};

class VtScreen {
 public:
  // `client`: a code page 437 display, a BBS caller's or a local one: the bytes are
  // decoded as tests/support/cp437_stream.h does, and bold with colours 30-37 shows the
  // bright ones.
  VtScreen(int rows, int cols, test_support::Cp437Client client = test_support::Cp437Client::None);
  ~VtScreen();
  VtScreen(const VtScreen&) = delete;
  VtScreen& operator=(const VtScreen&) = delete;

  void feed(std::string_view bytes);
  VtCell cell(int row, int col) const;  // 1-based
  // Everything libvterm holds for a cell: all its characters, its width and attributes.
  VTermScreenCell full_cell(int row, int col) const;
  int cursor_row() const;               // 1-based
  int cursor_col() const;
  bool cursor_visible() const { return cursor_visible_; }
  bool altscreen() const { return altscreen_; }
  int bells() const { return bells_; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  void resize(int rows, int cols);
  // What the terminal answers (cursor reports and the like) goes to `reply`.
  void on_reply(std::function<void(std::string_view)> reply) { reply_ = std::move(reply); }

 private:
  static int on_termprop(VTermProp prop, VTermValue* val, void* user);
  static int on_bell(void* user);
  static void on_output(const char* s, size_t len, void* user);
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  int rows_, cols_;
  test_support::Cp437Client client_;
  bool cursor_visible_ = true, altscreen_ = false;
  int bells_ = 0;
  std::function<void(std::string_view)> reply_;
};
