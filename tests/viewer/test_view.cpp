// view_file on the headless console: the status lines, the window copy, the key table
// with its scrolling bounds and mode switches, the mode carried to the next file, and
// "Error!" for a file that cannot be opened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/headless_console.h"
#include "tests/support/page_rows.h"
#include "tests/support/temp_dir.h"
#include "viewer/view.h"

namespace {

using Keys = std::vector<std::string>;

const std::string kDown = "\x1b[B", kUp = "\x1b[A", kPgDn = "\x1b[6~", kPgUp = "\x1b[5~",
                  kRight = "\x1b[C", kEsc = "\x1b";

const std::string kEntryBanner = std::string(35, ' ') + "[ZyRNoX]" + std::string(27, ' ') +
                                 "-\\- ZyX'94  ";
const std::string kBanner77 =
    std::string(24, ' ') + "[- ZyRNoX -]" + std::string(24, ' ') + "- Ze Ansi Viewer! - ";
const std::string kBanner109 = std::string(26, ' ') +
                               "\xFA \xC4 \xC4\xC4 ZyX '94 \xC4\xC4 \xC4 \xFA" +
                               std::string(12, ' ') + "[ZyRNoX Ansi Viewer] ";

// The figure written over the start of a banner: row 1 as it then reads (80 columns).
std::string over(const std::string& banner, const std::string& figure) {
  return figure + banner.substr(figure.size(), 80 - figure.size());
}

// `rows` lines, each starting with its row number in three digits.
std::string numbered(int rows) {
  std::string s;
  char line[16];
  for (int r = 0; r < rows; ++r) {
    std::snprintf(line, sizeof line, "%03d\n", r);
    s += line;
  }
  return s;
}

class View : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    ASSERT_TRUE(cwd_.enter(dir_.path()));
  }
  void TearDown() override { EXPECT_TRUE(cwd_.leave()); }

  void write(const std::string& name, const std::string& bytes) const {
    dir_.write(name, bytes);
  }

  // Views the files one after another with the keys given; -1 when every call returned,
  // else the status the program ended with.
  int view(const std::vector<std::string>& names, const Keys& keys, int tall_rows = 50) {
    console_init_headless(Flavor::Viewer, keys, tall_rows);
    try {
      for (const std::string& n : names) view_file(*st_, n.c_str());
    } catch (const ConsoleExit& e) {
      return e.status;
    }
    return -1;
  }

  static std::string row_text(int row) { return test_support::page_row(console_page(), row); }
  static bool row_attr_is(int row, uint8_t attr) {
    for (int c = 1; c <= kCols; ++c) {
      if (page_attr(console_page(), row, c) != attr) return false;
    }
    return true;
  }
  // The picture page row shown on display row 2, read from its number.
  static int top_row() { return std::stoi(row_text(2).substr(0, 3)); }
  // Display rows 2 to the last hold the picture page from `top` on, byte for byte.
  bool window_is(int top) const {
    const TextPage& p = console_page();
    return std::memcmp(p.cells + kRowBytes, st_->page.data() + top * kRowBytes,
                       static_cast<size_t>(p.rows - 1) * kRowBytes) == 0;
  }
  // A fresh state, as the program starts with: the 25-line mode.
  void restart() { st_ = std::make_unique<ViewerState>(); }
  bool tall() const { return st_->mode == DisplayMode::Tall; }

  std::unique_ptr<ViewerState> st_ = std::make_unique<ViewerState>();

  test_support::TempDir dir_{"zrx-view"};
  test_support::WorkingDir cwd_;
};

TEST_F(View, EntryStatusLineAndWindow) {
  write("pic.ans", "\x1b[1;33mA\nB\n");
  ASSERT_EQ(view({"pic.ans"}, {kEsc}), -1);
  EXPECT_EQ(row_text(1), over(kEntryBanner, "2 LiNES [pic.ans]"));
  EXPECT_TRUE(row_attr_is(1, 113));
  // The banner's last two blanks went on to row 2, and the window covered them.
  EXPECT_EQ(page_char(console_page(), 2, 1), 'A');
  EXPECT_EQ(page_attr(console_page(), 2, 1), 14);
  EXPECT_EQ(page_char(console_page(), 2, 2), 0);
  EXPECT_EQ(page_attr(console_page(), 2, 2), 0);
  EXPECT_EQ(page_char(console_page(), 3, 1), 'B');
  EXPECT_EQ(console_page().rows, 25);
  EXPECT_TRUE(window_is(0));
  EXPECT_EQ(console_page().row, 1);
  EXPECT_EQ(console_page().col, 1);
  EXPECT_EQ(st_->picture.length, 11);
}

