#include "console/bbs_presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "console/bbs_glyphs.h"
#include "tests/support/cp437_stream.h"
#include "frame_check.h"

namespace {

// What a strict ANSI-BBS client accepts: checks every byte the presenter sends. Cursor
// moves and writes are followed as a client that wraps at once after column 80 would;
// after a glyph in column 80 only an absolute move may follow. Empty when all is well.
struct StrictClient {
  int row = -1, col = -1;  // -1: unknown
  test_support::Cp437Client client;

  explicit StrictClient(test_support::Cp437Client c) : client(c) {}

  std::string feed(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
      const auto b = static_cast<uint8_t>(s[i]);
      if (b == 0x1B) {
        std::string err = sequence(s, i);
        if (!err.empty()) return err + " at byte " + std::to_string(i);
        continue;
      }
      ++i;
      if (b == '\n') {  // used to scroll the whole screen: only on the last row, column 1
        if (row != 25 || col != 1) return "line feed off the last row's first column";
        continue;
      }
      if (test_support::client_acts_on(client, b)) return "control byte " + std::to_string(b) + " sent as a glyph";
      if (row < 0 || col < 0) return "glyph written at an unknown position";
      if (row == 25 && col == 80) return "glyph written in the last cell";
      if (col == 80) row = col = -1;
      else ++col;
    }
    return "";
  }

  // The sequence at s[i]; advances i past it.
  std::string sequence(const std::string& s, size_t& i) {
    if (i + 1 >= s.size() || s[i + 1] != '[') return "ESC without [";
    size_t j = i + 2;
    bool priv = j < s.size() && s[j] == '?';
    if (priv) ++j;
    std::string body;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) body += s[j++];
    if (j >= s.size()) return "cut-off sequence";
    const char final = s[j];
    i = j + 1;
    if (priv) {
      if ((body == "25" || body == "33") && (final == 'h' || final == 'l')) return "";
      return "private mode ?" + body + final;
    }
    std::vector<int> p;
    for (size_t k = 0; k <= body.size();) {
      size_t semi = std::min(body.find(';', k), body.size());
      p.push_back(semi > k ? std::stoi(body.substr(k, semi - k)) : -1);
      k = semi + 1;
    }
    const int n = p[0] < 0 ? 1 : p[0];
    switch (final) {
      case 'm':
        for (int v : p)
          if (!(v == 0 || v == 1 || v == 5 || (v >= 30 && v <= 37) || (v >= 40 && v <= 47)))
            return "SGR " + std::to_string(v);
        return "";
      case 'H':
        if (p.size() > 2) return "CUP with three numbers";
        row = n;
        col = p.size() > 1 && p[1] > 0 ? p[1] : 1;
        if (row > 25 || col > 80) return "CUP outside 80x25";
        return "";
      case 'J': return body == "2" ? "" : "ED other than 2";
      case 'K': return body.empty() ? "" : "EL other than to the end";
      case '@': return row < 0 ? "ICH at an unknown position" : "";
      case 'A': case 'B': case 'C': case 'D': {
        if (row < 0 || col < 0) return "relative move from an unknown position";
        int dr = final == 'A' ? -n : final == 'B' ? n : 0;
        int dc = final == 'D' ? -n : final == 'C' ? n : 0;
        row += dr, col += dc;
        if (row < 1 || row > 25 || col < 1 || col > 80) return "relative move off the screen";
        return "";
      }
    }
    return std::string("sequence ending in ") + final;
  }
};

// A client on the other side of the presenter: libvterm as code page 437 client and the
// strict client, fed the same bytes.
struct BbsLink {
  test_support::Cp437Client client;
  VtScreen vt;
  StrictClient strict;
  BbsState st;

  explicit BbsLink(Cp437Display d = Cp437Display::BbsClient)
      : client(d == Cp437Display::LocalTerminal ? test_support::Cp437Client::Local
                                                : test_support::Cp437Client::Bbs),
        vt(25, 80, client),
        strict(client) {
    st.display = d;
  }

  testing::AssertionResult show(const Frame& f, bool ice = false, std::string* sent = nullptr) {
    std::string out;
    present_bbs(out, st, f, ice);
    if (sent) *sent = out;
    vt.feed(out);
    std::string err = strict.feed(out);
    if (!err.empty()) return testing::AssertionFailure() << err;
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        std::string m =
            bbs_cell_mismatch(vt.cell(r, c), char_at(f, r, c), attr_at(f, r, c), client);
        if (!m.empty())
          return testing::AssertionFailure() << "row " << r << " col " << c << ": " << m;
      }
    const int want_row = std::clamp(f.cursor_row, 1, 25), want_col = std::clamp(f.cursor_col, 1, 80);
    if (vt.cursor_row() != want_row || vt.cursor_col() != want_col)
      return testing::AssertionFailure() << "cursor at " << vt.cursor_row() << "," << vt.cursor_col();
    if (vt.cursor_visible() != f.cursor_visible) return testing::AssertionFailure() << "cursor visibility";
    return testing::AssertionSuccess();
  }
};

