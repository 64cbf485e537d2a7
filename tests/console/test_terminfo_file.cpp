// Terminfo entries read from their files: entries made for the test with tic in both
// number formats, with the capabilities the programs ask for set, absent, cancelled or
// of another type, cut-off and lying files; and every entry of the system's database
// read so gives what tinfo's setupterm gives.
#include "console/terminfo_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "console/term_info.h"
#include "tests/support/temp_dir.h"

namespace {

const char kCup[] = "cup=\\E[%i%p1%d;%p2%dH";

struct EntryCase {
  const char* name;
  std::string source;  // the entry's capabilities, as tic reads them
  bool known, cursor;
  int colors;
  bool rgb;
};

const EntryCase kEntries[] = {
    {"zrx-plain", std::string("colors#8, ") + kCup, true, true, 8, false},
    // 2^24 needs the 32-bit number format
    {"zrx-direct", std::string("colors#0x1000000, RGB, ") + kCup, true, true, 1 << 24, true},
    {"zrx-rgbnumber", std::string("colors#256, RGB#8, ") + kCup, true, true, 256, false},
    {"zrx-nocup", "colors#16", true, false, 16, false},
    {"zrx-nothing", "am", true, false, -1, false},
    {"zrx-cancelled", "colors@, cup@, use=zrx-plain", true, false, -1, false},
    {"zrx-generic", std::string("gn, colors#8, ") + kCup, false, true, -1, false},
    {"zrx-hardcopy", "hc, colors#8", false, true, -1, false},
    // RGB among other extended capabilities of every type
    {"zrx-extras", std::string("colors#256, XT, Tc, AX, RGB, U8#1, Ms=\\E]52, Smulx=\\E[4:%p1%dm, ") + kCup,
     true, true, 256, true},
    {"zrx-norgb", std::string("colors#256, XT, Tc, AX, U8#1, Ms=\\E]52, ") + kCup, true, true, 256,
     false},
};

// The entries compiled by tic into a fresh folder.
class MadeEntries {
 public:
  MadeEntries() {
    std::string src;
    // tic wants an entry before the ones that use it
    for (const EntryCase& e : kEntries) src += std::string(e.name) + "|made for the test,\n\t" + e.source + ",\n";
    const std::string path = dir_.write("entries.src", src);
    const std::string cmd = "tic -x -o '" + dir_.path() + "' '" + path + "' 2>&1";
    ok_ = !dir_.path().empty() && std::system(cmd.c_str()) == 0;
  }
  bool ok() const { return ok_; }
  std::string dir() const { return dir_.path(); }
  std::vector<uint8_t> bytes(const char* name) const {
    const std::string s = test_support::read_file(dir_.path() + "/" + name[0] + "/" + name);
    return {s.begin(), s.end()};
  }

