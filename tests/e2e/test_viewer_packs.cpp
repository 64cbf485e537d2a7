// Art packs through the real program: a pack as an argument, patterns inside it, members
// that cannot be read, --print and --info of members, mv.dat entries that name members,
// --menu over a pack and --make-menu.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/viewer_session.h"
#include "tests/support/pack_fixture.h"

namespace {

using e2e::Harness;
using e2e::Stream;
using test_support::build_pack;
using test_support::PackFile;
using test_support::PackForm;
using viewer_e2e::ArtDir;
using viewer_e2e::glyphs;
using viewer_e2e::zyrnox;

// A member that names itself on its first row, with a SAUCE record when it has a title.
PackFile member(const std::string& name, const std::string& title = "",
                const std::string& author = "") {
  const std::string text = "FILE " + name + "\r\n";
  return {name, title.empty() ? text : pack_test::with_sauce(text, title, author, "ZyRNoX")};
}

const std::vector<PackFile> kPack = {
    member("SD-ZYRX.ANS", "ZyRNoX Logo", "Zyx"), member("helix.ans", "Helix"),
    member("FILE_ID.DIZ"), member("README"), {"ART/", ""}, member("ART/Logo.ans"),
    {"VIEW.EXE", "MZ\x90"}, {"TUNE.MOD", std::string("M.K.\0\0", 6)},
    member("NOTES.XYZ"), {"DATA.XYZ", std::string("\x01\x02\0\x03", 4)},
};

// A directory with the pack as acid-1094.zip, the same pack under a name that says
// nothing (packed), and a second pack b.zip.
struct PackDir : ArtDir {
  PackDir() {
    write("acid-1094.zip", build_pack(PackForm::ZipDeflated, kPack));
    write("packed", build_pack(PackForm::TarGzip, kPack));
    write("b.zip", build_pack(PackForm::SevenZip, {member("ONE.ANS")}));
  }
};

// Waits for the member `name` of `pack` on show: the status line names it, the window
// shows its first row.
bool wait_member(Harness& h, const std::string& pack, const std::string& name) {
  return h.wait_until([&] {
    return h.row_text(1).rfind(glyphs("1 LiNES [" + pack + "/" + name + "]"), 0) == 0 &&
           h.row_text(2).rfind("FILE " + name + " ", 0) == 0;
  });
}

struct ArgCase {
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> shown;  // pack and member, in order
};

TEST(ViewerPacks, APackShowsItsTextMembersInTurn) {
  const std::string a = "acid-1094.zip";
  const ArgCase kCases[] = {
      // Pictures and text files, in folders too, in name order without case; the
      // program, the music and the binary file left out.
      {{a}, {{a, "ART/Logo.ans"}, {a, "FILE_ID.DIZ"}, {a, "helix.ans"}, {a, "NOTES.XYZ"},
             {a, "README"}, {a, "SD-ZYRX.ANS"}}},
      {{"packed"}, {{"packed", "ART/Logo.ans"}, {"packed", "FILE_ID.DIZ"},  // by content
                    {"packed", "helix.ans"}, {"packed", "NOTES.XYZ"}, {"packed", "README"},
                    {"packed", "SD-ZYRX.ANS"}}},
      {{a + "/*.ans"}, {{a, "helix.ans"}, {a, "SD-ZYRX.ANS"}}},
      {{a + "/art/*.ANS"}, {{a, "ART/Logo.ans"}}},
      {{a + "/sd-zyrx.ans", "b.zip"}, {{a, "SD-ZYRX.ANS"}, {"b.zip", "ONE.ANS"}}},
      {{"*.zip"}, {{a, "ART/Logo.ans"}, {a, "FILE_ID.DIZ"}, {a, "helix.ans"},
                   {a, "NOTES.XYZ"}, {a, "README"}, {a, "SD-ZYRX.ANS"}, {"b.zip", "ONE.ANS"}}},
      {{a + "/nothing.ans", a + "/*.gif"}, {}},
  };
  for (const ArgCase& c : kCases) {
    PackDir dir;
    Harness h(zyrnox(dir, c.args));
    for (const auto& [pack, name] : c.shown) {
      ASSERT_TRUE(wait_member(h, pack, name)) << c.args[0] << ": want " << pack << "/" << name
                                              << "\n" << h.screen_text();
      h.send_esc();
    }
    ASSERT_TRUE(h.wait_exit()) << c.args[0] << "\n" << h.screen_text();
    EXPECT_EQ(h.exit_code(), 0);
    EXPECT_EQ(h.row_text(1).rfind(glyphs(viewer_e2e::kExitLine), 0), 0u) << c.args[0];
  }
}

// Sets the compression method of the first member of a ZIP, in its local header and in
// the central directory, to Implode (6).
std::string imploded_first(std::string zip) {
  zip[zip.find("PK\x03\x04") + 8] = 6;
  zip[zip.find("PK\x01\x02") + 10] = 6;
  return zip;
}

// A member compressed with a method that cannot be read shows one line that names it
// and the method; a pack damaged further on shows what comes before the damage and says
// so on standard error once the terminal is back.
TEST(ViewerPacks, WhatCannotBeReadIsSaid) {
  ArtDir dir;
  dir.write("old.zip", imploded_first(build_pack(PackForm::ZipStored,
                                                 {member("OLD.ANS"), member("NEW.ANS")})));
  const PackFile big = {"B.ANS", std::string(20000, 'b')};
  const std::string tar = build_pack(PackForm::Tar, {member("A.ANS"), big, member("C.ANS")});
  dir.write("cut.tar", tar.substr(0, 512 + 1024 + 512 + 5000));
  Harness h(zyrnox(dir, {"old.zip", "cut.tar"}));
  ASSERT_TRUE(wait_member(h, "old.zip", "NEW.ANS")) << h.screen_text();
  h.send_esc();
  ASSERT_TRUE(h.wait_until([&] {
    return h.row_text(1).rfind(glyphs("1 LiNES [old.zip/OLD.ANS]"), 0) == 0 &&
           h.row_text(2).rfind("OLD.ANS: compressed with Implode, a PKZIP 1 method that cannot "
                               "be read", 0) == 0;
  })) << h.screen_text();
  h.send_esc();
  ASSERT_TRUE(wait_member(h, "cut.tar", "A.ANS")) << h.screen_text();
  h.send_esc();
  ASSERT_TRUE(h.wait_until([&] { return h.contains("[cut.tar/B.ANS]"); }))
      << h.screen_text();
  EXPECT_EQ(h.row_text(2).rfind("B.ANS: damaged data (", 0), 0u) << h.screen_text();
  h.send_esc();
  ASSERT_TRUE(h.wait_exit()) << h.screen_text();
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_EQ(h.row_text(1).rfind(glyphs(viewer_e2e::kExitLine), 0), 0u);
  EXPECT_EQ(h.row_text(2).rfind("zyrnox: cut.tar: damaged or truncated pack (", 0), 0u)
      << h.screen_text();
}

// A member past the 1 MiB read is shown from its first bytes, and the run says after the
// screen that its record was not read.
TEST(ViewerPacks, AMemberPastTheReadIsSaid) {
  ArtDir dir;
  const std::string text = "FILE BIG.ANS\r\n";
  const std::string big = text + std::string((1 << 20) + 1 - text.size(), ' ');
  dir.write("big.zip", build_pack(PackForm::ZipDeflated, {{"BIG.ANS", big}}));
  Harness h(zyrnox(dir, {"big.zip"}));
  ASSERT_TRUE(h.wait_until([&] { return h.contains("[big.zip/BIG.ANS]"); })) << h.screen_text();
  h.send_esc();
  ASSERT_TRUE(h.wait_exit()) << h.screen_text();
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_EQ(h.row_text(2) + h.row_text(3).substr(0, 8),
            "zyrnox: big.zip/BIG.ANS: larger than 1 MiB; read only that far, without its SAUCE "
            "record")
      << h.screen_text();
}

// The same member opened twice from the mv.dat menu: standard error says it once, after
// the screen.
TEST(ViewerPacks, AMemberPastTheReadIsSaidAfterTheMenuOnce) {
  ArtDir dir;
  const std::string text = "FILE BIG.ANS\r\n";
  const std::string big = text + std::string((1 << 20) + 1 - text.size(), ' ');
  dir.write("big.zip", build_pack(PackForm::ZipDeflated, {{"BIG.ANS", big}}));
  dir.write("mv.dat", "big.zip/BIG.ANS The big one\r\n*\r\n");
  e2e::Options o = menu_e2e::zyrnox_in(dir);
  o.err = Stream::Pipe;
  Harness h(o);
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(h.wait_text("The big one")) << h.screen_text();
    h.send("\r");
    ASSERT_TRUE(h.wait_until([&] { return h.contains("[big.zip/BIG.ANS]"); })) << h.screen_text();
    h.send_esc();
  }
  ASSERT_TRUE(h.wait_text("The big one")) << h.screen_text();
  h.send_esc();
  ASSERT_TRUE(h.wait_exit()) << h.screen_text();
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_EQ(h.err_bytes(),
            "zyrnox: big.zip/BIG.ANS: larger than 1 MiB; read only that far, without its SAUCE "
            "record\n");
}