struct ScrollCase {
  const char* what;
  Keys keys;
  int top_row;
  int rows = 25;
};

// A 400-row picture; every key list ends with Esc.
const ScrollCase kScrollCases[] = {
    {"nothing", {}, 0},
    {"Down", {kDown}, 1},
    {"Down, Up", {kDown, kUp}, 0},
    {"Up at 0", {kUp, kUp}, 0},
    {"Page Down", {kPgDn}, 10},
    {"Page Up from 5", {kDown, kDown, kDown, kDown, kDown, kPgUp}, 0},
    {"Page Up from 23", {kPgDn, kPgDn, kDown, kDown, kDown, kPgUp}, 13},
    {"Page Up at 0", {kPgUp}, 0},
    {"letters P and H", {"P", "P", "H"}, 1},
    {"letters Q and I", {"Q", "Q", "Q", "I"}, 20},
    {"lower-case letters do nothing", {"p", "q", "h", "i"}, 0},
    {"other keys do nothing", {"x", "\x1b[D", "\x1b[H", "\x1bOP"}, 0},
    {"held at the bottom", {std::vector<std::string>(40, kPgDn)}, 376},
    {"Down at the bottom", {std::vector<std::string>(40, kPgDn)}, 376},
    {"Up from the bottom", {std::vector<std::string>(40, kPgDn)}, 375},
    {"held in tall mode", {}, 351, 50},
    {"held on a switch to tall mode", {}, 351, 50},
    {"kept on a switch back", {}, 351},
    {"tall mode of 43 rows", {}, 358, 43},
};

std::vector<ScrollCase> scroll_cases() {
  std::vector<ScrollCase> cases(std::begin(kScrollCases), std::end(kScrollCases));
  auto find = [&](const char* what) -> Keys& {
    for (ScrollCase& c : cases) {
      if (std::string(c.what) == what) return c.keys;
    }
    throw std::logic_error(what);
  };
  find("Down at the bottom").push_back(kDown);
  find("Up from the bottom").push_back(kUp);
  Keys& tall = find("held in tall mode");
  tall.push_back("M");
  tall.insert(tall.end(), 40, kPgDn);
  Keys& on_switch = find("held on a switch to tall mode");
  on_switch.insert(on_switch.end(), 40, kPgDn);
  on_switch.push_back(kRight);
  Keys& back = find("kept on a switch back");
  back.insert(back.end(), 40, kPgDn);
  back.push_back("M");
  back.push_back("m");
  Keys& tall43 = find("tall mode of 43 rows");
  tall43.push_back("M");
  tall43.insert(tall43.end(), 40, kPgDn);
  for (ScrollCase& c : cases) c.keys.push_back(kEsc);
  return cases;
}

TEST_F(View, ScrollingAndItsBounds) {
  write("tall.ans", numbered(400));
  for (const ScrollCase& c : scroll_cases()) {
    int tall_rows = c.rows == 25 ? 50 : c.rows;
    restart();
    ASSERT_EQ(view({"tall.ans"}, c.keys, tall_rows), -1) << c.what;
    EXPECT_EQ(console_page().rows, c.rows) << c.what;
    EXPECT_EQ(top_row(), c.top_row) << c.what;
    EXPECT_TRUE(window_is(c.top_row)) << c.what;
  }
}

TEST_F(View, WindowShowsBlanksBelowThePicture) {
  write("short.ans", numbered(30));
  ASSERT_EQ(view({"short.ans"}, {kPgDn, kPgDn, kPgDn, kDown, kEsc}), -1);
  EXPECT_TRUE(window_is(31));
  for (int r = 2; r <= 25; ++r) EXPECT_EQ(row_text(r), std::string(80, '\0')) << r;
}

struct SwitchCase {
  Keys keys;
  int rows;
  std::string row1;  // empty: blank in the start-up colour
};