TEST(BbsPresenter, ClientShowsEveryFrameOfRandomChanges) {
  std::mt19937 rng(437);
  for (int run = 0; run < 6; ++run) {
    BbsLink link(run % 2 ? Cp437Display::LocalTerminal : Cp437Display::BbsClient);
    auto f = blank_frame(25);
    for (int step = 0; step < 40; ++step) {
      SCOPED_TRACE("run " + std::to_string(run) + " step " + std::to_string(step));
      const int changes = step % 10 == 0 ? 2000 : static_cast<int>(rng() % 30);
      for (int k = 0; k < changes; ++k)
        randomize_cell(*f, 1 + static_cast<int>(rng() % 25), 1 + static_cast<int>(rng() % 80), rng);
      if (step % 7 == 3) set_cell(*f, 25, 80, static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()));
      f->cursor_row = 1 + static_cast<int>(rng() % 25);
      f->cursor_col = 1 + static_cast<int>(rng() % 81);
      f->cursor_visible = rng() % 2;
      ASSERT_TRUE(link.show(*f));
    }
  }
}

// A page of all 256 bytes: the strict client sees no byte it would act on, each byte it
// draws goes out as itself, each it acts on as a look-alike in its cell (the cells are
// checked by BbsLink::show). 0xFF, a blank that telnet doubles, goes out as a space.
TEST(BbsPresenter, EveryByteGoesOutAsItselfOrALookAlike) {
  for (Cp437Display d : {Cp437Display::BbsClient, Cp437Display::LocalTerminal}) {
    SCOPED_TRACE(d == Cp437Display::BbsClient ? "bbs client" : "local terminal");
    BbsLink link(d);
    auto f = blank_frame(25);
    for (int b = 0; b < 256; ++b) set_cell(*f, 2 + b / 64, 1 + b % 64, static_cast<uint8_t>(b), 0x1E);
    std::string sent;
    ASSERT_TRUE(link.show(*f, false, &sent));
    for (int b = 0x01; b < 0xFF; ++b) {
      if (b == 0x1B) continue;  // ESC: the sequences' own
      const bool kept = !test_support::client_acts_on(link.client, static_cast<uint8_t>(b));
      EXPECT_EQ(sent.find(static_cast<char>(b)) != std::string::npos, kept) << b;
    }
    EXPECT_EQ(sent.find('\xff'), std::string::npos);
  }
}

// A move to the right may rewrite the unchanged cells in between instead of sending a
// cursor move; cells there that hold bytes the display acts on go out as look-alikes.
TEST(BbsPresenter, CellsRewrittenOnTheWayGoOutAsLookAlikes) {
  for (Cp437Display d : {Cp437Display::BbsClient, Cp437Display::LocalTerminal}) {
    for (uint8_t between : {uint8_t(0x08), uint8_t(0x0D), uint8_t(0x1B), uint8_t(0x03)}) {
      SCOPED_TRACE(std::to_string(between) + (d == Cp437Display::BbsClient ? " bbs" : " local"));
      BbsLink link(d);
      auto f = blank_frame(25);
      set_cell(*f, 5, 10, 'a', 0x07);
      set_cell(*f, 5, 11, between, 0x07);
      set_cell(*f, 5, 12, 'c', 0x07);
      f->cursor_row = 5;
      f->cursor_col = 10;
      ASSERT_TRUE(link.show(*f));
      set_cell(*f, 5, 10, 'A', 0x07);  // written, then the cursor is past it at 11
      set_cell(*f, 5, 12, 'C', 0x07);  // one unchanged cell between: rewritten, not moved
      f->cursor_row = 5;
      f->cursor_col = 13;
      std::string sent;
      ASSERT_TRUE(link.show(*f, false, &sent));
      EXPECT_EQ(sent.find("\x1b[C"), std::string::npos) << "moved instead: " << sent;
    }
  }
}

TEST(BbsPresenter, UnchangedFrameSendsNothing) {
  BbsLink link;
  auto f = blank_frame(25, 0x1F);
  ASSERT_TRUE(link.show(*f));
  std::string sent;
  ASSERT_TRUE(link.show(*f, false, &sent));
  EXPECT_EQ(sent, "");
}

TEST(BbsPresenter, FirstFrameResetsClearsAndHomes) {
  BbsLink link;
  auto f = blank_frame(25);
  set_cell(*f, 1, 1, 'Z', 0x0F);
  std::string sent;
  ASSERT_TRUE(link.show(*f, false, &sent));
  EXPECT_EQ(sent, "\x1b[0m\x1b[2J\x1b[H\x1b[1;37mZ\x1b[H\x1b[?25l");
}