e2e::Options piped(const ArtDir& dir, std::vector<std::string> args) {
  e2e::Options o = zyrnox(dir, std::move(args));
  o.out = Stream::Pipe;
  o.err = Stream::Pipe;
  return o;
}

// --print and --info take members as they take files.
TEST(ViewerPacks, PrintAndInfoOfMembers) {
  PackDir dir;
  Harness print(piped(dir, {"--print", "--colors=none", "acid-1094.zip/*.ans"}));
  ASSERT_TRUE(print.wait_exit());
  EXPECT_EQ(print.out_bytes(), "FILE helix.ans\nFILE SD-ZYRX.ANS\n");
  EXPECT_EQ(print.exit_code(), 0);
  Harness info(piped(dir, {"--info", "packed/helix.ans", "acid-1094.zip/GONE.ANS"}));
  ASSERT_TRUE(info.wait_exit());
  EXPECT_EQ(info.out_bytes().rfind("File:        packed/helix.ans\nTitle:       Helix\n"
                                   "Author:\nGroup:       ZyRNoX\n", 0), 0u)
      << info.out_bytes();
  EXPECT_EQ(info.err_bytes(), "zyrnox: acid-1094.zip/GONE.ANS: not in the pack\n");
  EXPECT_EQ(info.exit_code(), 1);
  // A pack with nothing to show says so, and is never printed as a picture itself.
  dir.write("prog.zip", build_pack(PackForm::ZipStored, {{"VIEW.EXE", "MZ\x90"}}));
  Harness none(piped(dir, {"--print", "prog.zip"}));
  ASSERT_TRUE(none.wait_exit());
  EXPECT_EQ(none.out_bytes(), "");
  EXPECT_EQ(none.err_bytes(), "zyrnox: prog.zip: no pictures or text files in it\n");
  EXPECT_EQ(none.exit_code(), 1);
}

