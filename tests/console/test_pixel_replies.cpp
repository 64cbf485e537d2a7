// What terminals answer the pixel queries, read back: scripted answers of a sixel
// terminal, a kitty graphics terminal and an iTerm2 one, keys typed in between, and a
// terminal that stays silent; then the protocol, cell size and scale chosen from them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/pixel_replies.h"
#include "console/pixel_setup.h"

namespace {

// What one scripted exchange leaves: the facts read from the answers, and the bytes that were no
// answer and go on as typed keys.
struct Read {
  PixelReplies got;
  std::string keys;
};

Read read_all(std::string_view bytes, bool flush = true) {
  ReplyReader r;
  Read out;
  for (char ch : bytes) reply_feed(r, uint8_t(ch), out.keys);
  // The flush stands for the end of the wait and hands over the bytes of an answer still half
  // read. Leaving it out shows what the reader gives up by itself.
  if (flush) reply_flush(r, out.keys);
  out.got = r.got;
  return out;
}

// xterm -ti vt340: no answer to the kitty query, then the others in order.
constexpr std::string_view kXtermAnswers =
    "\x1bP>|XTerm(379)\x1b\\\x1b[6;13;6t\x1b[4;325;480t\x1b[8;25;80t"
    "\x1b[?1;0;16S\x1b[?2;0;1000;1000S\x1b[?63;1;2;4;6;9;15;16;22;28c";
// kitty: graphics answered, no XTSMGRAPHICS, a DA1 without sixel.
constexpr std::string_view kKittyAnswers =
    "\x1b_Gi=31;OK\x1b\\\x1bP>|kitty(0.26.5)\x1b\\\x1b[6;20;10t\x1b[4;500;800t"
    "\x1b[8;25;80t\x1b[?62;c";

// The size answers put height before width: 6;13;6 is a cell 13 high and 6 wide, and 8;25;80 is 25
// rows by 80 columns. Sixel support comes from the 4 in the list of the last answer.
TEST(PixelReplies, ASixelTerminalsAnswers) {
  const Read r = read_all(kXtermAnswers);
  EXPECT_TRUE(r.got.answered);
  EXPECT_TRUE(r.got.sixel);
  EXPECT_FALSE(r.got.kitty);
  EXPECT_EQ(r.got.version, "XTerm(379)");
  EXPECT_EQ(r.got.cell_width, 6);
  EXPECT_EQ(r.got.cell_height, 13);
  EXPECT_EQ(r.got.window_width, 480);
  EXPECT_EQ(r.got.window_height, 325);
  EXPECT_EQ(r.got.text_rows, 25);
  EXPECT_EQ(r.got.text_cols, 80);
  EXPECT_EQ(r.got.registers, 16);
  EXPECT_EQ(r.got.max_width, 1000);
  EXPECT_EQ(r.got.max_height, 1000);
  EXPECT_EQ(r.keys, "");
  EXPECT_EQ(pixel_protocol_of(PixelWish::Auto, r.got, nullptr), PixelProtocol::Sixel);
}

TEST(PixelReplies, AKittyTerminalsAnswers) {
  const Read r = read_all(kKittyAnswers);
  EXPECT_TRUE(r.got.answered);
  EXPECT_TRUE(r.got.kitty);
  EXPECT_FALSE(r.got.sixel);
  EXPECT_EQ(r.got.cell_width, 10);
  EXPECT_EQ(r.got.cell_height, 20);
  EXPECT_EQ(r.keys, "");
  EXPECT_EQ(pixel_protocol_of(PixelWish::Auto, r.got, nullptr), PixelProtocol::Kitty);
}

TEST(PixelReplies, KeysTypedAmongTheAnswersGoOnAsTheyCame) {
  // Up, 'q', a lone Esc before a sequence, the kitty keyboard protocol's answer, Alt+x.
  const Read r = read_all(std::string("\x1b[A") + "q" + "\x1b" + std::string(kKittyAnswers) +
                          "\x1b[?1u" + "\x1bx");
  EXPECT_TRUE(r.got.kitty);
  // The graphics, version, size and device answers are gone, and the rest keeps its order. The
  // lone Esc survives although another Esc follows it directly, and the keyboard protocol's answer
  // is passed on as well.
  EXPECT_EQ(r.keys, "\x1b[Aq\x1b\x1b[?1u\x1bx");
}

TEST(PixelReplies, AnErrorAnswerIsNoKittyGraphics) {
  // The graphics query did get a reply, but only OK counts as support. The device answer behind it
  // still marks the terminal as answered.
  const Read r = read_all("\x1b_Gi=31;ENOTSUPPORTED:no direct\x1b\\\x1b[?62;22c");
  EXPECT_FALSE(r.got.kitty);
  EXPECT_TRUE(r.got.answered);
  EXPECT_EQ(r.keys, "");
  EXPECT_EQ(pixel_protocol_of(PixelWish::Auto, r.got, nullptr), PixelProtocol::None);
}

TEST(PixelReplies, ASilentTerminalOrACutAnswerLeavesNothingAnswered) {
  const Read silent = read_all("");
  EXPECT_FALSE(silent.got.answered);
  EXPECT_EQ(pixel_protocol_of(PixelWish::Auto, silent.got, nullptr), PixelProtocol::None);
  // Even an explicit wish gives nothing when no answer came at all. With a bare device answer the
  // same wish is granted, as the last row of the next test shows.
  EXPECT_EQ(pixel_protocol_of(PixelWish::Kitty, silent.got, nullptr), PixelProtocol::None);
  // The wait ran out in the middle of an answer: its bytes go on, none is lost.
  const Read cut = read_all("\x1b[?63;1;4");
  EXPECT_FALSE(cut.got.answered);
  EXPECT_EQ(cut.keys, "\x1b[?63;1;4");
  // An endless string is given up on at its bound.
  const Read endless = read_all("\x1bP" + std::string(2000, 'x'), false);
  EXPECT_GE(endless.keys.size(), 512u);
}

TEST(PixelReplies, TheProtocolForEachWish) {
  PixelReplies both = read_all(kKittyAnswers).got;
  // Added by hand so that both protocols are on offer, which shows that the automatic choice takes
  // kitty before sixel.
  both.sixel = true;
  PixelReplies plain = read_all("\x1bP>|iTerm2 3.5.0\x1b\\\x1b[?62;c").got;
  struct Case {
    PixelWish wish;
    // A reference, so the replies must be named variables that outlive the array.
    const PixelReplies& got;
    const char* term_program;
    PixelProtocol want;
  };
  // An answered query that reports no graphics, which leaves the choice to the wish or to the
  // terminal program's name.
  const PixelReplies none = read_all("\x1b[?1;2c").got;
  const Case cases[] = {
      {PixelWish::Auto, both, nullptr, PixelProtocol::Kitty},
      {PixelWish::Sixel, both, nullptr, PixelProtocol::Sixel},
      {PixelWish::Iterm, both, nullptr, PixelProtocol::Iterm},
      {PixelWish::Auto, plain, nullptr, PixelProtocol::Iterm},
      {PixelWish::Auto, none, "WezTerm", PixelProtocol::Iterm},
      {PixelWish::Auto, none, "iTerm.app", PixelProtocol::Iterm},
      {PixelWish::Auto, none, "gnome-terminal", PixelProtocol::None},
      {PixelWish::Kitty, none, nullptr, PixelProtocol::Kitty},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pixel_protocol_of(c.wish, c.got, c.term_program), c.want)
        << int(c.wish) << " " << (c.term_program ? c.term_program : "-");
}

TEST(PixelSetup, WishesByName) {
  EXPECT_EQ(pixel_wish_named("auto"), PixelWish::Auto);
  EXPECT_EQ(pixel_wish_named("kitty"), PixelWish::Kitty);
  EXPECT_EQ(pixel_wish_named("sixel"), PixelWish::Sixel);
  EXPECT_EQ(pixel_wish_named("iterm"), PixelWish::Iterm);
  EXPECT_EQ(pixel_wish_named("Sixel"), std::nullopt);
  EXPECT_EQ(pixel_wish_named(""), std::nullopt);
}

// The function returns text, and an empty result means that pixels are not ruled out. A non-empty
// second argument rules them out whatever the terminal's name is, while an empty one counts like
// none.
TEST(PixelSetup, TerminalsThatCannotShowPixels) {
  EXPECT_FALSE(pixels_ruled_out(nullptr, nullptr).empty());
  EXPECT_FALSE(pixels_ruled_out("dumb", nullptr).empty());
  EXPECT_FALSE(pixels_ruled_out("xterm-256color", "/tmp/tmux-0/default,1,0").empty());
  EXPECT_FALSE(pixels_ruled_out("tmux-256color", nullptr).empty());
  EXPECT_FALSE(pixels_ruled_out("screen", nullptr).empty());
  EXPECT_TRUE(pixels_ruled_out("xterm-256color", nullptr).empty());
  EXPECT_TRUE(pixels_ruled_out("xterm-kitty", "").empty());
}

TEST(PixelSetup, TheCellSizeFromTheBestSourceThereIs) {
  PixelReplies cell;
  cell.cell_width = 9, cell.cell_height = 18;
  cell.window_width = 800, cell.window_height = 500, cell.text_cols = 80, cell.text_rows = 25;
  PixelReplies window = cell;
  // Zero means that the cell size was not reported, so the window size has to be divided instead.
  window.cell_width = window.cell_height = 0;
  const PixelReplies nothing;
  struct Case {
    const PixelReplies& got;
    int xpixel, ypixel;
    CellPixels want;
  };
  // The rows lose one source after another: first the reported cell, then the window answer,
  // 800/80 by 500/25 or 10x20, then the pixel size passed in, 1600/80 by 1000/25 or 20x40, and at
  // last 0x0 for unknown.
  const Case cases[] = {
      {cell, 1600, 1000, {9, 18}},
      {window, 1600, 1000, {10, 20}},
      {nothing, 1600, 1000, {20, 40}},
      {nothing, 0, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    const CellPixels got = cell_pixels_of(c.got, c.xpixel, c.ypixel, 25, 80);
    EXPECT_EQ(got.width, c.want.width);
    EXPECT_EQ(got.height, c.want.height);
  }
}

TEST(PixelSetup, TheLargestWholeScaleThatFits) {
  struct Case {
    int width, height, room_width, room_height, want;
  };
  // The tighter direction decides: 2200/720 allows 3 but 800/400 only 2, so the scale is 2. One
  // pixel too few gives 0, 8000x8000 would allow 12 but stops at 8, and a picture of zero width
  // gives 0.
  const Case cases[] = {
      {640, 400, 640, 400, 1},   {640, 400, 639, 400, 0},  {720, 400, 1440, 1000, 2},
      {720, 400, 2200, 800, 2},  {640, 400, 8000, 8000, 8}, {640, 400, 0, 0, 0},
      {0, 400, 640, 400, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(whole_scale(c.width, c.height, c.room_width, c.room_height), c.want)
        << c.width << "x" << c.height << " in " << c.room_width << "x" << c.room_height;
}

}  // namespace
