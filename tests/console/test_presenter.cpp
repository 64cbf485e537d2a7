// The presenter: its bytes, fed into libvterm, must show every frame cell for cell, and
// they must be thrifty: nothing for an unchanged frame, only changed cells and SGR.
#include "console/presenter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "frame_check.h"

namespace {

constexpr std::string_view kBegin = "\x1b[?2026h";
constexpr std::string_view kEnd = "\x1b[?2026l";

// --- Sequences of frames read back through libvterm ------------------------------------

struct SequenceCase {
  ColorMode mode;
  TermSize size;
  bool autowrap;  // off: a presenter that relied on the wrap would leave cells unwritten
  bool bce;       // the presenter may erase (libvterm erases in the current colours)
  bool ice = false;  // iCE colours: bit 7 a bright background
};

class PresenterSequence : public testing::TestWithParam<SequenceCase> {};

// One step of the random sequence: a kind of change a program makes to its page.
void mutate(Frame& f, std::mt19937& rng) {
  switch (rng() % 9) {
    case 0:  // a few cells anywhere
      for (int n = int(rng() % 6); n >= 0; --n)
        randomize_cell(f, int(rng() % f.rows) + 1, int(rng() % kCols) + 1, rng);
      break;
    case 1: {  // one row rewritten
      int r = int(rng() % f.rows) + 1;
      for (int c = 1; c <= kCols; ++c) randomize_cell(f, r, c, rng);
      break;
    }
    case 2:  // everything new
      for (int r = 1; r <= f.rows; ++r)
        for (int c = 1; c <= kCols; ++c) randomize_cell(f, r, c, rng);
      break;
    case 3:  // the cursor moves (also to the pending column 81), shown or hidden
      f.cursor_row = int(rng() % f.rows) + 1;
      f.cursor_col = int(rng() % (kCols + 1)) + 1;
      f.cursor_visible = rng() % 2;
      break;
    case 4: {  // display mode change: a cleared page of another height
      static const int kHeights[] = {25, 43, 50};
      uint8_t attr = uint8_t(rng());
      auto fresh = blank_frame(kHeights[rng() % 3], attr);
      std::memcpy(f.cells, fresh->cells, sizeof f.cells);
      f.rows = fresh->rows;
      f.cursor_row = f.cursor_col = 1;
      break;
    }
    case 5: {  // text in one colour along a row, as write_text leaves it
      int r = int(rng() % f.rows) + 1, c0 = int(rng() % kCols) + 1;
      uint8_t attr = uint8_t(rng());
      for (int c = c0; c <= std::min(kCols, c0 + int(rng() % 30)); ++c)
        set_cell(f, r, c, uint8_t('A' + rng() % 26), attr);
      break;
    }
    case 6: {  // rows moved up or down by some rows, new rows coming in
      int k = int(rng() % 5) + 1, top = 2, bottom = f.rows;
      if (bottom - top < k) break;
      bool up = rng() % 2;
      for (int i = 0; i <= bottom - top - k; ++i) {
        int dst = up ? top + i : bottom - i, src = up ? dst + k : dst - k;
        std::memcpy(f.cells + (dst - 1) * kRowBytes, f.cells + (src - 1) * kRowBytes, kRowBytes);
      }
      for (int i = 0; i < k; ++i)
        for (int c = 1; c <= kCols; ++c) randomize_cell(f, up ? bottom - i : top + i, c, rng);
      break;
    }
    case 7:  // the last row's last cell and the cell after it, where wrapping would hurt
      randomize_cell(f, f.rows, kCols, rng);
      randomize_cell(f, int(rng() % f.rows) + 1, kCols, rng);
      randomize_cell(f, int(rng() % f.rows) + 1, 1, rng);
      break;
    default:  // nothing
      break;
  }
}

TEST_P(PresenterSequence, TerminalShowsEveryFrame) {
  SequenceCase p = GetParam();
  Link link(p.mode, p.size);
  link.abilities.back_color_erase = p.bce;
  link.abilities.ice_colours = p.ice;
  if (!p.autowrap) link.vt.feed("\x1b[?7l");
  std::mt19937 rng(uint32_t(p.size.rows * 131 + p.size.cols + int(p.mode) + p.bce));
  auto f = blank_frame(25);
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= kCols; ++c) randomize_cell(*f, r, c, rng);
  for (int step = 0; step < 300; ++step) {
    if (step > 0) mutate(*f, rng);
    if (rng() % 40 == 0) presenter_invalidate(link.st);
    link.show(*f);
    ASSERT_TRUE(shows(link.vt, *f, p.mode, p.ice)) << "step " << step;
  }
}

