// zyrnox --baud=1200 in a terminal: part-way through, the screen is the window of a
// render of a prefix of the text, and later of a longer one; the status line is the
// usual one; a key shows the whole picture at once, and the keys then work as usual.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "tests/e2e/pc_cells.h"
#include "tests/e2e/viewer_session.h"
#include "picture/ansi.h"

namespace {

using e2e::Harness;
using viewer_e2e::ArtDir;

constexpr int kWindowRows = 24;

// 22 coloured rows of about 70 characters with a gap made by ESC[3C, ended by CR LF in
// the file; `text` is what the viewer reads (the carriage returns dropped).
struct Picture {
  std::string file, text;
};

Picture picture() {
  Picture p;
  for (int r = 0; r < 22; ++r) {
    std::string row = "\x1b[1;3" + std::to_string(1 + r % 7) + "mRow " + std::to_string(r) + " ";
    for (int k = 0; k < 30; ++k) row += char('a' + (r + k) % 26);
    row += "\x1b[3C";
    for (int k = 0; k < 25; ++k) row += char('A' + (r + k) % 26);
    p.text += row + "\n";
    p.file += row + "\r\n";
  }
  return p;
}

// The glyphs of display rows 2-25 as a render of the first `k` bytes of `text` shows
// them (the window at the picture's top).
std::vector<std::string> window_of(const std::string& text, size_t k, int& max_row) {
  std::vector<uint8_t> page(kVirtualBytes, 0);
  PageCursor saved;
  max_row = render_ansi({reinterpret_cast<const uint8_t*>(text.data()), k},
                        {page.data(), kCols, kVirtualRows}, saved)
                .max_row;
  std::vector<std::string> rows;
  for (int r = 0; r < kWindowRows; ++r) {
    std::string cp437;
    for (int c = 0; c < kCols; ++c) {
      const uint8_t ch = page[size_t(cell_offset(r, c))];
      cp437 += ch == 0 ? ' ' : char(ch);
    }
    rows.push_back(e2e::glyphs(cp437));
  }
  return rows;
}

std::vector<std::string> screen_window(const Harness& h) {
  std::vector<std::string> rows;
  for (int r = 2; r <= kWindowRows + 1; ++r) rows.push_back(h.row_text(r));
  return rows;
}

// The length of a prefix whose render the screen shows, or -1. A frame may be on its
// way, so the screen is read again a few times.
int shown_prefix(Harness& h, const std::string& text) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    const std::vector<std::string> screen = screen_window(h);
    int max_row = 0;
    for (size_t k = 0; k <= text.size(); ++k)
      if (window_of(text, k, max_row) == screen) return int(k);
    h.wait_quiet(5, 50);
  }
  return -1;
}

TEST(ViewerPlayback, PartWayThePrefixThenAKeyShowsTheWhole) {
  ArtDir dir;
  const Picture pic = picture();
  dir.write("pic.ans", pic.file);
  Harness h(viewer_e2e::zyrnox(dir, {"--baud=1200", "pic.ans"}));
  ASSERT_TRUE(h.started()) << h.error();
  int whole_max_row = 0;
  const std::vector<std::string> whole = window_of(pic.text, pic.text.size(), whole_max_row);

  // 120 characters a second: row 3 of the display fills within about 2 seconds, and the
  // whole text would take 13.
  ASSERT_TRUE(h.wait_until([&] { return h.row_text(3).find("Row 1 ") == 0; }));
  EXPECT_EQ(h.row_text(1), viewer_e2e::entry_status(whole_max_row, "pic.ans"));
  const int early = shown_prefix(h, pic.text);
  ASSERT_GT(early, 0);
  ASSERT_LT(early, int(pic.text.size()));
  EXPECT_NE(screen_window(h), whole);

  ASSERT_TRUE(h.wait_until([&] { return h.row_text(5).find("Row 3 ") == 0; }));
  const int later = shown_prefix(h, pic.text);
  EXPECT_GT(later, early);
  ASSERT_LT(later, int(pic.text.size()));

  // Any key: the whole picture at once (well before the 8 seconds the rest would take).
  h.send("x");
  EXPECT_TRUE(h.wait_until([&] { return screen_window(h) == whole; }, 3000));
  // Then the keys work as usual: Down scrolls the window by a row.
  h.send(e2e::key::Down);
  EXPECT_TRUE(h.wait_until([&] { return h.row_text(2).find("Row 1 ") == 0; }, 3000));
  h.send_esc();
  EXPECT_TRUE(h.wait_text("ZyRNoX ANSi Viewer"));
  EXPECT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

}  // namespace
