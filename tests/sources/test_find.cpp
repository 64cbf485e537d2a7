// The directory search: the wildcard rules as a table over names, and find_first /
// find_next over a directory holding every kind of entry the attribute filter tells apart.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "sources/find.h"

namespace {

struct NameCase {
  const char* pattern;
  const char* name;
  bool matches;
};

// The rules of the file part alone.
const NameCase kNameCases[] = {
    {"pic.ans", "pic.ans", true},
    {"PIC.ANS", "pic.ans", true},     // case does not count
    {"Pic.Ans", "PIC.ANS", true},
    {"pic.ans", "pic.an", false},
    {"pic.ans", "pic.ansi", false},
    {"pic", "pic.ans", false},        // an exact name is the whole name
    {"readme", "README", true},
    {"*.ans", "logo.ans", true},
    {"*.ans", "a.b.ans", true},       // the name half holds the earlier dots
    {"*.ans", "logo.asc", false},
    {"*.ans", "ans", false},          // no dot: the extension is empty
    {"*.*", "readme", true},          // "*.*" is every name, as on DOS
    {"*.*", "logo.ans", true},
    {"*.", "readme", true},           // a trailing dot: no extension
    {"*.", "logo.ans", false},
    {"*", "logo.ans", true},          // no dot in the pattern: the whole name
    {"*", "readme", true},
    {"a*", "a.b.ans", true},
    {"a.*", "a.b.ans", false},        // '*' never runs across the last dot
    {"a.b.*", "a.b.ans", true},
    {"*.a*", "x.ans.bak", false},
    {"?.ans", "x.ans", true},
    {"?.ans", "xy.ans", false},       // '?' is exactly one character
    {"x??.ans", "x22.ans", true},
    {"x??.ans", "x1.ans", true},      // '?' also stands for the blank padding at the end
    {"????.ans", "a.ans", true},
    {"*.an?", "c.an", true},
    {"*.an?", "c.a", false},
    {"x.?", "x", true},               // an empty extension is all padding
    {"readme?", "readme", true},
    {"a?b.ans", "ab.ans", false},     // padding only at the end, never before a letter
    {"?a.ans", "a.ans", false},
    {"x?.ans", "x.ans", true},
    {"?.ans", ".ans", true},          // an empty name half is all padding
    {"*.a?s", "logo.ANS", true},      // wildcards in the extension
    {"*.?", "logo.ans", false},
    {"l*o.ans", "logo.ans", true},
    {"l*o.ans", "lo.ans", true},
    {"l*o.ans", "logs.ans", false},
    {"*o*o*.ans", "zoo.ans", true},
    {"*o*o*.ans", "zo.ans", false},
    {"*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    {"\xC4*", "\xC4x", true},         // bytes beyond ASCII compare as they are
    {"\xC4*", "\xC5x", false},
    // A DOS name's code page 437 bytes (0x8E Ä, 0x84 ä, 0x90 É, 0xE1 ß, 0xE5 σ by the PC's
    // chart) against the letters typed in UTF-8, capitals and small letters alike.
    {"\xC3\x84.ANS", "\x8E.ANS", true},            // Ä
    {"\xC3\xA4.ans", "\x8E.ANS", true},            // ä
    {"\x84.ans", "\x8E.ANS", true},                 // ä as its byte
    {"\xC3\x84*", "\x8E\x90.ANS", true},           // Ä*
    {"?.ans", "\x8E.ANS", true},
    {"?.ans", "\xC3\xA9.ans", true},                // é in UTF-8 is one letter
    {"\xC3\x85.ANS", "\x8E.ANS", false},           // Å is another letter
    {"\xC3\x9F.ans", "\xE1.ans", true},            // ß
    {"\xCE\xB2.ans", "\xE1.ans", true},            // Greek beta, the look-alike of ß
    {"\xCE\xA3.ans", "\xE5.ans", false},           // Σ is no capital of σ in DOS names
    {"\xE4\xB8\xAD.ans", "\xE6\x97\xA5.ans", false},  // letters code page 437 lacks
    {"\xE4\xB8\xAD.ans", "\xE4\xB8\xAD.ans", true},
};

TEST(FindName, WildcardRules) {
  for (const NameCase& c : kNameCases) {
    EXPECT_EQ(find_name_matches(c.pattern, c.name), c.matches)
        << "pattern \"" << c.pattern << "\", name \"" << c.name << "\"";
  }
}

// Name order: letters without regard to case, the case breaking ties, and the bytes of
// a DOS name's own letters (0x80 and up) after every ASCII character, as byte values.
TEST(FindName, OrderOfNames) {
  const struct {
    const char* before;
    const char* after;
  } pairs[] = {
      {"a.ans", "B.ans"},
      {"PIC.ANS", "pic.ans"},
      {"PLAIN.ANS", "\x8E\x90.ANS"},
      {"z.ans", "\x8E.ANS"},
      {"~.ans", "\x80.ans"},
      {"\x8E.ANS", "\x90.ANS"},
      {"x", "x\xE9"},
  };
  for (const auto& p : pairs) {
    EXPECT_TRUE(find_name_before(p.before, p.after)) << p.before << " / " << p.after;
    EXPECT_FALSE(find_name_before(p.after, p.before)) << p.after << " / " << p.before;
  }
}

// A directory with ordinary files (one read-only), a dot-file, a subdirectory with a
// name that looks like a picture, a FIFO, a link to a file and a dangling link.
class FindDir : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    ASSERT_TRUE(cwd_.enter(dir_.path()));
    for (const char* f : {"PIC.ANS", "logo.ans", "tall.Ans", "a.b.ans", "readme", "notes.txt",
                          "x1.ans", "x22.ans", "ro.ans", ".hidden.ans"}) {
      std::ofstream(f) << "x";
    }
    ASSERT_EQ(chmod("ro.ans", 0444), 0);
    ASSERT_EQ(mkdir("sub.ans", 0755), 0);
    std::ofstream("sub.ans/inner.ans") << "x";
    std::ofstream("sub.ans/Other.ANS") << "x";
    ASSERT_EQ(mkfifo("pipe.ans", 0644), 0);
    ASSERT_EQ(symlink("logo.ans", "link.ans"), 0);
    ASSERT_EQ(symlink("nowhere", "gone.ans"), 0);
  }
  void TearDown() override { EXPECT_TRUE(cwd_.leave()); }

