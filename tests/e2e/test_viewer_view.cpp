// The file viewer through the real program: "Error!" with its key; what a cut picture
// lacked, said after the menu and the slideshow. The scrolling bounds,
// the status lines after each switch and the mode carried to the next file are shared
// scenarios (test_viewer_scenarios.cpp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/viewer_session.h"

namespace {

using e2e::Harness;
using viewer_e2e::ArtDir;
using viewer_e2e::entry_status;
using viewer_e2e::numbered;
using viewer_e2e::row_blank;
using viewer_e2e::shown_row;
using viewer_e2e::wait_row1;
using viewer_e2e::zyrnox;

// The display shows picture rows from `top` on below row 1, over `rows` display rows,
// and nothing below them.
bool window_at(const Harness& h, int top, int rows) {
  for (int r = 2; r <= rows; ++r) {
    if (shown_row(h, r) != top + r - 2) return false;
  }
  for (int r = rows + 1; r <= h.rows(); ++r) {
    if (!row_blank(h, r)) return false;
  }
  return true;
}

std::string where(const Harness& h) {
  return "row 2 shows " + std::to_string(shown_row(h, 2)) + "\n" + h.screen_text();
}

// A match that is gone by the time it is viewed: "Error!" where the cursor stands, one
// key, exit status 0; the files after it and the exit screen are not shown.
TEST(ViewerView, ErrorAndItsKey) {
  ArtDir dir;
  dir.write("a.ans", numbered(40));
  dir.write("b.ans", numbered(40));
  dir.write("c.ans", "NOT SHOWN\r\n");
  Harness h(zyrnox(dir, {"*.ans"}));
  ASSERT_TRUE(wait_row1(h, entry_status(40, "a.ans"))) << h.screen_text();
  ASSERT_EQ(unlink((dir.path() + "/b.ans").c_str()), 0);
  h.send("\x1b[B");
  ASSERT_TRUE(h.wait_until([&] { return window_at(h, 1, 25); })) << where(h);
  h.send("\r");
  ASSERT_TRUE(h.wait_until([&] { return h.row_text(1).rfind("Error!", 0) == 0; }))
      << h.screen_text();
  EXPECT_EQ(h.cursor().row, 1);
  EXPECT_EQ(h.cursor().col, 7);
  EXPECT_TRUE(window_at(h, 1, 25));  // the last window stays
  EXPECT_FALSE(h.wait_exit(500)) << "ended without waiting for a key";
  h.send("x");
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_FALSE(h.contains("NOT SHOWN"));
  EXPECT_FALSE(h.contains("ZyRNoX ANSi Viewer"));
}

// A cut picture of cells opened from the mv.dat menu or shown by the slideshow: once the
// screen is left, standard error says what it lacked, once however often it was shown.
// The XBin header by its layout: "XBIN", 0x1A, width 4 and height 2 (little-endian),
// font height 16, no flags; one cell of the eight follows.
TEST(ViewerView, WhatACutPictureLackedIsSaidAfterTheMenuAndTheSlideshow) {
  const std::string cut = std::string("XBIN\x1a\x04\x00\x02\x00\x10\x00", 11) + "a\x07";
  const std::string note = "cut.xb: shown without 7 of its 8 cells\n";
  struct Way {
    const char* name;
    std::vector<std::string> args;
    std::function<bool(Harness&)> walk;  // shows the picture twice and leaves
  };
  auto shown = [](Harness& h) { return h.wait_text("art/cut.xb]"); };
  const Way ways[] = {
      {"mv.dat menu", {},
       [&](Harness& h) {
         for (int k = 0; k < 2; ++k) {
           if (!h.wait_text("Cut picture")) return false;
           h.send("\r");
           if (!shown(h)) return false;
           h.send_esc();
         }
         if (!h.wait_text("Cut picture")) return false;
         h.send_esc();
         return true;
       }},
      {"slideshow", {"--slideshow=1", "art"},
       [](Harness& h) {
         for (const char* figure : {" 1/2  ", " 2/2  ", " 1/2  ", " 2/2  "})
           if (!h.wait_text(figure)) return false;
         h.send_esc();
         return true;
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ArtDir dir;
    ASSERT_TRUE(std::filesystem::create_directory(dir.path() + "/art"));
    dir.write("art/cut.xb", cut);
    dir.write("art/whole.ans", "WHOLE\r\n");
    dir.write("mv.dat", menu_e2e::list_file({{"art/cut.xb", "Cut picture"}}));
    e2e::Options o = zyrnox(dir, way.args);
    o.err = e2e::Stream::Pipe;
    Harness h(o);
    ASSERT_TRUE(way.walk(h)) << h.screen_text();
    ASSERT_TRUE(h.wait_exit()) << h.screen_text();
    EXPECT_EQ(h.exit_code(), 0);
    const std::string& err = h.err_bytes();
    const size_t at = err.find(note);
    EXPECT_NE(at, std::string::npos) << err;
    if (at == std::string::npos) continue;
    EXPECT_EQ(err.find(note, at + 1), std::string::npos) << "said twice: " << err;
    const size_t line = err.rfind('\n', at) == std::string::npos ? 0 : err.rfind('\n', at) + 1;
    EXPECT_EQ(err.substr(line, 8), "zyrnox: ") << err;  // a line of its own
  }
}

}  // namespace
