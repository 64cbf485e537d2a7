// Loading a picture from its source once: the text under the DOS text rules and cut at
// 60000 characters, zeros behind it, the SAUCE record from the end, and what cannot be
// opened.
#include "picture/picture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/sauce_bytes.h"

namespace {

using sauce_test::comment_block;
using sauce_test::Fields;
using sauce_test::record;

// A source over bytes in memory that counts what is read and can refuse to seek, as an
// archive member does.
class CountingSource : public PictureSource {
 public:
  CountingSource(const std::string& bytes, bool seeks) : bytes_(bytes), seeks_(seeks) {}
  ssize_t read(uint8_t* buf, size_t n) override {
    const size_t got = std::min(n, bytes_.size() - at_);
    std::copy_n(bytes_.data() + at_, got, buf);
    at_ += got;
    read_ += got;
    return ssize_t(got);
  }
  std::optional<uint64_t> size() const override { return bytes_.size(); }
  bool seek(uint64_t offset) override {
    if (!seeks_) return false;
    at_ = size_t(offset);
    return true;
  }
  size_t bytes_read() const { return read_; }

 private:
  std::string bytes_;
  bool seeks_;
  size_t at_ = 0, read_ = 0;
};

class Load : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }
  std::string write(const std::string& name, const std::string& bytes) const {
    return dir_.write(name, bytes);
  }
  // Loads the file; the errno of its opening.
  int load(const std::string& path) {
    FileSource source(path.c_str());
    if (source.error() == 0) load_picture(source, *pic_);
    return source.error();
  }
  std::string text() const { return std::string(pic_->text.begin(), pic_->text.end()); }
  // What the interpreter is handed to read.
  std::string interpreted() const {
    const std::span<const uint8_t> t = pic_->ansi_text();
    return std::string(t.begin(), t.end());
  }

  test_support::TempDir dir_{"zrx-picture"};
  std::unique_ptr<Picture> pic_ = std::make_unique<Picture>();
};

TEST_F(Load, TextUnderTheDosRules) {
  ASSERT_EQ(load(write("a", "\x1b[1mA\r\nB\r\n\x1a" "CD")), 0);
  EXPECT_EQ(text(), "\x1b[1mA\nB\n");
  EXPECT_FALSE(pic_->sauce);
  // A second, shorter picture leaves nothing of the first behind its text.
  ASSERT_EQ(load(write("b", "xy")), 0);
  EXPECT_EQ(text(), "xy");
  EXPECT_EQ(interpreted(), "xy");
}

// Longer than the room and longer than any read chunk, with CR LF line ends whose halves
// fall on either side of chunk borders.
TEST_F(Load, LongFileKeepsItsFirst60000Characters) {
  std::string file, want;
  for (int i = 0; want.size() < 70000; ++i) {
    std::string line = std::string(1 + i % 97, static_cast<char>('a' + i % 26));
    file += line + "\r\n";
    want += line + "\n";
  }
  ASSERT_EQ(load(write("long", file)), 0);
  EXPECT_EQ(pic_->text.size(), size_t(kTextBytes));
  EXPECT_EQ(text(), want.substr(0, kTextBytes));
}

TEST_F(Load, WhatCannotBeOpened) {
  EXPECT_EQ(load(dir_.path() + "/missing"), ENOENT);
  EXPECT_EQ(load(dir_.path()), EISDIR);
  EXPECT_FALSE(file_opens((dir_.path() + "/missing").c_str()));
  EXPECT_FALSE(file_opens(dir_.path().c_str()));
  EXPECT_TRUE(file_opens(write("x", "x").c_str()));
  EXPECT_TRUE(file_opens(write("empty", "").c_str()));
}

// A FIFO without a writer: empty text, no record, no hang.
TEST_F(Load, FifoWithoutWriterReadsEmpty) {
  const std::string path = dir_.path() + "/fifo";
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  pic_->sauce = SauceRecord{};
  ASSERT_EQ(load(path), 0);
  EXPECT_TRUE(pic_->text.empty());
  EXPECT_FALSE(pic_->sauce);
}

