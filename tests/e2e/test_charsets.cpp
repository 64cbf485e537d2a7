// The terminal's character set through the real programs: a locale naming another
// codeset gets the glyphs in it (look-alikes where it has none) and its typed bytes are
// read in it; C and POSIX count as UTF-8; --charset=utf-8 or ascii overrides the locale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/cp437.h"
#include "tests/e2e/viewer_session.h"
#include "tests/support/cp437_stream.h"

namespace {

using e2e::Harness;
using viewer_e2e::ArtDir;

const std::string kPicture = "A\x82\xB0\xC4" "B\r\n";  // A é ░ ─ B

// The harness sets LANG and LC_ALL; an empty LC_ALL leaves the choice to the others.
std::vector<std::string> locale(const std::string& lang) { return {"LC_ALL=", "LANG=" + lang}; }

struct ScreenCase {
  std::vector<std::string> env;
  std::vector<std::string> args;
  std::string row2;  // how the terminal (UTF-8) shows the picture's row
};

const ScreenCase kScreens[] = {
    {locale("C.UTF-8"), {}, "A\xC3\xA9\xE2\x96\x91\xE2\x94\x80" "B"},
    {locale("C"), {}, "A\xC3\xA9\xE2\x96\x91\xE2\x94\x80" "B"},  // C counts as UTF-8
    {locale("POSIX"), {}, "A\xC3\xA9\xE2\x96\x91\xE2\x94\x80" "B"},
    {locale("de_DE.ISO-8859-1"), {"--charset=utf-8"}, "A\xC3\xA9\xE2\x96\x91\xE2\x94\x80" "B"},
    {locale("C.UTF-8"), {"--charset=ascii"}, "Ae.-B"},
};

TEST(Charsets, GlyphsOnTheScreen) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.env[1] + (c.args.empty() ? "" : " " + c.args[0]));
    ArtDir dir;
    dir.write("pic.ans", kPicture);
    std::vector<std::string> args = c.args;
    args.push_back("pic.ans");
    e2e::Options o = viewer_e2e::zyrnox(dir, args);
    o.env = c.env;
    Harness h(o);
    EXPECT_TRUE(h.wait_until([&] { return h.row_text(2).rfind(c.row2, 0) == 0; }))
        << h.screen_text();
    h.send_esc();
    ASSERT_TRUE(h.wait_exit());
  }
}

// A Latin-1 terminal is sent Latin-1: é as its byte, ░ and ─ as look-alikes, no UTF-8.
TEST(Charsets, LatinOneLocaleIsSentLatinOne) {
  ArtDir dir;
  dir.write("pic.ans", kPicture);
  e2e::Options o = viewer_e2e::zyrnox(dir, {"pic.ans"});
  o.env = locale("de_DE.ISO-8859-1");
  Harness h(o);
  ASSERT_TRUE(h.wait_until([&] { return h.output().find("A\xE9.-B") != std::string::npos; }))
      << h.screen_text();
  EXPECT_EQ(h.output().find("\xC3\xA9"), std::string::npos);
  EXPECT_EQ(h.output().find("\xE2\x96"), std::string::npos);
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
}

// "René Müller" typed on a Latin-1 terminal arrives as é and ü.
TEST(Charsets, TypedLatinOneIsRead) {
  e2e::Options o;
  o.program = ZRX_TESTS_BIN_DIR "/prog_page_demo";
  o.args = {"keys"};
  o.env = locale("de_DE.ISO-8859-1");
  Harness h(o);
  ASSERT_TRUE(h.wait_text("keys:")) << h.screen_text();
  h.send("Ren\xE9 M\xFC");
  EXPECT_TRUE(h.wait_text("keys: 82 101 110 130 32 77 129")) << h.screen_text();
  h.send("q");
  ASSERT_TRUE(h.wait_exit());
}

}  // namespace

namespace {

// --charset=cp437 under luit -encoding CP437, as a local code page 437 terminal: a
// picture of every byte 0x00-0xFF. The interpreter draws all but BS, TAB, LF, CR, Ctrl-Z,
// ESC and 0x1C as glyphs; those seven stand in the picture's name on the status line,
// whose bytes go into the cells as they are. Every cell
// holds its glyph, or a look-alike where luit or the Linux console would act on the
// byte, in its place, also after a scroll there and back; damage done to the terminal
// behind the program's back is gone on the next picture.
class LocalCp437 {
 public:
  static constexpr int kFirstRow = 2;        // the picture's rows on the display
  static constexpr int kPerRow = 64;
  static constexpr char kName[] = "\x08\x09\x0A\x0D\x1A\x1B\x1C.ans";
  static constexpr int kActedOnInText = 7;  // the name's first bytes

