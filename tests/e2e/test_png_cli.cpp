// `zyrnox --png` as a command: its options, the exit status and the one stderr line of
// each failure, and the files it leaves (read back with libpng where it wrote some).
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/batch_run.h"
#include "tests/e2e/harness/harness.h"
#include "tests/support/pack_builder.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using e2e::Outcome;
using e2e::zyrnox_batch;

TEST(PngCommand, OptionsStatusAndTheFilesLeft) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;
    std::vector<std::string> out_files, here_files;  // in out/ and beside the pictures
  } kCases[] = {
      {"into the current folder", {"--png", "a.ans", "b.ans"}, 0, "", {},
       {"a.ans", "a.ans.png", "b.ans", "b.ans.png", "out"}},
      {"into a folder, with every option",
       {"--png", "--output=out", "--9px", "--font=ega", "--scale=2", "--aspect", "--ice", "*.ans"},
       0, "", {"a.ans.png", "b.ans.png"}, {"a.ans", "b.ans", "out"}},
      {"a missing picture, the other written", {"--png", "--output=out", "nope.ans", "a.ans"}, 1,
       "zyrnox: nope.ans: No such file or directory\n", {"a.ans.png"}, {"a.ans", "b.ans", "out"}},
      {"a folder that is a file", {"--png", "--output=a.ans", "b.ans"}, 1,
       "zyrnox: a.ans: Not a directory\n", {}, {"a.ans", "b.ans", "out"}},
      {"no picture", {"--png"}, 2, "zyrnox: --print, --info and --png need a file name\n", {},
       {"a.ans", "b.ans", "out"}},
      {"a scale too large", {"--png", "--scale=9", "a.ans"}, 2,
       "zyrnox: --scale=9: N must be 1 to 8 (zyrnox --help shows the usage)\n", {},
       {"a.ans", "b.ans", "out"}},
      {"a font we do not have", {"--png", "--font=cga", "a.ans"}, 2,
       "zyrnox: --font=cga: FONT must be vga, ega, bios or topaz (zyrnox --help shows the usage)\n", {},
       {"a.ans", "b.ans", "out"}},
  };
  for (const auto& c : kCases) {
    test_support::TempDir dir("png-cli");
    dir.write("a.ans", "\x1b[1;33mA\n");
    dir.write("b.ans", "\x1b[44mB\n");
    fs::create_directory(dir.file("out"));
    const Outcome r = zyrnox_batch(dir.path(), c.args);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(test_support::names_in(dir.file("out")), c.out_files) << c.name;
    EXPECT_EQ(test_support::names_in(dir.path()), c.here_files) << c.name;
  }
}

// `rows` rows of 80 letters that do not repeat, so that their PNG hardly compresses.
std::string varied_rows(int rows) {
  std::string text;
  uint32_t x = 12345;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < 80; ++c) {
      x = x * 1103515245u + 12345u;
      text += char('!' + (x >> 16) % 90);
    }
    text += "\r\n";
  }
  return text;
}

bool holds_a_temporary(const std::string& dir) {
  for (const std::string& name : test_support::names_in(dir))
    if (name.ends_with(".tmp")) return true;
  return false;
}

// A signal that ends --png while it writes a PNG leaves no temporary file behind: the
// program still ends by that signal, and the PNG is not there.
TEST(PngCommand, ASignalWhileWritingLeavesNoTemporaryFile) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    test_support::TempDir dir("png-cli");
    dir.write("long.ans", varied_rows(3000));
    e2e::Options o;
    o.program = ZRX_BINARY_DIR "/zyrnox";
    o.cwd = dir.path();
    o.args = {"--png", "--long", "--scale=8", "--aspect", "long.ans"};
    o.no_tty = true;
    e2e::Harness h(o);
    ASSERT_TRUE(h.wait_until([&] { return holds_a_temporary(dir.path()); })) << sig;
    ASSERT_EQ(kill(h.pid(), sig), 0);
    ASSERT_TRUE(h.wait_exit()) << sig;
    EXPECT_EQ(h.exit_signal(), sig);
    EXPECT_EQ(test_support::names_in(dir.path()), std::vector<std::string>{"long.ans"}) << sig;
  }
}

// Past the file size limit (ulimit -f) a PNG is a failed write with its line, not the
// end of the program: nothing of it is left, and the next picture is still tried.
TEST(PngCommand, TheFileSizeLimitFailsThePngAndNotTheProgram) {
  test_support::TempDir dir("png-cli");
  dir.write("big.ans", varied_rows(200));
  dir.write("small.ans", "S");
  e2e::Options o;
  o.program = "/bin/sh";
  o.cwd = dir.path();
  // dash counts the limit in blocks of 512 bytes: 16 KB, far less than big.ans's PNG.
  o.args = {"-c", "ulimit -f 32; exec \"$0\" \"$@\"", ZRX_BINARY_DIR "/zyrnox", "--png",
            "big.ans", "small.ans"};
  o.no_tty = true;
  o.err = e2e::Stream::Pipe;
  e2e::Harness h(o);
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_signal(), 0);
  EXPECT_EQ(h.exit_code(), 1);
  EXPECT_EQ(h.err_bytes(), "zyrnox: big.ans.png: File too large\n");
  EXPECT_EQ(test_support::names_in(dir.path()),
            (std::vector<std::string>{"big.ans", "small.ans", "small.ans.png"}));
}

// A pack member whose PNG's name would pass the 255 bytes a file name may have gets a
// shorter one: the name's start, a hash of the whole and ".png", said on standard
// error; two members that differ only past the cut keep two files.
TEST(PngCommand, APngNamePastTheFileNameLimitIsShortenedAndSaid) {
  test_support::TempDir dir("png-cli");
  const std::string stem(240, 'A');
  dir.write("long.zip", test_support::build_pack(test_support::PackForm::ZipStored,
                                                 {{stem + "1.ANS", "one"}, {stem + "2.ANS", "two"}}));
  const Outcome r = zyrnox_batch(dir.path(), {"--png", "long.zip"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> pngs;
  for (const std::string& name : test_support::names_in(dir.path()))
    if (name != "long.zip") pngs.push_back(name);
  ASSERT_EQ(pngs.size(), 2u) << r.err;
  for (const std::string& png : pngs) {
    EXPECT_LE(png.size(), 255u) << png;
    EXPECT_TRUE(png.starts_with("long.zip-" + stem.substr(0, 200))) << png;
    EXPECT_TRUE(png.ends_with(".png")) << png;
    EXPECT_NE(r.err.find("would pass 255 bytes; written as " + png + "\n"), std::string::npos)
        << r.err;
  }
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
}

}  // namespace
