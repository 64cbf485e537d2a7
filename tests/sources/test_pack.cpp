// Art packs: every format listed and read back byte for byte, the kind table, the names
// and patterns that reach into a pack, and damaged, hostile or huge packs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/pack_fixture.h"
#include "sources/pack.h"
#include "sources/pack_path.h"
#include "sources/pack_problem.h"
#include "picture/sauce.h"

namespace {

using test_support::build_pack;
using test_support::PackFile;
using test_support::PackForm;

std::vector<std::string> names_of(const std::vector<PackMember>& members) {
  std::vector<std::string> names;
  for (const PackMember& m : members) names.push_back(m.name);
  return names;
}

std::string text_of(const MemberData& d) { return std::string(d.bytes.begin(), d.bytes.end()); }

class PackDir : public ::testing::Test {
 protected:
  // Writes the pack of `files` in `form` into the test's folder and gives its path.
  std::string pack(PackForm form, const std::vector<PackFile>& files,
                   const char* name = "pack.bin") {
    std::string bytes = build_pack(form, files);
    EXPECT_FALSE(bytes.empty()) << form_name(form);
    return dir_.write(name, bytes);
  }
  void old_methods_read_through_unzip(test_support::OldMethod method);
  test_support::TempDir dir_{"zrx-pack"};
};

constexpr PackForm kForms[] = {PackForm::ZipStored, PackForm::ZipDeflated, PackForm::SevenZip,
                               PackForm::Tar,       PackForm::TarGzip,     PackForm::TarBzip2,
                               PackForm::TarXz,     PackForm::TarZstd,     PackForm::Lha,
                               PackForm::Rar,       PackForm::Lha1,        PackForm::Lha2};

// Every format: recognised by content (the file's name says nothing), every file listed
// in the pack's order with its kind, and read back whole, the SAUCE record included.
TEST_F(PackDir, EveryFormatListsAndReadsItsMembers) {
  const std::vector<PackFile> files = pack_test::art_files();
  for (PackForm form : kForms) {
    SCOPED_TRACE(form_name(form));
    const std::string path = pack(form, files);
    ASSERT_TRUE(is_pack(path.c_str()));
    PackListing listing;
    ASSERT_TRUE(list_pack(path.c_str(), listing));
    EXPECT_EQ(listing.problem, "");
    std::vector<std::string> expected;
    for (const PackFile& f : files)
      if (f.name.back() != '/') expected.push_back(f.name);
    ASSERT_EQ(names_of(listing.members), expected);
    std::vector<PackMember> all = listing.members;
    size_t k = 0;
    read_pack_members(path.c_str(), all, kMemberBudget, [&](const PackMember& m, MemberData& d) {
      while (files[k].name != m.name) ++k;
      EXPECT_EQ(d.problem, "") << m.name;
      EXPECT_TRUE(d.whole) << m.name;
      EXPECT_EQ(text_of(d), files[k].bytes) << m.name;
    });
    MemberData helix = read_pack_member(path.c_str(), listing.members[0], kMemberBudget);
    auto rec = parse_sauce(helix.bytes.data(), helix.bytes.size());
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(rec->title, "Helix");
  }
}

TEST_F(PackDir, KindsOfTheMembers) {
  PackListing listing;
  ASSERT_TRUE(list_pack(pack(PackForm::ZipDeflated, pack_test::art_files()).c_str(), listing));
  std::vector<std::string> kinds;
  for (const PackMember& m : listing.members) kinds.emplace_back(kind_noun(m.kind));
  EXPECT_EQ(kinds, (std::vector<std::string>{"text", "text", "text", "text", "image", "music",
                                             "program", "archive", "text", "binary file",
                                             "text"}));
}

struct NameKind {
  const char* name;
  MemberKind kind;
};

// The extension table, and content sniffing for what it does not know.
TEST(MemberKind, ByNameThenByContent) {
  const NameKind kByName[] = {
      {"A.ANS", MemberKind::Text},     {"a.ice", MemberKind::Text},
      {"x.Asc", MemberKind::Text},     {"FILE_ID.DIZ", MemberKind::Text},
      {"GRP.NFO", MemberKind::Text},   {"r.txt", MemberKind::Text},
      {"a.lit", MemberKind::Text},     {"a.drk", MemberKind::Text},
      {"README", MemberKind::Text},    {"dir.x/README", MemberKind::Text},
      {"P.GIF", MemberKind::Image},    {"p.bin", MemberKind::Text},
      {"LOGO.XB", MemberKind::Text},   {"a.tnd", MemberKind::Text},
      {"a.IDF", MemberKind::Text},     {"a.adf", MemberKind::Text},
      {"t.s3m", MemberKind::Music},    {"T.MOD", MemberKind::Music},
      {"V.EXE", MemberKind::Program},  {"v.com", MemberKind::Program},
      {"IN.ZIP", MemberKind::Archive}, {"in.lzh", MemberKind::Archive},
      {"x.xyz", MemberKind::Unknown},  {"ans.", MemberKind::Unknown},
  };
  for (const NameKind& c : kByName) EXPECT_EQ(kind_by_name(c.name), c.kind) << c.name;

  struct ContentKind {
    std::string head;
    MemberKind kind;
  };
  const ContentKind kByContent[] = {
      {"\x1B[1;32mhello\r\n\tthere\x1A", MemberKind::Text},
      {"\xDB\xDB\xB1\xB0 art in code page 437\x01\x02", MemberKind::Text},
      {std::string("text, then a zero\0", 18), MemberKind::Binary},
      {std::string("\x1A\0\0\0 after Ctrl-Z nothing counts", 30), MemberKind::Text},
      {"\x01\x02\x03\x04\x05\x06 mostly control", MemberKind::Binary},
      {"MZ\x90", MemberKind::Program},
      {"PK\x03\x04", MemberKind::Archive},
      {"GIF89a", MemberKind::Image},
      {"MThd", MemberKind::Music},
      {std::string("XBIN\x1a\x50\0\x19\0", 9), MemberKind::Text},
      {std::string("\x18TUNDRA24\x01\0\0\0", 13), MemberKind::Text},
      {std::string("\x04" "1.4\0\0\0\0\x4f\0\0\0", 12), MemberKind::Text},
      {"", MemberKind::Text},
  };
  for (const ContentKind& c : kByContent) {
    auto head = reinterpret_cast<const uint8_t*>(c.head.data());
    EXPECT_EQ(kind_by_content(head, c.head.size()), c.kind) << c.head;
  }

  // The first bytes the formats' own descriptions give: these begin as packs that
  // libarchive may open, and are archives by content too.
  const std::pair<std::string, bool> kLeads[] = {
      {"PK\x03\x04", true},   {"PK\x05\x06", true},      {"Rar!\x1A\x07\x00", true},
      {"7z\xBC\xAF\x27\x1C", true}, {"\x1F\x8B\x08", true}, {"\x1F\x9D\x90", true},
      {"BZh9", true},         {"\xFD" "7zXZ", true},    {"LZIP", true},
      {"\x28\xB5\x2F\xFD", true}, {"!!-lh5-", true},     {"!!-lz4-", true},
      {"MZ\x90", true},       {"PKZIP was here", false}, {"GIF89a", false},
      {"\x7F" "ELF", false},  {"7z is a packer", false}, {"", false},
  };
  for (const auto& [head, pack] : kLeads) {
    auto bytes = reinterpret_cast<const uint8_t*>(head.data());
    EXPECT_EQ(starts_like_pack(bytes, head.size()), pack) << head;
    if (pack && head != "MZ\x90") {
      EXPECT_EQ(kind_by_content(bytes, head.size()), MemberKind::Archive) << head;
    }
  }
}

// The content test of a member looks at its first 4 KB, as it does for a loose file:
// text for 600 bytes and control bytes after them is binary.
TEST_F(PackDir, ContentOfAMemberLookedAtFourKilobytesDeep) {
  const std::string late = std::string(600, 'a') + std::string(600, '\x01');
  PackListing listing;
  ASSERT_TRUE(list_pack(pack(PackForm::ZipDeflated, {{"LATE.XYZ", late}}).c_str(), listing));
  ASSERT_EQ(listing.members.size(), 1u);
  EXPECT_EQ(listing.members[0].kind, MemberKind::Binary);
}

// Loose files, an empty file, a folder and a FIFO are no packs, and opening the FIFO
// does not wait for a writer.
TEST_F(PackDir, WhatIsNoPack) {
  ASSERT_EQ(mkfifo(dir_.file("pipe").c_str(), 0644), 0);
  const std::string paths[] = {ZRX_SOURCE_DIR "/art/helix.ans", dir_.write("empty", ""),
                               dir_.path(), dir_.file("pipe"), dir_.file("missing")};
  for (const std::string& p : paths) {
    EXPECT_FALSE(is_pack(p.c_str())) << p;
    PackListing listing;
    EXPECT_FALSE(list_pack(p.c_str(), listing)) << p;
    EXPECT_NE(listing.problem, "") << p;
  }
}

// A picture compressed alone is a pack of that one picture, named as the stream is
// without the compression's suffix; a plain file read as such a stream is none.
TEST_F(PackDir, OnePictureCompressedAlone) {
  const std::string picture = "\x1b[1;31mred\x1a" + std::string(128, 'S');
  struct Case {
    PackForm form;
    const char* file;
    const char* member;
  } cases[] = {
      {PackForm::Gzip, "LOGO.ANS.GZ", "LOGO.ANS"},
      {PackForm::Gzip, "logo.xb.gz", "logo.xb"},
      {PackForm::Gzip, "noext", "noext"},
      {PackForm::Bzip2, "art.asc.bz2", "art.asc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = pack(c.form, {{"data", picture}}, c.file);
    ASSERT_TRUE(is_pack(path.c_str()));
    PackListing listing;
    ASSERT_TRUE(list_pack(path.c_str(), listing));
    EXPECT_EQ(listing.problem, "");
    ASSERT_EQ(names_of(listing.members), std::vector<std::string>{c.member});
    EXPECT_EQ(text_of(read_pack_member(path.c_str(), listing.members[0], 1 << 20)), picture);
  }
  // Its one file is all there is: the rest of a large one is not unpacked to find more.
  const std::string large = pack(PackForm::Gzip, {{"data", std::string(80 << 20, 'A')}}, "a.gz");
  PackListing listing;
  ASSERT_TRUE(list_pack(large.c_str(), listing));
  EXPECT_EQ(listing.problem, "");
  EXPECT_EQ(names_of(listing.members), std::vector<std::string>{"a"});
  // Bytes with a zero in them and a pack's signature, in no compression: no pack.
  const std::string plain = dir_.write("plain.ans.gz", std::string("MZ\0\0 a program", 15));
  EXPECT_FALSE(is_pack(plain.c_str()));
}

TEST(PackNames, CleanedForShowingAndMatching) {
  const std::pair<std::string, std::string> kCases[] = {
      {"ART/LOGO.ANS", "ART/LOGO.ANS"},
      {"ART\\LOGO.ANS", "ART/LOGO.ANS"},      // DOS separators
      {"/etc/passwd", "etc/passwd"},          // absolute
      {"//./x.ans", "x.ans"},
      {"../../x.ans", "../../x.ans"},         // shown as it is: nothing is extracted
      {"a\x1B[2Jb.ans", "a_[2Jb.ans"},        // control bytes
      {std::string("a\x7F\x01", 3), "a__"},
      {std::string(300, 'x'), std::string(255, 'x')},
  };
  for (const auto& [raw, clean] : kCases) EXPECT_EQ(clean_member_name(raw), clean) << raw;
}

// Hostile names are listed cleaned, read like any other, and nothing lands on disk.
TEST_F(PackDir, HostileNamesWriteNothing) {
  const std::string path = pack(PackForm::Tar, {{"../escape.ans", "up"},
                                                {"/abs.ans", "abs"},
                                                {"ctl\x1B]0;x\x07.ans", "ctl"}});
  PackListing listing;
  ASSERT_TRUE(list_pack(path.c_str(), listing));
  EXPECT_EQ(names_of(listing.members),
            (std::vector<std::string>{"../escape.ans", "abs.ans", "ctl_]0;x_.ans"}));
  for (const PackMember& m : listing.members)
    EXPECT_EQ(read_pack_member(path.c_str(), m, kMemberBudget).problem, "");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() + "/../escape.ans"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                          std::filesystem::directory_iterator()), 1);
}

