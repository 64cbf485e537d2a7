// The harness itself, against ordinary programs: what it reads back must be what a
// terminal shows, or the console's end-to-end tests prove nothing.
#include <gtest/gtest.h>

#include "tests/e2e/harness/harness.h"

namespace {

using e2e::Harness;
using e2e::Options;
using e2e::Stream;

// The script is one argument to sh -c, so the shell, not C++, expands its variables and
// redirections.
Options shell(std::string script) {
  Options o;
  o.program = "/bin/sh";
  o.args = {"-c", std::move(script)};
  return o;
}

// An index of -1 goes with a colour that is not from the palette. For palette entries the RGB is
// the expected conversion: 240 is on the grey ramp, 8 + 10 × (240 − 232) = 88, and 196 is 16 + 36
// × 5, full red in the colour cube.
struct ColourCase {
  const char* sgr;
  bool fg_indexed;
  int fg_index;
  Rgb fg;
  bool bg_indexed;
  int bg_index;
  Rgb bg;
  bool blink;
  // When this is set, the bg value above is not compared.
  bool bg_default;
};

// Each case prints "X" after its SGR sequence; the cell must carry exactly these colours.
const ColourCase kColourCases[] = {
    {"31;44", true, 1, {0xcd, 0, 0}, true, 4, {0, 0, 0xee}, false, false},
    {"91;5", true, 9, {0xff, 0, 0}, false, -1, {0, 0, 0}, true, true},
    {"38;2;1;2;3;48;5;196", false, -1, {1, 2, 3}, true, 196, {0xff, 0, 0}, false, false},
    {"38;5;240;48;2;170;85;0", true, 240, {88, 88, 88}, false, -1, {170, 85, 0}, false,
     false},
    {"38;5;16;48;5;231", true, 16, {0, 0, 0}, true, 231, {255, 255, 255}, false, false},
};

TEST(Harness, ReadsGlyphColoursAndBlinkOfEveryCell) {
  for (const ColourCase& c : kColourCases) {
    SCOPED_TRACE(c.sgr);
    // The doubled backslashes leave the octal escapes for the shell's printf to decode;
    // \342\226\221 is the UTF-8 form of U+2591.
    Options o = shell(std::string("printf '\\033[") + c.sgr + "mX\\342\\226\\221'");
    Harness h(o);
    ASSERT_TRUE(h.wait_exit()) << h.screen_text();
    EXPECT_EQ(h.exit_code(), 0);
    e2e::Cell x = h.cell(1, 1);
    EXPECT_EQ(x.glyph, "X");
    EXPECT_EQ(h.cell(1, 2).glyph, "\u2591");  // a multi-byte glyph: light shade
    EXPECT_EQ(x.fg.indexed, c.fg_indexed);
    EXPECT_EQ(x.fg.index, c.fg_index);
    EXPECT_TRUE(x.fg.rgb == c.fg);
    EXPECT_FALSE(x.fg.is_default);
    // SGR 91;5 sets no background: the terminal's default must show as such.
    EXPECT_EQ(x.bg.is_default, c.bg_default);
    EXPECT_EQ(x.bg.indexed, c.bg_indexed);
    EXPECT_EQ(x.bg.index, c.bg_index);
    if (!c.bg_default) {
      EXPECT_TRUE(x.bg.rgb == c.bg);
    }
    EXPECT_EQ(x.blink, c.blink);
    // The script prints two characters, so the third cell was never written and must read as
    // erased, in default colours.
    EXPECT_TRUE(h.cell(1, 3).erased);
    EXPECT_TRUE(h.cell(1, 3).fg.is_default);
  }
}

// A character whose bytes come in two writes is still one character.
TEST(Harness, CharacterSplitAcrossWritesStaysWhole) {
  // The first write ends with byte E2 and the other two, 96 88, follow 0.2 seconds later. Only
  // when joined do they make U+2588.
  Harness h(shell("printf 'a\\342'; sleep 0.2; printf '\\226\\210b'"));
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.cell(1, 1).glyph, "a");
  EXPECT_EQ(h.cell(1, 2).glyph, "\u2588");
  EXPECT_EQ(h.cell(1, 3).glyph, "b");
  EXPECT_TRUE(h.cell(1, 4).erased);
}