std::string sequence_name(const testing::TestParamInfo<SequenceCase>& info) {
  static const char* kModes[] = {"truecolor", "c256", "c16", "none"};
  const SequenceCase& c = info.param;
  return std::string(kModes[int(c.mode)]) + "_" + std::to_string(c.size.cols) + "x" +
         std::to_string(c.size.rows) + (c.autowrap ? "_wrap" : "_nowrap") + (c.bce ? "_bce" : "") +
         (c.ice ? "_ice" : "");
}

INSTANTIATE_TEST_SUITE_P(
    ModesAndSizes, PresenterSequence,
    testing::Values(SequenceCase{ColorMode::Truecolor, {25, 80}, true, false},
                    SequenceCase{ColorMode::Truecolor, {25, 80}, false, true},
                    SequenceCase{ColorMode::Truecolor, {50, 80}, false, false},
                    SequenceCase{ColorMode::Colors256, {50, 80}, true, true},
                    SequenceCase{ColorMode::Colors256, {60, 100}, false, false},
                    SequenceCase{ColorMode::Colors256, {60, 100}, true, true},
                    SequenceCase{ColorMode::Colors16, {43, 80}, true, false},
                    SequenceCase{ColorMode::Colors16, {24, 80}, false, true},
                    SequenceCase{ColorMode::Truecolor, {20, 60}, true, true},
                    SequenceCase{ColorMode::Colors256, {10, 40}, false, false},
                    SequenceCase{ColorMode::None, {30, 90}, true, false},
                    SequenceCase{ColorMode::Colors16, {25, 80}, true, true, true},
                    SequenceCase{ColorMode::Truecolor, {50, 100}, false, false, true}),
    sequence_name);

// --- Bytes ------------------------------------------------------------------------------

struct Shown {
  std::unique_ptr<Frame> f = blank_frame(25);
  Link link{ColorMode::Truecolor, {25, 80}};
  Shown() { link.show(*f); }  // a full repaint: grey on black, cursor hidden at 1,1
};

TEST(PresenterBytes, UnchangedFrameSendsNothing) {
  Shown s;
  std::string out = "earlier";
  present_frame(out, s.link.st, *s.f, s.link.abilities, s.link.size);
  EXPECT_EQ(out, "earlier");
  // Blank cells look the same whether they hold 0, a space or 255.
  set_cell(*s.f, 3, 3, 0, 0x07);
  set_cell(*s.f, 3, 4, 255, 0x07);
  EXPECT_EQ(s.link.show(*s.f), "");
}

TEST(PresenterBytes, FullRepaintResetsHomesAndErasesFirst) {
  Shown s;
  presenter_invalidate(s.link.st);
  std::string out = s.link.show(*s.f);
  EXPECT_TRUE(out.starts_with(std::string(kBegin) + "\x1b[0m\x1b[H\x1b[2J")) << out;
  EXPECT_TRUE(out.ends_with(std::string("\x1b[?25l") + std::string(kEnd)));
}

TEST(PresenterBytes, OneChangedCellCostsMoveSgrAndGlyph) {
  Shown s;
  set_cell(*s.f, 10, 40, 0xDB, 0x1E);
  std::string want = std::string(kBegin) + "\x1b[10;40H" + "\x1b[38;2;255;255;85;48;2;0;0;170m" +
                     "█" + "\x1b[H" + std::string(kEnd);
  EXPECT_EQ(s.link.show(*s.f), want);
}

// The move to the next changed cell is costed with the colour change that cell needs
// after it: rewriting the two cells in between sets that colour on the way, so it beats
// ESC[2C followed by the SGR.
TEST(PresenterBytes, ShortestMoveCountsTheColourChangeAfterIt) {
  Shown s;
  for (int c = 1; c <= 4; ++c) set_cell(*s.f, 5, c, 'x', 0x1F);
  s.link.show(*s.f);
  set_cell(*s.f, 5, 1, 'A', 0x4E);
  set_cell(*s.f, 5, 4, 'B', 0x1F);
  const std::string want = std::string(kBegin) + "\x1b[5H" +
                           "\x1b[38;2;255;255;85;48;2;170;0;0mA" +
                           "\x1b[38;2;255;255;255;48;2;0;0;170mxxB" + "\x1b[H" +
                           std::string(kEnd);
  EXPECT_EQ(s.link.show(*s.f), want);
}