// A ZIP member whose name is flagged UTF-8 (as today's zip tools write letters beyond
// ASCII) keeps its name: the viewer's C locale has no form for it.
TEST_F(PackDir, NamesFlaggedUtf8KeepTheirLetters) {
  std::string bytes = build_pack(PackForm::ZipStored, {{"ReQQ.ans", "e acute"}});
  for (size_t at = 0; (at = bytes.find("ReQQ.ans", at)) != std::string::npos;)
    bytes.replace(at, 4, "Re\xC3\xA9");
  for (const auto& [magic, flags_at] : {std::pair{"PK\x03\x04", 6}, std::pair{"PK\x01\x02", 8}})
    for (size_t at = 0; (at = bytes.find(magic, at)) != std::string::npos; at += 4)
      bytes[at + flags_at + 1] = char(bytes[at + flags_at + 1] | 0x08);  // bit 11: UTF-8
  const std::string path = dir_.write("utf8.zip", bytes);
  PackListing listing;
  ASSERT_TRUE(list_pack(path.c_str(), listing));
  EXPECT_EQ(names_of(listing.members), std::vector<std::string>{"Re\xC3\xA9.ans"});
  ASSERT_EQ(listing.members.size(), 1u);
  EXPECT_EQ(text_of(read_pack_member(path.c_str(), listing.members[0], kMemberBudget)),
            "e acute");
}

