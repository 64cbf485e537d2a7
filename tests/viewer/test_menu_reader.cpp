// The reader of mv.dat: what lands in the entry table for each shape of file.
#include "viewer/menu_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Feeds byte strings and endless streams to read_menu() and compares the table it fills with the
// entries expected. read_list() puts the bytes in a temporary file, has them read into the shared
// g_table and returns copies; some tests then look at the raw table for what the copies cannot
// show. Endless and endless_read() supply a source without an end, to prove that reading stops by
// itself. The next read fills g_table again, so its slots must be checked before that.
struct Entry {
  std::string name;
  std::string description;
};

MenuEntry g_table[kMenuSlots];

// Writes `bytes` to a temporary file and reads the list from it.
std::vector<Entry> read_list(const std::string& bytes) {
  std::FILE* f = std::tmpfile();
  EXPECT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  // A stream open for update must be repositioned between writing and reading, and the list has to
  // be read from its first byte.
  std::rewind(f);
  int count = read_menu(f, g_table);
  std::fclose(f);
  std::vector<Entry> out;
  // The fields are copied as C strings, up to their first zero byte, so a name made of zero bytes
  // comes out empty.
  for (int i = 0; i < count; ++i) out.push_back({g_table[i].name, g_table[i].description});
  return out;
}

struct Case {
  const char* what;
  std::string file;
  std::vector<Entry> expected;
};

bool operator==(const Entry& a, const Entry& b) {
  return a.name == b.name && a.description == b.description;
}

// gtest calls this to print an Entry when a comparison fails; PrintToString quotes the text and
// escapes control bytes, so a stray carriage return can be seen.
void PrintTo(const Entry& e, std::ostream* os) {
  *os << ::testing::PrintToString(e.name) << " " << ::testing::PrintToString(e.description);
}

// With the blank before it and the line feed after it, this makes a description of 39 characters,
// the longest that is kept. It must stay above kCases, whose initializer uses it.
const std::string k37(37, 'x');

// A description keeps the blanks or tabs that follow the name and closes with one line feed, added
// where the file has none. What is cut from a long name or line is dropped, not taken for another
// entry: "yz" after the 37 x's is lost and the next entry is "b".
const Case kCases[] = {
    {"line feeds", "a.ans First one\nb.ans Second\n*\n",
     {{"a.ans", " First one\n"}, {"b.ans", " Second\n"}}},
    {"carriage return plus line feed", "a.ans First one\r\nb.ans Second\r\n*\r\n",
     {{"a.ans", " First one\n"}, {"b.ans", " Second\n"}}},
    {"carriage returns dropped inside a line", "a.a\rns x\ry\n*\n", {{"a.ans", " xy\n"}}},
    {"blank lines and leading blanks and tabs skipped",
     "\n\r\n   \n \t a.ans   Three blanks\n\n\tb.ans\tTab\n*\n",
     {{"a.ans", "   Three blanks\n"}, {"b.ans", "\tTab\n"}}},
    {"a name alone", "solo.ans\nnext.ans\r\n*\n", {{"solo.ans", "\n"}, {"next.ans", "\n"}}},
    {"a name alone with trailing blanks", "solo.ans  \n*\n", {{"solo.ans", "  \n"}}},
    {"a name of 14 characters", "abcdefghij.ans d\n*\n", {{"abcdefghij.ans", " d\n"}}},
    {"a longer name keeps its first 14", "abcdefghijklmnopq.ans d\n*\n",
     {{"abcdefghijklmn", " d\n"}}},
    {"a description of 39 characters whole", "a " + k37 + "\n*\n", {{"a", " " + k37 + "\n"}}},
    {"a longer description keeps 37 of text", "a " + k37 + "yz\nb c\n*\n",
     {{"a", " " + k37 + "\n"}, {"b", " c\n"}}},
    {"control bytes are kept as they are", "a \x01\x08\t\x0b\x7f\n*\n",
     {{"a", " \x01\x08\t\x0b\x7f\n"}}},
    {"no end marker: the end of the file ends the list", "a x\nb y\n",
     {{"a", " x\n"}, {"b", " y\n"}}},
    {"a last line without line feed still counts", "a x\nb y", {{"a", " x\n"}, {"b", " y\n"}}},
    {"a last name without line feed", "a x\nb", {{"a", " x\n"}, {"b", "\n"}}},
    {"a marker without line feed ends the list", "a x\n*", {{"a", " x\n"}}},
    {"any word starting with '*' is the marker", "a x\n*end of list\nb y\n", {{"a", " x\n"}}},
    {"nothing after the marker is read", "a x\n  *\nb y\nc z\n", {{"a", " x\n"}}},
    {"a marker on the first line: empty list", "*\na x\n", {}},
    {"an empty file", "", {}},
    {"only blank lines", "\n \r\n\t\n", {}},
    {"Ctrl-Z ends the file", "a x\n\x1a" "b y\n*\n", {{"a", " x\n"}}},
    {"Ctrl-Z inside a line", "a x\nb y\x1az\n*\n", {{"a", " x\n"}, {"b", " y\n"}}},
    {"Ctrl-Z right after a name", "a x\nbb\x1a", {{"a", " x\n"}, {"bb", "\n"}}},
};

TEST(MenuReader, TableOfFiles) {
  for (const Case& c : kCases) {
    EXPECT_EQ(read_list(c.file), c.expected) << c.what;
  }
}

TEST(MenuReader, StopsAfter99Entries) {
  std::string file;
  for (int i = 0; i < 120; ++i) file += "f" + std::to_string(i) + ".ans Entry " + std::to_string(i) + "\n";
  file += "*\n";
  std::vector<Entry> list = read_list(file);
  ASSERT_EQ(list.size(), 99u);
  EXPECT_EQ(list[98].name, "f98.ans");
  EXPECT_EQ(list[98].description, " Entry 98\n");
  EXPECT_EQ(g_table[99].name[0], '\0');  // the 100th slot never holds an entry
}

