// Helpers of the menu's end-to-end tests: a directory with mv.dat and pictures, the
// program started in it, and the list rows read back from the terminal.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/harness/harness.h"
#include "tests/e2e/pc_cells.h"
#include "tests/support/temp_dir.h"

namespace menu_e2e {

using e2e::glyphs;
using e2e::vga_of;

// A fresh directory for one run, removed with everything in it at the end.
struct ArtDir : test_support::TempDir {
  ArtDir() : TempDir("zrx-menu") {}
};

// zyrnox without arguments in `dir`, with 24-bit colour so that cell colours read back
// as the VGA colours themselves.
inline e2e::Options zyrnox_in(const ArtDir& dir, int rows = 25) {
  e2e::Options o;
  o.program = ZRX_BINARY_DIR "/zyrnox";
  o.cwd = dir.path();
  o.rows = rows;
  o.colorterm = "truecolor";
  return o;
}

// The PC attribute byte a cell shows (blink left out); -1 for a colour outside the palette.
inline int attr_of(const e2e::Cell& c) {
  const int attr = e2e::pc_attr(c);
  return attr < 0 ? attr : attr & 0x7F;
}

inline std::string pad(const std::string& s, size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

struct Entry {
  std::string name, text;  // the text of the description, after its one blank
};

// mv.dat for the entries, LF line ends, ended by the marker.
inline std::string list_file(const std::vector<Entry>& entries) {
  std::string s;
  for (const Entry& e : entries) s += e.name + (e.text.empty() ? "" : " " + e.text) + "\n";
  return s + "*\n";
}

// Columns 17 to 64 of a list row holding `e` (names up to 12 characters), or blank.
inline std::string list_row(const Entry* e) {
  std::string name = e ? e->name : "", text = e ? e->text : "";
  return glyphs(pad(name, 12) + "\xDE \xDD " + pad(text, 32));
}

// The first list row that differs from the entries around `selection`, or "".
inline std::string list_fault(const e2e::Harness& h, const std::vector<Entry>& entries,
                              int selection) {
  for (int k = 0; k < 10; ++k) {
    int i = selection - 5 + k, row = 12 + k;
    bool valid = i >= 0 && i < static_cast<int>(entries.size());
    std::string want = list_row(valid ? &entries[i] : nullptr);
    std::string got = e2e::cells(h, row, 17, 48);  // columns 17 to 64
    if (got != want) return "row " + std::to_string(row) + ": \"" + got + "\", want \"" + want + "\"";
  }
  return "";
}

// Waits until the list shows the entries around `selection`.
inline bool wait_list(e2e::Harness& h, const std::vector<Entry>& entries, int selection) {
  return h.wait_until([&] { return list_fault(h, entries, selection).empty(); });
}

// Entries e00.ans ... with descriptions "Entry number 00" ...
inline std::vector<Entry> numbered(int n) {
  std::vector<Entry> v;
  for (int i = 0; i < n; ++i) {
    std::string k = (i < 10 ? "0" : "") + std::to_string(i);
    v.push_back({"e" + k + ".ans", "Entry number " + k});
  }
  return v;
}

}  // namespace menu_e2e
