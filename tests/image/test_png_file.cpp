// PNG files made whole or not at all: an existing file replaced, no temporary file left,
// and on a failure (a missing folder, a full file size limit) nothing new on the disk.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/palette.h"
#include "pc/pc.h"
#include "image/png_page.h"
#include "tests/support/png_decode.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::names_in;
using test_support::TempDir;

std::vector<uint8_t> red_block_page() {
  std::vector<uint8_t> page(kRowBytes, 0);
  page[0] = 0xDB;
  page[1] = 0x04;
  return page;
}

TEST(PngFile, ReplacesAnExistingFileAndLeavesNothingElse) {
  TempDir dir("png-file");
  const std::string path = dir.write("pic.ans.png", "old bytes");
  std::string error;
  const auto page = red_block_page();
  ASSERT_TRUE(write_page_png_file(path, page.data(), 1, {}, error)) << error;
  const auto png = test_support::decode_png(test_support::read_file(path));
  ASSERT_TRUE(png.ok) << png.error;
  EXPECT_EQ(png.at(0, 0), vga_rgb(4));
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"pic.ans.png"});
}

TEST(PngFile, AMissingFolderIsReportedAndNothingIsMade) {
  TempDir dir("png-file");
  std::string error;
  const auto page = red_block_page();
  EXPECT_FALSE(write_page_png_file(dir.file("no/such/pic.png"), page.data(), 1, {}, error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_TRUE(names_in(dir.path()).empty());
}

// A write that fails half way (here at the file size limit, which binds root too) keeps
// the old file as it was and removes the partial one.
TEST(PngFile, AFailedWriteKeepsTheOldFileAndLeavesNoPartOfTheNew) {
  TempDir dir("png-file");
  const std::string path = dir.write("pic.png", "old bytes");
  std::vector<uint8_t> page(size_t(50) * kRowBytes);
  for (size_t i = 0; i < page.size(); ++i) page[i] = uint8_t(i * 7919 >> 3);  // no runs
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 4096;
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool ok = write_page_png_file(path, page.data(), 50, {}, error);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, "File too large");
  EXPECT_EQ(test_support::read_file(path), "old bytes");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"pic.png"});
}

// Links planted at the temporary names this process would use, to a file and to
// nowhere, are never written through nor removed: each name is refused as taken, and
// the write fails once every try is refused, the linked file as it was.
TEST(PngFile, LinksPlantedAtTheTemporaryNamesAreNotFollowed) {
  TempDir dir("png-file");
  const std::string victim = dir.write("victim", "keep me");
  constexpr int kPlanted = 600;  // more than this process's writes and every try after
  for (int n = 0; n < kPlanted; ++n) {
    const std::string temp =
        dir.file(".zyrnox-" + std::to_string(getpid()) + "-" + std::to_string(n) + ".png.tmp");
    const std::string target = n % 2 ? victim : dir.file("nowhere");
    ASSERT_EQ(symlink(target.c_str(), temp.c_str()), 0) << temp;
  }
  const auto page = red_block_page();
  std::string error;
  EXPECT_FALSE(write_page_png_file(dir.file("pic.png"), page.data(), 1, {}, error));
  EXPECT_EQ(error, "File exists");
  EXPECT_EQ(test_support::read_file(victim), "keep me");
  EXPECT_FALSE(fs::exists(dir.file("nowhere")));
  EXPECT_FALSE(fs::exists(dir.file("pic.png")));
  EXPECT_EQ(names_in(dir.path()).size(), size_t(kPlanted) + 1);  // the links and the victim
}

}  // namespace
