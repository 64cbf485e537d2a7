// The viewer shows each picture in the characters of its code page: an Amiga record's
// ISO-8859-1 letters, a code page 866 record's Cyrillic, in the terminal and, nearest in
// code page 437, to a door's caller; S shows the record in a box until any key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/door_session.h"
#include "tests/e2e/viewer_session.h"
#include "tests/support/sauce_bytes.h"

namespace {

using e2e::Harness;
using viewer_e2e::ArtDir;
using viewer_e2e::zyrnox;

// "café naïve ÀÐ©" in ISO-8859-1.
const std::string kLatin1 = "caf\xE9 na\xEFve \xC0\xD0\xA9\r\n";
// "Привет ─┼─" in code page 866.
const std::string kRussian = "\x8F\xE0\xA8\xA2\xA5\xE2 \xC4\xC5\xC4\r\n";

std::string with_font(const std::string& art, const std::string& font,
                      std::initializer_list<std::string> comments = {}) {
  sauce_test::Fields f;
  f.title = "T\xEFtle";
  f.font = font;
  f.comments = uint8_t(comments.size());
  return art + "\x1a" + (comments.size() ? sauce_test::comment_block(comments) : "") +
         sauce_test::record(f);
}

bool row_starts(const Harness& h, int row, const std::string& text) {
  return h.row_text(row).rfind(text, 0) == 0;
}

// The status line stays code page 437 above any picture; the next picture without a
// record is code page 437 again.
TEST(ViewerCodePages, EachPictureInTheLettersOfItsRecord) {
  ArtDir dir;
  dir.write("amiga.txt", with_font(kLatin1, "Amiga Topaz 1"));
  dir.write("ru.ans", with_font(kRussian, "IBM VGA 866"));
  dir.write("plain.txt", kLatin1);
  Harness h(zyrnox(dir, {"amiga.txt", "ru.ans", "plain.txt"}));
  ASSERT_TRUE(h.wait_until([&] { return row_starts(h, 2, "café naïve ÀÐ©"); })) << h.row_text(2);
  EXPECT_NE(h.row_text(1).find("-\\- ZyX'94"), std::string::npos) << h.row_text(1);
  h.send("\r");
  ASSERT_TRUE(h.wait_until([&] { return row_starts(h, 2, "Привет ─┼─"); })) << h.row_text(2);
  h.send("\r");
  ASSERT_TRUE(h.wait_until([&] { return row_starts(h, 2, "cafΘ na∩ve └╨⌐"); })) << h.row_text(2);
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
}

// S shows the record over the picture, its texts in the picture's letters and every
// comment line; the next key closes the box and does nothing else (Down does not move
// the window).
TEST(ViewerCodePages, TheRecordInABoxUntilAnyKey) {
  ArtDir dir;
  dir.write("amiga.txt",
            with_font(viewer_e2e::numbered(40), "Amiga Topaz 1", {"premi\xE8re", "deux"}));
  Harness h(zyrnox(dir, {"amiga.txt"}));
  ASSERT_TRUE(h.wait_until([&] { return row_starts(h, 2, "ROW 000"); }));
  h.send("S");
  const auto has = [&](const std::string& text) {
    for (int r = 3; r <= 24; ++r)
      if (h.row_text(r).find(text) != std::string::npos) return true;
    return false;
  };
  ASSERT_TRUE(h.wait_until([&] { return has("| Title    Tïtle"); }));
  for (const char* line : {"| Font     Amiga Topaz 1", "| Format   ANSI",
                           "| Comments première", "|          deux"})
    EXPECT_TRUE(has(line)) << line;
  EXPECT_TRUE(row_starts(h, 2, "ROW 000"));
  h.send(test_support::kDown);
  ASSERT_TRUE(h.wait_until([&] { return !has("Title"); }));
  EXPECT_TRUE(row_starts(h, 2, "ROW 000"));
  EXPECT_TRUE(row_starts(h, 3, "ROW 001"));
  h.send(test_support::kDown);
  ASSERT_TRUE(h.wait_until([&] { return row_starts(h, 2, "ROW 001"); }));
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
}

// A door's caller has a code page 437 screen: the Amiga's letters come as code page 437
// has them, or without their accents.
TEST(ViewerCodePages, ADoorSendsTheNearestCodePage437Glyphs) {
  test_support::TempDir art("zrx-amiga");
  const std::string picture = art.write("amiga.txt", with_font(kLatin1, "Amiga Topaz 1"));
  door_e2e::DoorOptions o;
  o.program = "zyrnox";
  o.args = {picture};
  door_e2e::DoorRun door(o);
  ASSERT_TRUE(door.h.wait_until([&] { return row_starts(door.h, 2, "café naïve ADC"); }))
      << door.h.row_text(2);
}

}  // namespace