  // Every path the search yields, in order.
  static std::vector<std::string> search(const std::string& pattern, int attributes = 0,
                                         FolderNames* folders = nullptr, bool regular = false) {
    std::vector<std::string> paths;
    FindRecord rec;
    for (bool ok = find_first(pattern, attributes, rec, folders, regular); ok;
         ok = find_next(rec)) {
      paths.push_back(rec.path);
    }
    EXPECT_FALSE(find_next(rec)) << "the search goes on after its end";
    return paths;
  }

  test_support::TempDir dir_{"zrx-find"};
  test_support::WorkingDir cwd_;
};

using Paths = std::vector<std::string>;

struct SearchCase {
  const char* pattern;
  int attributes;
  Paths expected;
};

const Paths kAllAns = {"a.b.ans", "link.ans", "logo.ans", "PIC.ANS",
                       "ro.ans",  "tall.Ans", "x1.ans",   "x22.ans"};
const Paths kAllFiles = {"a.b.ans", "link.ans", "logo.ans", "notes.txt", "PIC.ANS",
                         "readme",  "ro.ans",   "tall.Ans", "x1.ans",    "x22.ans"};

const SearchCase kSearchCases[] = {
    {"*.ans", 0, kAllAns},      // no dot-file, directory, FIFO or dangling link
    {"*.ANS", 0, kAllAns},
    {"*.a?s", 0, kAllAns},
    {"*", 0, kAllFiles},
    {"*.*", 0, kAllFiles},
    {"pic.ans", 0, {"PIC.ANS"}},  // spelt as the directory holds it
    {"README", 0, {"readme"}},
    {"readme.", 0, {"readme"}},   // a trailing dot: the empty extension
    {"README.", 0, {"readme"}},
    {"notes.", 0, {}},
    {"LINK.ANS", 0, {"link.ans"}},
    {"sub.ans/INNER.ANS", 0, {"sub.ans/inner.ans"}},
    {"SUB.ANS/inner.ans", 0, {}},  // the directory part is taken as it stands
    {"ro.ans", 0, {"ro.ans"}},    // read-only files are ordinary files
    {"x?.ans", 0, {"x1.ans"}},
    {"x1?.ans", 0, {"x1.ans"}},   // '?' on the blank padding
    {"l*.ans", 0, {"link.ans", "logo.ans"}},
    {"*.", 0, {"readme"}},
    {"sub.ans/*.ans", 0, {"sub.ans/inner.ans", "sub.ans/Other.ANS"}},
    {"./x1.ans", 0, {"./x1.ans"}},
    {"sub.ans/../x22.ans", 0, {"sub.ans/../x22.ans"}},
    {"sub.ans", 0, {}},           // a directory
    {".hidden.ans", 0, {}},       // a dot-file
    {".*", 0, {}},
    {"pipe.ans", 0, {}},          // not a regular file
    {"gone.ans", 0, {}},          // a link to nothing
    {"nothing.ans", 0, {}},
    {"nodir/*.ans", 0, {}},       // a missing directory
    {"s*/inner.ans", 0, {}},      // malformed: a wildcard in the directory part
    {"sub.ans/", 0, {}},          // malformed: no file part
    {"", 0, {}},
    {"*.ans", kFindHidden, {".hidden.ans", "a.b.ans", "link.ans", "logo.ans", "PIC.ANS",
                            "ro.ans", "tall.Ans", "x1.ans", "x22.ans"}},
    {"*.ans", kFindDirectory, {"a.b.ans", "link.ans", "logo.ans", "PIC.ANS", "ro.ans",
                               "sub.ans", "tall.Ans", "x1.ans", "x22.ans"}},
    {"p*", kFindSystem, {"PIC.ANS", "pipe.ans"}},
    {"*", kFindHidden | kFindDirectory,  // never "." or ".."
     {".hidden.ans", "a.b.ans", "link.ans", "logo.ans", "notes.txt", "PIC.ANS", "readme",
      "ro.ans", "sub.ans", "tall.Ans", "x1.ans", "x22.ans"}},
};

