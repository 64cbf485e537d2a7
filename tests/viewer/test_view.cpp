// view_file on the headless console: the entry status line and the window copy, the
// leave keys, the DOS text rules, and "Error!" for a file that cannot be opened. The
// scrolling bounds, the mode switches and the mode carried to the next file are shared
// scenarios (test_view_scenarios.cpp).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/headless_console.h"
#include "tests/support/pack_builder.h"
#include "tests/support/page_rows.h"
#include "tests/support/temp_dir.h"
#include "tests/support/viewer_scenarios.h"
#include "viewer/view.h"

namespace {

using Keys = std::vector<std::string>;

using test_support::entry_status;
using test_support::kBanner109;
using test_support::kDown;
using test_support::kEntryBanner;
using test_support::kPgDn;
using test_support::kUp;
using test_support::status_row;
const std::string kEsc = "\x1b";

// `rows` lines "ROW 000", "ROW 001", ...: row r of the picture names itself.
std::string numbered(int rows) { return test_support::picture_bytes({"", rows, ""}); }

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
    for (const std::string& n : names) {
      if (const Ended end = view_file(*st_, n.c_str())) return end->status;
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
  static int top_row() { return std::stoi(row_text(2).substr(4, 3)); }
  // Display rows 2 to the last hold the picture page from `top` on, byte for byte.
  bool window_is(int top) const {
    const TextPage& p = console_page();
    return std::memcmp(p.cells + kRowBytes, st_->page.view().cells + top * kRowBytes,
                       static_cast<size_t>(p.rows - 1) * kRowBytes) == 0;
  }

  // A fresh state, as the program starts with.
  void restart() { st_ = std::make_unique<ViewerState>(); }

  std::unique_ptr<ViewerState> st_ = std::make_unique<ViewerState>();

  test_support::TempDir dir_{"zrx-view"};
  test_support::WorkingDir cwd_;
};

TEST_F(View, EntryStatusLineAndWindow) {
  write("pic.ans", "\x1b[1;33mA\nB\n");
  ASSERT_EQ(view({"pic.ans"}, {kEsc}), -1);
  EXPECT_EQ(row_text(1), entry_status(2, "pic.ans"));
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
  EXPECT_EQ(st_->picture.text.size(), 11u);
}

// A display of fewer than 25 rows shows the window without its bottom rows: the bound
// follows what the user sees, so the picture's last row can be brought onto the
// display's last row; the steps of the keys stay.
TEST_F(View, DisplayUnder25RowsReachesEveryRow) {
  write("tall.ans", numbered(400));
  const Keys to_bottom(40, kPgDn);
  Keys tall_bottom = {"M"};
  tall_bottom.insert(tall_bottom.end(), to_bottom.begin(), to_bottom.end());
  struct Case {
    int display_rows;
    Keys keys;
    int top_row;
  } cases[] = {
      {24, to_bottom, 377},                    // rows 377-399 on display rows 2-24
      {20, to_bottom, 381},
      {24, {kPgDn, kDown, kDown}, 12},
      {24, tall_bottom, 377},                  // the tall mode has 25 rows here too
  };
  for (Case& c : cases) {
    Keys up = c.keys;
    c.keys.push_back(kEsc);
    up.push_back(kUp);
    up.push_back(kEsc);
    restart();
    ASSERT_EQ(view({"tall.ans"}, c.keys, c.display_rows), -1);
    EXPECT_EQ(console_page().rows, 25);
    EXPECT_EQ(top_row(), c.top_row) << c.display_rows << " rows, " << c.keys.size() << " keys";
    EXPECT_EQ(std::stoi(row_text(c.display_rows).substr(4, 3)), c.top_row + c.display_rows - 2);
    restart();
    ASSERT_EQ(view({"tall.ans"}, up, c.display_rows), -1);
    EXPECT_EQ(top_row(), std::max(0, c.top_row - 1)) << "Up after " << c.keys.size() << " keys";
  }
}

TEST_F(View, WindowShowsBlanksBelowThePicture) {
  write("short.ans", numbered(30));
  ASSERT_EQ(view({"short.ans"}, {kPgDn, kPgDn, kPgDn, kDown, kEsc}), -1);
  EXPECT_TRUE(window_is(31));
  for (int r = 2; r <= 25; ++r) EXPECT_EQ(row_text(r), std::string(80, '\0')) << r;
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
      {"a\nb.ans", {kEsc}, status_row(kEntryBanner, "2 LiNES [a\nb.ans]")},
      {"a\nb.ans", {"M", "m", kEsc}, status_row(kBanner109, "-22 Lines \"a\nb.ans\"")},
      // A UTF-8 name shows its letters: é is code page 437's 0x82.
      {"caf\xC3\xA9.ans", {kEsc}, status_row(kEntryBanner, "2 LiNES [caf\x82.ans]")},
      {"caf\xC3\xA9.ans", {"M", "m", kEsc}, status_row(kBanner109, "-22 Lines \"caf\x82.ans\"")},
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

TEST_F(View, DosTextRules) {
  write("lf.ans", "\x1b[31mab\ncd\n\x1b[5;44mef\n");
  write("crlf.ans", "\x1b[31mab\r\ncd\r\n\x1b[5;44mef\r\n");
  ASSERT_EQ(view({"lf.ans"}, {kEsc}), -1);
  std::vector<uint8_t> lf(console_page().cells + kRowBytes, console_page().cells + 25 * kRowBytes);
  ASSERT_EQ(view({"crlf.ans"}, {kEsc}), -1);
  std::vector<uint8_t> crlf(console_page().cells + kRowBytes,
                            console_page().cells + 25 * kRowBytes);
  EXPECT_EQ(lf, crlf);
  EXPECT_EQ(row_text(1), entry_status(3, "crlf.ans"));

  write("ctrlz.ans", "AB\x1a\nCD\n");
  ASSERT_EQ(view({"ctrlz.ans"}, {kEsc}), -1);
  EXPECT_EQ(st_->picture.text.size(), 2u);
  EXPECT_EQ(row_text(1), entry_status(0, "ctrlz.ans"));
  EXPECT_EQ(row_text(3), std::string(80, '\0'));
}

TEST_F(View, EmptyAndOversizedFiles) {
  write("empty.ans", "");
  ASSERT_EQ(view({"empty.ans"}, {kEsc}), -1);
  EXPECT_EQ(row_text(1), entry_status(0, "empty.ans"));
  EXPECT_TRUE(window_is(0));
  for (int r = 2; r <= 25; ++r) EXPECT_EQ(row_text(r), std::string(80, '\0'));

  // 75000 characters: the first 60000 are shown, the rest ignored.
  std::string big;
  while (big.size() < 75000) big += std::string(79, 'x') + "\n";
  write("big.ans", big);
  ASSERT_EQ(view({"big.ans"}, {kEsc}), -1);
  EXPECT_EQ(st_->picture.text.size(), 60000u);
  EXPECT_EQ(std::memcmp(st_->picture.text.data(), big.data(), 60000), 0);
  EXPECT_EQ(row_text(1), entry_status(750, "big.ans"));
}

TEST_F(View, FileThatCannotBeOpened) {
  std::filesystem::create_directory("adir");
  write("art.zip", test_support::build_pack(test_support::PackForm::ZipStored, {{"here.ans", "here\r\n"}}));
  for (const char* name : {"missing.ans", "adir", "art.zip/gone.ans"}) {  // no such member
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

// A picture of cells cut short shows what it holds, and what it lacked is kept for
// standard error; a whole one and a text file add nothing. The XBin header by its layout:
// "XBIN", 0x1A, width and height (little-endian), font height, flags (none).
TEST_F(View, ACutPictureOfCellsIsNoted) {
  const std::string head("XBIN\x1a\x04\x00\x02\x00\x10\x00", 11);
  write("cut.xb", head + "a\x07");                  // 1 of the 4 x 2 cells
  write("whole.xb", head + std::string(16, 'b'));
  write("text.ans", "abc");
  ASSERT_EQ(view({"whole.xb", "text.ans", "cut.xb"}, {kEsc, kEsc, kEsc}), -1);
  EXPECT_EQ(row_text(2).substr(0, 1), "a");
  EXPECT_EQ(st_->notes, std::vector<std::string>{"cut.xb: shown without 7 of its 8 cells"});
}

}  // namespace