// A DOS name in an LHA pack, which libarchive reads in the locale's codeset unless told
// otherwise, comes back as the bytes its header holds, as a ZIP's unflagged name does,
// under the headers of every level (the name in the base header of levels 0 and 1, in
// an extended header of level 2, a folder in an extended header of levels 1 and 2); the
// members on either side of it are listed and read as well. A cut after it is still
// told.
TEST_F(PackDir, LhaNamesInCodePage437KeepTheirBytes) {
  std::string every_high_byte;
  for (int b = 0x80; b <= 0xFF; ++b) every_high_byte += char(b);
  const struct {
    PackForm form;
    std::string name;
  } kCases[] = {
      {PackForm::Lha, "\x8E\x90.ANS"},         // the PC's chart: A and E with their marks
      {PackForm::Lha, every_high_byte + ".ANS"},  // every byte past ASCII, back as itself
      {PackForm::Lha1, "\x8E\x90.ANS"},
      // half of them in a folder; not 0xFF, which libarchive refuses in a level-1 name
      {PackForm::Lha1, every_high_byte.substr(0, 64) + "/" + every_high_byte.substr(64, 63) + ".ANS"},
      {PackForm::Lha1, "\x99RT/\x8E\x90.ANS"},   // in the folder ÖRT
      {PackForm::Lha2, "\x8E\x90.ANS"},
      {PackForm::Lha2, every_high_byte + ".ANS"},
      {PackForm::Lha2, "\x99RT/\x8E\x90.ANS"},
  };
  for (const auto& [form, name] : kCases) {
    SCOPED_TRACE(std::string(form_name(form)) + ": " + name);
    const std::vector<PackFile> files = {{"A.ANS", "first\r\n"}, {name, "dos\r\n"},
                                         {"Z.ANS", "last\r\n"}};
    const std::string whole = build_pack(form, files);
    const std::string path = dir_.write("dos.lzh", whole);
    PackListing listing;
    ASSERT_TRUE(list_pack(path.c_str(), listing));
    EXPECT_EQ(listing.problem, "");
    EXPECT_EQ(names_of(listing.members), (std::vector<std::string>{"A.ANS", name, "Z.ANS"}));
    std::vector<std::string> texts;
    read_pack_members(path.c_str(), listing.members, kMemberBudget,
                      [&](const PackMember&, MemberData& d) { texts.push_back(text_of(d)); });
    EXPECT_EQ(texts, (std::vector<std::string>{"first\r\n", "dos\r\n", "last\r\n"}));

    const std::string cut = dir_.write("cut.lzh", whole.substr(0, whole.size() - 12));
    ASSERT_TRUE(list_pack(cut.c_str(), listing));
    EXPECT_EQ(listing.problem.rfind("damaged or truncated pack", 0), 0u) << listing.problem;
    EXPECT_EQ(names_of(listing.members), (std::vector<std::string>{"A.ANS", name}));
  }
}