 private:
  test_support::TempDir dir_{"zrx-entries"};
  bool ok_ = false;
};

void expect_same(const TermInfo& got, const TermInfo& want, const std::string& name) {
  EXPECT_EQ(got.known, want.known) << name;
  EXPECT_EQ(got.cursor_addressing, want.cursor_addressing) << name;
  EXPECT_EQ(got.colors, want.colors) << name;
  EXPECT_EQ(got.rgb, want.rgb) << name;
}

TEST(TerminfoFile, EntriesMadeByTicReadAsTheirSourceSays) {
  MadeEntries made;
  ASSERT_TRUE(made.ok());
  setenv("TERMINFO", made.dir().c_str(), 1);
  for (const EntryCase& e : kEntries) {
    const std::vector<uint8_t> file = made.bytes(e.name);
    ASSERT_FALSE(file.empty()) << e.name;
    const std::optional<TermInfo> got = term_info_of_entry(file);
    ASSERT_TRUE(got.has_value()) << e.name;
    TermInfo want;
    want.known = e.known;
    if (e.known) {
      want.cursor_addressing = e.cursor;
      want.colors = e.colors;
      want.rgb = e.rgb;
    }
    expect_same(*got, want, e.name);
    // tinfo reads the same file alike
    expect_same(term_info_by_tinfo(e.name), want, std::string(e.name) + " by tinfo");
  }
  // the 16-bit and the 32-bit number formats are both among them
  EXPECT_EQ(made.bytes("zrx-plain")[0], 0x1A);
  EXPECT_EQ(made.bytes("zrx-direct")[0], 0x1E);
  unsetenv("TERMINFO");
}

TEST(TerminfoFile, CutAndLyingFilesGiveNoneOrWhatTheyHold) {
  MadeEntries made;
  ASSERT_TRUE(made.ok());
  for (const char* name : {"zrx-extras", "zrx-direct"}) {
    const std::vector<uint8_t> file = made.bytes(name);
    ASSERT_GT(file.size(), 12u);
    // Cut anywhere before its extended part ends, the file never reads as RGB set.
    for (size_t n = 0; n < file.size(); ++n) {
      const std::optional<TermInfo> got =
          term_info_of_entry(std::span<const uint8_t>(file.data(), n));
      if (got) {
        EXPECT_FALSE(got->rgb) << name << " cut at " << n;
      }
      if (n < 12) {
        EXPECT_FALSE(got.has_value()) << name << " cut at " << n;
      }
    }
    // Each count of the header in turn made to lie: too large, negative.
    for (size_t at : {2u, 4u, 6u, 8u, 10u})
      for (uint16_t lie : {uint16_t(0x7FFF), uint16_t(0x8000), uint16_t(0xFFFF)}) {
        std::vector<uint8_t> bad = file;
        bad[at] = uint8_t(lie), bad[at + 1] = uint8_t(lie >> 8);
        EXPECT_FALSE(term_info_of_entry(bad).has_value()) << name << " header " << at;
      }
  }
  const std::vector<uint8_t> not_an_entry = {'#', '!', '/', 'b', 'i', 'n', 0, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(term_info_of_entry(not_an_entry).has_value());
}

// Every entry the system's database lists, read from its file, is what setupterm reads.
TEST(TerminfoFile, EveryEntryOfTheDatabaseAsTinfoReadsIt) {
  std::FILE* list = popen("toe -a 2>/dev/null", "r");
  ASSERT_NE(list, nullptr);
  int read = 0, entries = 0;
  char line[512];
  while (std::fgets(line, sizeof line, list)) {
    const std::string name(line, std::strcspn(line, " \t\n"));
    if (name.empty() || name.starts_with("-->")) continue;
    ++entries;
    const std::optional<TermInfo> by_file = term_info_by_file(name.c_str());
    if (!by_file) continue;
    ++read;
    expect_same(*by_file, term_info_by_tinfo(name.c_str()), name);
  }
  pclose(list);
  EXPECT_GT(entries, 100);
  // Where the environment adds no folder of its own, the files answer for the types.
  const char* home = std::getenv("HOME");
  const bool plain = !std::getenv("TERMINFO") && !std::getenv("TERMINFO_DIRS") &&
                     !(home && access((std::string(home) + "/.terminfo").c_str(), F_OK) == 0);
  if (plain) {
    EXPECT_GT(read, entries * 9 / 10);
    EXPECT_TRUE(term_info_by_file("xterm").has_value());
  }
}

TEST(TerminfoFile, NamesTinfoWouldNotTakeAsAFileAreLeftToIt) {
  for (const char* term : {"", "../x/xterm", "x/xterm", ".hidden", "/usr/share/terminfo/x/xterm"})
    EXPECT_FALSE(term_info_by_file(term).has_value()) << term;
  EXPECT_FALSE(term_info_by_file(nullptr).has_value());
  setenv("TERMINFO_DIRS", "/usr/share/terminfo", 1);
  EXPECT_FALSE(term_info_by_file("xterm").has_value());
  unsetenv("TERMINFO_DIRS");
}

}  // namespace
