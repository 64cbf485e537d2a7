// Helpers of the form's end-to-end tests: zrx_app (or zrx_app_extra) started in a fresh
// directory of its own, where it appends ZYRNOX.APP, and the screen read back as glyphs
// and PC colours.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "tests/e2e/harness/harness.h"
#include "tests/e2e/pc_cells.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf8.h"

namespace form_e2e {

using e2e::cells;
using e2e::glyphs;
using e2e::vga_of;

// The PC attribute byte a cell shows, with its blink bit; -1 outside the palette.
inline int attr_of(const e2e::Cell& c) { return e2e::pc_attr(c); }

// One run of a form program in its own directory, with 24-bit colour so that cell
// colours read back as the VGA colours themselves.
class FormRun {
 public:
  explicit FormRun(const char* program = "zrx_app") : h(options(dir_, program)) {}

  bool app_file_exists() const {
    return std::filesystem::exists(dir_.file("ZYRNOX.APP"));
  }
  std::string app_file() const { return test_support::read_file(dir_.file("ZYRNOX.APP")); }
  // The directory holds nothing (no file was touched).
  bool dir_empty() const { return std::filesystem::is_empty(dir_.path()); }

 private:
  static e2e::Options options(const test_support::TempDir& dir, const char* program) {
    e2e::Options o;
    o.program = std::string(ZRX_BINARY_DIR "/") + program;
    o.cwd = dir.path();
    o.colorterm = "truecolor";
    return o;
  }
  test_support::TempDir dir_{"zrx-form"};  // made before the program starts

 public:
  e2e::Harness h;
};

inline bool row_blank(const e2e::Harness& h, int row) {
  return cells(h, row, 1, 80) == std::string(80, ' ');
}

// Waits until the cells from row, col read `text` (UTF-8 glyphs).
inline bool wait_cells(e2e::Harness& h, int row, int col, std::string_view text) {
  const std::string want(text);
  const int length = static_cast<int>(test_support::utf8_length(want));
  return h.wait_until([&] { return cells(h, row, col, length) == want; });
}

}  // namespace form_e2e