// A tar's symbolic link and device entries hold no text: they are not listed, and the
// link's target is never read.
TEST_F(PackDir, LinksAndDevicesAreNoMembers) {
  std::string bytes;
  archive* a = archive_write_new();
  archive_write_set_format_pax_restricted(a);
  archive_write_open(a, &bytes, nullptr, test_support::pack_detail::append, nullptr);
  const std::pair<const char*, unsigned> kEntries[] = {
      {"LINK.ANS", AE_IFLNK}, {"DEV.ANS", AE_IFCHR}, {"FIFO.ANS", AE_IFIFO}, {"REAL.ANS", AE_IFREG}};
  for (const auto& [name, type] : kEntries) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, name);
    archive_entry_set_filetype(e, type);
    archive_entry_set_perm(e, 0644);
    if (type == AE_IFLNK) archive_entry_set_symlink(e, "/etc/passwd");
    archive_entry_set_size(e, type == AE_IFREG ? 4 : 0);
    archive_write_header(a, e);
    if (type == AE_IFREG) archive_write_data(a, "real", 4);
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
  const std::string path = dir_.write("links.tar", bytes);
  PackListing listing;
  ASSERT_TRUE(list_pack(path.c_str(), listing));
  EXPECT_EQ(names_of(listing.members), std::vector<std::string>{"REAL.ANS"});
}

// A tar's hard link names an earlier entry and holds nothing itself: it is no member.
TEST_F(PackDir, HardLinksAreNoMembers) {
  std::string bytes;
  archive* a = archive_write_new();
  archive_write_set_format_pax_restricted(a);
  archive_write_open(a, &bytes, nullptr, test_support::pack_detail::append, nullptr);
  ASSERT_TRUE(test_support::pack_detail::write_entry(a, {"REAL.ANS", "real"}));
  archive_entry* e = archive_entry_new();
  archive_entry_set_pathname(e, "HARD.ANS");
  archive_entry_set_filetype(e, AE_IFREG);
  archive_entry_set_perm(e, 0644);
  archive_entry_set_hardlink(e, "REAL.ANS");
  archive_entry_set_size(e, 0);
  archive_write_header(a, e);
  archive_entry_free(e);
  archive_write_close(a);
  archive_write_free(a);
  PackListing listing;
  ASSERT_TRUE(list_pack(dir_.write("hard.tar", bytes).c_str(), listing));
  EXPECT_EQ(names_of(listing.members), std::vector<std::string>{"REAL.ANS"});
}

// Names up to the longest path are listed, cut to 255 bytes; a longer one leaves its
// entry out, counted, so that a pack of huge names costs no memory for them.
TEST_F(PackDir, EntriesWithOverlongNamesLeftOut) {
  const std::string at_limit = std::string(4092, 'a') + ".ans";  // 4096 bytes
  const std::string over = std::string(4093, 'b') + ".ans";     // 4097
  // A ZIP's names stop at 64 KB; a tar's go up to libarchive's limit of 1 MB.
  const std::string huge = std::string(900 << 10, 'c') + ".ans";
  const std::string zip_long = std::string(60000, 'c') + ".ans";
  for (PackForm form : {PackForm::Tar, PackForm::TarGzip, PackForm::ZipDeflated}) {
    SCOPED_TRACE(form_name(form));
    const std::string& longest = form == PackForm::ZipDeflated ? zip_long : huge;
    const std::string path =
        pack(form, {{at_limit, "kept"}, {over, "left"}, {"SHORT.ANS", "s"}, {longest, "left"}});
    PackListing listing;
    ASSERT_TRUE(list_pack(path.c_str(), listing));
    EXPECT_EQ(names_of(listing.members),
              (std::vector<std::string>{std::string(255, 'a'), "SHORT.ANS"}));
    EXPECT_EQ(listing.long_names, 2u);
    EXPECT_EQ(listing_problems(listing),
              std::vector<std::string>{"2 entries with a name over 4096 bytes left out"});
    EXPECT_EQ(text_of(read_pack_member(path.c_str(), listing.members[1], kMemberBudget)), "s");
  }
}

