// What the terminal type allows, through the real programs: a terminal that cannot place
// its cursor (TERM=dumb, or a terminfo entry without cup) makes the full-screen programs
// refuse with one line and status 1, while --print still works; the colours follow
// COLORTERM, then terminfo's colors and RGB.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pc/palette.h"
#include "tests/e2e/viewer_session.h"

namespace {

using e2e::Harness;
using viewer_e2e::ArtDir;

// Terminal types made for the tests with tic, in a terminfo folder of their own.
struct MadeTypes {
  ArtDir dir;
  bool ok = false;
  MadeTypes() {
    const std::string src = dir.write("types.src",
                                      "zrx-direct|a terminal with direct colour,\n"
                                      "\tcolors#0x1000000, RGB, cup=\\E[%i%p1%d;%p2%dH,\n"
                                      "zrx-nocup|a terminal that cannot place its cursor,\n"
                                      "\tcolors#8,\n");
    ok = std::system(("tic -x -o '" + dir.path() + "' '" + src + "' 2>&1").c_str()) == 0;
  }
};

e2e::Options program(const std::string& name, const ArtDir& dir, const std::string& term,
                     const MadeTypes& types, std::vector<std::string> args = {}) {
  e2e::Options o;
  o.program = std::string(ZRX_BINARY_DIR "/") + name;
  o.cwd = dir.path();
  o.args = std::move(args);
  o.term = term;
  o.colorterm = std::nullopt;
  o.env.push_back("TERMINFO=" + types.dir.path());
  return o;
}

const std::string kRefusal = ": this terminal cannot place the cursor (TERM has no cursor addressing)";

TEST(TerminalTypes, NoCursorAddressingRefusesWithOneLine) {
  MadeTypes types;
  ASSERT_TRUE(types.ok);
  for (const char* term : {"dumb", "zrx-nocup"}) {
    for (const char* name : {"zyrnox", "zrx_app"}) {
      SCOPED_TRACE(std::string(name) + " TERM=" + term);
      ArtDir dir;
      dir.write("pic.ans", "\x1b[1;31mHello\r\n");
      Harness h(program(name, dir, term, types, name == std::string("zyrnox") ? std::vector<std::string>{"pic.ans"} : std::vector<std::string>{}));
      ASSERT_TRUE(h.wait_exit()) << h.screen_text();
      EXPECT_EQ(h.exit_code(), 1);
      EXPECT_EQ(h.row_text(1).rfind(name + kRefusal, 0), 0u) << h.screen_text();
      EXPECT_EQ(h.output().find('\x1b'), std::string::npos) << "escape sequences were sent";
      EXPECT_EQ(h.output().find("\r\n"), h.output().size() - 2) << "more than one line";
    }
  }
}

TEST(TerminalTypes, PrintStillWorksOnADumbTerminal) {
  MadeTypes types;
  ArtDir dir;
  dir.write("pic.ans", "\x1b[1;31mHello\r\n");
  Harness h(program("zyrnox", dir, "dumb", types, {"--print", "pic.ans"}));
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_EQ(h.row_text(1).rfind("Hello", 0), 0u) << h.screen_text();
  EXPECT_EQ(h.output().find('\x1b'), std::string::npos) << "colours for a terminal without any";
}

// Bright red (12) as the viewer shows it, by the colours of each terminal type.
struct ColourCase {
  const char* term;
  std::optional<std::string> colorterm;
  ColorMode mode;
};

const ColourCase kColourCases[] = {
    {"zrx-direct", std::nullopt, ColorMode::Truecolor},  // terminfo's RGB
    {"xterm-256color", std::nullopt, ColorMode::Colors256},
    {"xterm", std::nullopt, ColorMode::Colors16},
    {"xterm-mono", std::nullopt, ColorMode::None},
    {"xterm-mono", "truecolor", ColorMode::Truecolor},     // COLORTERM first
};

TEST(TerminalTypes, ColoursFromColortermThenTerminfo) {
  MadeTypes types;
  ASSERT_TRUE(types.ok);
  for (const ColourCase& c : kColourCases) {
    SCOPED_TRACE(std::string(c.term) + " COLORTERM=" + c.colorterm.value_or("(unset)"));
    ArtDir dir;
    dir.write("pic.ans", "\x1b[1;31mHello\r\n");
    e2e::Options o = program("zyrnox", dir, c.term, types, {"pic.ans"});
    o.colorterm = c.colorterm;
    Harness h(o);
    ASSERT_TRUE(h.wait_until([&] { return h.row_text(2).rfind("Hello", 0) == 0; }))
        << h.screen_text();
    const e2e::Colour fg = h.cell(2, 1).fg;
    switch (c.mode) {
      case ColorMode::Truecolor:
        EXPECT_TRUE(!fg.indexed && !fg.is_default && fg.rgb == vga_rgb(12));
        break;
      case ColorMode::Colors256:
        EXPECT_TRUE(fg.indexed && fg.index == vga_to_256(12)) << fg.index;
        break;
      case ColorMode::Colors16:
        EXPECT_TRUE(fg.indexed && fg.index == 9) << fg.index;  // SGR 91
        break;
      case ColorMode::None:
        EXPECT_TRUE(fg.is_default);
        break;
    }
    h.send_esc();
    ASSERT_TRUE(h.wait_exit());
  }
}

}  // namespace