TEST(BbsPresenter, TurningBoldOrBlinkOffResetsFirst) {
  struct Case {
    uint8_t from, to;
    const char* sgr;
  };
  const Case cases[] = {
      {0x07, 0x0F, "\x1b[1;37m"},        // bold on: added, with an explicit colour
      {0x0C, 0x0E, "\x1b[33m"},          // colour only
      {0x0F, 0x07, "\x1b[0m"},           // bold off: reset
      {0x8C, 0x0C, "\x1b[0;1;31m"},      // blink off, bright red stays
      {0x07, 0x9E, "\x1b[1;5;33;44m"},   // all at once
      {0x1F, 0x4F, "\x1b[41m"},          // background only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sgr + 1);
    BbsLink link;
    auto f = blank_frame(25);
    set_cell(*f, 3, 3, 'a', c.from);
    ASSERT_TRUE(link.show(*f));
    set_cell(*f, 3, 4, 'b', c.to);
    std::string sent;
    ASSERT_TRUE(link.show(*f, false, &sent));
    EXPECT_NE(sent.find(std::string(c.sgr) + "b"), std::string::npos) << sent;
  }
}

TEST(BbsPresenter, LastCellIsPushedInFromColumn79) {
  BbsLink link;
  auto f = blank_frame(25);
  ASSERT_TRUE(link.show(*f));
  set_cell(*f, 25, 80, 'Z', 0x07);
  set_cell(*f, 25, 79, 'Y', 0x07);
  std::string sent;
  ASSERT_TRUE(link.show(*f, false, &sent));
  EXPECT_EQ(sent, "\x1b[25;79HZ\x1b[D\x1b[@Y\x1b[H");
}

TEST(BbsPresenter, TallPagesShowTheirTop25Rows) {
  BbsLink link;
  auto f = blank_frame(50);
  for (int r = 1; r <= 50; ++r) set_cell(*f, r, 1, static_cast<uint8_t>('A' + r % 26), 0x07);
  f->cursor_row = 40;
  ASSERT_TRUE(link.show(*f));  // the strict client refuses any move below row 25
}

TEST(BbsPresenter, IceSwitchIsSentOnlyForIceAndWhenItChanges) {
  BbsLink link;
  auto f = blank_frame(25);
  set_cell(*f, 1, 1, 'x', 0xC7);
  std::string sent;
  ASSERT_TRUE(link.show(*f, false, &sent));
  EXPECT_EQ(sent.find("?33"), std::string::npos);
  ASSERT_TRUE(link.show(*f, true, &sent));
  EXPECT_TRUE(sent.starts_with("\x1b[?33h\x1b[0m\x1b[2J")) << sent;
  ASSERT_TRUE(link.show(*f, true, &sent));
  EXPECT_EQ(sent, "");
  ASSERT_TRUE(link.show(*f, false, &sent));
  EXPECT_TRUE(sent.starts_with("\x1b[?33l")) << sent;
}

// The viewer's scroll by a row or two: line feeds on the last row move the screen, then
// the status row and the new rows are painted, far fewer bytes than every cell.
TEST(BbsPresenter, WholeScreenScrollsWithLineFeedsOnTheLastRow) {
  for (int k : {1, 2, 3}) {
    SCOPED_TRACE(k);
    BbsLink link;
    std::mt19937 rng(static_cast<unsigned>(k));
    auto page = blank_frame(50);
    for (int r = 1; r <= 50; ++r)
      for (int c = 1; c <= 80; ++c) randomize_cell(*page, r, c, rng);
    auto window = [&](int top) {  // row 1 a status row, then page rows from `top`
      auto f = blank_frame(25);
      for (int c = 1; c <= 80; ++c) set_cell(*f, 1, c, static_cast<uint8_t>('A' + top), 0x71);
      std::memcpy(f->cells + kRowBytes, page->cells + (top - 1) * kRowBytes, 24 * kRowBytes);
      return f;
    };
    ASSERT_TRUE(link.show(*window(1)));
    std::string sent;
    ASSERT_TRUE(link.show(*window(1 + k), false, &sent));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), '\n'), k);
    EXPECT_LT(sent.size(), 1400u * static_cast<size_t>(k)) << "about a row of cells a row";
  }
}

TEST(BbsPresenter, SmallChangeCostsLittle) {
  BbsLink link;
  auto f = blank_frame(25);
  for (int c = 1; c <= 80; ++c) set_cell(*f, 10, c, 'a', 0x07);
  ASSERT_TRUE(link.show(*f));
  set_cell(*f, 10, 40, 'b', 0x07);
  std::string sent;
  ASSERT_TRUE(link.show(*f, false, &sent));
  EXPECT_EQ(sent, "\x1b[10;40Hb\x1b[H");
}

}  // namespace