// A frame presented with other abilities (iCE colours, another colour form) changes
// the look of every cell: it is a full repaint, and the terminal shows it that way.
TEST(PresenterBytes, OtherAbilitiesRepaintEverything) {
  Shown s;
  set_cell(*s.f, 3, 3, 'a', 0x9F);  // the blink bit: blinking, or a bright background
  s.link.show(*s.f);
  const std::string repaint = std::string(kBegin) + "\x1b[0m\x1b[H\x1b[2J";
  s.link.abilities.ice_colours = true;
  EXPECT_TRUE(s.link.show(*s.f).starts_with(repaint));
  EXPECT_TRUE(shows(s.link.vt, *s.f, ColorMode::Truecolor, true));
  s.link.abilities.colors = ColorMode::Colors256;
  EXPECT_TRUE(s.link.show(*s.f).starts_with(repaint));
  EXPECT_TRUE(shows(s.link.vt, *s.f, ColorMode::Colors256, true));
  EXPECT_EQ(s.link.show(*s.f), "");
}

TEST(PresenterBytes, CursorOnlyChanges) {
  struct Case { int row, col; bool visible; const char* want; } cases[] = {
      {1, 1, true, "\x1b[?25h"},
      {5, 1, false, "\x1b[5H"},
      {1, 10, false, "\x1b[9C"},
      {1, 2, false, " "},  // rewriting the blank beats ESC[C
      {2, 1, false, "\r\n"},
      {4, 80, false, "\x1b[4;80H"},
      {12, 34, true, "\x1b[12;34H\x1b[?25h"},
  };
  for (auto& c : cases) {
    Shown s;
    s.f->cursor_row = c.row;
    s.f->cursor_col = c.col;
    s.f->cursor_visible = c.visible;
    EXPECT_EQ(s.link.show(*s.f), std::string(kBegin) + c.want + std::string(kEnd))
        << c.row << "," << c.col;
  }
}

int count_sgr(std::string_view out) {
  int n = 0;
  for (size_t i = out.find("\x1b["); i != std::string_view::npos; i = out.find("\x1b[", i + 1)) {
    size_t end = out.find_first_not_of("0123456789;", i + 2);
    if (end != std::string_view::npos && out[end] == 'm') ++n;
  }
  return n;
}

TEST(PresenterBytes, SgrOnlyWhereTheAttributeChanges) {
  Shown s;
  for (int c = 1; c <= kCols; ++c) set_cell(*s.f, 5, c, 'a', c <= 40 ? 0x1F : 0x1E);
  std::string out = s.link.show(*s.f);
  EXPECT_EQ(count_sgr(out), 2);
  EXPECT_NE(out.find("\x1b[38;2;255;255;85m"), std::string::npos) << "fg alone at col 41";
  EXPECT_TRUE(shows(s.link.vt, *s.f, s.link.abilities.colors));
}

TEST(PresenterBytes, RewritesShortGapsInsteadOfMoving) {
  Shown s;
  for (int c = 1; c <= 16; ++c) set_cell(*s.f, 2, c, uint8_t('A' + c - 1), 0x07);
  set_cell(*s.f, 2, 14, 'N', 0x0F);
  s.link.show(*s.f);
  const char kChanges[] = "x.y...z.....w.v";
  for (int c = 1; kChanges[c - 1]; ++c)
    if (kChanges[c - 1] != '.') set_cell(*s.f, 2, c, uint8_t(kChanges[c - 1]), 0x07);
  std::string out = s.link.show(*s.f);
  // Up to three unchanged cells in the same colours are cheaper to rewrite than ESC[nC,
  // four cost the same, five more; a cell in other colours costs its SGR changes too.
  EXPECT_NE(out.find("xByDEFz\x1b[5Cw\x1b[Cv"), std::string::npos) << out;
  EXPECT_TRUE(shows(s.link.vt, *s.f, s.link.abilities.colors));
}

