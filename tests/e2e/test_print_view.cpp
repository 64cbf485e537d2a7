// `zyrnox --print` of the bundled art, shown by a terminal, looks exactly like the
// viewer's pages of the same picture: glyphs, colours and blink of every row, with the
// rows that --print leaves out black in the viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/viewer_session.h"

namespace {

using e2e::Harness;

const std::string kArt = ZRX_SOURCE_DIR "/art";
constexpr int kPageRows = 400;
constexpr int kWindowRows = 24;  // picture rows under the status line of 25 lines

// What a cell looks like: its glyph (blanks alike), the background and, when something
// is drawn, the foreground, as VGA colours (the terminal's default background is
// black), and blink.
struct Look {
  std::string glyph;
  int fg, bg;
  bool blink;
  friend bool operator==(const Look&, const Look&) = default;
};

Look look_of(const e2e::Cell& c) {
  bool blank = c.glyph == " " || c.glyph == "\u00A0";
  int bg = c.bg.is_default ? 0 : menu_e2e::vga_of(c.bg);
  return {blank ? " " : c.glyph, blank ? -1 : menu_e2e::vga_of(c.fg), bg, c.blink};
}

std::string describe(const Look& l) {
  return "\"" + l.glyph + "\" fg " + std::to_string(l.fg) + " bg " + std::to_string(l.bg) +
         (l.blink ? " blink" : "");
}

// The black blank that the viewer shows for a zero cell.
const Look kBlack{" ", -1, 0, false};

std::vector<std::string> bundled_pictures() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(kArt))
    if (e.path().extension() == ".ans") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

e2e::Options zyrnox(std::vector<std::string> args, int rows) {
  e2e::Options o;
  o.program = ZRX_BINARY_DIR "/zyrnox";
  o.cwd = kArt;
  o.args = std::move(args);
  o.rows = rows;
  o.colorterm = "truecolor";
  return o;
}

// The picture's rows as `zyrnox --print` shows them on a terminal tall enough for all.
std::vector<std::vector<Look>> printed(const std::string& name, std::string& fault) {
  Harness h(zyrnox({"--print", "--colors=24bit", name}, kPageRows + 1));
  if (!h.wait_exit() || h.exit_code() != 0) {
    fault = "--print did not end with status 0:\n" + h.screen_text();
    return {};
  }
  // Every line ends with a line feed, so the cursor stands on the row below the last.
  int lines = h.cursor().row - 1;
  std::vector<std::vector<Look>> rows(size_t(lines), std::vector<Look>(80));
  for (int r = 0; r < lines; ++r)
    for (int c = 0; c < 80; ++c) rows[size_t(r)][size_t(c)] = look_of(h.cell(r + 1, c + 1));
  return rows;
}

// The first cell of the viewer's window (from picture row `top`) that differs from the
// printed picture, or "".
std::string window_fault(const Harness& h, int top, const std::vector<std::vector<Look>>& want) {
  for (int i = 0; i < kWindowRows; ++i) {
    int r = top + i;
    for (int c = 0; c < 80; ++c) {
      Look got = look_of(h.cell(i + 2, c + 1));
      Look w = r < int(want.size()) ? want[size_t(r)][size_t(c)] : kBlack;
      if (got != w)
        return "picture row " + std::to_string(r) + ", column " + std::to_string(c) +
               ": viewer " + describe(got) + ", --print " + describe(w);
    }
  }
  return "";
}

class PrintMatchesViewer : public testing::TestWithParam<std::string> {};

// Window after window, 20 rows apart (each window is 24 rows), down to the last printed
// row or the bottom of the page.
TEST_P(PrintMatchesViewer, EveryWindow) {
  const std::string& name = GetParam();
  std::string fault;
  std::vector<std::vector<Look>> want = printed(name, fault);
  ASSERT_EQ(fault, "");
  ASSERT_FALSE(want.empty()) << name << " printed nothing";

  Harness h(zyrnox({name}, 25));
  ASSERT_TRUE(h.wait_until([&] { return h.row_text(1).find(name) != std::string::npos; }))
      << h.screen_text();
  int last_top = std::min(int(want.size()), kPageRows) - kWindowRows;
  for (int top = 0;; top += 20) {
    top = std::min(top, kPageRows - kWindowRows);
    ASSERT_TRUE(h.wait_until([&] { return window_fault(h, top, want).empty(); }, 3000))
        << name << ", window from row " << top << ": " << window_fault(h, top, want);
    if (top >= last_top) break;
    h.send("QQ");  // 20 rows down
  }
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
}

INSTANTIATE_TEST_SUITE_P(BundledArt, PrintMatchesViewer, testing::ValuesIn(bundled_pictures()),
                         [](const testing::TestParamInfo<std::string>& p) {
                           std::string n = p.param;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
