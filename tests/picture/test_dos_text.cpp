// The DOS text rules: carriage returns dropped anywhere, the first Ctrl-Z ends the text,
// and the room given is never passed.
#include "picture/dos_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the rules keep of `bytes` with room for `cap`, taken in chunks of `chunk` bytes
// (the text goes on over chunk borders); the byte after the room is watched so that a
// write past it shows.
std::string take(const std::string& bytes, size_t cap, size_t chunk) {
  std::string buf(cap + 1, '\x55');
  size_t length = 0;
  const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
  for (size_t at = 0; at < bytes.size(); at += chunk) {
    const size_t n = std::min(chunk, bytes.size() - at);
    if (!take_dos_text(in + at, n, reinterpret_cast<uint8_t*>(buf.data()), cap, length)) break;
  }
  EXPECT_EQ(buf[cap], '\x55') << "written past the room";
  EXPECT_LE(length, cap);
  return buf.substr(0, length);
}

struct Case {
  std::string file;
  size_t cap;
  std::string text;
};

const Case kCases[] = {
    {"", 100, ""},
    {"A\nB\n", 100, "A\nB\n"},
    {"A\r\nB\r\n", 100, "A\nB\n"},              // CR LF arrives as LF
    {"\r\r\rx\r", 100, "x"},                    // a CR is dropped wherever it stands
    {"a\rb", 100, "ab"},
    {"ab\x1a" "cd", 100, "ab"},                 // nothing after the first Ctrl-Z
    {"\x1a", 100, ""},
    {"a\r\x1a\x1a" "b", 100, "a"},
    {std::string("\0\x1b[1m\x7f\xff", 6), 100, std::string("\0\x1b[1m\x7f\xff", 6)},
    {"abcdef", 3, "abc"},                        // the rest is ignored
    {"a\r\r\rbcd", 2, "ab"},                     // dropped CRs take no room
    {"abc", 3, "abc"},
    {"abc\x1a", 3, "abc"},
    {"abc", 0, ""},
};

TEST(DosText, Rules) {
  for (const Case& c : kCases) {
    for (size_t chunk : {size_t(1), size_t(2), size_t(4096)})
      EXPECT_EQ(take(c.file, c.cap, chunk), c.text)
          << "file of " << c.file.size() << " bytes, cap " << c.cap << ", chunks of " << chunk;
  }
}

// The text ends at a Ctrl-Z in one chunk: the chunks after it add nothing.
TEST(DosText, EndedTextTakesNoMore) {
  uint8_t buf[8];
  size_t length = 0;
  const uint8_t first[] = {'a', 26, 'b'}, second[] = {'c'};
  EXPECT_FALSE(take_dos_text(first, sizeof first, buf, sizeof buf, length));
  EXPECT_EQ(length, 1u);
  EXPECT_TRUE(take_dos_text(second, 0, buf, sizeof buf, length));
  EXPECT_EQ(length, 1u);
}

}  // namespace