TEST_F(Load, RecordAndCommentsFromTheEnd) {
  Fields f;
  f.title = "Far Away";
  f.comments = 1;
  f.flags = kSauceIceFlag;
  // More art in front than the record's room at the end.
  std::string art(3 * kSauceTailBytes, '\xB1');
  ASSERT_EQ(load(write("big.ans", art + "\x1a" + comment_block({"hi"}) + record(f))), 0);
  ASSERT_TRUE(pic_->sauce);
  EXPECT_EQ(pic_->sauce->title, "Far Away");
  EXPECT_EQ(pic_->sauce->comments, std::vector<std::string>{"hi"});
  EXPECT_TRUE(pic_->ice());
  EXPECT_EQ(text(), art);
}

TEST_F(Load, FilesWithoutARecord) {
  for (const char* bytes : {"", "SAUCE00", "art\x1a"}) {
    pic_->sauce = SauceRecord{};
    ASSERT_EQ(load(write("f", bytes)), 0);
    EXPECT_FALSE(pic_->sauce) << bytes;
  }
}

// The record is found with the text ending anywhere: before the record's room, inside it,
// or at the 60000-character cut; a source that cannot seek is read on instead. One that
// can is read no further than its text and the record's room.
TEST_F(Load, RecordWhereverTheTextEnds) {
  Fields f;
  f.title = "Tail";
  const std::string rec = record(f);
  for (size_t art : {size_t(0), size_t(100), kSauceTailBytes, size_t(kTextBytes),
                     size_t(kTextBytes) + 5 * kSauceTailBytes}) {
    for (bool seeks : {true, false}) {
      CountingSource source(std::string(art, 'x') + rec, seeks);
      load_picture(source, *pic_);
      ASSERT_TRUE(pic_->sauce) << art << " " << seeks;
      EXPECT_EQ(pic_->sauce->title, "Tail");
      EXPECT_EQ(pic_->text.size(), std::min(art + rec.size(), size_t(kTextBytes)));
      if (seeks) {
        EXPECT_LE(source.bytes_read(), size_t(kTextBytes) + 4096 + kSauceTailBytes) << art;
      }
    }
  }
}

}  // namespace

namespace {

// A source of a known size that hands out at most `piece` bytes a read and can seek.
class PieceSource : public PictureSource {
 public:
  PieceSource(const std::string& bytes, size_t piece) : bytes_(bytes), piece_(piece) {}
  ssize_t read(uint8_t* buf, size_t n) override {
    const size_t got = std::min({n, piece_, bytes_.size() - at_});
    std::copy_n(bytes_.data() + at_, got, buf);
    at_ += got;
    return ssize_t(got);
  }
  std::optional<uint64_t> size() const override { return bytes_.size(); }
  bool seek(uint64_t offset) override {
    at_ = size_t(std::min<uint64_t>(offset, bytes_.size()));
    return true;
  }

 private:
  std::string bytes_;
  size_t piece_;
  size_t at_ = 0;
};

// A file whose text ends at once on a Ctrl-Z, named as ANSI: the cells of a BIN its record
// says it is, and an ADF known by its header alone (version 1, 64 palette entries below
// 64, a font, cells), are read whole and chosen alike however large the reads are.
TEST(LoadInPieces, TheBytesKeptDoNotDependOnTheSizeOfTheReads) {
  std::string bin_cells(8000, '\x07');  // 50 rows of 80 cells
  bin_cells[1] = '\x1a';
  std::string bin_record = sauce_test::record({});
  bin_record[94] = 5;   // data type: binary text
  bin_record[95] = 40;  // file type: half the width
  std::string adf = "\x01" + std::string(192, '\x05') + std::string(4096, '\x1a') +
                    std::string(160, '\x07');
  struct Case {
    std::string bytes;
    PictureFormat format;
    size_t content;  // the bytes before the record
  };
  const Case cases[] = {
      {bin_cells + '\x1a' + bin_record, PictureFormat::Bin, 8000},
      {adf, PictureFormat::Adf, adf.size()},
  };
  for (const Case& c : cases) {
    for (size_t piece : {size_t(1), size_t(100), size_t(4096), size_t(65536), size_t(1) << 20}) {
      PieceSource source(c.bytes, piece);
      auto pic = std::make_unique<Picture>();
      load_picture(source, *pic);
      choose_picture_format(*pic, "x.ans", std::nullopt, false);
      EXPECT_EQ(pic->format.format, c.format) << piece;
      ASSERT_EQ(pic->content().size(), c.content) << piece;
      EXPECT_TRUE(std::equal(pic->content().begin(), pic->content().end(), c.bytes.begin()))
          << piece;
    }
  }
}

}  // namespace