struct SelectCase {
  const char* inner;
  std::vector<std::string> expected;
};

TEST_F(PackDir, SelectingMembersByName) {
  const std::string path = pack(PackForm::ZipStored,
                                {{"b.ans", "b"}, {"A.ANS", "a"}, {"c.txt", "c"},
                                 {"x.exe", "MZ"}, {"ART/", ""}, {"ART/z.ans", "z"},
                                 {"ART/SUB/y.ANS", "y"}, {"Art2/q.asc", "q"}});
  PackListing listing;
  ASSERT_TRUE(list_pack(path.c_str(), listing));
  const SelectCase kCases[] = {
      {"", {"A.ANS", "ART/SUB/y.ANS", "ART/z.ans", "Art2/q.asc", "b.ans", "c.txt"}},
      {"*.ans", {"A.ANS", "b.ans"}},           // the pack's top folder only
      {"*.*", {"A.ANS", "b.ans", "c.txt"}},    // the program is no picture
      {"x.exe", {"x.exe"}},                    // but can be named
      {"a.ans", {"A.ANS"}},
      {"art/*.ANS", {"ART/z.ans"}},            // folders without case too
      {"ART/SUB/?.ans", {"ART/SUB/y.ANS"}},
      {"ART", {"ART/SUB/y.ANS", "ART/z.ans"}}, // a folder: all that is in it
      {"art/", {"ART/SUB/y.ANS", "ART/z.ans"}},
      {"A*/z.ans", {}},                        // no wildcards in the folder part
      {"nothing.ans", {}},
  };
  for (const SelectCase& c : kCases)
    EXPECT_EQ(names_of(select_members(listing, c.inner)), c.expected) << c.inner;
}

// A pack may hold a name twice (a member added again): the name opens one member, the
// first spelt as it is, else the first without case; a pattern shows every one.
TEST_F(PackDir, ANameHeldTwiceOpensOneMember) {
  const std::string path =
      pack(PackForm::ZipStored, {{"A.ANS", "first"}, {"A.ANS", "again"}, {"a.ans", "lower"}});
  PackListing listing;
  ASSERT_TRUE(list_pack(path.c_str(), listing));
  ASSERT_EQ(listing.members.size(), 3u);
  const std::pair<const char*, std::vector<size_t>> kCases[] = {
      {"A.ANS", {0}}, {"a.ans", {2}}, {"A.ans", {0}}, {"*.ans", {0, 1, 2}}};
  for (const auto& [inner, indexes] : kCases) {
    std::vector<size_t> got;
    for (const PackMember& m : select_members(listing, inner)) got.push_back(m.index);
    EXPECT_EQ(got, indexes) << inner;
  }
}

TEST_F(PackDir, NamesThatReachIntoAPack) {
  ASSERT_EQ(mkdir(dir_.file("sub").c_str(), 0755), 0);
  const std::string zip = dir_.path() + "/sub/p.zip";
  ASSERT_TRUE(test_support::write_file(zip, build_pack(PackForm::ZipStored, {{"A.ANS", "a"}})));
  const std::string loose = dir_.write("loose.ans", "x");
  struct RefCase {
    std::string name;
    bool is_ref;
    std::string pack, inner;
  };
  const RefCase kCases[] = {
      {zip, true, zip, ""},
      {zip + "/", true, zip, ""},
      {zip + "/A.ANS", true, zip, "A.ANS"},
      {zip + "/ART/*.ANS", true, zip, "ART/*.ANS"},
      {loose, false, "", ""},
      {loose + "/x", false, "", ""},             // a loose file is no folder
      {dir_.path() + "/sub", false, "", ""},
      {dir_.path() + "/missing.zip/x", false, "", ""},
  };
  for (const RefCase& c : kCases) {
    auto ref = pack_ref_of(c.name);
    ASSERT_EQ(ref.has_value(), c.is_ref) << c.name;
    if (!ref) continue;
    EXPECT_EQ(ref->pack, c.pack);
    EXPECT_EQ(ref->inner, c.inner);
  }
}

