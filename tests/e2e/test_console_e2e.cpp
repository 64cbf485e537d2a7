// The console in a real terminal: a program's page, read back through libvterm, must be
// what the page holds, cell for cell, in every colour mode; and the terminal must be
// left as it was found.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <optional>
#include <string>

#include "pc/cp437.h"
#include "pc/palette.h"
#include "console/text_page.h"
#include "tests/e2e/harness/harness.h"
#include "tests/e2e/page_demo.h"

namespace {

using e2e::Harness;
using e2e::Options;
using e2e::Stream;

const std::string kDemo = ZRX_TESTS_BIN_DIR "/prog_page_demo";

struct Page {
  uint8_t cells[kDemoRows * kRowBytes];
  Page() { demo_page(cells); }
  uint8_t ch(int row, int col) const { return cells[(row - 1) * kRowBytes + (col - 1) * 2]; }
  uint8_t attr(int row, int col) const {
    return cells[(row - 1) * kRowBytes + (col - 1) * 2 + 1];
  }
};
const Page kPage;

// SGR colour number of VGA colours 0-7: the PC counts blue first, SGR red first.
constexpr int kSgrOfVga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string rgb_text(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
         std::to_string(c.b) + ")";
}

// What is wrong with one colour of a cell, or "".
std::string colour_fault(const e2e::Colour& got, int vga, bool is_fg, ColorMode mode) {
  std::string want;
  if (got.is_default) return "the terminal's default colour";
  if (mode == ColorMode::Truecolor) {
    if (got.indexed) return "palette entry " + std::to_string(got.index);
    if (got.rgb == vga_rgb(vga)) return "";
    return "rgb " + rgb_text(got.rgb) + ", want " + rgb_text(vga_rgb(vga));
  }
  int index = mode == ColorMode::Colors256 ? vga_to_256(vga)
                                           : kSgrOfVga[vga & 7] + (is_fg ? vga & 8 : 0);
  if (got.indexed && got.index == index) return "";
  return (got.indexed ? "palette entry " + std::to_string(got.index) : "rgb") +
         ", want entry " + std::to_string(index);
}

// The first cell where the terminal differs from the page, or "" when none does. Only
// the part that fits the terminal is compared.
std::string page_fault(const Harness& h, ColorMode mode) {
  int rows = std::min(h.rows(), kDemoRows), cols = std::min(h.cols(), kCols);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      e2e::Cell got = h.cell(r, c);
      uint8_t ch = kPage.ch(r, c), attr = kPage.attr(r, c);
      std::string where = "row " + std::to_string(r) + " col " + std::to_string(c) +
                          " (byte " + std::to_string(ch) + " attr " +
                          std::to_string(attr) + "): ";
      if (got.glyph != cp437_glyph(ch)) return where + "glyph \"" + got.glyph + "\"";
      if (got.width != 1) return where + "width " + std::to_string(got.width);
      std::string f = colour_fault(got.fg, attr & 15, true, mode);
      if (!f.empty()) return where + "foreground " + f;
      f = colour_fault(got.bg, (attr >> 4) & 7, false, mode);
      if (!f.empty()) return where + "background " + f;
      if (got.blink != ((attr & 0x80) != 0)) return where + "blink " + (got.blink ? "on" : "off");
      if (got.bold || got.reverse || got.underline) return where + "bold/reverse/underline";
    }
  }
  return "";
}

// Waits until the terminal shows the page; on failure, the first differing cell and
// what the terminal shows.
testing::AssertionResult shows_page(Harness& h, ColorMode mode) {
  if (h.wait_until([&] { return page_fault(h, mode).empty(); }))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << page_fault(h, mode) << "\n"
                                     << h.screen_text() << h.err_bytes();
}

Options demo(int rows = 25, int cols = 80) {
  Options o;
  o.program = kDemo;
  o.rows = rows;
  o.cols = cols;
  o.colorterm = "truecolor";
  return o;
}