// Named among loose files, a pack is printed as its members where it is named, each time
// it is named; what a pack has to say comes in that order too, and a file whose first
// bytes hold a zero but that is no pack is printed as a picture.
TEST(ViewerPacks, PrintedPacksStandWhereTheyAreNamed) {
  PackDir dir;
  dir.write("prog.zip", build_pack(PackForm::ZipStored, {{"VIEW.EXE", "MZ\x90"}}));
  dir.write("a.ans", "FILE a\r\n");
  dir.write("z.ans", std::string("FILE z\r\n\x1a\0", 10));
  for (const char* mode : {"--print", "--info"}) {
    std::vector<std::string> args = {mode, "a.ans", "b.zip", "prog.zip", "z.ans", "b.zip"};
    if (std::string(mode) == "--print") args.insert(args.begin() + 1, "--colors=none");
    Harness h(piped(dir, args));
    ASSERT_TRUE(h.wait_exit());
    EXPECT_EQ(h.err_bytes(), "zyrnox: prog.zip: no pictures or text files in it\n") << mode;
    EXPECT_EQ(h.exit_code(), 1) << mode;
    if (std::string(mode) == "--print")
      EXPECT_EQ(h.out_bytes(), "FILE a\nFILE ONE.ANS\nFILE z\nFILE ONE.ANS\n");
    else
      for (const char* name : {"a.ans", "b.zip/ONE.ANS", "z.ans"})
        EXPECT_NE(h.out_bytes().find(std::string("File:        ") + name + "\n"), std::string::npos)
            << name << "\n" << h.out_bytes();
  }
  // A pattern's matches are looked at the same way.
  Harness matched(piped(dir, {"--print", "--colors=none", "?.ans", "?.zip"}));
  ASSERT_TRUE(matched.wait_exit());
  EXPECT_EQ(matched.out_bytes(), "FILE a\nFILE z\nFILE ONE.ANS\n");
  EXPECT_EQ(matched.err_bytes(), "");
  EXPECT_EQ(matched.exit_code(), 0);
}