// A member that inflates far beyond the budget: read as far as the budget, not whole,
// so that its SAUCE record at the end is not seen.
TEST_F(PackDir, MemberBeyondTheBudget) {
  const std::string big = std::string(8 << 20, ' ') + "\x1A" + sauce_test::record({});
  const std::string path = pack(PackForm::ZipDeflated, {{"BOMB.ANS", big}, {"B.ANS", "b"}});
  PackListing listing;
  ASSERT_TRUE(list_pack(path.c_str(), listing));
  ASSERT_EQ(listing.members.size(), 2u);
  MemberData d = read_pack_member(path.c_str(), listing.members[0], kMemberBudget);
  EXPECT_EQ(d.problem, "");
  EXPECT_FALSE(d.whole);
  EXPECT_EQ(d.bytes.size(), kMemberBudget);
  EXPECT_FALSE(parse_sauce(d.bytes.data(), d.bytes.size()).has_value());
  EXPECT_EQ(text_of(read_pack_member(path.c_str(), listing.members[1], kMemberBudget)), "b");
}

// A member that inflates beyond what a pass unpacks, in a compressed stream that cannot
// be skipped by seeking: the listing and reads stop there, with the reason, instead of
// unpacking it all.
TEST_F(PackDir, CompressedStreamBeyondThePassBudget) {
  const std::string bomb(kPackPassBudget + (1 << 20), '\0');
  const std::string path =
      pack(PackForm::TarZstd, {{"A.ANS", "a"}, {"BOMB.ANS", bomb}, {"AFTER.ANS", "after"}});
  PackListing listing;
  ASSERT_TRUE(list_pack(path.c_str(), listing));
  EXPECT_EQ(names_of(listing.members), (std::vector<std::string>{"A.ANS", "BOMB.ANS"}));
  EXPECT_EQ(listing.problem, "unpacks to more than 64 MiB; the members after that are not read");
  PackMember after = listing.members[1];
  after.index = 2;  // as an earlier listing that got that far would have it
  EXPECT_EQ(read_pack_member(path.c_str(), after, kMemberBudget).problem, listing.problem);
}

// A pass over a solid pack stops once it has unpacked 64 MiB, the members it reads
// counted with those it unpacks to pass them: 65 members of 1 MiB are listed and read
// whole, the 66th is beyond the pass whether it is skipped or read.
TEST_F(PackDir, PassLimitCountsTheBytesRead) {
  std::string bytes;
  archive* a = archive_write_new();
  archive_write_set_format_7zip(a);
  archive_write_set_options(a, "7zip:compression=store");
  archive_write_open(a, &bytes, nullptr, test_support::pack_detail::append, nullptr);
  const std::string mib(1 << 20, 'x');
  for (int k = 0; k < 66; ++k)
    ASSERT_TRUE(test_support::pack_detail::write_entry(a, {std::to_string(k) + ".ans", mib}));
  archive_write_close(a);
  archive_write_free(a);
  const std::string path = dir_.write("big.7z", bytes);
  PackListing listing;
  ASSERT_TRUE(list_pack(path.c_str(), listing));
  EXPECT_EQ(listing.members.size(), 65u);
  EXPECT_EQ(listing.problem, too_large_problem(kPackPassBudget));
  std::vector<PackMember> wanted = listing.members;
  wanted.push_back(wanted.back());
  wanted.back().index = 65;  // as an earlier listing that got that far would have it
  size_t whole = 0;
  std::string last;
  read_pack_members(path.c_str(), wanted, kMemberBudget, [&](const PackMember&, MemberData& d) {
    whole += d.whole && d.bytes.size() == mib.size();
    last = d.problem;
  });
  EXPECT_EQ(whole, 65u);
  EXPECT_EQ(last, listing.problem);
}

// In a compressed stream everything that comes out of it counts, the headers too: a
// tar.gz of huge names stops after 64 MiB of them instead of unpacking gigabytes.
TEST_F(PackDir, PassLimitCountsTheHeaders) {
  std::vector<PackFile> files;
  for (int k = 0; k < 80; ++k) files.push_back({std::to_string(k) + std::string(900 << 10, 'n'), "x"});
  files.push_back({"AFTER.ANS", "after"});
  PackListing listing;
  ASSERT_TRUE(list_pack(pack(PackForm::TarGzip, files).c_str(), listing));
  EXPECT_TRUE(listing.members.empty());
  EXPECT_EQ(listing.problem, too_large_problem(kPackPassBudget));
  // The entries whose headers began within the limit, each its name and a few blocks.
  const size_t name = 900 << 10;
  EXPECT_GE(listing.long_names, kPackPassBudget / (name + 4096));
  EXPECT_LE(listing.long_names, kPackPassBudget / name + 1);
}

// More entries than a listing takes: the first ones, and the reason.
TEST_F(PackDir, ThousandsOfMembers) {
  std::vector<PackFile> files;
  for (size_t k = 0; k < kMaxPackEntries + 5; ++k)
    files.push_back({std::to_string(k) + ".ans", "x"});
  PackListing listing;
  ASSERT_TRUE(list_pack(pack(PackForm::ZipStored, files).c_str(), listing));
  EXPECT_EQ(listing.members.size(), kMaxPackEntries);
  EXPECT_EQ(listing.problem, "more than 10000 entries; only the first 10000 are listed");
}