TEST_F(FindDir, MatchesInNameOrder) {
  for (const SearchCase& c : kSearchCases) {
    EXPECT_EQ(search(c.pattern, c.attributes), c.expected)
        << "pattern \"" << c.pattern << "\", mask " << c.attributes;
  }
}

// One set of listings kept over every search of the table gives what fresh ones give.
TEST_F(FindDir, KeptListingsMatchAsFreshOnes) {
  FolderNames folders;
  for (const SearchCase& c : kSearchCases) {
    EXPECT_EQ(search(c.pattern, c.attributes, &folders), c.expected)
        << "pattern \"" << c.pattern << "\", mask " << c.attributes;
  }
}

// A name its caller has found to be a regular file (so that it is not stat'ed again)
// matches as the search alone finds it: a dot-file still needs kFindHidden.
TEST_F(FindDir, NamesKnownToBeRegularFilesMatchAsFound) {
  int known = 0;
  for (const SearchCase& c : kSearchCases) {
    struct stat st;
    if (stat(c.pattern, &st) != 0 || !S_ISREG(st.st_mode)) continue;
    ++known;
    EXPECT_EQ(search(c.pattern, c.attributes, nullptr, true), c.expected)
        << "pattern \"" << c.pattern << "\", mask " << c.attributes;
  }
  EXPECT_GE(known, 4) << "the table names regular files";
}

// A name the directory holds as spelt stands for that file alone; a name spelt otherwise
// stands for every spelling of it.
TEST_F(FindDir, NameSpeltAsHeldIsThatFileAlone) {
  std::ofstream("Twin.ans") << "x";
  std::ofstream("twin.ans") << "x";
  EXPECT_EQ(search("twin.ans"), Paths{"twin.ans"});
  EXPECT_EQ(search("Twin.ans"), Paths{"Twin.ans"});
  EXPECT_EQ(search("TWIN.ANS"), (Paths{"Twin.ans", "twin.ans"}));
}

// A listing is read once: what the directory gains later is found by the names spelt as
// it holds them, not through the kept listing.
TEST_F(FindDir, KeptListingIsTheDirectoryAsFirstListed) {
  FolderNames folders;
  EXPECT_EQ(search("LOGO.ANS", 0, &folders), Paths{"logo.ans"});
  std::ofstream("later.ans") << "x";
  EXPECT_EQ(search("later.ans", 0, &folders), Paths{"later.ans"});
  EXPECT_EQ(search("LATER.ANS", 0, &folders), Paths{});
  EXPECT_EQ(search("LATER.ANS"), Paths{"later.ans"});
}

TEST_F(FindDir, AbsoluteDirectoryPartIsKeptInThePath) {
  FindRecord rec;
  ASSERT_TRUE(find_first(dir_.path() + "/X2?.ANS", 0, rec));
  EXPECT_EQ(rec.name, "x22.ans");
  EXPECT_EQ(rec.path, dir_.path() + "/x22.ans");
  EXPECT_EQ(search(dir_.path() + "//sub.ans/I*"), Paths{dir_.path() + "//sub.ans/inner.ans"});
}

TEST_F(FindDir, NewSearchForgetsTheOldOne) {
  FindRecord rec;
  ASSERT_TRUE(find_first("*.ans", 0, rec));
  ASSERT_FALSE(find_first("nothing.ans", 0, rec));
  EXPECT_FALSE(find_next(rec));
  ASSERT_TRUE(find_first("x1.ans", 0, rec));
  EXPECT_EQ(rec.path, "x1.ans");
  EXPECT_FALSE(find_next(rec));
}

}  // namespace