// --long reads a member beyond the usual budget of 1 MiB, as far as its longer text goes.
TEST(ViewerPacks, LongPicturesReadTheWholeMember) {
  ArtDir dir;
  std::string big;
  while (big.size() < (3u << 19)) big += std::string(78, 'x') + "\r\n";
  dir.write("big.zip", build_pack(PackForm::ZipDeflated, {{"BIG.ANS", big + "END\r\n"}}));
  Harness h(piped(dir, {"--print", "--long", "--colors=none", "big.zip/BIG.ANS"}));
  ASSERT_TRUE(h.wait_exit(60000));
  EXPECT_EQ(h.exit_code(), 0);
  const std::string& out = h.out_bytes();
  ASSERT_GE(out.size(), 5u);
  EXPECT_EQ(out.substr(out.rfind("END")), "END\n");
}

// An mv.dat entry that names a member, longer than the 14 characters the menu shows:
// the menu shows its start and opens it whole.
TEST(ViewerPacks, MenuFileEntryNamesAMember) {
  PackDir dir;
  dir.write("mv.dat", "acid-1094.zip/helix.ans The helix\r\n*\r\n");
  Harness h(menu_e2e::zyrnox_in(dir));
  auto name_shown = [&] { return h.row_text(17).find("acid-1094.zip/") != std::string::npos; };
  ASSERT_TRUE(h.wait_until(name_shown)) << h.screen_text();
  h.send("\r");
  ASSERT_TRUE(wait_member(h, "acid-1094.zip", "helix.ans")) << h.screen_text();
}

// --menu over a pack: the entries are its pictures with their SAUCE titles; choosing one
// views it and leaving it returns to the menu.
TEST(ViewerPacks, MenuOfAPack) {
  PackDir dir;
  const std::vector<menu_e2e::Entry> entries = {
      {"Logo.ans", ""}, {"FILE_ID.DIZ", ""}, {"helix.ans", "Helix by ZyRNoX"},
      {"NOTES.XYZ", ""}, {"README", ""}, {"SD-ZYRX.ANS", "ZyRNoX Logo by Zyx"}};
  Harness h(zyrnox(dir, {"--menu", "acid-1094.zip"}));
  ASSERT_TRUE(menu_e2e::wait_list(h, entries, 0))
      << menu_e2e::list_fault(h, entries, 0) << h.screen_text();
  h.send(std::string(e2e::key::Down) + std::string(e2e::key::Down));
  ASSERT_TRUE(menu_e2e::wait_list(h, entries, 2)) << h.screen_text();
  h.send("\r");
  ASSERT_TRUE(wait_member(h, "acid-1094.zip", "helix.ans")) << h.screen_text();
  h.send_esc();
  ASSERT_TRUE(menu_e2e::wait_list(h, entries, 2)) << h.screen_text();
  h.send_esc();
  ASSERT_TRUE(h.wait_exit()) << h.screen_text();
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_FALSE(h.contains("zyrnox:")) << h.screen_text();
}

std::vector<PackFile> numbered_members(int count) {
  std::vector<PackFile> files;
  for (int k = 1; k <= count; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "P%03d.ANS", k);
    files.push_back(member(name, "Picture " + std::to_string(k), "Zyx"));
  }
  return files;
}