TEST(Harness, CursorPositionVisibilityAndRawBytes) {
  Harness h(shell("printf 'a\\nb\\033[5;10H\\033[?25l'"));
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.output(), "a\r\nb\x1b[5;10H\x1b[?25l");  // the tty adds the CR
  EXPECT_EQ(h.row_text(2).substr(0, 2), "b ");
  e2e::Cursor cur = h.cursor();
  EXPECT_EQ(cur.row, 5);
  EXPECT_EQ(cur.col, 10);
  EXPECT_FALSE(cur.visible);
}

TEST(Harness, TypedKeysReachTheProgramAndTheEchoShows) {
  Options o;
  o.program = "/bin/cat";
  Harness h(o);
  // The tty turns the return into a line feed, which completes the line for cat. The word then
  // appears twice: the echo on row 1 and cat's copy on row 2.
  h.send("hello\r");
  ASSERT_TRUE(h.wait_until([&] { return h.row_text(2).starts_with("hello"); }))
      << h.screen_text();
  EXPECT_TRUE(h.row_text(1).starts_with("hello"));  // the tty's own echo
  EXPECT_FALSE(h.exited());
  h.send("\x04");  // end of input in cooked mode
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

TEST(Harness, ExitStatusAndSignal) {
  struct {
    const char* script;
    // A script ended by a signal has no exit code, which reads as -1; SIGTERM is 15.
    int code, signal;
  } cases[] = {{"exit 3", 3, 0}, {"kill -TERM $$", -1, 15}, {"true", 0, 0}};
  for (const auto& c : cases) {
    Harness h(shell(c.script));
    ASSERT_TRUE(h.wait_exit()) << c.script;
    EXPECT_EQ(h.exit_code(), c.code) << c.script;
    EXPECT_EQ(h.exit_signal(), c.signal) << c.script;
  }
  Options missing;
  missing.program = "/nonexistent/program";
  Harness h(missing);
  ASSERT_TRUE(h.wait_exit());
  // A program that cannot be started still gives a harness that can be waited on, and shows as
  // exit code 127, the shell's own code for a command not found.
  EXPECT_EQ(h.exit_code(), 127);
}

TEST(Harness, EnvironmentIsFreshAndSetExplicitly) {
  // ${COLORTERM-unset} prints "unset" only if the variable does not exist, which tells a missing
  // variable from an empty one.
  Options o = shell("echo \"[$TERM][${COLORTERM-unset}][$LANG][${HOME}][${ZZ-}]\"");
  o.term = "xterm";
  o.out = Stream::Pipe;
  {
    Harness h(o);
    ASSERT_TRUE(h.wait_exit());
    EXPECT_EQ(h.out_bytes(), "[xterm][unset][C.UTF-8][/tmp][]\n");
  }
  o.colorterm = "truecolor";
  // An entry given here replaces the default of the same name: HOME was /tmp above and is / now.
  o.env = {"ZZ=1", "HOME=/"};
  Harness h(o);
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.out_bytes(), "[xterm][truecolor][C.UTF-8][/][1]\n");
}

TEST(Harness, ResizeReachesTheProgramAndTheScreen) {
  // The read holds the script between its two size reports, so the resize falls between them; the
  // return sent below lets it go on. stty prints rows before columns.
  Options o = shell("stty size; read x; stty size");
  o.rows = 24;
  o.cols = 70;
  Harness h(o);
  ASSERT_TRUE(h.wait_text("24 70"));
  h.resize(30, 100);
  EXPECT_EQ(h.rows(), 30);
  EXPECT_EQ(h.cols(), 100);
  h.send("\r");
  ASSERT_TRUE(h.wait_text("30 100")) << h.screen_text();
  ASSERT_TRUE(h.wait_exit());
}

TEST(Harness, StdinFromAPipeWhileTheScreenIsThePty) {
  Options o = shell("cat; echo done");
  o.in = Stream::Pipe;
  Harness h(o);
  h.send("abc\n");
  ASSERT_TRUE(h.wait_text("abc"));
  // cat is still waiting for more input, so the echo after it cannot have run. It runs only once
  // close_input gives cat its end of file.
  EXPECT_FALSE(h.contains("done"));
  h.close_input();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_TRUE(h.contains("done"));
}