TEST_F(View, StatusLinesAfterEachSwitch) {
  write("pic.ans", numbered(24));  // its last line feed leaves the cursor on row 24
  const std::string fig = "0 Lines \"pic.ans\"";
  const SwitchCase cases[] = {
      {{"M"}, 50, ""},
      {{kRight}, 50, ""},
      {{"m"}, 50, ""},
      {{"M", "M"}, 25, over(kBanner77, fig)},
      {{kRight, kRight}, 25, over(kBanner77, fig)},
      {{"m", "m"}, 25, over(kBanner109, fig)},
      {{"M", "m"}, 25, over(kBanner109, fig)},
      {{"m", kRight}, 25, over(kBanner77, fig)},
      {{"\x1b[17;3~", "\x1b[17;3~"}, 25, over(kBanner109, fig)},  // Alt+F6 gives 109
      {{"M", "M", "M"}, 50, ""},
  };
  for (const SwitchCase& c : cases) {
    Keys keys = c.keys;
    keys.push_back(kEsc);
    restart();
    ASSERT_EQ(view({"pic.ans"}, keys), -1) << keys[0];
    EXPECT_EQ(console_page().rows, c.rows) << keys[0] << " x" << c.keys.size();
    EXPECT_EQ(tall(), c.rows == 50);
    if (c.row1.empty()) {
      EXPECT_EQ(row_text(1), std::string(80, ' '));
      EXPECT_TRUE(row_attr_is(1, 7));
    } else {
      EXPECT_EQ(row_text(1), c.row1) << keys[0] << " x" << c.keys.size();
      EXPECT_TRUE(row_attr_is(1, 113));
    }
    EXPECT_TRUE(window_is(0));
  }
}

// Names that do not fit the status line, or hold a line feed: row 1 holds the whole
// figure, cut at the front of the name with "«" so that the name's end stays, and the
// line feed shows as its glyph; the window below is the picture's.
TEST_F(View, StatusLineStaysOnRowOne) {
  const std::string long_name = std::string(190, 'n') + "-end.ans";
  const std::string segment(250, 'd');
  std::string deep;  // a path of more than 25 rows of text
  for (int k = 0; k < 9; ++k) {
    deep += (k ? "/" : "") + segment;
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  }
  deep += "/pic.ans";
  auto tail = [](const std::string& name, size_t n) { return name.substr(name.size() - n); };
  struct Case {
    std::string name;
    Keys keys;
    std::string row1;
  } cases[] = {
      {long_name, {kEsc}, "2 LiNES [\xAE" + tail(long_name, 69) + "]"},
      {long_name, {"M", "M", kEsc}, "-22 Lines \"\xAE" + tail(long_name, 67) + "\""},
      {deep, {kEsc}, "2 LiNES [\xAE" + tail(deep, 69) + "]"},
      {"a\nb.ans", {kEsc}, over(kEntryBanner, "2 LiNES [a\nb.ans]")},
      {"a\nb.ans", {"M", "m", kEsc}, over(kBanner109, "-22 Lines \"a\nb.ans\"")},
  };
  for (const Case& c : cases) {
    write(c.name, "A\nB\n");
    restart();
    ASSERT_EQ(view({c.name}, c.keys), -1) << c.row1;
    EXPECT_EQ(row_text(1), c.row1);
    EXPECT_TRUE(row_attr_is(1, 113)) << c.row1;
    EXPECT_EQ(console_page().rows, 25);
    EXPECT_TRUE(window_is(0)) << c.row1;
    EXPECT_EQ(row_text(2).substr(0, 1), "A") << c.row1;
  }
}

TEST_F(View, SwitchFigureOfAShortPicture) {
  write("nine.ans", numbered(9));
  ASSERT_EQ(view({"nine.ans"}, {"M", "M", kEsc}), -1);
  EXPECT_EQ(row_text(1), over(kBanner77, "-15 Lines \"nine.ans\""));
}

