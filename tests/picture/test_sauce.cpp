// SAUCE records: whole ones with their padding removed, and everything short, damaged or
// out of place read as no record or no comments, never outside the bytes given.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "tests/support/sauce_bytes.h"
#include "picture/sauce.h"

namespace {

using sauce_test::comment_block;
using sauce_test::Fields;
using sauce_test::record;

std::optional<SauceRecord> parse(const std::string& bytes) {
  return parse_sauce(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

const std::string kArt = "\x1b[1;33mHello\r\n\x1a";

TEST(Sauce, WholeRecordBehindTheArt) {
  Fields f{"Blue Moon", "Artist", "ZyRNoX", "19960412", 80, 180, 0, 0x13, "IBM VGA"};
  auto r = parse(kArt + record(f));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->title, "Blue Moon");
  EXPECT_EQ(r->author, "Artist");
  EXPECT_EQ(r->group, "ZyRNoX");
  EXPECT_EQ(r->date, "19960412");
  EXPECT_EQ(r->file_size, 0x00012345u);
  EXPECT_EQ(r->data_type, 1);
  EXPECT_EQ(r->file_type, 1);
  EXPECT_EQ(r->tinfo1, 80);
  EXPECT_EQ(r->tinfo2, 180);
  EXPECT_EQ(r->tinfo3, 0x0102);
  EXPECT_EQ(r->tinfo4, 0xFFFF);
  EXPECT_EQ(r->flags, 0x13);
  EXPECT_TRUE(r->ice());
  EXPECT_EQ(r->font, "IBM VGA");
  EXPECT_EQ(r->comment_count, 0);
  EXPECT_TRUE(r->comments.empty());
}

TEST(Sauce, IceIsBitZeroOfTheFlags) {
  for (int flags : {0x00, 0x01, 0x12, 0x13, 0xFE, 0xFF}) {
    Fields f;
    f.flags = uint8_t(flags);
    auto r = parse(record(f));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ice(), (flags & 1) != 0) << flags;
  }
}

// Texts padded with blanks, with zeros, with leading blanks, or cut by a zero with junk
// behind it all come out as the text alone; a text that fills its field keeps all of it.
TEST(Sauce, TextsLoseTheirPadding) {
  struct Case {
    std::string raw;
    char pad;
    std::string want;
  } cases[] = {
      {"Title", ' ', "Title"},
      {"Title", '\0', "Title"},
      {"   Title  ", ' ', "Title"},
      {std::string("Title\0\x01\xFFjunk", 12), ' ', "Title"},
      {std::string(" \0 x", 4), ' ', ""},
      {"", ' ', ""},
      {"", '\0', ""},
      {"A very long title of 35 characters.", ' ', "A very long title of 35 characters."},
      {"\x01\xDB\xB0 ok \x1b[5m", ' ', "\x01\xDB\xB0 ok \x1b[5m"},  // bytes kept as they are
  };
  for (const Case& c : cases) {
    Fields f;
    f.title = c.raw;
    f.author = c.raw.substr(0, std::min<size_t>(c.raw.size(), 20));
    f.pad = c.pad;
    auto r = parse(record(f));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->title, c.want) << testing::PrintToString(c.raw);
    EXPECT_EQ(r->author, c.want.substr(0, std::min<size_t>(c.want.size(), 20)));
  }
  Fields f;
  f.font = "IBM VGA50";
  f.font.resize(22, 'x');  // a font name that fills TInfoS, no zero at its end
  auto r = parse(record(f));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->font, "IBM VGA50" + std::string(13, 'x'));
}

// Too few bytes, or a last 128 bytes without the exact id: no record.
TEST(Sauce, NoRecordWithoutTheIdInTheLast128Bytes) {
  std::string good = record(Fields{});
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"id alone", "SAUCE00"},
      {"one byte short", good.substr(1)},
      {"art only", std::string(500, '\xDB')},
      {"record not at the end", good + "\n"},
      {"other version", "SAUCE01" + good.substr(7)},
      {"lower case", "sauce00" + good.substr(7)},
      {"id damaged", "SAUCE 0" + good.substr(7)},
  };
  for (const Case& c : cases) EXPECT_FALSE(parse(c.bytes)) << c.what;
  EXPECT_TRUE(parse(good)) << "exactly 128 bytes";
  EXPECT_FALSE(parse_sauce(nullptr, 0));
}

TEST(Sauce, CommentsWhenTheBlockIsThere) {
  Fields f;
  f.comments = 2;
  auto r = parse(kArt + comment_block({"first line", "  second"}) + record(f));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->comment_count, 2);
  EXPECT_EQ(r->comments, (std::vector<std::string>{"first line", "second"}));
}

// A count whose block would start before the data, or bytes there without "COMNT": the
// record stands, its comments are left empty.
TEST(Sauce, CommentCountPointingElsewhereLeavesNoComments) {
  struct Case {
    const char* what;
    std::string before;
    uint8_t count;
  } cases[] = {
      {"block before the start", "", 1},
      {"one byte short of a line", std::string(5 + 63, ' '), 1},
      {"255 lines, little data", kArt, 255},
      {"no COMNT id", kArt + std::string(5 + 64, 'C'), 1},
      {"count one more than the lines", std::string(64, ' ') + comment_block({"a"}), 2},
  };
  for (const Case& c : cases) {
    Fields f;
    f.title = "T";
    f.comments = c.count;
    auto r = parse(c.before + record(f));
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->title, "T") << c.what;
    EXPECT_EQ(r->comment_count, c.count) << c.what;
    EXPECT_TRUE(r->comments.empty()) << c.what;
  }
}

// Random bytes of every length, the id at the record's place and a comment block of 0-3
// lines where it fits; every other count byte is random. Each is a record or not, finds
// exactly the block put there, and nothing is read outside the bytes (ASan).
TEST(Sauce, RandomBytesNeverReadOutside) {
  std::mt19937 rng(11);
  for (size_t len = 0; len < 800; ++len) {
    std::vector<uint8_t> bytes(len);  // exactly `len` bytes on the heap
    for (uint8_t& b : bytes) b = uint8_t(rng());
    if (len >= 128) std::memcpy(&bytes[len - 128], "SAUCE00", 7);
    size_t lines = rng() % 4, block = 5 + 64 * lines;
    bool placed = lines > 0 && len >= 128 + block;
    if (placed) {
      std::memcpy(&bytes[len - 128 - block], "COMNT", 5);
      bytes[len - 128 + 104] = uint8_t(lines);
    }
    auto r = parse_sauce(bytes.data(), bytes.size());
    ASSERT_EQ(bool(r), len >= 128) << len;
    if (placed) {
      EXPECT_EQ(r->comments.size(), lines) << len;
    }
    if (r && !r->comments.empty()) {
      EXPECT_LE(5 + 64 * r->comments.size(), len - 128) << len;
    }
  }
}

}  // namespace
