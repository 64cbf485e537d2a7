// Menus made from a folder, a pack or a pattern: which pictures, in which order, the
// descriptions made from SAUCE, the limit of 99 entries, and the mv.dat written for them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/in_temp_dir.h"
#include "tests/support/pack_fixture.h"
#include "viewer/menu_reader.h"
#include "viewer/place_menu.h"

namespace {

using test_support::build_pack;
using test_support::PackForm;

struct Row {
  std::string path, name, description;
  bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Row& r) {
  return o << "{" << r.path << " | " << r.name << " | " << r.description << "}";
}

std::vector<Row> rows_of(const PlaceMenu& menu) {
  std::vector<Row> rows;
  for (const PlaceEntry& e : menu.entries) rows.push_back({e.path, e.name, e.description});
  return rows;
}

class PlaceDir : public test_support::InTempDir {
 protected:
  PlaceDir() : InTempDir("zrx-place") {}
};

TEST(PlaceDescription, TitleByAuthorOrGroup) {
  struct Case {
    std::string title, author, group, expected;
  };
  const Case kCases[] = {
      {"Helix", "Zyx", "ZyRNoX", "Helix by Zyx"},
      {"Night Sky", "", "ZyRNoX", "Night Sky by ZyRNoX"},  // the group stands in
      {"Alone", "", "", "Alone"},
      {"", "Zyx", "", "by Zyx"},
      {"", "", "", ""},
      // The description box shows 31 characters: a longer text is cut at the last
      // blank when that is near the box's end, else at the box's width.
      {"A Title Of Thirty-Five Characters!!", "Someone", "", "A Title Of Thirty-Five"},
      {"Exactly thirty-one characters!!", "", "", "Exactly thirty-one characters!!"},
      {"Thirty-one characters, a blank", "", "Grp", "Thirty-one characters, a blank"},
      {"A blank right after the box xxx", "Zyx", "", "A blank right after the box xxx"},
      {"Twentyonecharacterstx Awordthatrunslong", "", "", "Twentyonecharacterstx"},
      {"Twentycharacterstxtx Awordthatrunslonger", "", "",  // the blank is too far
       "Twentycharacterstxtx Awordthatr"},
      {"Nowordbreaksinthisverylongtitle!", "", "", "Nowordbreaksinthisverylongtitle"},
      {"Tab\there", "Line\nfeed", "", "Tab here by Line feed"},  // control bytes as blanks
  };
  for (const Case& c : kCases) {
    sauce_test::Fields f;
    f.title = c.title;
    f.author = c.author;
    f.group = c.group;
    std::string rec = sauce_test::record(f);
    auto parsed = parse_sauce(reinterpret_cast<const uint8_t*>(rec.data()), rec.size());
    EXPECT_EQ(place_description(parsed), c.expected) << c.title;
  }
  EXPECT_EQ(place_description(std::nullopt), "");
  // An Amiga record's ISO-8859-1 letters as code page 437 has them, or without accents.
  SauceRecord amiga;
  amiga.title = "Caf\xE9 \xC0";
  amiga.author = "J\xF6rg";
  amiga.font = "Amiga Topaz 1";
  EXPECT_EQ(place_description(amiga), "Caf\x82 A by J\x94rg");
  amiga.font = "IBM VGA 866";  // an IBM code page's bytes stay as they are
  EXPECT_EQ(place_description(amiga), "Caf\xE9 \xC0 by J\xF6rg");
}

// The pack's pictures and text files in name order without regard to case, folders
// included; images, music, programs and nested packs left out.
TEST_F(PlaceDir, MenuOfAPack) {
  test_support::write_file("pack.zip", build_pack(PackForm::ZipDeflated, pack_test::art_files()));
  PlaceMenu menu;
  ASSERT_TRUE(build_place_menu("pack.zip", menu));
  EXPECT_EQ(rows_of(menu), (std::vector<Row>{
                               {"pack.zip/ART/colours.ans", "colours.ans", ""},
                               {"pack.zip/FILE_ID.DIZ", "FILE_ID.DIZ", ""},
                               {"pack.zip/HELIX.ANS", "HELIX.ANS", "Helix by Zyx"},
                               {"pack.zip/nightsky.ans", "nightsky.ans", "Night Sky by ZyRNoX"},
                               {"pack.zip/NOTES.XYZ", "NOTES.XYZ", ""},
                               {"pack.zip/README", "README", ""},
                           }));
  EXPECT_EQ(menu.left_out, 0u);
  EXPECT_TRUE(menu.problems.empty());
  ASSERT_TRUE(build_place_menu("pack.zip/*.ans", menu));
  EXPECT_EQ(menu.entries.size(), 2u);
  ASSERT_TRUE(build_place_menu("pack.zip/art", menu));
  EXPECT_EQ(rows_of(menu), (std::vector<Row>{{"pack.zip/ART/colours.ans", "colours.ans", ""}}));
}

// A folder: its loose pictures, not its subfolders, packs or other files; the current
// folder gives bare names.
TEST_F(PlaceDir, MenuOfAFolder) {
  ASSERT_EQ(mkdir("art", 0755), 0);
  ASSERT_EQ(mkdir("art/sub.ans", 0755), 0);
  for (const auto& f : pack_test::art_files())
    if (f.name.find('/') == std::string::npos) test_support::write_file("art/" + f.name, f.bytes);
  test_support::write_file("art/pack.ans", build_pack(PackForm::ZipStored, {{"A.ANS", "a"}}));
  test_support::write_file("art/a-very-long-name-indeed.ans", "x");
  PlaceMenu menu;
  ASSERT_TRUE(build_place_menu("art", menu));
  const std::vector<Row> expected = {
      {"art/a-very-long-name-indeed.ans", "a-very-long-na", ""},  // cut at 14
      {"art/FILE_ID.DIZ", "FILE_ID.DIZ", ""},
      {"art/HELIX.ANS", "HELIX.ANS", "Helix by Zyx"},
      {"art/nightsky.ans", "nightsky.ans", "Night Sky by ZyRNoX"},
      {"art/NOTES.XYZ", "NOTES.XYZ", ""},
      {"art/README", "README", ""},
  };
  EXPECT_EQ(rows_of(menu), expected);
  ASSERT_TRUE(build_place_menu("art/", menu));
  EXPECT_EQ(rows_of(menu), expected);
  ASSERT_TRUE(build_place_menu("art/h*.ans", menu));
  EXPECT_EQ(rows_of(menu), (std::vector<Row>{expected[2]}));
  ASSERT_TRUE(cwd_.leave() && cwd_.enter(dir_.path() + "/art"));
  ASSERT_TRUE(build_place_menu(".", menu));
  EXPECT_EQ(menu.entries.at(2).path, "HELIX.ANS");
  EXPECT_FALSE(build_place_menu("nothing-here", menu));
  EXPECT_EQ(menu.problems,
            (std::vector<std::string>{"nothing-here: no folder, pack or picture of that name"}));
}

// A UTF-8 file name is shown by its first 14 characters in code page 437 (é 0x82, à
// 0x85), however many bytes they take; the entry opens the name as it is.
TEST_F(PlaceDir, Utf8NameShowsItsFirstFourteenLetters) {
  ASSERT_EQ(mkdir("art", 0755), 0);
  const std::string name = "\xC3\xA9t\xC3\xA9_\xC3\xA0_la_plage.ans";
  test_support::write_file("art/" + name, "x");
  PlaceMenu menu;
  ASSERT_TRUE(build_place_menu("art", menu));
  EXPECT_EQ(rows_of(menu), (std::vector<Row>{{"art/" + name, "\x82t\x82_\x85_la_plage", ""}}));
}

// More pictures than the menu holds: the first 99 in order, and the count of the rest.
TEST_F(PlaceDir, NinetyNineEntriesAtMost) {
  std::vector<test_support::PackFile> files;
  for (int k = 120; k > 0; --k) {
    char name[16];
    std::snprintf(name, sizeof name, "P%03d.ANS", k);
    files.push_back({name, pack_test::with_sauce("x", "Pic " + std::to_string(k), "Zyx")});
  }
  test_support::write_file("big.zip", build_pack(PackForm::ZipDeflated, files));
  PlaceMenu menu;
  ASSERT_TRUE(build_place_menu("big.zip", menu));
  ASSERT_EQ(menu.entries.size(), 99u);
  EXPECT_EQ(menu.left_out, 21u);
  EXPECT_EQ(menu.entries.front().name, "P001.ANS");
  EXPECT_EQ(menu.entries.front().description, "Pic 1 by Zyx");
  EXPECT_EQ(menu.entries.back().name, "P099.ANS");
  EXPECT_EQ(menu.entries.back().description, "Pic 99 by Zyx");
}

// The same limit for loose files, at its edge: 99 pictures of a folder or a pattern all
// make entries, of 100 the last by name is left out and counted.
TEST_F(PlaceDir, NinetyNineLooseFilesAtMost) {
  struct Case {
    int files;
    const char* place;
    size_t left_out;
  };
  const Case kCases[] = {{99, "d99", 0},        {100, "d100", 1},
                         {99, "d99/P*.ANS", 0}, {100, "d100/P*.ANS", 1}};
  for (const char* folder : {"d99", "d100"}) ASSERT_EQ(mkdir(folder, 0755), 0);
  for (int k = 1; k <= 100; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "/P%03d.ANS", k);
    const std::string picture = pack_test::with_sauce("x", "Pic " + std::to_string(k), "Zyx");
    test_support::write_file(std::string("d100") + name, picture);
    if (k <= 99) test_support::write_file(std::string("d99") + name, picture);
  }
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.place);
    PlaceMenu menu;
    ASSERT_TRUE(build_place_menu(c.place, menu));
    ASSERT_EQ(menu.entries.size(), 99u);
    EXPECT_EQ(menu.left_out, c.left_out);
    EXPECT_EQ(menu.entries.back().name, "P099.ANS");
    EXPECT_EQ(menu.entries.back().description, "Pic 99 by Zyx");
  }
}

