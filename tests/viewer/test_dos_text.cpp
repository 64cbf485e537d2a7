// Reading as DOS text: carriage returns dropped anywhere, the first Ctrl-Z ends the text,
// the buffer bound holds, and what cannot be opened says so.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "viewer/dos_text.h"

namespace {

class DosText : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }

  std::string write(const std::string& bytes) const { return dir_.write("f", bytes); }

  // What reading the file gives with room for `cap` bytes; the byte after them is
  // watched so that a write past the bound shows.
  std::string read(const std::string& bytes, size_t cap) const {
    std::string buf(cap + 1, '\x55');
    size_t length = 99;
    EXPECT_TRUE(read_dos_text(write(bytes).c_str(), reinterpret_cast<uint8_t*>(buf.data()),
                              cap, length));
    EXPECT_EQ(buf[cap], '\x55') << "written past the buffer";
    EXPECT_LE(length, cap);
    return buf.substr(0, length);
  }

  test_support::TempDir dir_{"zrx-dostext"};
};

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

TEST_F(DosText, Rules) {
  for (const Case& c : kCases) {
    EXPECT_EQ(read(c.file, c.cap), c.text) << "file of " << c.file.size() << " bytes, cap "
                                           << c.cap;
  }
}

// Longer than the buffer and longer than any read chunk, with CR LF line ends whose
// halves fall on either side of chunk borders.
TEST_F(DosText, LongFileKeepsItsFirstBytes) {
  std::string file, text;
  for (int i = 0; text.size() < 70000; ++i) {
    std::string line = std::string(1 + i % 97, static_cast<char>('a' + i % 26));
    file += line + "\r\n";
    text += line + "\n";
  }
  EXPECT_EQ(read(file, 60000), text.substr(0, 60000));
}

TEST_F(DosText, WhatCannotBeOpened) {
  const std::string missing = dir_.path() + "/missing";
  for (const std::string& path : {missing, dir_.path()}) {  // no such file; a directory
    uint8_t buf[4] = {};
    size_t length = 99;
    EXPECT_FALSE(read_dos_text(path.c_str(), buf, sizeof buf, length)) << path;
    EXPECT_EQ(length, 0u);
    EXPECT_FALSE(dos_text_opens(path.c_str())) << path;
  }
  EXPECT_TRUE(dos_text_opens(write("x").c_str()));
  EXPECT_TRUE(dos_text_opens(write("").c_str()));
}

// A FIFO without a writer reads as empty rather than hanging.
TEST_F(DosText, FifoWithoutWriterReadsEmpty) {
  const std::string path = dir_.path() + "/fifo";
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  uint8_t buf[4];
  size_t length = 99;
  EXPECT_TRUE(read_dos_text(path.c_str(), buf, sizeof buf, length));
  EXPECT_EQ(length, 0u);
}

}  // namespace