  static bool drawn_in_text(int b) {
    for (int k = 0; k < kActedOnInText; ++k)
      if (uint8_t(kName[k]) == b) return false;
    return true;
  }

  LocalCp437() {
    std::string pic;
    for (int b = 0; b < 256; ++b) {
      pic += drawn_in_text(b) ? char(b) : ' ';
      if (b % kPerRow == kPerRow - 1) pic += "\r\n";
    }
    dir.write(kName, pic);
    dir.write("second.ans", pic);
  }

  // Empty when the terminal shows the bytes in place; else the first fault.
  std::string fault(const Harness& h) const {
    for (int b = 0; b < 256; ++b) {
      const std::string f = cell_fault(h, kFirstRow + b / kPerRow, 1 + b % kPerRow,
                                       drawn_in_text(b) ? uint8_t(b) : ' ');
      if (!f.empty()) return f;
    }
    return "";
  }

  // The name's bytes on row 1, after "[".
  std::string name_fault(const Harness& h) const {
    const size_t at = h.row_text(1).find('[');
    if (at == std::string::npos) return "no status line: " + h.row_text(1);
    for (int k = 0; k < kActedOnInText; ++k) {
      const std::string f = cell_fault(h, 1, int(at) + 2 + k, uint8_t(kName[k]));
      if (!f.empty()) return f;
    }
    return "";
  }

  ArtDir dir;

 private:
  // The glyph of `b` where a local terminal draws the byte; where it acts on it, the
  // glyph of a byte it draws (or a blank), never nothing.
  static std::string cell_fault(const Harness& h, int row, int col, uint8_t b) {
    const std::string got = h.cell(row, col).glyph;
    const std::string at = "row " + std::to_string(row) + " col " + std::to_string(col) +
                           " (byte " + std::to_string(b) + "): '" + got + "'";
    if (!test_support::client_acts_on(test_support::Cp437Client::Local, b)) {
      const bool blank = (b == 0x00 || b == 0xFF || b == ' ') && got == " ";
      return got == cp437_glyph(b) || blank ? "" : at + ", want '" + std::string(cp437_glyph(b)) + "'";
    }
    if (got == " ") return "";
    for (int d = 0; d < 256; ++d)
      if (!test_support::client_acts_on(test_support::Cp437Client::Local, uint8_t(d)) &&
          got == cp437_glyph(uint8_t(d)))
        return "";
    return at + ", no look-alike";
  }
};

TEST(Charsets, LocalCp437UnderLuitShowsEveryByteInItsCell) {
  LocalCp437 pics;
  e2e::Options o;
  o.program = "/usr/bin/luit";
  o.args = {"-encoding", "CP437", "--", ZRX_BINARY_DIR "/zyrnox", "--charset=cp437",
            LocalCp437::kName, "second.ans"};
  o.cwd = pics.dir.path();
  Harness h(o);
  ASSERT_TRUE(h.wait_until([&] { return pics.fault(h).empty() && pics.name_fault(h).empty(); }))
      << pics.fault(h) << pics.name_fault(h) << "\n" << h.screen_text();
  h.send(e2e::key::Down);  // the picture one row up, and back
  ASSERT_TRUE(h.wait_until([&] { return h.cell(LocalCp437::kFirstRow, 1).glyph == "@"; }))
      << h.screen_text();
  h.send(e2e::key::Up);
  EXPECT_TRUE(h.wait_until([&] { return pics.fault(h).empty(); })) << pics.fault(h);
  h.feed_terminal("\x1b[3;1Hdamage\x1b[40;1H");  // written over the picture's second row
  ASSERT_TRUE(h.wait_quiet());
  h.send(" ");  // the same picture under another name
  EXPECT_TRUE(h.wait_until([&] { return h.row_text(1).find("second.ans") != std::string::npos; }))
      << h.screen_text();
  EXPECT_TRUE(h.wait_until([&] { return pics.fault(h).empty(); })) << pics.fault(h) << "\n"
                                                                     << h.screen_text();
  h.send(" ");
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

}  // namespace