// The mv.dat written for a place reads back through the menu's own reader as the same
// entries; a name with a blank is left out of it.
TEST_F(PlaceDir, MenuFileReadsBack) {
  PlaceMenu menu;
  menu.entries = {{"P.ZIP/HELIX.ANS", "HELIX.ANS", "Helix by Zyx"},
                  {"P.ZIP/README", "README", ""},
                  {"P.ZIP/MY PIC.ANS", "MY PIC.ANS", "x"}};
  std::vector<std::string> left_out;
  const std::string file = place_menu_file(menu, left_out);
  EXPECT_EQ(file, "P.ZIP/HELIX.ANS Helix by Zyx\r\nP.ZIP/README \r\n*\r\n");
  EXPECT_EQ(left_out, (std::vector<std::string>{"P.ZIP/MY PIC.ANS"}));
  test_support::write_file("mv.dat", file);
  static MenuEntry table[kMenuSlots];
  static MenuWords words;
  ASSERT_EQ(load_menu("mv.dat", table, &words), 2);
  EXPECT_STREQ(table[0].name, "P.ZIP/HELIX.AN");  // the 14 characters shown
  EXPECT_EQ(words[0], "P.ZIP/HELIX.ANS");       // and the whole name it opens
  EXPECT_STREQ(table[0].description, " Helix by Zyx\n");
  EXPECT_EQ(words[1], "P.ZIP/README");
  EXPECT_STREQ(table[1].description, " \n");
  EXPECT_EQ(words[2], "");  // the closing line's slot
}

