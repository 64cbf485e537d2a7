// run_menu on the headless console: what one pass leaves on the page, byte for byte.
// Key handling and the way through the viewer are tested on the real program (e2e); the
// scenarios shared with it are in test_menu_scenarios.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/pc.h"
#include "tests/support/headless_console.h"
#include "tests/support/temp_dir.h"
#include "viewer/menu.h"
#include "viewer/menu_background.h"
#include "viewer/usage.h"

namespace {

class Menu : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    ASSERT_TRUE(cwd_.enter(dir_.path()));
  }
  void TearDown() override { EXPECT_TRUE(cwd_.leave()); }

  void write_list(const std::string& bytes) { dir_.write("mv.dat", bytes); }

  // Runs the menu until it ends; the keys running out end it with status 1, leaving the
  // page as the last pass drew it.
  int run() { return run_menu(st_).status; }

  static int ch(int row, int col) { return page_char(console_page(), row, col); }
  static int attr(int row, int col) { return page_attr(console_page(), row, col); }
  static int background_ch(int row, int col) {
    return menu_background[cell_offset(row - 1, col - 1)];
  }
  static int background_attr(int row, int col) {
    return menu_background[cell_offset(row - 1, col - 1) + 1];
  }

  ViewerState st_;
  test_support::TempDir dir_{"zrx-menu"};
  test_support::WorkingDir cwd_;
};

TEST_F(Menu, FirstPassDrawsIntoTheModeThatIsCurrent) {
  write_list("a.ans First\n*\n");
  console_init_headless(Flavor::Viewer, {}, 50);
  set_display_mode(DisplayMode::Tall);
  move_cursor(40, 1);
  write_text("KEEP");
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(console_page().rows, 50);
  EXPECT_EQ(ch(40, 1), 'K');  // below the copied 25 rows nothing changed
  EXPECT_EQ(ch(9, 12), background_ch(9, 12));
  EXPECT_EQ(ch(17, 17), 'a');
}

// A key that does nothing still ends the pass with the state's tall mode off, the 80x25 mode and the
// background copied again.
TEST_F(Menu, EveryKeySetsTheShortModeAgain) {
  write_list("a.ans First\n*\n");
  console_init_headless(Flavor::Viewer, {"x"}, 50);
  set_display_mode(DisplayMode::Tall);
  st_.mode = DisplayMode::Tall;
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(st_.mode, DisplayMode::Text80x25);
  EXPECT_EQ(console_page().rows, 25);
  // The mode switch cleared the page; the panel stands on it again.
  for (int col = 12; col <= 69; ++col) {
    EXPECT_EQ(ch(9, col), background_ch(9, col)) << col;
    EXPECT_EQ(attr(9, col), background_attr(9, col)) << col;
  }
  EXPECT_EQ(ch(17, 17), 'a');  // and the next pass drew the list on it
}

TEST_F(Menu, ListRowsBlanksAndBarBytes) {
  write_list("a.ans First\nb.ans Second\nc.ans Third\n*\n");
  console_init_headless(Flavor::Viewer, {});
  EXPECT_EQ(run(), 1);
  const uint8_t* page = console_page().cells;
  // The bar: the attribute bytes of the two boxes on row 17, column 30 between them kept.
  for (int i = 2591; i <= 2617; i += 2) EXPECT_EQ(page[i], 0x4F) << i;
  EXPECT_EQ(page[2619], background_attr(17, 30));
  for (int i = 2621; i <= 2689; i += 2) EXPECT_EQ(page[i], 0x4F) << i;
  EXPECT_EQ(page[2591 - 2], background_attr(17, 15));
  EXPECT_EQ(page[2689 + 2], background_attr(17, 66));
  EXPECT_EQ(ch(17, 16), background_ch(17, 16));  // characters under the bar stay
  EXPECT_EQ(ch(17, 65), background_ch(17, 65));
  for (int row = 12; row <= 21; ++row) {
    SCOPED_TRACE(row);
    bool entry = row >= 17 && row <= 19;
    // The blanks, in colour 15, on every list row (row 17 is under the bar).
    for (int col = 17; col <= 64 && row != 17; ++col) {
      if (col >= 29 && col <= 32) continue;
      bool text = entry && (col <= 21 || (col >= 33 && col <= 38));
      if (!text) {
        EXPECT_EQ(ch(row, col), ' ') << col;
      }
      EXPECT_EQ(attr(row, col), 0x0F) << col;
    }
    // The box edges and the gap stay as the background has them.
    for (int col : {29, 30, 31}) {
      EXPECT_EQ(ch(row, col), background_ch(row, col)) << col;
      if (row != 17) {
        EXPECT_EQ(attr(row, col), background_attr(row, col)) << col;
      }
    }
    // Column 32 takes the description's first character only on rows with an entry.
    EXPECT_EQ(attr(row, 32), row == 17 ? 0x4F : entry ? 0x0F : background_attr(row, 32));
  }
  const char* rows[] = {"a.ans", "b.ans", "c.ans"};
  const char* texts[] = {"First", "Second", "Third"};
  for (int k = 0; k < 3; ++k) {
    std::string name, text;
    for (int col = 17; col < 17 + 5; ++col) name += static_cast<char>(ch(17 + k, col));
    for (int col = 33; col < 33 + static_cast<int>(std::string(texts[k]).size()); ++col)
      text += static_cast<char>(ch(17 + k, col));
    EXPECT_EQ(name, rows[k]);
    EXPECT_EQ(text, texts[k]);
  }
}