TEST(Harness, StdoutToAPipeOrAFileWhileTheTerminalStays) {
  // Only standard output is redirected: -t 0 finds that standard input is still the terminal, and
  // /dev/tty reaches the screen past the pipe.
  Options o = shell("printf 'x\\ny'; [ -t 0 ] && echo tty >/dev/tty");
  o.out = Stream::Pipe;
  {
    Harness h(o);
    ASSERT_TRUE(h.wait_exit());
    EXPECT_EQ(h.out_bytes(), "x\ny");  // no CR: not a terminal
    EXPECT_TRUE(h.contains("tty"));
  }
  std::string path = testing::TempDir() + "e2e_harness_out.txt";
  o.out = Stream::File;
  o.out_file = path;
  Harness h(o);
  ASSERT_TRUE(h.wait_exit());
  FILE* f = fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char buf[16] = {};
  size_t n = fread(buf, 1, sizeof buf, f);
  fclose(f);
  EXPECT_EQ(std::string(buf, n), "x\ny");
}

TEST(Harness, NoTtyMeansNoControllingTerminal) {
  // Opening /dev/tty needs a controlling terminal. Without one the redirection fails, the first
  // echo does not run, and the second writes "refused" to standard error.
  Options o = shell("tty; echo x >/dev/tty || echo refused >&2");
  o.no_tty = true;
  Harness h(o);
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.out_bytes(), "not a tty\n");
  EXPECT_NE(h.err_bytes().find("refused"), std::string::npos) << h.err_bytes();
  // With no terminal in use, nothing may arrive through it.
  EXPECT_EQ(h.output(), "");
}

TEST(Harness, WaitsAreBoundedAndTheChildIsKilled) {
  int pid;
  {
    // exec puts sleep in the shell's own process, so the pid read below is that of the sleeping
    // program and no second process is left behind.
    Harness h(shell("echo up; exec sleep 100"));
    ASSERT_TRUE(h.wait_text("up"));
    EXPECT_FALSE(h.wait_exit(200));
    EXPECT_FALSE(h.wait_until([] { return false; }, 100));
    EXPECT_TRUE(h.wait_quiet(50, 1000));
    pid = h.pid();
  }
  // Signal 0 only asks whether the process exists. A killed child that nobody had waited for would
  // still be found, so failure here shows that leaving the block did both.
  EXPECT_NE(kill(pid, 0), 0);  // gone, and reaped
}

}  // namespace

namespace {

TEST(Harness, TtyModeAsTheProgramSetOrLeftIt) {
  {
    // The sleep keeps the program alive after its change, so the mode is read while it is in
    // force.
    Harness h(shell("stty -icanon -echo; echo set; exec sleep 100"));
    ASSERT_TRUE(h.wait_text("set"));
    EXPECT_TRUE(h.tty_initial().c_lflag & ICANON);
    EXPECT_FALSE(h.tty_mode().c_lflag & (ICANON | ECHO));
    EXPECT_FALSE(e2e::same_tty_mode(h.tty_mode(), h.tty_initial()));
  }
  // Here the script undoes its own change and ends, and the mode read after the exit must equal
  // the first one.
  Harness h(shell("stty -icanon -echo; stty icanon echo"));
  ASSERT_TRUE(h.wait_exit());
  EXPECT_TRUE(e2e::same_tty_mode(h.tty_mode(), h.tty_initial()));
}

TEST(Harness, FeedTerminalChangesOnlyTheScreen) {
  Harness h(shell("printf ab; exec sleep 100"));
  ASSERT_TRUE(h.wait_text("ab"));
  // Home, clear and a letter go straight to the emulated screen. The row changes, while output()
  // still holds only the two letters the program wrote.
  h.feed_terminal("\x1b[H\x1b[2JZ");
  EXPECT_EQ(h.row_text(1).substr(0, 3), "Z  ");
  EXPECT_EQ(h.output(), "ab");
}

}  // namespace