TEST_F(PackDir, EncryptedMember) {
  const std::string path = pack(PackForm::ZipEncrypted, {{"SECRET.ANS", "hidden"}});
  PackListing listing;
  ASSERT_TRUE(list_pack(path.c_str(), listing));
  ASSERT_EQ(listing.members.size(), 1u);
  EXPECT_TRUE(listing.members[0].encrypted);
  MemberData d = read_pack_member(path.c_str(), listing.members[0], kMemberBudget);
  EXPECT_EQ(d.problem, "encrypted, cannot be shown");
  EXPECT_TRUE(d.bytes.empty());
}

// Sets the compression method of the ZIP member at local header `local` (and of its
// central directory entry) to `method`.
void set_zip_method(std::string& zip, size_t nth, uint16_t method) {
  for (const char* sig : {"PK\x03\x04", "PK\x01\x02"}) {
    size_t at = 0;
    for (size_t k = 0; k <= nth; ++k) at = zip.find(sig, k ? at + 4 : 0);
    ASSERT_NE(at, std::string::npos);
    size_t field = at + (sig[2] == 3 ? 8 : 10);
    zip[field] = char(method & 0xFF);
    zip[field + 1] = char(method >> 8);
  }
}

// The PKZIP 1 methods and others libarchive cannot read: one reason naming the method,
// no bytes, and the members after it still read.
TEST_F(PackDir, MethodsThatCannotBeRead) {
  const std::pair<uint16_t, std::string> kMethods[] = {
      {1, "compressed with Shrink, a PKZIP 1 method that cannot be read"},
      {3, "compressed with Reduce, a PKZIP 1 method that cannot be read"},
      {6, "compressed with Implode, a PKZIP 1 method that cannot be read"},
      {9, "compressed with Deflate64, a PKZIP 4 method that cannot be read"},
      {77, "compressed with ZIP method 77, which cannot be read"},
  };
  for (const auto& [method, reason] : kMethods) {
    std::string zip = build_pack(PackForm::ZipStored, {{"OLD.ANS", "old"}, {"NEW.ANS", "new"}});
    set_zip_method(zip, 0, method);
    const std::string path = dir_.write("old.zip", zip);
    PackListing listing;
    ASSERT_TRUE(list_pack(path.c_str(), listing));
    ASSERT_EQ(listing.members.size(), 2u);
    MemberData old = read_pack_member(path.c_str(), listing.members[0], kMemberBudget);
    EXPECT_EQ(old.problem, reason);
    EXPECT_TRUE(old.bytes.empty());
    EXPECT_EQ(text_of(read_pack_member(path.c_str(), listing.members[1], kMemberBudget)), "new");
  }
}

// Shrink and Deflate64, which libarchive cannot unpack, come through unzip: every member
// whole, its SAUCE record included; nothing is written anywhere.
TEST_F(PackDir, OldMethodsReadThroughUnzip) {
  for (auto method : {test_support::OldMethod::Shrink, test_support::OldMethod::Deflate64}) {
    SCOPED_TRACE(int(method));
    old_methods_read_through_unzip(method);
  }
}

void PackDir::old_methods_read_through_unzip(test_support::OldMethod method) {
  const std::vector<PackFile> files = {
      {"HELIX.ANS", pack_test::with_sauce(pack_test::art("helix.ans"), "Helix", "Zyx")},
      {"A*B?[C].ANS", "wildcards in a name"},
      {"ART/ZYRNOX.ANS", pack_test::art("zyrnox.ans")}};
  const std::string path = dir_.write("old.zip", test_support::old_method_zip(files, method));
  PackListing listing;
  ASSERT_TRUE(list_pack(path.c_str(), listing));
  ASSERT_EQ(listing.members.size(), files.size());
  std::vector<PackMember> all = listing.members;
  size_t k = 0;
  read_pack_members(path.c_str(), all, kMemberBudget, [&](const PackMember& m, MemberData& d) {
    EXPECT_EQ(m.name, files[k].name);
    EXPECT_EQ(d.problem, "") << m.name;
    EXPECT_TRUE(d.whole) << m.name;
    EXPECT_TRUE(text_of(d) == files[k++].bytes) << m.name << ": " << d.bytes.size() << " bytes";
  });
  MemberData helix = read_pack_member(path.c_str(), listing.members[0], kMemberBudget);
  auto rec = parse_sauce(helix.bytes.data(), helix.bytes.size());
  ASSERT_TRUE(rec.has_value());
  EXPECT_EQ(rec->title, "Helix");
  // Within the budget there too: the first bytes, not whole.
  MemberData cut = read_pack_member(path.c_str(), listing.members[0], 1000);
  EXPECT_EQ(cut.problem, "");
  EXPECT_FALSE(cut.whole);
  EXPECT_TRUE(text_of(cut) == files[0].bytes.substr(0, 1000));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                          std::filesystem::directory_iterator()), 1);
  ASSERT_TRUE(std::filesystem::remove(path));
}

// Sets the flag bits `bits` of the nth ZIP member, in its local header and its central
// directory entry.
void set_zip_flags(std::string& zip, size_t nth, uint16_t bits) {
  for (const char* sig : {"PK\x03\x04", "PK\x01\x02"}) {
    size_t at = 0;
    for (size_t k = 0; k <= nth; ++k) at = zip.find(sig, k ? at + 4 : 0);
    ASSERT_NE(at, std::string::npos);
    const size_t field = at + (sig[2] == 3 ? 6 : 8);
    zip[field] = char(uint8_t(zip[field]) | (bits & 0xFF));
    zip[field + 1] = char(uint8_t(zip[field + 1]) | (bits >> 8));
  }
}