// More pictures than a menu holds: 99 entries, and one line after the run.
TEST(ViewerPacks, MenuLeavesOutWhatItCannotHold) {
  ArtDir dir;
  dir.write("big.zip", build_pack(PackForm::ZipDeflated, numbered_members(120)));
  Harness h(zyrnox(dir, {"--menu", "big.zip"}));
  // The whole row, not only its name: a frame may reach the terminal in more than one read.
  ASSERT_TRUE(h.wait_until([&] {
    const std::string row = h.row_text(17);
    return row.find("P001.ANS") != std::string::npos &&
           row.find("Picture 1 by Zyx") != std::string::npos;
  })) << h.screen_text();
  h.send_esc();
  ASSERT_TRUE(h.wait_exit()) << h.screen_text();
  EXPECT_TRUE(h.contains("zyrnox: big.zip: 21 more pictures left out (a menu holds 99)"))
      << h.screen_text();
}

// --make-menu writes the mv.dat of a place to standard output, and what it could not
// hold to standard error; the file it writes serves as the menu.
TEST(ViewerPacks, MakeMenuWritesTheListFile) {
  ArtDir dir;
  std::vector<PackFile> files = numbered_members(100);
  files.push_back(member("MY PIC.ANS"));
  dir.write("big.zip", build_pack(PackForm::ZipStored, files));
  Harness h(piped(dir, {"--make-menu", "big.zip"}));
  ASSERT_TRUE(h.wait_exit());
  std::string want;
  for (int k = 1; k <= 98; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "P%03d.ANS", k);
    want += "big.zip/" + std::string(name) + " Picture " + std::to_string(k) + " by Zyx\r\n";
  }
  EXPECT_EQ(h.out_bytes(), want + "*\r\n");
  EXPECT_EQ(h.err_bytes(),
            "zyrnox: big.zip/MY PIC.ANS: a name with blanks, control bytes or a leading * cannot "
            "stand in mv.dat; left out\n"
            "zyrnox: big.zip: 2 more pictures left out (a menu holds 99)\n");
  EXPECT_EQ(h.exit_code(), 0);

  Harness none(piped(dir, {"--make-menu", "nowhere"}));
  ASSERT_TRUE(none.wait_exit());
  EXPECT_EQ(none.out_bytes(), "");
  EXPECT_EQ(none.err_bytes(), "zyrnox: nowhere: no folder, pack or picture of that name\n");
  EXPECT_EQ(none.exit_code(), 1);
}

// `zyrnox --make-menu . > mv.dat`: the shell has made the empty mv.dat before zyrnox
// starts, and it is not listed as a picture of the folder.
TEST(ViewerPacks, MakeMenuLeavesOutTheFileItWrites) {
  ArtDir dir;
  dir.write("logo.ans", "x");
  e2e::Options o = zyrnox(dir, {"--make-menu", "."});
  o.out = Stream::File;
  o.out_file = dir.path() + "/mv.dat";
  o.err = Stream::Pipe;
  Harness h(o);
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_EQ(h.err_bytes(), "");
  EXPECT_EQ(test_support::read_file(dir.path() + "/mv.dat"), "logo.ans \r\n*\r\n");
}

// A folder whose names cannot be listed is said to be unreadable, not empty. Root reads
// every folder, so as root the run is made as the user nobody.
TEST(ViewerPacks, MenuOfAnUnreadableFolderSaysSo) {
  ArtDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0711), 0);
  ASSERT_EQ(mkdir((dir.path() + "/locked").c_str(), 0), 0);
  for (const char* option : {"--make-menu", "--menu"}) {
    e2e::Options o = piped(dir, {option, "locked"});
    if (geteuid() == 0) {
      o.args.insert(o.args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups",
                                     o.program});
      o.program = "/usr/bin/setpriv";
    }
    Harness h(o);
    ASSERT_TRUE(h.wait_exit()) << option;
    EXPECT_EQ(h.exit_code(), 1) << option;
    EXPECT_EQ(h.err_bytes(), "zyrnox: locked: the folder cannot be read (Permission denied)\n")
        << option;
  }
}

}  // namespace
