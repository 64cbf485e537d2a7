// --sheet: the file names of the sheets, and whole runs over a folder with a pack, read
// back with libpng: the grid's size, every thumbnail's colours where the VGA palette puts
// them, the first screen scaled to 160 x 100, the name's band, and sheets split.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "output/sheet.h"
#include "tests/support/in_temp_dir.h"
#include "tests/support/pack_builder.h"
#include "tests/support/png_decode.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::decode_png;
using test_support::DecodedPng;
using test_support::read_file;
using test_support::write_file;

// The published VGA text colours.
constexpr Rgb kBlack{0, 0, 0}, kDarkGrey{85, 85, 85}, kLightGrey{170, 170, 170};
constexpr Rgb kRed{170, 0, 0}, kGreen{0, 170, 0}, kBrown{170, 85, 0}, kBlue{0, 0, 170},
    kMagenta{170, 0, 170}, kCyan{0, 170, 170};

bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The layout, written out: 160 x 100 thumbnails, a band of 16 rows for the name, 8 pixels
// between and around them, 6 a row.
constexpr int kGap = 8, kW = 160, kH = 100, kBand = 16, kPerRow = 6;
int tile_x(int i) { return kGap + (i % kPerRow) * (kW + kGap); }
int tile_y(int i) { return kGap + (i / kPerRow) * (kH + kBand + kGap); }

TEST(SheetNames, OneAFolderOrPackAndItsParts) {
  const struct {
    const char* group;
    size_t part;
    const char* want;
  } kCases[] = {
      {"art", 0, "art.sheet.png"},
      {"art", 2, "art.sheet-3.png"},
      {"./packs/acid-94.zip", 1, "packs-acid-94.zip.sheet-2.png"},
      {"/srv/art/", 0, "srv-art.sheet.png"},
      {".", 0, "sheet.png"},
  };
  for (const auto& c : kCases) EXPECT_EQ(sheet_file_name(c.group, c.part), c.want) << c.group;
}

// A first screen of 80 x 25 full blocks in one colour, or its left half only.
std::string solid(int sgr, bool half = false) {
  std::string s = "\x1B[" + std::to_string(sgr) + "m";
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) s += half && col >= 40 ? ' ' : '\xDB';
  }
  return s;
}

class SheetRun : public test_support::InTempDir {
 protected:
  SheetRun() : InTempDir("zrx-sheet") {}

  void SetUp() override {
    InTempDir::SetUp();
    ASSERT_EQ(mkdir("art", 0700), 0);
    ASSERT_EQ(mkdir("out", 0700), 0);
    ASSERT_TRUE(write_file("art/a-half.ans", solid(31, true)));
    const int sgr[] = {32, 33, 34, 35, 36, 31};
    for (int k = 0; k < 6; ++k)
      ASSERT_TRUE(write_file("art/b" + std::to_string(k) + ".ans", solid(sgr[k])));
    ASSERT_TRUE(write_file("art/p.zip", test_support::build_pack(test_support::PackForm::ZipStored,
                                                                  {{"IN.ANS", solid(36)}})));
  }

  int run(size_t per_sheet, std::string& err) {
    SheetRequest req;
    req.output_dir = "out";
    req.per_sheet = per_sheet;
    std::FILE* e = std::tmpfile();
    const int status = run_sheets({"art"}, req, e);
    std::rewind(e);
    char buf[1024] = {};
    err.assign(buf, std::fread(buf, 1, sizeof buf - 1, e));
    std::fclose(e);
    return status;
  }
};

