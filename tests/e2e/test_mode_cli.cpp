// zyrnox's output modes as commands: two options that choose different modes are
// refused with one line and status 2, before anything is read or written; the options
// a mode goes with still go with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/batch_run.h"
#include "tests/support/temp_dir.h"

namespace {

using e2e::Outcome;
using e2e::zyrnox_batch;

std::string clash(const std::string& second, const std::string& first) {
  return "zyrnox: " + second + ": cannot be combined with " + first +
         " (zyrnox --help shows the usage)\n";
}

// The run of `args` beside a picture is refused with the line `err`, status 2, and has
// written nothing.
void expect_refused(const std::vector<std::string>& args, const std::string& err) {
  test_support::TempDir dir("mode-cli");
  dir.write("a.ans", "\x1b[1;33mA\n");
  const Outcome r = zyrnox_batch(dir.path(), args);
  EXPECT_EQ(r.status, 2) << args[0] << " " << args[1];
  EXPECT_EQ(r.err, err) << args[0] << " " << args[1];
  EXPECT_EQ(r.out, "") << args[0] << " " << args[1];
  EXPECT_EQ(test_support::names_in(dir.path()), std::vector<std::string>{"a.ans"});
}

TEST(ModeCommand, TwoModesAreRefusedWithOneLine) {
  const struct {
    std::vector<std::string> args;
    std::string second, first;
  } kCases[] = {
      {{"--print", "--png", "a.ans"}, "--png", "--print"},
      {{"--png", "--print", "a.ans"}, "--print", "--png"},
      {{"--info", "--print", "a.ans"}, "--print", "--info"},
      {{"--print", "--colors=16", "--info", "a.ans"}, "--info", "--print"},
      {{"--index=json", "--find=author=x", "."}, "--find=author=x", "--index"},
      {{"--find=author=x", "--index", "."}, "--index", "--find"},
      {{"--sheet", "--png", "."}, "--png", "--sheet"},
      {{"--slideshow=2", "--menu", "."}, "--menu", "--slideshow"},
      {{"--make-menu", ".", "--print", "a.ans"}, "--print", "--make-menu"},
  };
  for (const auto& c : kCases) expect_refused(c.args, clash(c.second, c.first));
}

// An option that acts only in some modes, given without any of them, would do nothing:
// it is refused with one line naming those modes, wherever it stands on the line.
TEST(ModeCommand, AnOptionOfAModeWithoutItIsRefused) {
  const struct {
    std::vector<std::string> args;
    std::string refused, with;
  } kCases[] = {
      {{"--shuffle", "a.ans"}, "--shuffle", "--slideshow"},
      {{"--print", "--shuffle", "a.ans"}, "--shuffle", "--slideshow"},
      {{"--output=out", "a.ans"}, "--output=out", "--png or --sheet"},
      {{"--info", "--output=out", "a.ans"}, "--output=out", "--png or --sheet"},
      {{"--colors=16", "--info", "a.ans"}, "--colors=16", "--print"},
      {{"--png", "--colors=none", "a.ans"}, "--colors=none", "--print"},
      {{"--print", "--scale=2", "a.ans"}, "--scale=2", "--png or --pixels"},
      {{"--9px", "--index", "."}, "--9px", "--png or --pixels"},
      {{"--sheet", "--aspect", "."}, "--aspect", "--png or --pixels"},
      {{"--shuffle", "--output=out", "--png", "a.ans"}, "--shuffle", "--slideshow"},
  };
  for (const auto& c : kCases)
    expect_refused(c.args, "zyrnox: " + c.refused + ": goes only with " + c.with +
                               " (zyrnox --help shows the usage)\n");
}

// The options that go with a mode, and a mode given twice, are taken: the run does what
// the mode does.
TEST(ModeCommand, AModeAndItsOptionsAreTaken) {
  const struct {
    std::vector<std::string> args;
    std::string out;  // what standard output starts with
    std::vector<std::string> names = {"a.ans"};  // the folder's files afterwards
  } kCases[] = {
      {{"--print", "--colors=none", "--ice", "--print", "a.ans"}, "A\n"},
      {{"--colors=none", "--print", "--long", "--dos", "a.ans"}, "A\n"},
      {{"--find=format=ansi", "--find=width=80", "."}, "a.ans\n"},
      {{"--info", "--info", "a.ans"}, "File:"},
      {{"--output=.", "--9px", "--scale=2", "--aspect", "--png", "a.ans"}, "", {"a.ans", "a.ans.png"}},
      {{"--sheet", "--output=.", "."}, "", {"a.ans", "sheet.png"}},
      {{"--print", "--pixels=sixel", "--scale=2", "--9px", "--aspect", "a.ans"}, "\x1bP"},
  };
  for (const auto& c : kCases) {
    test_support::TempDir dir("mode-cli");
    dir.write("a.ans", "\x1b[1;33mA\n");
    const Outcome r = zyrnox_batch(dir.path(), c.args);
    EXPECT_EQ(r.status, 0) << c.args[0] << " " << c.args[1] << ": " << r.err;
    EXPECT_EQ(r.out.substr(0, c.out.size()), c.out) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(test_support::names_in(dir.path()), c.names) << c.args[0] << " " << c.args[1];
  }
}

}  // namespace
