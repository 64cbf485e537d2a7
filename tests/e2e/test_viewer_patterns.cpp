// Patterns through the real program: every argument is a pattern, taken in order; a
// quoted pattern is expanded by the program; a match in another directory is opened
// where it was found and named so on the status line; what never matches.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/e2e/viewer_session.h"

namespace {

using e2e::Harness;
using viewer_e2e::ArtDir;
using viewer_e2e::glyphs;
using viewer_e2e::zyrnox;

struct PatternCase {
  std::vector<std::string> args;
  std::vector<std::string> shown;  // the names on the status lines, in order
};

// Each picture names itself on its first row, so the window shows which file was opened.
void write_picture(const ArtDir& dir, const std::string& path) {
  dir.write(path, "FILE " + path + "\r\n");
}

TEST(ViewerPatterns, EveryMatchOfEveryArgumentInOrder) {
  const PatternCase cases[] = {
      {{"sub/*.ans"}, {"sub/One.ANS", "sub/two.ans"}},  // no such names here: opened there
      {{"sub/*.ANS", "top.ans"}, {"sub/One.ANS", "sub/two.ans", "top.ans"}},
      {{"top.ans", "sub/two.ans", "top.ans"}, {"top.ans", "sub/two.ans", "top.ans"}},
      {{"TOP.ANS"}, {"top.ans"}},                         // spelt as the directory has it
      {{"t?p.*"}, {"top.ans"}},
      {{"*.ans"}, {"Alpha.ans", "top.ans"}},              // sorted by name
      {{"nothing.*", "top.ans", "nodir/x.ans"}, {"top.ans"}},
      {{"./sub/t*"}, {"./sub/two.ans"}},
      {{"sub", ".hid.ans", "sub/*.txt", "d.ans"}, {}},    // directories, dot-files
  };
  for (const PatternCase& c : cases) {
    ArtDir dir;
    mkdir((dir.path() + "/sub").c_str(), 0755);
    mkdir((dir.path() + "/sub/d.txt").c_str(), 0755);
    mkdir((dir.path() + "/d.ans").c_str(), 0755);
    for (const char* p : {"top.ans", "Alpha.ans", ".hid.ans", "sub/One.ANS", "sub/two.ans"}) {
      write_picture(dir, p);
    }
    Harness h(zyrnox(dir, c.args));
    for (const std::string& name : c.shown) {
      // The status line names the match as opened; the window shows which file that is.
      std::string file = name.rfind("./", 0) == 0 ? name.substr(2) : name;
      ASSERT_TRUE(h.wait_until([&] {
        return h.row_text(1).rfind(glyphs("1 LiNES [" + name + "]"), 0) == 0 &&
               h.row_text(2).rfind("FILE " + file + " ", 0) == 0;
      })) << c.args[0] << ": want " << name << "\n" << h.screen_text();
      h.send_esc();
    }
    ASSERT_TRUE(h.wait_exit()) << c.args[0] << "\n" << h.screen_text();
    EXPECT_EQ(h.exit_code(), 0);
    EXPECT_EQ(h.row_text(1).rfind(glyphs(viewer_e2e::kExitLine), 0), 0u) << c.args[0];
  }
}

}  // namespace
