// zyrnox's ways in and out through the real program: the usage screen on a terminal and
// redirected, the options, and the exit screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/viewer_session.h"
#include "tests/support/page_rows.h"
#include "tests/support/temp_dir.h"
#include "tests/support/usage_rows.h"
#include "viewer/command_line.h"
#include "viewer/usage.h"

namespace {

using e2e::Harness;
using e2e::Stream;
using test_support::kUsageRows;
using test_support::read_file;
using test_support::trim_end;
using viewer_e2e::ArtDir;
using viewer_e2e::glyphs;
using viewer_e2e::zyrnox;

std::string with_crlf(std::string_view text) {
  std::string s;
  for (char ch : text) {
    if (ch == '\n') s += '\r';
    s += ch;
  }
  return s;
}

// No argument and no mv.dat: the usage screen at the shell's cursor, below what the
// terminal already shows, which stays.
TEST(ViewerUsage, OnATerminalAtTheCursor) {
  ArtDir dir;
  e2e::Options o = zyrnox(dir, {});
  o.shown_before = "$ zyrnox\r\n";
  Harness h(o);
  ASSERT_TRUE(h.wait_exit()) << h.screen_text();
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_EQ(trim_end(h.row_text(1)), "$ zyrnox");
  for (int r = 0; r < static_cast<int>(std::size(kUsageRows)); ++r) {
    EXPECT_EQ(trim_end(h.row_text(r + 2)), glyphs(kUsageRows[r])) << "row " << r + 2;
  }
  EXPECT_EQ(h.cursor().row, 16);
  EXPECT_EQ(h.cursor().col, 1);
  EXPECT_FALSE(h.altscreen());
}

// The usage screen's rows as plain UTF-8 lines, the two glyphs it draws besides ASCII
// written out here: the line 0xC4 and the dot 0xF9.
std::string plain_usage() {
  std::string text;
  for (size_t r = 0; r + 1 < std::size(kUsageRows); ++r) {
    for (char ch : kUsageRows[r])
      text += ch == '\xC4' ? "\u2500" : ch == '\xF9' ? "\u2219" : std::string(1, ch);
    text += "\n";
  }
  return text;
}

// Redirected, the text lands byte for byte: code page 437, escape sequences as they
// are, CR LF at every line end; a bare "--" gives the same. -h and --help, which a
// user pipes into a pager, write the screen as it shows in plain UTF-8 text instead, a
// line per row, and then the list of options.
TEST(ViewerUsage, RedirectedByteForByte) {
  const std::string want = with_crlf(usage_text());
  ASSERT_EQ(want.size(), 880u + 19u);
  const std::vector<std::vector<std::string>> arg_lists = {{}, {"-h"}, {"--help"}, {"--"},
                                                           {"-h", "pic.ans"}};
  for (Stream out : {Stream::Pipe, Stream::File}) {
    for (const std::vector<std::string>& args : arg_lists) {
      ArtDir dir;
      dir.write("pic.ans", "not shown");
      e2e::Options o = zyrnox(dir, args);
      o.out = out;
      o.out_file = dir.path() + "/out.txt";
      Harness h(o);
      ASSERT_TRUE(h.wait_exit());
      EXPECT_EQ(h.exit_code(), 0);
      std::string got = h.out_bytes();
      if (out == Stream::File) got = read_file(o.out_file);
      const bool help = !args.empty() && (args[0] == "-h" || args[0] == "--help");
      EXPECT_EQ(got, help ? plain_usage() + std::string(options_text()) : want)
          << (args.empty() ? "no argument" : args[0]);
      EXPECT_FALSE(h.contains("not shown"));
    }
  }
}

struct OptionCase {
  std::vector<std::string> args;
  int status;
  std::string out;     // standard output
  bool error_line;     // one line on standard error
};

TEST(ViewerUsage, Options) {
  const OptionCase cases[] = {
      {{"--version"}, 0, "zyrnox 1.0 - ZyRNoX ANSi Viewer\n", false},
      {{"-x"}, 2, "", true},
      {{"--bogus"}, 2, "", true},
      {{"-"}, 2, "", true},
      {{"pic.ans", "-v"}, 2, "", true},  // options are read before any file is shown
      {{"-hx"}, 2, "", true},
  };
  for (const OptionCase& c : cases) {
    ArtDir dir;
    dir.write("pic.ans", "not shown");
    e2e::Options o = zyrnox(dir, c.args);
    o.out = o.err = Stream::Pipe;
    Harness h(o);
    ASSERT_TRUE(h.wait_exit()) << c.args[0];
    EXPECT_EQ(h.exit_code(), c.status) << c.args[0];
    EXPECT_EQ(h.out_bytes(), c.out) << c.args[0];
    if (c.error_line) {
      const std::string& err = h.err_bytes();
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
      EXPECT_NE(err.find(c.args.back()), std::string::npos) << err;
    } else {
      EXPECT_EQ(h.err_bytes(), "");
    }
    EXPECT_FALSE(h.contains("not shown"));
  }
}

// Standard output that takes nothing (a full disk): every run that writes text there
// says so on standard error and fails, --help and --version too, and so does zrx_app's.
TEST(ViewerUsage, OutputThatCannotBeWrittenIsSaidAndFails) {
  const struct {
    const char* program;
    std::vector<std::string> args;
  } cases[] = {
      {"zyrnox", {"--version"}},           {"zyrnox", {"--help"}},
      {"zyrnox", {"--print", "pic.ans"}},  {"zyrnox", {"--info", "pic.ans"}},
      {"zyrnox", {"--index", "."}},        {"zyrnox", {"--find=format=ansi", "."}},
      {"zyrnox", {"--make-menu", "."}},    {"zrx_app", {"--help"}},
      {"zrx_app", {"--version"}},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.program) + " " + c.args[0];
    ArtDir dir;
    dir.write("pic.ans", "PICTURE\r\n");
    e2e::Options o = zyrnox(dir, c.args);
    o.program = std::string(ZRX_BINARY_DIR "/") + c.program;
    o.out = Stream::File;
    o.out_file = "/dev/full";
    o.err = Stream::Pipe;
    Harness h(o);
    ASSERT_TRUE(h.wait_exit()) << what;
    EXPECT_EQ(h.exit_code(), 1) << what;
    EXPECT_EQ(h.err_bytes().find(std::string(c.program) + ": standard output: "), 0u)
        << what << ": " << h.err_bytes();
  }
}

