// Helpers of the viewer's end-to-end tests: zyrnox started with arguments in a fresh
// directory, numbered pictures, and the status texts as the terminal shows them.
#pragma once
#include <string>
#include <vector>

#include "tests/e2e/harness/harness.h"
#include "tests/e2e/menu_session.h"
#include "tests/support/viewer_scenarios.h"

namespace viewer_e2e {

using menu_e2e::ArtDir;
using menu_e2e::glyphs;

// zyrnox with `args` in `dir`, on a terminal of `rows` rows with 24-bit colour.
inline e2e::Options zyrnox(const ArtDir& dir, std::vector<std::string> args, int rows = 25) {
  e2e::Options o = menu_e2e::zyrnox_in(dir, rows);
  o.args = std::move(args);
  return o;
}

// `rows` lines "ROW 000", "ROW 001", ..., each ended by CR LF: row r of the picture
// names itself.
inline std::string numbered(int rows) { return test_support::picture_bytes({"", rows, ""}); }

// The picture row shown on a display row, from its name; -1 when it shows none.
inline int shown_row(const e2e::Harness& h, int display_row) {
  std::string t = h.row_text(display_row);
  if (t.rfind("ROW ", 0) != 0 || t.size() < 7) return -1;
  return std::stoi(t.substr(4, 3));
}

using menu_e2e::row_blank;

// The entry status line as the terminal shows it.
inline std::string entry_status(int lines, const std::string& name) {
  return glyphs(test_support::entry_status(lines, name));
}

inline const std::string kExitLine = "ZyRNoX ANSi Viewer - [\xEA\xE5]/[ZyRNoX]  ";

// Waits until row 1 reads `text`.
inline bool wait_row1(e2e::Harness& h, const std::string& text) {
  return h.wait_until([&] { return h.row_text(1) == text; });
}

}  // namespace viewer_e2e
