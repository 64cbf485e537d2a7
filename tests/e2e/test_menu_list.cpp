// The menu's list on the terminal: the ten rows around the selection, the bar on row 17,
// and the keys that move it, through the real program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/harness/harness.h"
#include "tests/e2e/menu_session.h"

namespace {

using e2e::Harness;
using e2e::key::Down;
using e2e::key::Up;
using menu_e2e::ArtDir;
using menu_e2e::Entry;
using menu_e2e::list_fault;
using menu_e2e::wait_list;

struct MenuRun {
  ArtDir dir;
  Harness h;
  explicit MenuRun(const std::string& list) : h((dir.write("mv.dat", list), menu_e2e::zyrnox_in(dir))) {}
};

const std::vector<Entry> kThree = {
    {"first.ans", "The first picture"}, {"second.ans", "Second"}, {"third.ans", "Third one"}};

TEST(MenuList, ThreeEntriesAroundTheBar) {
  MenuRun r(menu_e2e::list_file(kThree));
  ASSERT_TRUE(wait_list(r.h, kThree, 0)) << list_fault(r.h, kThree, 0) << r.h.screen_text();
  // Rows 12-16, 20 and 21 blank; the first entry on row 17, the others below it.
  EXPECT_NE(r.h.row_text(10).find("File"), std::string::npos);
  EXPECT_NE(r.h.row_text(10).find("Description"), std::string::npos);
  for (int col = 16; col <= 65; ++col) {
    int want = col == 30 ? 0x7F : 0x4F;
    EXPECT_EQ(menu_e2e::attr_of(r.h.cell(17, col)), want) << "bar, column " << col;
  }
  EXPECT_EQ(menu_e2e::attr_of(r.h.cell(18, 17)), 0x0F);  // the list's own colour
  EXPECT_EQ(menu_e2e::attr_of(r.h.cell(18, 33)), 0x0F);
  EXPECT_EQ(menu_e2e::attr_of(r.h.cell(18, 16)), 0x0F);  // the box edge
  // The list scrolls under the bar; Up on the first and Down on the last change nothing.
  struct Step {
    std::string keys;
    int selection;
  };
  const Step steps[] = {{"H", 0}, {"P", 1}, {"P", 2}, {"P", 2}, {"H", 1}, {"HH", 0},
                        {"HP", 1}};
  for (const Step& s : steps) {
    r.h.send(s.keys);
    ASSERT_TRUE(wait_list(r.h, kThree, s.selection))
        << "after " << s.keys << ": " << list_fault(r.h, kThree, s.selection);
  }
  r.h.send_esc();
  ASSERT_TRUE(r.h.wait_exit());
  EXPECT_EQ(r.h.exit_code(), 0);
}

// Each step is a no-op key followed by one that moves, so the position after the second
// tells whether the first moved too.
TEST(MenuList, CursorKeysMoveByOneAndLowerCaseLettersNothing) {
  const std::vector<Entry> six = menu_e2e::numbered(6);
  MenuRun r(menu_e2e::list_file(six));
  ASSERT_TRUE(wait_list(r.h, six, 0));
  struct Step {
    std::string keys;
    int selection;
  };
  const Step steps[] = {
      {std::string(Down) + "P", 2},  // the real Down key moves by one, not two
      {std::string(Up) + "P", 2},    // and so does the real Up key
      {"pP", 3},                     // lower-case p does nothing
      {"hP", 4},                     // lower-case h does nothing
      {"xq\tP", 5},                  // nor do other keys
      {std::string(Down) + "H", 4},  // Down at the end does nothing
  };
  for (const Step& s : steps) {
    r.h.send(s.keys);
    ASSERT_TRUE(wait_list(r.h, six, s.selection))
        << "after " << testing::PrintToString(s.keys) << ": " << list_fault(r.h, six, s.selection);
  }
}

TEST(MenuList, NinetyNineEntriesScroll) {
  const std::vector<Entry> all = menu_e2e::numbered(99);
  MenuRun r(menu_e2e::list_file(all));
  ASSERT_TRUE(wait_list(r.h, all, 0)) << list_fault(r.h, all, 0);
  r.h.send(std::string(50, 'P'));
  ASSERT_TRUE(wait_list(r.h, all, 50)) << list_fault(r.h, all, 50);  // ten rows full
  r.h.send(std::string(60, 'P'));
  ASSERT_TRUE(wait_list(r.h, all, 98)) << list_fault(r.h, all, 98);  // rows 18-21 blank
  r.h.send(std::string(Down) + "H");
  ASSERT_TRUE(wait_list(r.h, all, 97)) << list_fault(r.h, all, 97);
}

// mv.dat as a FIFO that nobody writes to: an empty list, not a program stuck opening it.
TEST(MenuList, FifoWithoutWriterGivesAnEmptyList) {
  ArtDir dir;
  ASSERT_EQ(mkfifo((dir.path() + "/mv.dat").c_str(), 0644), 0);
  Harness h(menu_e2e::zyrnox_in(dir));
  const std::vector<Entry> none;
  ASSERT_TRUE(wait_list(h, none, 0)) << list_fault(h, none, 0) << h.screen_text();
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_TRUE(h.contains("Usage:")) << h.screen_text();
}

// mv.dat that never ends (a link to /dev/zero) or is huge (a sparse file of 8 GiB after
// two entries): the menu comes up with what the first bytes hold, and Esc ends it.
TEST(MenuList, EndlessOrHugeListFileGivesTheMenu) {
  struct Case {
    const char* what;
    std::vector<Entry> entries;
  } cases[] = {
      {"/dev/zero", {{"", ""}}},  // one name of zero bytes, shown blank
      {"huge", {{"a.ans", "First"}, {"b.ans", "Second"}, {"", ""}}},
  };
  for (const Case& c : cases) {
    ArtDir dir;
    const std::string list = dir.path() + "/mv.dat";
    if (std::string(c.what) == "/dev/zero") {
      ASSERT_EQ(symlink("/dev/zero", list.c_str()), 0);
    } else {
      dir.write("mv.dat", "a.ans First\nb.ans Second\n");
      ASSERT_EQ(truncate(list.c_str(), 8LL << 30), 0);
    }
    Harness h(menu_e2e::zyrnox_in(dir));
    ASSERT_TRUE(wait_list(h, c.entries, 0)) << c.what << ": " << list_fault(h, c.entries, 0);
    h.send_esc();
    ASSERT_TRUE(h.wait_exit()) << c.what;
    EXPECT_TRUE(h.contains("Usage:")) << c.what << "\n" << h.screen_text();
  }
}

// Line ends, blank lines and blanks before the names make no difference on the screen;
// blanks between a name and its text push the text to the right.
TEST(MenuList, CrLfAndLfFilesShowTheSame) {
  const std::string lf =
      "a.ans First\nb.ans    Three blanks more\nname.only\n\tc.ans Tab before the name\n*\n"
      "after.ans Never read\n";
  const std::string crlf =
      "\r\n  \r\n a.ans First\r\n\r\nb.ans    Three blanks more\r\n   name.only\r\n\r\n"
      "\tc.ans Tab before the name\r\n*\r\nafter.ans Never read\r\n";
  const std::vector<Entry> want = {{"a.ans", "First"},
                                   {"b.ans", "   Three blanks more"},
                                   {"name.only", ""},
                                   {"c.ans", "Tab before the name"}};
  std::string screens[2];
  const std::string* files[] = {&lf, &crlf};
  for (int k = 0; k < 2; ++k) {
    MenuRun r(*files[k]);
    ASSERT_TRUE(wait_list(r.h, want, 0)) << k << ": " << list_fault(r.h, want, 0);
    r.h.send("P");
    ASSERT_TRUE(wait_list(r.h, want, 1)) << k << ": " << list_fault(r.h, want, 1);
    screens[k] = r.h.screen_text();
  }
  EXPECT_EQ(screens[0], screens[1]);
}

}  // namespace
