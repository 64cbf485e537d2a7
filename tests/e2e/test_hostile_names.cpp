// Names from strangers (files of an art pack, arguments) reach the terminal only as
// glyphs: an escape sequence in a name shows as text and does nothing, on standard
// output and on standard error alike, and a DOS name's letters show as themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/batch_run.h"
#include "tests/e2e/viewer_session.h"
#include "tests/support/pack_builder.h"

namespace {

using e2e::Harness;
using viewer_e2e::ArtDir;
using viewer_e2e::zyrnox;

struct NameCase {
  std::vector<std::string> args;
  std::string file;  // created in the directory first, when not empty
  std::string line;  // what the terminal must show on a row of its own
  int status;
};

const NameCase kCases[] = {
    // --info's File: line: an OSC that would set the window title.
    {{"--info", "x*"}, "x\x1b]0;PWNED\x07y.ans", "File:        x\\033]0;PWNED\\007y.ans", 0},
    // A line feed in a name.
    {{"--info", "n*"}, "n\nl.ans", "File:        n\\012l.ans", 0},
    // The stderr line of --print for a name that opens nothing: a clear and a home.
    {{"--print", "gone\x1b[2J\x1b[Hz.ans"}, "", "zyrnox: gone\\033[2J\\033[Hz.ans: No such file or directory", 1},
    // The stderr line of --info, with a C1 CSI (malformed UTF-8) and a well-formed one.
    {{"--info", "c\x9b" "31mz\xC2\x9b" "0m.ans"}, "", "zyrnox: c\\x9b31mz\\xc2\\x9b0m.ans: No such file or directory", 1},
    // The drop file named for a door.
    {{"--door", "gone\x1b[2Jz"}, "", "zyrnox: gone\\033[2Jz: No such file or directory", 1},
    // The unknown-option message.
    {{"--x\x1b[31mred"}, "", "zyrnox: unknown option '--x\\033[31mred' (zyrnox --help shows the usage)", 2},
};

// The first byte of `bytes` that a terminal takes as a control, other than the CR LF of
// a line end, or npos.
size_t first_control(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const bool c1 = b == 0xC2 && i + 1 < bytes.size() &&
                    (static_cast<unsigned char>(bytes[i + 1]) & 0xE0) == 0x80;
    if ((b < 0x20 && b != '\r' && b != '\n') || b == 0x7F || (b >= 0x80 && b < 0xA0) || c1)
      return i;
    if (b >= 0xC2 && b < 0xF5) i += b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;  // skip a character
  }
  return std::string::npos;
}

// Runs the case's command in `dir` and checks its status and that a row of the terminal
// starts with the case's line; returns what the terminal was sent.
std::string expect_row_shown(const ArtDir& dir, const NameCase& c) {
  Harness h(zyrnox(dir, c.args));
  if (!h.wait_exit()) {
    ADD_FAILURE() << c.line << "\n" << h.screen_text();
    return h.output();
  }
  EXPECT_EQ(h.exit_code(), c.status) << c.line;
  bool shown = false;
  for (int r = 1; r <= h.rows(); ++r) shown = shown || h.row_text(r).rfind(c.line, 0) == 0;
  EXPECT_TRUE(shown) << "want a row \"" << c.line << "\"\n" << h.screen_text();
  return h.output();
}

TEST(HostileNames, ShownAsEscapesAndNeverSentRaw) {
  for (const NameCase& c : kCases) {
    ArtDir dir;
    if (!c.file.empty()) dir.write(c.file, "art\r\n");
    EXPECT_EQ(first_control(expect_row_shown(dir, c)), std::string::npos) << c.line;
  }
}

// An LHA pack as LHarc wrote it, byte for byte: two stored members under level-0 headers
// (size, checksum, method, packed and original size, DOS time, attribute, level, name
// length, name, CRC-16 of the data), the first named in code page 437, then the end.
const std::string kDosLha = std::string(
    "\x1c\xe8" "-lh0-" "\x05\0\0\0" "\x05\0\0\0" "\0\0\x21\x1c" "\x20" "\0"
    "\x06" "\x8e\x90.ANS" "\x92\x5d" "DOS\r\n"
    "\x1f\xc0" "-lh0-" "\x07\0\0\0" "\x07\0\0\0" "\0\0\x21\x1c" "\x20" "\0"
    "\x09" "PLAIN.ANS" "\x90\xda" "PLAIN\r\n"
    "\0", 76);

