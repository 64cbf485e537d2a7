// The terminal database's answers for real entries, and for entries made for the test
// with tic (a type with direct colour, one without cursor addressing): what the programs
// take from them.
#include "console/term_info.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// Compiles the entries of `source` into a fresh terminfo folder and points TERMINFO at it
// for the test's lifetime.
class MadeTypes {
 public:
  explicit MadeTypes(const std::string& source) {
    const std::string src = dir_.write("types.src", source);
    const std::string cmd = "tic -x -o '" + dir_.path() + "' '" + src + "' 2>&1";
    ok_ = dir_.path().size() > 0 && std::system(cmd.c_str()) == 0;
    setenv("TERMINFO", dir_.path().c_str(), 1);
  }
  ~MadeTypes() { unsetenv("TERMINFO"); }
  bool ok() const { return ok_; }

 private:
  test_support::TempDir dir_{"zrx-terminfo"};
  bool ok_ = false;
};

const char kTypes[] =
    "zrx-direct|a terminal with direct colour,\n"
    "\tcolors#0x1000000, RGB, cup=\\E[%i%p1%d;%p2%dH,\n"
    "zrx-nocup|a terminal that cannot place its cursor,\n"
    "\tcolors#8,\n"
    "zrx-generic|a generic type,\n"
    "\tgn, colors#8,\n";

struct TypeCase {
  const char* term;
  const char* colorterm;
  bool known, place_cursor;
  ColorMode mode;
};

const TypeCase kTypeCases[] = {
    {"xterm-256color", nullptr, true, true, ColorMode::Colors256},
    {"xterm", nullptr, true, true, ColorMode::Colors16},  // colors#8: the 16 SGR colours
    {"xterm-mono", nullptr, true, true, ColorMode::None},
    {"vt100", nullptr, true, true, ColorMode::None},
    {"xterm", "truecolor", true, true, ColorMode::Truecolor},  // COLORTERM first
    {"xterm-mono", "24bit", true, true, ColorMode::Truecolor},
    {"zrx-direct", nullptr, true, true, ColorMode::Truecolor},  // RGB
    {"zrx-nocup", nullptr, true, false, ColorMode::Colors16},
    {"dumb", nullptr, true, false, ColorMode::None},
    // Hard-copy and generic types: tinfo refuses them (and must not keep their entry).
    {"lpr", nullptr, false, true, ColorMode::Colors16},
    {"zrx-generic", nullptr, false, true, ColorMode::Colors16},
    {"no-such-terminal", nullptr, false, true, ColorMode::Colors16},  // by its name
    {"no-such-256color", nullptr, false, true, ColorMode::Colors256},
    {nullptr, nullptr, false, true, ColorMode::Colors16},
};

TEST(TermInfo, CursorAndColoursOfEachType) {
  MadeTypes made(kTypes);
  ASSERT_TRUE(made.ok());
  for (const TypeCase& c : kTypeCases) {
    const char* name = c.term ? c.term : "(unset)";
    const TermInfo info = term_info_of(c.term);
    EXPECT_EQ(info.known, c.known) << name;
    EXPECT_EQ(term_can_place_cursor(c.term, info), c.place_cursor) << name;
    EXPECT_EQ(color_mode_of(c.colorterm, c.term, info), c.mode)
        << name << " COLORTERM=" << (c.colorterm ? c.colorterm : "(unset)");
  }
}

// Every type of the system's terminal database (as toe lists it) whose name decides its
// colours gets from its name what its entry says.
TEST(TermInfo, ColoursByNameAreTheDatabaseEntries) {
  std::FILE* list = popen("toe -a 2>/dev/null", "r");
  ASSERT_NE(list, nullptr);
  std::vector<std::string> named;
  char line[512];
  while (std::fgets(line, sizeof line, list)) {
    const std::string name(line, std::strcspn(line, " \t\n"));
    if (name.empty() || name.starts_with("-->")) continue;
    const std::optional<ColorMode> by_name = color_mode_by_name(name.c_str());
    if (!by_name) continue;
    named.push_back(name);
    const TermInfo info = term_info_of(name.c_str());
    EXPECT_TRUE(info.known) << name;
    EXPECT_EQ(*by_name, color_mode_of(nullptr, name.c_str(), info)) << name;
  }
  pclose(list);
  for (const char* wanted : {"xterm-256color", "xterm-direct", "tmux-256color"})
    EXPECT_NE(std::find(named.begin(), named.end(), wanted), named.end()) << wanted;
}

TEST(TermInfo, NamesThatLeaveTheColoursToTheDatabase) {
  for (const char* term : {"xterm", "xterm-direct256", "xterm-direct16", "xterm-256color-x",
                           "xterm256color", "-256color", "screen.xterm-256colors", ""})
    EXPECT_FALSE(color_mode_by_name(term).has_value()) << term;
  EXPECT_FALSE(color_mode_by_name(nullptr).has_value());
}

}  // namespace