// No name reaches unzip, neither the pack's nor the member's: wildcards in the pack's
// path (with a pack that they would match beside it), names in code page 437, with a
// backslash, flagged UTF-8 or led by '-', and a name held twice each read their own
// member.
TEST_F(PackDir, OldMethodMembersWhateverTheNames) {
  const std::vector<PackFile> files = {
      {"CAF\x82.ANS", "code page 437"}, {"ART\\LOGO.ANS", "backslash"},
      {"caf\xC3\xA9.ans", "flagged UTF-8"}, {"-dash.ans", "dash"},
      {"TWICE.ANS", "first of two"}, {"TWICE.ANS", "second of two"}};
  constexpr uint16_t kUtf8Flag = 0x0800;
  for (auto method : {test_support::OldMethod::Shrink, test_support::OldMethod::Deflate64}) {
    SCOPED_TRACE(int(method));
    std::string zip = test_support::old_method_zip(files, method);
    set_zip_flags(zip, 2, kUtf8Flag);
    std::vector<PackFile> others = files;
    for (PackFile& f : others) f.bytes = "from the wrong pack";
    dir_.write("p1.zip", test_support::old_method_zip(others, method));
    dir_.write("starry.zip", test_support::old_method_zip(others, method));
    // The last: a self-extracting pack, a program before the ZIP, its offsets as the ZIP
    // alone has them.
    const std::string program = "MZ" + std::string(3000, '\x90');
    for (const char* name : {"p[1].zip", "star*.zip", "-p.zip", "sfx.exe"}) {
      SCOPED_TRACE(name);
      const bool sfx = std::string_view(name) == "sfx.exe";
      const std::string path = dir_.write(name, sfx ? program + zip : zip);
      PackListing listing;
      ASSERT_TRUE(list_pack(path.c_str(), listing));
      ASSERT_EQ(listing.members.size(), files.size());
      std::vector<std::string> read;
      read_pack_members(path.c_str(), listing.members, kMemberBudget,
                        [&](const PackMember&, MemberData& d) {
                          read.push_back(d.problem.empty() ? text_of(d) : d.problem);
                        });
      std::vector<std::string> expected;
      for (const PackFile& f : files) expected.push_back(f.bytes);
      EXPECT_EQ(read, expected);
    }
  }
}

// libarchive's reasons as one line: in brackets when it gave one, control bytes as '?'.
TEST(PackProblems, OneLineWithOrWithoutADetail) {
  const std::pair<std::string, std::string> kCases[] = {
      {header_problem(nullptr), "damaged or truncated pack"},
      {header_problem(""), "damaged or truncated pack"},
      {header_problem("Truncated input"), "damaged or truncated pack (Truncated input)"},
      {data_problem("bad\ndata\x1b[2J"), "damaged data (bad?data?[2J)"},
      {data_problem(nullptr), "damaged data"},
  };
  for (const auto& [got, want] : kCases) EXPECT_EQ(got, want);
}

// Damaged and truncated packs of every format: no crash, no hang, and every member is
// either read or has a reason; a listing cut short says why.
TEST_F(PackDir, DamagedAndTruncatedPacks) {
  const std::vector<PackFile> files = pack_test::art_files();
  for (PackForm form : kForms) {
    const std::string whole = build_pack(form, files);
    for (size_t cut : {whole.size() / 3, whole.size() / 2, whole.size() - 7}) {
      for (bool flip : {false, true}) {
        SCOPED_TRACE(std::string(form_name(form)) + " cut at " + std::to_string(cut) +
                     (flip ? " and damaged" : ""));
        std::string bytes = whole.substr(0, flip ? whole.size() : cut);
        if (flip)
          for (size_t k = cut; k < cut + 64 && k < bytes.size(); ++k) bytes[k] = char(~bytes[k]);
        const std::string path = dir_.write("bad.pack", bytes);
        PackListing listing;
        if (!list_pack(path.c_str(), listing)) continue;  // no longer recognised
        std::vector<PackMember> all = listing.members;
        bool told = !listing.problem.empty() || all.size() < files.size() - 1;
        auto take = [&](const PackMember& m, MemberData& d) {
          EXPECT_TRUE(d.problem.empty() || d.bytes.empty());
          told = told || !d.problem.empty();
          if (flip || !d.problem.empty()) return;
          for (const PackFile& f : files) {
            if (f.name == m.name) {
              EXPECT_EQ(text_of(d), f.bytes) << m.name;
            }
          }
        };
        read_pack_members(path.c_str(), all, kMemberBudget, take);
        // A pack cut where members are lost says so; one cut in its closing records
        // still gives every member whole.
        if (!flip && !told) {
          EXPECT_EQ(all.size(), files.size() - 1);
        }
      }
    }
  }
}

}  // namespace