// A DOS name's own code page 437 bytes (0x8E Ä, 0x90 É by the PC's chart), of a file, of
// a ZIP's member (its name not flagged UTF-8) and of an LHA pack's, show in every listing
// on the terminal as the letters the viewer's status line shows; the mv.dat that
// --make-menu writes for DOS keeps the bytes. The LHA pack's other member opens too.
// Under LHA's level-1 and level-2 headers a folder's letters show too.
TEST(HostileNames, ADosNameShowsItsLettersAndMvDatKeepsItsBytes) {
  ArtDir dir;
  dir.write("d\x8E\x90.ans", "art\r\n");
  dir.write("p.zip", test_support::build_pack(test_support::PackForm::ZipStored,
                                              {{"\x8E\x90.ANS", "art\r\n"}}));
  dir.write("p.lzh", kDosLha);
  for (const auto& [pack, form] : {std::pair{"p1.lzh", test_support::PackForm::Lha1},
                                   std::pair{"p2.lzh", test_support::PackForm::Lha2}})
    dir.write(pack, test_support::build_pack(form, {{"\x99RT/\x8E\x90.ANS", "art\r\n"}}));
  const NameCase cases[] = {
      {{"--info", "p1.lzh"}, "", "File:        p1.lzh/\xC3\x96RT/\xC3\x84\xC3\x89.ANS", 0},
      {{"--info", "p2.lzh"}, "", "File:        p2.lzh/\xC3\x96RT/\xC3\x84\xC3\x89.ANS", 0},
      {{"--info", "d*"}, "", "File:        d\xC3\x84\xC3\x89.ans", 0},
      {{"--info", "p.zip"}, "", "File:        p.zip/\xC3\x84\xC3\x89.ANS", 0},
      {{"--index", "p.zip"}, "", "p.zip/\xC3\x84\xC3\x89.ANS ", 0},
      {{"--find=format=ansi", "d*", "p.zip"}, "", "p.zip/\xC3\x84\xC3\x89.ANS", 0},
      {{"--find=format=ansi", "d*", "p.zip"}, "", "d\xC3\x84\xC3\x89.ans", 0},
      {{"--info", "p.lzh"}, "", "File:        p.lzh/\xC3\x84\xC3\x89.ANS", 0},
      {{"--info", "p.lzh"}, "", "File:        p.lzh/PLAIN.ANS", 0},
      {{"--index", "p.lzh"}, "", "p.lzh/\xC3\x84\xC3\x89.ANS ", 0},
      {{"--find=format=ansi", "p.lzh"}, "", "p.lzh/PLAIN.ANS", 0},
      {{"--print", "--colors=none", "p.lzh/*.ANS"}, "", "DOS", 0},
      {{"--print", "--colors=none", "p.lzh/PLAIN.ANS"}, "", "PLAIN", 0},
  };
  for (const NameCase& c : cases) expect_row_shown(dir, c);
  const e2e::Outcome menu = e2e::zyrnox_batch(dir.path(), {"--make-menu", "p.zip"});
  EXPECT_EQ(menu.status, 0) << menu.err;
  EXPECT_NE(menu.out.find("p.zip/\x8E\x90.ANS"), std::string::npos) << menu.out;
  const e2e::Outcome lha = e2e::zyrnox_batch(dir.path(), {"--make-menu", "p.lzh"});
  EXPECT_EQ(lha.status, 0) << lha.err;
  // In name order: the DOS letters' bytes come after every ASCII letter.
  EXPECT_EQ(lha.out, "p.lzh/PLAIN.ANS \r\np.lzh/\x8E\x90.ANS \r\n*\r\n");
}