TEST_F(View, EveryLeaveKeyReturns) {
  write("pic.ans", numbered(3));
  // Enter, Esc, Space, Ctrl+Enter (a line feed), Alt+D (scan code 32), Alt+] (27).
  for (const char* key : {"\r", "\x1b", " ", "\n", "\x1b" "d", "\x1b]"}) {
    EXPECT_EQ(view({"pic.ans"}, {kDown, key}), -1) << "key " << static_cast<int>(key[0]);
    EXPECT_EQ(top_row(), 1);  // the window is copied on the leave key's pass too
  }
  // Without a leave key the viewer waits for keys until they run out.
  EXPECT_EQ(view({"pic.ans"}, {kDown, "x"}), 1);
}

TEST_F(View, ModeIsCarriedToTheNextFile) {
  write("one.ans", numbered(60));
  write("two.ans", "\x1b[s" + numbered(100));
  ASSERT_EQ(view({"one.ans", "two.ans"}, {kDown, "M", kEsc, kEsc}), -1);
  EXPECT_TRUE(tall());
  EXPECT_EQ(console_page().rows, 50);
  EXPECT_EQ(row_text(1), over(kEntryBanner, "100 LiNES [two.ans]"));
  EXPECT_TRUE(row_attr_is(1, 113));
  EXPECT_EQ(top_row(), 0);  // every file starts at its row 0
  EXPECT_TRUE(window_is(0));
}

TEST_F(View, DosTextRules) {
  write("lf.ans", "\x1b[31mab\ncd\n\x1b[5;44mef\n");
  write("crlf.ans", "\x1b[31mab\r\ncd\r\n\x1b[5;44mef\r\n");
  ASSERT_EQ(view({"lf.ans"}, {kEsc}), -1);
  std::vector<uint8_t> lf(console_page().cells + kRowBytes, console_page().cells + 25 * kRowBytes);
  ASSERT_EQ(view({"crlf.ans"}, {kEsc}), -1);
  std::vector<uint8_t> crlf(console_page().cells + kRowBytes,
                            console_page().cells + 25 * kRowBytes);
  EXPECT_EQ(lf, crlf);
  EXPECT_EQ(row_text(1), over(kEntryBanner, "3 LiNES [crlf.ans]"));

  write("ctrlz.ans", "AB\x1a\nCD\n");
  ASSERT_EQ(view({"ctrlz.ans"}, {kEsc}), -1);
  EXPECT_EQ(st_->picture.length, 2);
  EXPECT_EQ(row_text(1), over(kEntryBanner, "0 LiNES [ctrlz.ans]"));
  EXPECT_EQ(row_text(3), std::string(80, '\0'));
}

TEST_F(View, EmptyAndOversizedFiles) {
  write("empty.ans", "");
  ASSERT_EQ(view({"empty.ans"}, {kEsc}), -1);
  EXPECT_EQ(row_text(1), over(kEntryBanner, "0 LiNES [empty.ans]"));
  EXPECT_TRUE(window_is(0));
  for (int r = 2; r <= 25; ++r) EXPECT_EQ(row_text(r), std::string(80, '\0'));

  // 75000 characters: the first 60000 are shown, the rest ignored.
  std::string big;
  while (big.size() < 75000) big += std::string(79, 'x') + "\n";
  write("big.ans", big);
  ASSERT_EQ(view({"big.ans"}, {kEsc}), -1);
  EXPECT_EQ(st_->picture.length, 60000);
  EXPECT_EQ(std::memcmp(st_->picture.text.data(), big.data(), 60000), 0);
  EXPECT_EQ(row_text(1), over(kEntryBanner, "750 LiNES [big.ans]"));
}

TEST_F(View, FileThatCannotBeOpened) {
  std::filesystem::create_directory("adir");
  for (const char* name : {"missing.ans", "adir"}) {
    EXPECT_EQ(view({name}, {"x"}), 0) << name;  // one key, then exit status 0
    EXPECT_EQ(console_stdout(), "Error!");
    EXPECT_EQ(view({name}, {}), 1) << name;  // without a key it waits for one
  }
  // The files after it are not shown.
  write("pic.ans", numbered(3));
  EXPECT_EQ(view({"pic.ans", "missing.ans", "pic.ans"}, {kDown, kEsc, "x", kEsc}), 0);
  EXPECT_EQ(console_stdout(), "Error!");
  EXPECT_EQ(top_row(), 1);  // the first file's window stays
}

}  // namespace