// Control bytes of a description show as their glyphs in their own cells; none of them
// moves the cursor, only the final line feed does.
TEST_F(Menu, ControlBytesInADescriptionShowAsGlyphs) {
  const char bytes[] = " \x01\x07\x08\t\x0b\x0c\x1b[2J\x7f\x00Z";
  const std::string text(bytes, sizeof bytes - 1);
  write_list(std::string("a.ans") + text + "\n*\n");
  console_init_headless(Flavor::Viewer, {});
  EXPECT_EQ(run(), 1);
  for (size_t k = 0; k < text.size(); ++k) {
    EXPECT_EQ(ch(17, 32 + static_cast<int>(k)), static_cast<uint8_t>(text[k])) << k;
  }
  EXPECT_EQ(ch(17, 32 + static_cast<int>(text.size())), ' ');
  EXPECT_EQ(ch(9, 12), background_ch(9, 12));  // nothing cleared or moved
  EXPECT_EQ(ch(18, 17), ' ');
}

// A name as --make-menu writes it from a UTF-8 folder shows its letters in code page
// 437 (é is 0x82); the name of a list made on the PC keeps its own bytes (0x90, É).
TEST_F(Menu, Utf8NamesShowTheirLetters) {
  write_list("caf\xC3\xA9.ans Paris\nCAF\x90.ANS DOS\n\xC3\xA9t\xC3\xA9_\xC3\xA0_la_plage.ans\n*\n");
  console_init_headless(Flavor::Viewer, {});
  EXPECT_EQ(run(), 1);
  // The third: its first 14 characters, though their UTF-8 is longer than 14 bytes.
  const std::string names[] = {"caf\x82.ans ", "CAF\x90.ANS ", "\x82t\x82_\x85_la_plage"};
  for (int k = 0; k < 3; ++k)
    for (size_t i = 0; i < names[k].size(); ++i)
      EXPECT_EQ(ch(17 + k, 17 + static_cast<int>(i)), static_cast<uint8_t>(names[k][i]))
          << "row " << 17 + k << " character " << i;
}

TEST_F(Menu, LongestFieldsReachColumns30And69) {
  const std::string desc = " " + std::string(37, 'd');
  write_list("abcdefghijklmnopq.ans" + desc + "tail\n*\n");
  console_init_headless(Flavor::Viewer, {});
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(ch(17, 30), 'n');  // the 14th character of the name
  EXPECT_EQ(ch(17, 31), background_ch(17, 31));
  EXPECT_EQ(ch(17, 69), 'd');
  EXPECT_EQ(ch(17, 70), background_ch(17, 70));
  EXPECT_EQ(attr(17, 70), background_attr(17, 70));
}

TEST_F(Menu, ListGoneSinceTheProbeGivesTheUsageOnly) {
  console_init_headless(Flavor::Viewer, {"\r"});
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(console_stdout(), usage_text());
  EXPECT_EQ(ch(23, 12), ' ');  // no background was drawn
}

}  // namespace