// Moves are costed in the bytes the terminal is sent for the glyphs: three unchanged
// line cells cost 9 bytes of UTF-8 to rewrite, more than ESC[3C, but 3 bytes where the
// terminal takes '-' for them. Each glyph goes out as the set's own bytes.
TEST(PresenterBytes, MovesAreCostedInTheBytesOfTheTerminalsGlyphs) {
  GlyphBytes ascii;
  for (auto& page : ascii.of)
    for (int b = 0; b < 256; ++b) page[size_t(b)] = std::string(1, b >= 0x20 && b < 0x7F ? char(b) : '?');
  ascii.of[0][0xC4] = "-";  // code page 437
  const struct {
    const char* name;
    const GlyphBytes* glyphs;
    const char* want;
  } cases[] = {
      {"utf-8", nullptr, "x\x1b[3Cy"},
      {"one byte a glyph", &ascii, "x---y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shown s;
    s.link.abilities.glyphs = c.glyphs;
    presenter_invalidate(s.link.st);
    for (int col = 1; col <= 5; ++col) set_cell(*s.f, 4, col, 0xC4, 0x07);
    s.link.show(*s.f);
    set_cell(*s.f, 4, 1, 'x', 0x07);
    set_cell(*s.f, 4, 5, 'y', 0x07);
    const std::string out = s.link.show(*s.f);
    EXPECT_NE(out.find(c.want), std::string::npos) << out;
    if (c.glyphs) {
      EXPECT_EQ(out.find('\xE2'), std::string::npos) << "UTF-8 to a one-byte set";
    }
  }
}

TEST(PresenterBytes, NeverWrapsOrFeedsLinesOnTheLastRow) {
  Shown s;
  set_cell(*s.f, 24, 80, 'a', 0x07);
  set_cell(*s.f, 25, 1, 'b', 0x07);
  set_cell(*s.f, 25, 80, 'c', 0x07);
  s.f->cursor_row = 25;
  s.f->cursor_col = 81;  // pending after column 80: stands on column 80
  std::string out = s.link.show(*s.f);
  size_t a = out.find('a'), b = out.find('b'), c = out.find('c');
  ASSERT_TRUE(a != std::string::npos && b != std::string::npos && c != std::string::npos);
  EXPECT_GT(b, a + 1) << "b relied on the wrap after column 80";
  EXPECT_EQ(out.find('\n', c), std::string::npos) << "line feed on the last row";
  EXPECT_TRUE(shows(s.link.vt, *s.f, s.link.abilities.colors));
}

TEST(PresenterBytes, FewerRowsEraseTheRowsBelow) {
  Link link(ColorMode::Colors256, {50, 80});
  auto tall = blank_frame(50, 0x4F);
  link.show(*tall);
  auto normal = blank_frame(25, 0x4F);
  std::string out = link.show(*normal);
  EXPECT_NE(out.find("\x1b[26H\x1b[0m\x1b[J"), std::string::npos) << out;
  EXPECT_TRUE(shows(link.vt, *normal, link.abilities.colors));
}

TEST(PresenterBytes, BlankInOtherColoursIsSent) {
  Shown s;
  set_cell(*s.f, 7, 7, ' ', 0x8E);  // blinking yellow on black
  set_cell(*s.f, 7, 9, 0, 0x17);    // grey on blue
  EXPECT_NE(s.link.show(*s.f), "");
  EXPECT_TRUE(shows(s.link.vt, *s.f, s.link.abilities.colors));
}

TEST(PresenterBytes, ErasesBlankRunsOnlyWhereTheTerminalErasesInItsBackground) {
  struct Case {
    const char* what;
    int term_cols;
    bool bce;
    const char* row;  // row 5 of the new frame: letters, '.' a blank on red
    const char* sent;      // must be in the bytes
    const char* not_sent;  // must not
  } cases[] = {
      {"tail to the last column", 80, true, "ab..............................................................................",
       "\x1b[37;41m\x1b[K", "  "},
      {"tail, but no erase", 80, false, "ab..............................................................................",
       "\x1b[37;41m      ", "\x1b[K"},
      {"tail short of a wider terminal's edge", 100, true,
       "ab..............................................................................", "\x1b[78X", "\x1b[K"},
      {"run inside the row", 80, true, "a..............................bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
       "\x1b[30X", "  "},
      {"short run is written", 80, true, "a.....bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
       "\x1b[37;41m     \x1b[97;44mb", "X"},
  };
  for (auto& c : cases) {
    Link link(ColorMode::Colors16, {25, c.term_cols});
    link.abilities.back_color_erase = c.bce;
    auto f = blank_frame(25);
    for (int col = 1; col <= kCols; ++col) set_cell(*f, 5, col, 'x', 0x1F);
    link.show(*f);
    for (int col = 1; col <= kCols; ++col) {
      char ch = c.row[col - 1];
      set_cell(*f, 5, col, ch == '.' ? ' ' : uint8_t(ch), ch == '.' ? 0x47 : 0x1F);
    }
    std::string out = link.show(*f);
    EXPECT_NE(out.find(c.sent), std::string::npos) << c.what << ": " << out;
    EXPECT_EQ(out.find(c.not_sent), std::string::npos) << c.what << ": " << out;
    EXPECT_TRUE(shows(link.vt, *f, link.abilities.colors)) << c.what;
  }
}

TEST(PresenterBytes, TerminalTypesThatEraseInTheirBackground) {
  struct Case { const char* term; bool want; } cases[] = {
      {"xterm", true},   {"xterm-256color", true}, {"linux", true},  {"rxvt-unicode", true},
      {"vte-256color", true}, {"screen", false},   {"screen-256color", false},
      {"tmux-256color", false}, {"vt100", false},  {"dumb", false},  {"", false},
      {nullptr, false},
  };
  for (auto& c : cases)
    EXPECT_EQ(term_has_back_color_erase(c.term), c.want) << (c.term ? c.term : "(unset)");
}

// --- Odd sizes and values ---------------------------------------------------------------

TEST(PresenterClip, CursorStaysInsideTheTerminal) {
  struct Case { TermSize size; int row, col; int want_row, want_col; } cases[] = {
      {{25, 80}, 25, 81, 25, 80}, {{25, 80}, 0, -4, 1, 1},   {{20, 60}, 25, 70, 20, 60},
      {{60, 100}, 20, 81, 20, 80}, {{25, 80}, 99, 99, 25, 80},
      {{60, 100}, 30, 81, 25, 80},  // below the page: on its last row
  };
  for (auto& c : cases) {
    Link link(ColorMode::Colors16, c.size);
    auto f = blank_frame(25);
    f->cursor_row = c.row;
    f->cursor_col = c.col;
    link.show(*f);
    EXPECT_EQ(link.vt.cursor_row(), c.want_row) << c.row << "," << c.col;
    EXPECT_EQ(link.vt.cursor_col(), c.want_col) << c.row << "," << c.col;
  }
}

// A cursor below the page, on a terminal taller than any page: the move along its row
// never rewrites cells from rows the page does not hold (past the frame, or stale cells
// of unused rows), and the rows below the page stay blank.
TEST(PresenterClip, CursorBelowThePageNeverPaintsFromBeyondIt) {
  for (int cursor_row : {30, kMaxRows + 10}) {
    Link link(ColorMode::Colors16, {kMaxRows + 10, 80});
    auto f = blank_frame(25);
    for (int r = 26; r <= kMaxRows; ++r)
      for (int c = 1; c <= kCols; ++c) set_cell(*f, r, c, 'X', 0x07);  // unused rows
    for (int col : {1, 4}) {
      f->cursor_row = cursor_row;
      f->cursor_col = col;
      link.show(*f);
      EXPECT_TRUE(shows(link.vt, *f, link.abilities.colors)) << "cursor " << cursor_row << "," << col;
    }
  }
}

TEST(PresenterClip, OutOfRangeValuesGiveADefinedFrame) {
  struct Case { int rows; TermSize size; } cases[] = {
      {0, {25, 80}}, {-3, {25, 80}}, {99, {60, 80}}, {25, {0, 0}}, {25, {-1, 5}},
  };
  for (auto& c : cases) {
    auto f = blank_frame(c.rows, 0x1F);
    PresenterState st;
    std::string out;
    present_frame(out, st, *f, TermAbilities{ColorMode::Truecolor}, c.size);
    EXPECT_TRUE(out.starts_with(kBegin) && out.ends_with(kEnd)) << c.rows;
    std::string again;
    present_frame(again, st, *f, TermAbilities{ColorMode::Truecolor}, c.size);
    EXPECT_EQ(again, "") << c.rows;
  }
}

}  // namespace
