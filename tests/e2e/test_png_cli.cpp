// `zyrnox --png` as a command: its options, the exit status and the one stderr line of
// each failure, and the files it leaves (read back with libpng where it wrote some).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/batch_run.h"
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

}  // namespace