// A mode that works on places or files, given none: one line naming the option, status 2,
// and nothing drawn.
TEST(ViewerUsage, ModesWithoutAPlaceAreRefused) {
  const std::vector<std::string> modes[] = {
      {"--print"}, {"--info"},  {"--png"},          {"--index"},     {"--find=author=zyx"},
      {"--sheet"}, {"--menu"},  {"--make-menu"},    {"--slideshow"}, {"--slideshow=2", "--shuffle"},
  };
  for (const std::vector<std::string>& args : modes) {
    ArtDir dir;
    dir.write("pic.ans", "not shown");
    e2e::Options o = zyrnox(dir, args);
    o.err = Stream::Pipe;
    Harness h(o);
    ASSERT_TRUE(h.wait_exit()) << args[0];
    EXPECT_EQ(h.exit_code(), 2) << args[0];
    const std::string& err = h.err_bytes();
    const std::string option = args[0].substr(0, args[0].find('='));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << args[0] << ": " << err;
    EXPECT_NE(err.find(option), std::string::npos) << args[0] << ": " << err;
    EXPECT_FALSE(h.contains("not shown")) << args[0];
  }
}

// After "--" an argument that starts with '-' is a pattern.
TEST(ViewerUsage, DoubleDashEndsTheOptions) {
  ArtDir dir;
  dir.write("-x.ans", "DASHED\r\n");
  Harness h(zyrnox(dir, {"--", "-x.ans"}));
  ASSERT_TRUE(h.wait_text("DASHED")) << h.screen_text();
  EXPECT_EQ(h.row_text(1), viewer_e2e::entry_status(1, "-x.ans"));
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

struct ExitCase {
  const char* what;
  std::vector<std::string> args;
  std::vector<std::string> keys;
};

// The exit screen: 80x25, cleared, the exit line on row 1 in the start-up colour with
// the cursor right after it, exit status 0; whatever came before it.
TEST(ViewerUsage, ExitScreen) {
  const ExitCase cases[] = {
      {"a pattern without a match", {"*.none"}, {}},
      {"a missing directory", {"nodir/*.ans"}, {}},
      {"after a picture", {"pic.ans"}, {"\x1b"}},
      {"after the tall mode", {"pic.ans"}, {"M", "\x1b"}},
      {"after a switch back", {"pic.ans"}, {"M", "m", "\r"}},
  };
  for (const ExitCase& c : cases) {
    ArtDir dir;
    dir.write("pic.ans", "\x1b[1;5;33;44m" + viewer_e2e::numbered(60));
    Harness h(zyrnox(dir, c.args, 50));
    for (const std::string& key : c.keys) {
      ASSERT_TRUE(h.wait_text("ROW 000")) << c.what << "\n" << h.screen_text();
      if (key == "\x1b") {
        h.send_esc();
      } else {
        h.send(key);
        ASSERT_TRUE(h.wait_quiet()) << c.what;
      }
    }
    ASSERT_TRUE(h.wait_exit()) << c.what << "\n" << h.screen_text();
    EXPECT_EQ(h.exit_code(), 0) << c.what;
    EXPECT_EQ(h.row_text(1), glyphs(viewer_e2e::kExitLine) + std::string(44, ' ')) << c.what;
    for (int row = 2; row <= 50; ++row) {
      EXPECT_TRUE(viewer_e2e::row_blank(h, row)) << c.what << ": row " << row;
    }
    for (int col = 1; col <= 36; ++col) {
      EXPECT_EQ(menu_e2e::attr_of(h.cell(1, col)), 7) << c.what << ": col " << col;
      EXPECT_FALSE(h.cell(1, col).blink) << c.what;
    }
    EXPECT_EQ(h.cursor().row, 1) << c.what;
    EXPECT_EQ(h.cursor().col, 37) << c.what;
  }
}

}  // namespace