// A DOS name is reached by the letters the listings show for it, typed in UTF-8 as a
// UTF-8 terminal sends them, in either case, in a pattern too, and still by its own
// bytes: a ZIP's member (not flagged UTF-8), an LHA pack's and a loose file's.
TEST(HostileNames, ADosNameIsReachedByTheLettersShownForIt) {
  ArtDir dir;
  dir.write("d\x8E\x90.ans", "art\r\n");
  dir.write("p.zip", test_support::build_pack(test_support::PackForm::ZipStored,
                                              {{"PLAIN.ANS", "PLAIN\r\n"},
                                               {"\x8E\x90.ANS", "ZIP\r\n"},
                                               {"\x99RT/\x9A.ANS", "DEEP\r\n"}}));
  dir.write("p.lzh", kDosLha);
  for (const auto& [pack, form] : {std::pair{"p1.lzh", test_support::PackForm::Lha1},
                                   std::pair{"p2.lzh", test_support::PackForm::Lha2}})
    dir.write(pack, test_support::build_pack(form, {{"\x99RT/\x8E\x90.ANS", std::string(pack) + "\r\n"}}));
  const struct {
    std::string name, out;
  } kCases[] = {
      {"p.zip/\xC3\x84\xC3\x89.ANS", "ZIP\n"},      // ÄÉ
      {"p.zip/\xC3\xA4\xC3\xA9.ans", "ZIP\n"},      // äé
      {"p.zip/\x8E\x90.ANS", "ZIP\n"},              // the member's own bytes
      {"p.zip/\x84\x82.ans", "ZIP\n"},              // äé as their bytes
      {"p.zip/\xC3\x84*", "ZIP\n"},                 // Ä*
      {"p.zip/??.ANS", "ZIP\n"},                    // two letters
      {"p.zip/\xC3\xB6rt/\xC3\xBC.ans", "DEEP\n"},  // ört/ü
      {"p.zip/\xC3\x96RT", "DEEP\n"},               // the folder ÖRT
      {"p.lzh/\xC3\x84\xC3\x89.ANS", "DOS\n"},
      {"p.lzh/\xC3\xA4*.*", "DOS\n"},
      {"p1.lzh/\xC3\xB6rt/\xC3\xA4\xC3\xA9.ans", "p1.lzh\n"},  // level-1 headers
      {"p2.lzh/\xC3\x96RT/*.ANS", "p2.lzh\n"},                 // level-2 headers
      {"d\xC3\x84\xC3\x89.ans", "art\n"},
      {"D\xC3\xA4\xC3\xA9.ANS", "art\n"},
  };
  for (const auto& c : kCases) {
    const e2e::Outcome r = e2e::zyrnox_batch(dir.path(), {"--print", "--colors=none", c.name});
    EXPECT_EQ(r.out, c.out) << c.name << ": " << r.err;
    EXPECT_EQ(r.status, 0) << c.name;
  }
  // Another letter is another name.
  const e2e::Outcome other =
      e2e::zyrnox_batch(dir.path(), {"--print", "--colors=none", "p.zip/\xC3\x85\xC3\x89.ANS"});
  EXPECT_EQ(other.out, "");
  EXPECT_EQ(other.err, "zyrnox: p.zip/\xc3\x85\xc3\x89.ANS: not in the pack\n");
  EXPECT_EQ(other.status, 1);
}

// An mv.dat entry (as a UTF-8 editor writes the letters) and a name on the viewer's
// command line reach the member stored in code page 437 too.
TEST(HostileNames, AMenuEntryReachesADosNameByItsLetters) {
  ArtDir dir;
  dir.write("p.zip", test_support::build_pack(test_support::PackForm::ZipStored,
                                              {{"\x8E\x90.ANS", "DOS LETTERS\r\n"}}));
  dir.write("mv.dat", "p.zip/\xC3\xA4\xC3\xA9.ans The DOS name\r\n*\r\n");
  Harness menu(zyrnox(dir, {}));
  ASSERT_TRUE(menu.wait_text("The DOS name")) << menu.screen_text();
  menu.send("\r");
  EXPECT_TRUE(menu.wait_text("DOS LETTERS")) << menu.screen_text();
  menu.send_esc();
  menu.send_esc();
  ASSERT_TRUE(menu.wait_exit());
  EXPECT_EQ(menu.exit_code(), 0);
  Harness view(zyrnox(dir, {"p.zip/\xC3\x84\xC3\x89.ANS"}));
  EXPECT_TRUE(view.wait_text("DOS LETTERS")) << view.screen_text();
  view.send_esc();
  ASSERT_TRUE(view.wait_exit());
  EXPECT_EQ(view.exit_code(), 0);
}

}  // namespace