TEST_F(SheetRun, TheGridOfAFolderAndTheSheetOfItsPack) {
  std::string err;
  ASSERT_EQ(run(kSheetPictures, err), 0) << err;
  EXPECT_EQ(test_support::names_in("out"),
            (std::vector<std::string>{"art-p.zip.sheet.png", "art.sheet.png"}));
  const DecodedPng png = decode_png(read_file("out/art.sheet.png"));
  ASSERT_TRUE(png.ok) << png.error;
  ASSERT_EQ(png.width, kGap + kPerRow * (kW + kGap));
  ASSERT_EQ(png.height, kGap + 2 * (kH + kBand + kGap));

  // The half picture: red to the 80th pixel column of its thumbnail, black after it.
  const int x0 = tile_x(0), y0 = tile_y(0);
  for (int y : {y0, y0 + 50, y0 + kH - 1}) {
    EXPECT_TRUE(same(png.at(x0, y), kRed));
    EXPECT_TRUE(same(png.at(x0 + 79, y), kRed));
    EXPECT_TRUE(same(png.at(x0 + 80, y), kBlack));
    EXPECT_TRUE(same(png.at(x0 + kW - 1, y), kBlack));
  }
  // The others, whole, in the order of their names; the gaps and the empty places of the
  // last row in dark grey.
  const Rgb colours[] = {kGreen, kBrown, kBlue, kMagenta, kCyan, kRed};
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    const int x = tile_x(i), y = tile_y(i);
    for (auto [dx, dy] : {std::pair{0, 0}, {kW - 1, 0}, {kW / 2, kH / 2}, {0, kH - 1}, {kW - 1, kH - 1}})
      EXPECT_TRUE(same(png.at(x + dx, y + dy), colours[i - 1]));
    EXPECT_TRUE(same(png.at(x - 1, y), kDarkGrey));
    EXPECT_TRUE(same(png.at(x + kW, y + kH), kDarkGrey));
    EXPECT_TRUE(same(png.at(x, y + kH + kBand), kDarkGrey));
  }
  EXPECT_TRUE(same(png.at(tile_x(7) + kW / 2, tile_y(7) + kH / 2), kDarkGrey));
  EXPECT_TRUE(same(png.at(0, 0), kDarkGrey));

  // The name's band: "a-half.ans" is 10 characters of 8 dots, light grey on black.
  int lit = 0;
  for (int y = y0 + kH; y < y0 + kH + kBand; ++y)
    for (int x = x0; x < x0 + kW; ++x) {
      const Rgb c = png.at(x, y);
      ASSERT_TRUE(same(c, kBlack) || same(c, kLightGrey)) << x << "," << y;
      if (same(c, kLightGrey)) {
        ++lit;
        EXPECT_LT(x, x0 + 10 * 8);
      }
    }
  EXPECT_GT(lit, 10 * 8);

  const DecodedPng pack = decode_png(read_file("out/art-p.zip.sheet.png"));
  ASSERT_TRUE(pack.ok) << pack.error;
  EXPECT_EQ(pack.width, kGap + kW + kGap);
  EXPECT_EQ(pack.height, kGap + kH + kBand + kGap);
  EXPECT_TRUE(same(pack.at(tile_x(0) + 5, tile_y(0) + 5), kCyan));
}

TEST_F(SheetRun, AFolderOfMoreThanASheetHoldsGetsMoreSheets) {
  std::string err;
  ASSERT_EQ(run(4, err), 0) << err;
  const DecodedPng first = decode_png(read_file("out/art.sheet.png"));
  const DecodedPng second = decode_png(read_file("out/art.sheet-2.png"));
  ASSERT_TRUE(first.ok && second.ok);
  EXPECT_EQ(first.width, kGap + 4 * (kW + kGap));
  EXPECT_EQ(second.width, kGap + 3 * (kW + kGap));
  EXPECT_EQ(first.height, kGap + kH + kBand + kGap);
  // The fifth picture (b3.ans, magenta) leads the second sheet.
  EXPECT_TRUE(same(second.at(tile_x(0) + 5, tile_y(0) + 5), kMagenta));
}

// A place that cannot be read is said and the others' sheets are written; a folder of
// --output that cannot take files is said once, for itself, before anything is drawn.
TEST_F(SheetRun, WhatCannotBeWrittenOrReadIsSaid) {
  const struct {
    const char* output_dir;
    std::string err;
    bool written;
  } cases[] = {
      {"out", "zyrnox: missing: no folder, pack or picture of that name\n", true},
      {"no-such-folder", "zyrnox: no-such-folder: No such file or directory\n", false},
      {"art/b0.ans", "zyrnox: art/b0.ans: Not a directory\n", false},
  };
  for (const auto& c : cases) {
    SheetRequest req;
    req.output_dir = c.output_dir;
    std::FILE* e = std::tmpfile();
    EXPECT_EQ(run_sheets({"art", "missing"}, req, e), 1) << c.output_dir;
    std::rewind(e);
    char buf[2048] = {};
    const std::string err(buf, std::fread(buf, 1, sizeof buf - 1, e));
    std::fclose(e);
    EXPECT_EQ(err, c.err) << c.output_dir;
    EXPECT_EQ(access("out/art.sheet.png", F_OK) == 0, c.written) << c.output_dir;
    unlink("out/art.sheet.png");
  }
}

}  // namespace