TEST(MenuReader, ExactlyNinetyNineEntriesAndMarker) {
  std::string file;
  for (int i = 0; i < 99; ++i) file += "f" + std::to_string(i) + "\n";
  EXPECT_EQ(read_list(file + "*\n").size(), 99u);
}

// The whole first word of each entry, for the name it opens: a longer path or a pack's
// member whole, and a word past the room kept to kMenuWordBytes.
TEST(MenuReader, WholeWordsForTheNamesTheyOpen) {
  static MenuWords words;
  const std::string huge(kMenuWordBytes + 10, 'w');
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  const std::string file = "PACK.ZIP/ART/LOGO.ANS the logo\r\n" + huge + " x\r\nshort\r\n* end\r\n";
  std::fwrite(file.data(), 1, file.size(), f);
  std::rewind(f);
  ASSERT_EQ(read_menu(f, g_table, &words), 3);
  std::fclose(f);
  EXPECT_STREQ(g_table[0].name, "PACK.ZIP/ART/L");
  EXPECT_EQ(words[0], "PACK.ZIP/ART/LOGO.ANS");
  EXPECT_EQ(words[1], huge.substr(0, kMenuWordBytes));
  EXPECT_EQ(words[2], "short");
  EXPECT_EQ(words[3], "");
}

// Whatever the bytes, every field is terminated inside its room and every description
// ends with exactly one line feed.
TEST(MenuReader, FieldsStayTerminatedForAnyInput) {
  // A fixed seed gives the same 300 inputs on every run; the shift drops the low 16 bits, the
  // least random ones of such a generator.
  uint32_t seed = 12345;
  auto rnd = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  // An array of characters, not a string literal, so the zero byte is one of the 9 choices and
  // sizeof counts no terminator.
  const char alphabet[] = {' ', '\t', '\n', '\r', 'a', '*', '\0', '\x0b', '\xdb'};
  for (int round = 0; round < 300; ++round) {
    std::string file;
    int len = static_cast<int>(rnd() % 3000);
    for (int i = 0; i < len; ++i) {
      // Mostly letters, so long words and lines come up too.
      file += (rnd() % 4) ? 'a' : alphabet[rnd() % sizeof alphabet];
    }
    std::vector<Entry> list = read_list(file);
    ASSERT_LE(list.size(), 99u);
    for (size_t i = 0; i < list.size(); ++i) {
      const MenuEntry& e = g_table[i];
      ASSERT_NE(std::memchr(e.name, '\0', sizeof e.name), nullptr);
      ASSERT_NE(e.name[0], '*');
      // memchr looks past zero bytes, which the input may contain, to the first line feed; the
      // text must end right after it.
      const char* lf = static_cast<const char*>(std::memchr(e.description, '\n', sizeof e.description));
      ASSERT_NE(lf, nullptr);
      ASSERT_EQ(lf[1], '\0');
    }
  }
}

// An endless stream of `pattern` over and over, as a device or a FIFO fed by a loop
// gives it, counting the bytes it hands out.
struct Endless {
  std::string pattern;
  size_t served = 0;
};

ssize_t endless_read(void* cookie, char* buf, size_t size) {
  auto* e = static_cast<Endless*>(cookie);
  // Carrying on from served keeps the pattern unbroken between calls: with "ab " and 4 bytes
  // served, the next is index 4 % 3 = 1, 'b'. The pattern must not be empty.
  for (size_t i = 0; i < size; ++i) buf[i] = e->pattern[(e->served + i) % e->pattern.size()];
  e->served += size;
  return static_cast<ssize_t>(size);
}

struct EndlessCase {
  const char* what;
  std::string pattern;
  size_t count;
  Entry first;  // when count > 0
};

const EndlessCase kEndless[] = {
    {"zero bytes (/dev/zero): one name", std::string(1, '\0'), 1, {"", "\n"}},
    {"blanks only", " ", 0, {}},
    {"carriage returns only", "\r", 0, {}},
    {"one endless name", "x", 1, {std::string(14, 'x'), "\n"}},
    {"one endless line", "ab ", 1, {"ab", " ab ab ab ab ab ab ab ab ab ab ab ab a\n"}},
    {"endless lines: 99 entries", "a b\n", 99, {"a", " b\n"}},
};

TEST(MenuReader, EndlessInputEndsWithinTheByteBudget) {
  for (const EndlessCase& c : kEndless) {
    Endless e{c.pattern};
    std::FILE* f = fopencookie(&e, "r", {endless_read, nullptr, nullptr, nullptr});
    ASSERT_NE(f, nullptr);
    const int count = read_menu(f, g_table);
    std::fclose(f);
    // stdio reads ahead into its buffer, so the stream may hand out up to BUFSIZ bytes more than
    // the reader takes.
    EXPECT_LE(e.served, kMenuByteBudget + BUFSIZ) << c.what;
    ASSERT_EQ(count, static_cast<int>(c.count)) << c.what;
    if (count > 0) {
      // The extra parentheses keep the macro from splitting its arguments at the comma in the
      // braces.
      EXPECT_EQ((Entry{g_table[0].name, g_table[0].description}), c.first) << c.what;
    }
  }
}

TEST(MenuReader, MissingFileCannotBeLoaded) {
  // The -1 sets a file that cannot be opened apart from a count of entries, which may be 0.
  EXPECT_EQ(load_menu("/nonexistent-dir/mv.dat", g_table), -1);
}

}  // namespace
