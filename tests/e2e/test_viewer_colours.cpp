// Colours past the sixteen in the viewer: an extended ANSI picture and a TundraDraw one
// show their cells' colours exactly on a 24-bit terminal and as the nearest xterm entry
// on a 256-colour one, before and after the window scrolls.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/door_session.h"
#include "tests/e2e/viewer_session.h"

namespace {

using e2e::Harness;
using viewer_e2e::ArtDir;
using viewer_e2e::zyrnox;

// The picture row of the coloured cells, below the first window, and the rows in all.
constexpr int kColourRow = 30;
constexpr int kPictureRows = 60;

// Three cells G, F, P on one background on row `colour_row`: G in 38;2, F in 38;5;62,
// P in PabloDraw's form.
std::string extended_ansi(int colour_row = kColourRow) {
  std::string s;
  for (int r = 0; r < kPictureRows; ++r) {
    if (r == colour_row)
      s += "\x1b[38;2;10;200;30;48;2;250;140;0mG\x1b[38;5;62mF\x1b[1;100;100;220tP\x1b[0m";
    s += "\r\n";
  }
  return s;
}

std::string u32_be(uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
std::string tundra_colour(uint8_t r, uint8_t g, uint8_t b) {
  return {'\0', char(r), char(g), char(b)};
}

// The same cells as TundraDraw writes them: a position, then a character with both
// colours, two with a foreground; a grey blank on the last row makes the rows.
std::string tundra(int colour_row = kColourRow) {
  std::string s = "\x18TUNDRA24";
  s += '\x01' + u32_be(uint32_t(colour_row)) + u32_be(0);
  s += '\x06' + std::string("G") + tundra_colour(10, 200, 30) + tundra_colour(250, 140, 0);
  s += '\x02' + std::string("F") + tundra_colour(95, 95, 215);
  s += '\x02' + std::string("P") + tundra_colour(100, 100, 220);
  s += '\x01' + u32_be(kPictureRows - 1) + u32_be(0);
  s += '\x06' + std::string(" ") + tundra_colour(170, 170, 170) + tundra_colour(0, 0, 0);
  return s;
}

// What each cell must show: its RGB on a 24-bit terminal, and the xterm entry worked out
// by hand from the cube levels 0,95,135,175,215,255 (entry 16 + 36r + 6g + b).
struct Side {
  Rgb rgb;
  int entry;
};
struct Want {
  const char* glyph;
  Side fg, bg;
};
constexpr Side kOrange{{250, 140, 0}, 208};  // cube 5,2,0
constexpr Want kCells[] = {
    {"G", {{10, 200, 30}, 40}, kOrange},    // cube 0,4,0
    {"F", {{95, 95, 215}, 62}, kOrange},    // entry 62 itself
    {"P", {{100, 100, 220}, 62}, kOrange},  // cube 1,1,4
};

std::string side_fault(const e2e::Colour& got, const Side& want, bool truecolor) {
  if (truecolor) {
    if (got.indexed || got.is_default) return "not an RGB colour";
    if (got.rgb == want.rgb) return "";
    return "RGB " + std::to_string(got.rgb.r) + "," + std::to_string(got.rgb.g) + "," +
           std::to_string(got.rgb.b);
  }
  if (!got.indexed) return "not an indexed colour";
  return got.index == want.entry ? "" : "entry " + std::to_string(got.index);
}

// The coloured cells on display row `row`: "" when each shows what it must.
std::string row_fault(const Harness& h, int row, bool truecolor) {
  for (int i = 0; i < 3; ++i) {
    const e2e::Cell c = h.cell(row, 1 + i);
    const Want& w = kCells[i];
    if (c.glyph != w.glyph) return std::string(w.glyph) + ": glyph " + c.glyph;
    std::string f = side_fault(c.fg, w.fg, truecolor);
    if (!f.empty()) return std::string(w.glyph) + " fg: " + f;
    f = side_fault(c.bg, w.bg, truecolor);
    if (!f.empty()) return std::string(w.glyph) + " bg: " + f;
  }
  return "";
}

TEST(ViewerColours, ExactIn24BitNearestIn256BeforeAndAfterAScroll) {
  struct Picture {
    const char* name;
    std::string bytes;
  };
  const Picture pictures[] = {{"ext.ans", extended_ansi()}, {"pic.tnd", tundra()}};
  for (const Picture& pic : pictures) {
    for (bool truecolor : {true, false}) {
      SCOPED_TRACE(std::string(pic.name) + (truecolor ? " 24-bit" : " 256"));
      ArtDir dir;
      dir.write(pic.name, pic.bytes);
      e2e::Options o = zyrnox(dir, {pic.name});
      if (!truecolor) o.colorterm = std::nullopt;  // TERM xterm-256color alone
      Harness h(o);
      // Down until the coloured row shows on the last display row, then ten more rows.
      ASSERT_TRUE(h.wait_until([&] { return h.row_text(1).find(pic.name) != std::string::npos; }));
      const int first_top = kColourRow - 23;  // picture row on display row 2
      for (int k = 0; k < first_top; ++k) h.send(e2e::key::Down);
      ASSERT_TRUE(h.wait_until([&] { return h.cell(25, 1).glyph == "G"; }));
      EXPECT_EQ(row_fault(h, 25, truecolor), "") << "on the last row";
      h.send(e2e::key::PageDown);
      ASSERT_TRUE(h.wait_until([&] { return h.cell(15, 1).glyph == "G"; }));
      EXPECT_EQ(row_fault(h, 15, truecolor), "") << "after Page Down";
      EXPECT_NE(h.cell(16, 1).glyph, "G");
      h.send_esc();
      ASSERT_TRUE(h.wait_exit());
      EXPECT_EQ(h.exit_code(), 0);
    }
  }
}

// A door's caller has the sixteen: each cell shows the nearest of them, worked out by
// hand from the VGA colours (the background from the eight without blink).
TEST(ViewerColours, ADoorShowsTheNearestOfTheSixteen) {
  // G: green on brown; F and P: bright blue on brown.
  const int kWant[] = {0x62, 0x69, 0x69};
  const char* kGlyphs[] = {"G", "F", "P"};
  struct Picture {
    const char* name;
    std::string bytes;
  };
  const Picture pictures[] = {{"ext.ans", extended_ansi(0)}, {"pic.tnd", tundra(0)}};
  for (const Picture& pic : pictures) {
    SCOPED_TRACE(pic.name);
    ArtDir dir;
    dir.write(pic.name, pic.bytes);
    door_e2e::DoorOptions o;
    o.program = "zyrnox";
    o.args = {dir.file(pic.name)};
    door_e2e::DoorRun door(o);
    ASSERT_TRUE(door.h.wait_until([&] { return door.h.cell(2, 3).glyph == "P"; }))
        << door.h.screen_text();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(door.h.cell(2, 1 + i).glyph, kGlyphs[i]);
      EXPECT_EQ(e2e::bbs_attr(door.h.cell(2, 1 + i)), kWant[i]) << kGlyphs[i];
    }
  }
}

// A palette of the picture's own (XBin's) shows exactly in 24-bit colour, and as the
// nearest xterm entry in 256: colour 1 is 63,32,0 of six bits (255,130,0), colour 0 is
// 0,0,16 (0,0,65).
TEST(ViewerColours, AnOwnPaletteShowsExactIn24BitNearestIn256) {
  std::string x = "XBIN\x1a";
  auto u16 = [](int v) { return std::string{char(v & 255), char(v >> 8)}; };
  x += u16(80) + u16(30) + '\x10' + '\x01';  // 80 x 30, 16 dot rows, a palette
  std::string palette(48, '\0');
  palette[2] = 16;                                 // colour 0: 0,0,16
  palette[3] = 63, palette[4] = 32, palette[5] = 0;  // colour 1: 63,32,0
  for (int i = 2; i < 16; ++i) palette[size_t(3 * i)] = char(4 * i);  // others: reds
  x += palette;
  for (int cell = 0; cell < 80 * 30; ++cell) x += cell == 20 * 80 ? "X\x01" : std::string(" \x00", 2);
  for (bool truecolor : {true, false}) {
    SCOPED_TRACE(truecolor ? "24-bit" : "256");
    ArtDir dir;
    dir.write("pal.xb", x);
    e2e::Options o = zyrnox(dir, {"pal.xb"});
    if (!truecolor) o.colorterm = std::nullopt;
    Harness h(o);
    ASSERT_TRUE(h.wait_until([&] { return h.cell(22, 1).glyph == "X"; }));
    for (int pass = 0; pass < 2; ++pass) {
      const int row = pass == 0 ? 22 : 16;  // after Page Down the window stops at row 6
      const e2e::Cell c = h.cell(row, 1);
      EXPECT_EQ(side_fault(c.fg, {{255, 130, 0}, 208}, truecolor), "") << "row " << row;  // cube 5,2,0
      EXPECT_EQ(side_fault(c.bg, {{0, 0, 65}, 17}, truecolor), "") << "row " << row;      // cube 0,0,1
      EXPECT_EQ(side_fault(h.cell(row, 2).bg, {{0, 0, 65}, 17}, truecolor), "") << "a blank";
      if (pass == 0) {
        h.send(e2e::key::PageDown);
        ASSERT_TRUE(h.wait_until([&] { return h.cell(16, 1).glyph == "X"; }));
      }
    }
    h.send_esc();
    ASSERT_TRUE(h.wait_exit());
  }
}

}  // namespace
