// Cells with colours of their own through the presenter: libvterm shows them exactly in
// 24-bit colour, as the nearest xterm entry in 256 colours and the nearest of the
// sixteen in 16, after every kind of change (colours only, a scroll, erased runs, the
// colours dropped again).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "console/presenter.h"
#include "frame_check.h"

namespace {

// The colours the frames use, with what a terminal of fewer colours must show for each,
// worked out by hand: the xterm cube levels 0,95,135,175,215,255 (entry 16 + 36r + 6g +
// b) and greys 8+10n (entry 232 + n); the sixteen as ANSI indexes (bright ones 8-15).
struct Own {
  Rgb rgb;
  int entry256;
  int ansi16;
};
constexpr Own kOwn[] = {
    {{10, 200, 30}, 40, 2},     // cube 0,4,0; VGA green
    {{250, 140, 0}, 208, 3},    // cube 5,2,0; VGA brown (ANSI yellow)
    {{100, 100, 220}, 62, 12},  // cube 1,1,4; VGA bright blue
    {{30, 30, 30}, 234, 0},     // grey 28; VGA black
};

uint32_t key_of(const Own& o) { return kOwnColour | uint32_t(o.rgb.r) << 16 | uint32_t(o.rgb.g) << 8 | o.rgb.b; }

const Own* own_of(uint32_t key) {
  for (const Own& o : kOwn)
    if (key_of(o) == key) return &o;
  return nullptr;
}

std::string own_mismatch(const VTermColor& got, const Own& o, ColorMode mode) {
  if (mode == ColorMode::Truecolor) {
    if (!VTERM_COLOR_IS_RGB(&got)) return "not RGB";
    const Rgb have{got.rgb.red, got.rgb.green, got.rgb.blue};
    return have == o.rgb ? "" : "RGB differs";
  }
  if (!VTERM_COLOR_IS_INDEXED(&got)) return "not indexed";
  const int want = mode == ColorMode::Colors256 ? o.entry256 : o.ansi16;
  if (got.indexed.idx == want) return "";
  return "index " + std::to_string(got.indexed.idx) + " want " + std::to_string(want);
}

CellColour& own_at(Frame& f, int row, int col) {
  if (f.colours.empty()) f.colours.assign(kPageCells, CellColour{});
  return f.colours[size_t((row - 1) * kCols + col - 1)];
}

// Every cell of the page as `f` holds it, each side its own colour or its attribute's.
testing::AssertionResult shows_own(const VtScreen& vt, const Frame& f, ColorMode mode) {
  for (int r = 1; r <= f.rows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      const VtCell got = vt.cell(r, c);
      const uint8_t ch = char_at(f, r, c), attr = attr_at(f, r, c);
      const CellColour own = f.colours.empty() ? CellColour{} : f.colours[size_t((r - 1) * kCols + c - 1)];
      std::string m;
      const bool blank = ch == ' ' && (got.ch == 0 || got.ch == ' ');
      if (got.ch != ch && !blank) m = "glyph differs";
      if (m.empty() && got.blink != ((attr & 0x80) != 0)) m = "blink differs";
      if (m.empty()) m = own.fg ? own_mismatch(got.fg, *own_of(own.fg), mode)
                                : colour_mismatch(got.fg, attr & 15, true, mode);
      if (m.empty()) m = own.bg ? own_mismatch(got.bg, *own_of(own.bg), mode)
                                : colour_mismatch(got.bg, (attr >> 4) & 7, false, mode);
      if (!m.empty()) return testing::AssertionFailure() << "row " << r << " col " << c << ": " << m;
    }
  return testing::AssertionSuccess();
}

// Rows 2 to 25 of letters in random attributes, a third of the cells with an own colour
// on one side or both.
void fill(Frame& f, std::mt19937& rng, int top) {
  for (int r = 2; r <= f.rows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      std::mt19937 cell_rng(uint32_t((r + top) * 131 + c) ^ rng());
      set_cell(f, r, c, uint8_t('A' + cell_rng() % 26), uint8_t(cell_rng()));
      CellColour& own = own_at(f, r, c);
      own = {};
      const unsigned pick = cell_rng() % 9;
      if (pick < 3) {
        const uint32_t k = key_of(kOwn[cell_rng() % std::size(kOwn)]);
        if (pick != 1) own.fg = k;
        if (pick != 0) own.bg = key_of(kOwn[cell_rng() % std::size(kOwn)]);
      }
    }
}

TEST(PresenterColours, OwnColoursShowInEveryModeThroughEveryChange) {
  for (ColorMode mode : {ColorMode::Truecolor, ColorMode::Colors256, ColorMode::Colors16}) {
    SCOPED_TRACE(int(mode));
    Link link(mode, {25, 80});
    link.abilities.back_color_erase = true;
    std::mt19937 rng(7);
    auto f = blank_frame(25);
    std::mt19937 picture(1);
    fill(*f, picture, 0);
    link.show(*f);
    ASSERT_TRUE(shows_own(link.vt, *f, mode)) << "first frame";

    // Only colours change: the cells' bytes stay.
    for (int k = 0; k < 200; ++k) {
      CellColour& own = own_at(*f, 2 + int(rng() % 24), 1 + int(rng() % 80));
      own.fg = rng() % 2 ? key_of(kOwn[rng() % std::size(kOwn)]) : 0;
    }
    link.show(*f);
    ASSERT_TRUE(shows_own(link.vt, *f, mode)) << "colours changed";

    // The window moves down a row: rows 3-25 come up one, a new row comes in.
    Frame moved = *f;
    std::copy(f->cells + 2 * kRowBytes, f->cells + 25 * kRowBytes, moved.cells + kRowBytes);
    std::copy(f->colours.begin() + 2 * kCols, f->colours.begin() + 25 * kCols,
              moved.colours.begin() + kCols);
    for (int c = 1; c <= kCols; ++c) {
      set_cell(moved, 25, c, ' ', 0x07);
      own_at(moved, 25, c) = {0, key_of(kOwn[c < 40 ? 1 : 2])};  // blank runs in own colours
    }
    const std::string scroll = link.show(moved);
    ASSERT_TRUE(shows_own(link.vt, moved, mode)) << "scrolled";
    EXPECT_LT(scroll.size(), 3000u) << "a scroll repaints the window";

    // The next picture has no colours of its own.
    auto plain = blank_frame(25);
    std::mt19937 plain_rng(3);
    for (int r = 2; r <= 25; ++r)
      for (int c = 1; c <= kCols; ++c) set_cell(*plain, r, c, char_at(moved, r, c), uint8_t(plain_rng()));
    link.show(*plain);
    ASSERT_TRUE(shows_own(link.vt, *plain, mode)) << "colours dropped";
  }
}

// A side in an own colour that is the nearest of the sixteen's own look in 16 colours
// sends nothing more than the attribute would: both are one state.
TEST(PresenterColours, SixteenColoursShareTheStateOfTheNearest) {
  auto f = blank_frame(25, 0x02);  // green on black
  for (int c = 1; c <= kCols; ++c) {
    set_cell(*f, 2, c, 'x', 0x02);
    if (c % 2) own_at(*f, 2, c).fg = key_of(kOwn[0]);  // nearest: green
  }
  Link link(ColorMode::Colors16, {25, 80});
  const std::string out = link.show(*f);
  ASSERT_TRUE(shows_own(link.vt, *f, ColorMode::Colors16));
  EXPECT_EQ(out.find("\x1b[32m", out.find('x')), std::string::npos) << "colour sent again";
}

}  // namespace