// Paths that the menu's reader would not take back as one entry name, or that would put
// a terminal's escape on standard output, are left out of the file.
TEST_F(PlaceDir, MenuFileLeavesOutNamesItCannotHold) {
  struct Row {
    const char* path;
    bool kept;
  };
  const Row rows[] = {
      {"P.ZIP/PLAIN.ANS", true},
      {"P.ZIP/CAF\xC3\x89.ANS", true},      // bytes above 127 are glyphs
      {"P.ZIP/STAR*.ANS", true},              // '*' only ends the list as a first byte
      {"*STAR.ANS", false},                   // a bare name in the current folder
      {"x\x1b]0;PWNED\x07y.ANS", false},     // an escape to the terminal
      {"P.ZIP/\xC2\x9B" "2J.ANS", false},     // CSI as a UTF-8 terminal reads it
      {"P.ZIP/\xC2\x80.ANS", false},          // the C1 range in UTF-8, its first
      {"P.ZIP/\xC2\x9F.ANS", false},          // and its last
      {"P.ZIP/\xC2\xA0.ANS", true},           // past it: a no-break space
      {"P.ZIP/\xC2\x7F.ANS", false},          // DEL after the lead byte
      {"P.ZIP/\x9B\xC2\xA2.ANS", true},      // code page 437 and UTF-8 cent signs
      {"CUT\x1aOFF.ANS", false},              // Ctrl-Z ends the file for the reader
      {"LINE\nBREAK.ANS", false},
      {"DEL\x7f.ANS", false},
      {"MY PIC.ANS", false},
  };
  for (const Row& row : rows) {
    PlaceMenu menu;
    menu.entries = {{row.path, row.path, "d"}};
    std::vector<std::string> left_out;
    const std::string file = place_menu_file(menu, left_out);
    if (row.kept) {
      EXPECT_EQ(file, std::string(row.path) + " d\r\n*\r\n") << row.path;
      EXPECT_TRUE(left_out.empty()) << row.path;
    } else {
      EXPECT_EQ(file, "*\r\n") << row.path;
      EXPECT_EQ(left_out, (std::vector<std::string>{row.path})) << row.path;
    }
  }
}

}  // namespace