struct ModeCase {
  const char* name;
  const char* term;
  std::optional<std::string> colorterm;
  ColorMode mode;
  friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

const ModeCase kModes[] = {
    {"truecolor", "xterm-256color", "truecolor", ColorMode::Truecolor},
    {"24bit", "xterm", "24bit", ColorMode::Truecolor},
    {"xterm_256color", "xterm-256color", std::nullopt, ColorMode::Colors256},
    {"xterm", "xterm", std::nullopt, ColorMode::Colors16},
};

class PageInColourMode : public testing::TestWithParam<ModeCase> {};

// All 256 glyphs, all 16 foregrounds on all 8 backgrounds and blink, while the program
// waits for a key and after it ended; the cursor hidden while it waits, shown after.
TEST_P(PageInColourMode, TerminalShowsThePageCellForCell) {
  Options o = demo();
  o.term = GetParam().term;
  o.colorterm = GetParam().colorterm;
  Harness h(o);
  ASSERT_TRUE(shows_page(h, GetParam().mode));
  EXPECT_FALSE(h.cursor().visible);
  EXPECT_FALSE(h.altscreen());
  EXPECT_FALSE(h.exited());

  h.send("x");
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
  // The last frame stays on the normal screen, and the terminal has its cursor back.
  EXPECT_EQ(page_fault(h, GetParam().mode), "");
  EXPECT_FALSE(h.altscreen());
  EXPECT_TRUE(h.cursor().visible);
  EXPECT_TRUE(e2e::same_tty_mode(h.tty_mode(), h.tty_initial()));
}

INSTANTIATE_TEST_SUITE_P(Modes, PageInColourMode, testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

size_t count(const std::string& s, std::string_view what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// The page goes out as one frame wrapped in synchronized output, on the normal screen;
// the frame at exit adds only what changed, again wrapped.
TEST(ConsoleE2e, FramesAreSynchronizedAndSentOnce) {
  Harness h(demo());
  ASSERT_TRUE(shows_page(h, ColorMode::Truecolor));
  ASSERT_TRUE(h.wait_quiet(300));
  std::string first = h.output();
  EXPECT_EQ(count(first, "\x1b[?2026h"), 1u);
  EXPECT_EQ(count(first, "\x1b[?2026l"), 1u);
  EXPECT_TRUE(first.ends_with("\x1b[?2026l")) << "the frame is not closed";
  EXPECT_EQ(count(first, "\x1b[?1049h") + count(first, "\x1b[?47h"), 0u);
  h.send("x");
  ASSERT_TRUE(h.wait_exit());
  std::string last = h.output().substr(first.size());
  EXPECT_LT(last.size(), 100u) << "the whole page was sent again at exit";
  EXPECT_EQ(count(last, "\x1b[?2026h"), 1u);  // the exit frame (the cursor comes back)
  EXPECT_GE(count(last, "\x1b[?2026l"), 1u);
}

// Ctrl+Z from outside restores the terminal; resuming takes raw mode again and repaints
// everything, since the shell may have written over the page meanwhile.
TEST(ConsoleE2e, StopRestoresAndContinueRepaints) {
  Harness h(demo());
  ASSERT_TRUE(shows_page(h, ColorMode::Truecolor));
  // The program leads its own session here, so its process group is orphaned and the
  // kernel does not really stop it: the console still puts the terminal back first
  // (cursor shown, colours reset) and then takes it again.
  // Not stopped, it repaints at once; the shell's text goes over that repaint only once
  // its frame is whole in the output (the page still shows after the restore, so the
  // screen cannot tell), so the page can come back only with the repaint of the resume,
  // which follows the resume's change of the line settings (a key sent before that
  // change would be flushed with the pending input).
  const size_t before = h.output().size();
  kill(h.pid(), SIGTSTP);
  ASSERT_TRUE(h.wait_until([&] {
    const size_t restored = h.output().find("\x1b[0m\x1b[?25h", before);
    if (restored == std::string::npos) return false;
    const size_t frame = h.output().find("\x1b[?2026h", restored);
    if (frame == std::string::npos) return false;
    return h.output().find("\x1b[?2026l", frame) != std::string::npos;
  })) << "restored, then repainted";
  h.feed_terminal("\x1b[0m\x1b[H\x1b[2J[1]+ Stopped");
  ASSERT_NE(page_fault(h, ColorMode::Truecolor), "") << "the page is wiped";
  // Resumed, as by a shell's fg, while the program waits for keys.
  kill(h.pid(), SIGCONT);
  ASSERT_TRUE(shows_page(h, ColorMode::Truecolor));
  EXPECT_FALSE(h.tty_mode().c_lflag & (ICANON | ECHO | ISIG));
  h.send("x");
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

// Ctrl+Z typed, as a plain byte or in the kitty keyboard protocol's form, stops the
// program as kill -TSTP does (orphaned here, it goes on at once): the terminal put back,
// then raw again and the page repainted. The key is used up: the demo, which ends on
// any key, is still running.
TEST(ConsoleE2e, TypedCtrlZStopsForTheShellAndIsNoKey) {
  for (const char* ctrl_z : {"\x1a", "\x1b[122;5u"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(ctrl_z)));
    Harness h(demo());
    ASSERT_TRUE(shows_page(h, ColorMode::Truecolor));
    const size_t before = h.output().size();
    h.send(ctrl_z);
    ASSERT_TRUE(h.wait_until([&] {
      const size_t restored = h.output().find("\x1b[0m\x1b[?25h", before);
      if (restored == std::string::npos) return false;
      const size_t frame = h.output().find("\x1b[?2026h", restored);
      return frame != std::string::npos &&
             h.output().find("\x1b[?2026l", frame) != std::string::npos;
    })) << "restored, then repainted";
    ASSERT_TRUE(shows_page(h, ColorMode::Truecolor));
    EXPECT_FALSE(h.exited()) << "Ctrl+Z was taken for a key";
    EXPECT_FALSE(h.tty_mode().c_lflag & (ICANON | ECHO | ISIG));
    h.send("x");
    ASSERT_TRUE(h.wait_exit());
    EXPECT_EQ(h.exit_code(), 0);
  }
}

// Every way out puts the terminal back: line settings, cursor, colours.
TEST(ConsoleE2e, TerminalIsRestoredOnEveryWayOut) {
  struct Way {
    const char* name;
    int signal;  // 0: a key ends the program normally
  } ways[] = {{"key", 0},         {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT},
              {"SIGHUP", SIGHUP}, {"SIGQUIT", SIGQUIT}, {"SIGSEGV", SIGSEGV},
              {"SIGABRT", SIGABRT}};
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    Harness h(demo());
    ASSERT_TRUE(shows_page(h, ColorMode::Truecolor));
    // Raw mode while the program runs.
    EXPECT_FALSE(h.tty_mode().c_lflag & (ICANON | ECHO | ISIG));
    if (w.signal == 0) {
      h.send("k");
    } else {
      kill(h.pid(), w.signal);
    }
    ASSERT_TRUE(h.wait_exit());
    if (w.signal == 0) {
      EXPECT_EQ(h.exit_code(), 0);
    } else {
      EXPECT_NE(h.exit_code(), 0);  // the signal, or the sanitizer's report of it
    }
    EXPECT_TRUE(e2e::same_tty_mode(h.tty_mode(), h.tty_initial()));
    EXPECT_TRUE(h.cursor().visible);
    // Colours back to the defaults: what is written next has no page colour.
    h.feed_terminal("\x1b[HZ");
    EXPECT_TRUE(h.cell(1, 1).fg.is_default);
    EXPECT_TRUE(h.cell(1, 1).bg.is_default);
    EXPECT_FALSE(h.cell(1, 1).blink);
  }
}

// A resize repaints the whole frame: the terminal's content is wiped before each size
// change, so only a repaint brings the page back.
TEST(ConsoleE2e, ResizeRepaintsTheWholeFrame) {
  Harness h(demo());
  ASSERT_TRUE(shows_page(h, ColorMode::Truecolor));
  const struct {
    int rows, cols;
  } sizes[] = {{20, 60}, {25, 80}, {40, 120}, {25, 80}};
  for (auto s : sizes) {
    SCOPED_TRACE(std::to_string(s.rows) + "x" + std::to_string(s.cols));
    h.feed_terminal("\x1b[0m\x1b[H\x1b[2J");
    h.resize(s.rows, s.cols);
    ASSERT_TRUE(shows_page(h, ColorMode::Truecolor));
  }
  EXPECT_FALSE(h.exited());
}

// A terminal smaller than the page shows its top-left part, and nothing of the page
// spills into it by wrapping or scrolling.
TEST(ConsoleE2e, SmallTerminalShowsTheTopLeftPart) {
  const struct {
    int rows, cols;
  } sizes[] = {{24, 80}, {25, 79}, {10, 40}, {1, 1}};
  for (auto s : sizes) {
    SCOPED_TRACE(std::to_string(s.rows) + "x" + std::to_string(s.cols));
    Harness h(demo(s.rows, s.cols));
    ASSERT_TRUE(shows_page(h, ColorMode::Truecolor));
    ASSERT_TRUE(h.wait_quiet(200));
    EXPECT_EQ(page_fault(h, ColorMode::Truecolor), "");
    h.send("x");
    ASSERT_TRUE(h.wait_exit());
    EXPECT_EQ(h.exit_code(), 0);
  }
}

// Keys typed as a terminal sends them, and keys from a pipe, decode the same way.
TEST(ConsoleE2e, KeysFromTheTerminalOrANonTerminalStdin) {
  for (Stream in : {Stream::Pty, Stream::Pipe}) {
    SCOPED_TRACE(in == Stream::Pty ? "pty" : "pipe");
    Options o = demo();
    o.args = {"keys"};
    o.in = in;
    Harness h(o);
    ASSERT_TRUE(h.wait_text("keys:")) << h.screen_text();
    h.send("a\r");
    h.send(e2e::key::Up);
    h.send(e2e::key::F12);
    h.send("\x1b" "d");  // Alt+D
    h.send_esc();
    ASSERT_TRUE(h.wait_text("keys: 97 13 0 72 0 134 0 32 27")) << h.screen_text();
    h.send("q");
    ASSERT_TRUE(h.wait_exit());
    EXPECT_EQ(h.exit_code(), 0);
    EXPECT_TRUE(e2e::same_tty_mode(h.tty_mode(), h.tty_initial()));
  }
}

// The terminal's cursor shows at the end of the line being typed, only while read_line
// waits; a typed character past the limit rings the terminal's bell.
TEST(ConsoleE2e, LineInputShowsTheCursorAndBeepsPastTheLimit) {
  Options o = demo();
  o.args = {"line"};
  Harness h(o);
  auto cursor_at = [&](int row, int col) {
    return h.wait_until([&] {
      e2e::Cursor c = h.cursor();
      return c.visible && c.row == row && c.col == col;
    });
  };
  ASSERT_TRUE(h.wait_text("Name: "));
  EXPECT_TRUE(cursor_at(5, 16));
  h.send("abc");
  EXPECT_TRUE(cursor_at(5, 19));
  h.send(e2e::key::Backspace);
  EXPECT_TRUE(cursor_at(5, 18));
  EXPECT_EQ(h.row_text(5).substr(9, 10), "Name: ab  ");
  h.send(std::string(253, 'x'));  // 255 characters now, the line continues on row 8
  EXPECT_TRUE(cursor_at(8, 31));
  EXPECT_EQ(h.bells(), 0);
  for (int bells : {1, 2}) {
    h.send("y");
    ASSERT_TRUE(h.wait_until([&] { return h.bells() == bells; })) << h.bells();
  }
  EXPECT_TRUE(cursor_at(8, 31));
  h.send(e2e::key::Enter);
  ASSERT_TRUE(h.wait_text("got:255")) << h.screen_text();
  EXPECT_FALSE(h.cursor().visible);
  EXPECT_TRUE(h.row_text(9).starts_with("got:255"));
  h.send("x");
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

// Ctrl+C reaches read_line as a key (the terminal sends no SIGINT in raw mode): it
// writes "*Break*" and ends the program normally.
TEST(ConsoleE2e, CtrlCInLineInputBreaks) {
  Options o = demo();
  o.args = {"line"};
  Harness h(o);
  ASSERT_TRUE(h.wait_text("Name: "));
  h.send("ab");
  h.send(e2e::key::CtrlC);
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_EQ(h.exit_signal(), 0);
  EXPECT_EQ(h.row_text(5).substr(9, 16), "Name: ab*Break* ");
  EXPECT_TRUE(h.cursor().visible);
  EXPECT_TRUE(e2e::same_tty_mode(h.tty_mode(), h.tty_initial()));
}

// The end of keys from a pipe ends the program instead of leaving it waiting.
TEST(ConsoleE2e, EndOfPipedKeysEndsTheProgram) {
  Options o = demo();
  o.in = Stream::Pipe;
  Harness h(o);
  ASSERT_TRUE(shows_page(h, ColorMode::Truecolor));
  h.close_input();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_TRUE(h.cursor().visible);
  EXPECT_TRUE(e2e::same_tty_mode(h.tty_mode(), h.tty_initial()));
}

// Standard output redirected: the page still goes to the terminal (the controlling tty).
TEST(ConsoleE2e, RedirectedStdoutStillDrawsOnTheTerminal) {
  Options o = demo();
  o.out = Stream::Pipe;
  Harness h(o);
  ASSERT_TRUE(shows_page(h, ColorMode::Truecolor));
  h.send("x");
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_EQ(h.out_bytes(), "");
}

// No terminal at all: each program says so on standard error once it has something to
// draw, and fails with status 1.
TEST(ConsoleE2e, NoTerminalIsReportedAndFails) {
  struct Case {
    std::string program;
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {kDemo, {}, "prog_page_demo: no terminal to draw on\n"},
      {ZRX_BINARY_DIR "/zyrnox", {"no-such-picture.ans"}, "zyrnox: no terminal to draw on\n"},
      {ZRX_BINARY_DIR "/zrx_app", {}, "zrx_app: no terminal to draw on\n"},
  };
  for (const Case& c : cases) {
    Options o = demo();
    o.program = c.program;
    o.args = c.args;
    o.no_tty = true;
    Harness h(o);
    h.close_input();
    ASSERT_TRUE(h.wait_exit()) << c.program;
    EXPECT_EQ(h.exit_code(), 1) << c.program;
    EXPECT_EQ(h.exit_signal(), 0) << c.program;
    EXPECT_EQ(h.err_bytes(), c.err) << c.program;
    EXPECT_EQ(h.out_bytes(), "") << c.program;
  }
}

}  // namespace
