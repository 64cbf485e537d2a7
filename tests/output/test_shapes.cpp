// Pictures in other shapes through --print: the width of a SAUCE record, --columns,
// --dos, and --long against the classic page's limits of 400 rows and 60000 characters.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/sauce_bytes.h"
#include "output/by_name.h"
#include "picture/picture.h"
#include "picture/shape.h"

namespace {

// The lines that --print --colors=none writes for `files`.
std::vector<std::string> printed(const std::vector<std::string>& files, const ShapeOptions& shape) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  PrintOptions opt;
  opt.colors = ColorMode::None;
  opt.shape = shape;
  EXPECT_EQ(run_print(files, opt, out, err), 0);
  std::rewind(out);
  std::vector<std::string> lines;
  std::string line;
  for (int c; (c = std::fgetc(out)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += char(c);
    }
  }
  std::fclose(out);
  std::fclose(err);
  return lines;
}

// 170 letters "a" to "z" over and over, then a line feed and "next": one full row of a
// 170-column picture (which wraps, so the line feed leaves an empty row), or two rows and
// a bit at 80 columns.
std::string wide_text() {
  std::string s;
  for (int k = 0; k < 170; ++k) s += char('a' + k % 26);
  return s + "\nnext\n";
}

std::string record_of_width(uint16_t width, uint8_t file_type = 1) {
  sauce_test::Fields f;
  f.width = width;
  std::string rec = sauce_test::record(f);
  rec[95] = char(file_type);
  return "\x1a" + rec;
}

class Shapes : public ::testing::Test {
 protected:
  test_support::TempDir dir_{"zrx-shapes"};
};

// The widths a picture is printed at, the record's, --columns' or 80's.
TEST_F(Shapes, WidthFromTheRecordTheOptionOrEighty) {
  const std::string text = wide_text();
  using Lines = std::vector<std::string>;
  const Lines at80 = {text.substr(0, 80), text.substr(80, 80), text.substr(160, 10), "next"};
  const Lines at170 = {text.substr(0, 170), "", "next"};
  const Lines at85 = {text.substr(0, 85), text.substr(85, 85), "", "next"};
  const ShapeOptions none, dos{std::nullopt, false, true, {}};
  struct Case {
    const char* what;
    std::string file;  // what follows the text
    ShapeOptions opt;
    Lines lines;
  } cases[] = {
      {"no record: 80 columns", "", none, at80},
      {"a record of 170 columns", record_of_width(170), none, at170},
      {"a record of 80 columns", record_of_width(80), none, at80},
      {"a record of 256 columns is no width", record_of_width(256), none, at80},
      {"a record of a binary file (type 2) is no width", record_of_width(170, 2), none, at80},
      {"--dos: the record's width is off", record_of_width(170), dos, at80},
      {"--columns=170 without a record", "", {170, false, false, {}}, at170},
      {"--columns=170 with --dos", record_of_width(100), {170, false, true, {}}, at170},
      {"--columns=85 over the record's 170", record_of_width(170), {85, false, false, {}}, at85},
      {"--columns=80 over the record's 170", record_of_width(170), {80, false, false, {}}, at80},
  };
  for (const Case& c : cases) {
    const std::string path = dir_.write("pic.ans", text + c.file);
    EXPECT_EQ(printed({path}, c.opt), c.lines) << c.what;
  }
}

// A 160-column picture with its record: the row of 160 wraps at 160 (leaving an empty row
// as at 80), "C" holds at column 159, "K" erases to column 159.
TEST_F(Shapes, AOneHundredSixtyColumnPictureWithItsRecord) {
  const std::string text = std::string(160, 'x') + "\n" + "ab\x1b[300Cz\n" +
                           std::string(150, 'y') + "\x1b[20D\x1b[K\n";
  const std::string path = dir_.write("wide.ans", text + record_of_width(160));
  EXPECT_EQ(printed({path}, {}), (std::vector<std::string>{
                                     std::string(160, 'x'),
                                     "",
                                     "ab" + std::string(157, ' ') + "z",
                                     "",
                                     std::string(130, 'y'),
                                 }));
}

// `rows` lines "ROW 00000" to the last.
std::string numbered(int rows) {
  std::string s;
  char line[16];
  for (int r = 0; r < rows; ++r) {
    std::snprintf(line, sizeof line, "ROW %05d\n", r);
    s += line;
  }
  return s;
}

// Without --long the page ends after 400 rows; with it the picture keeps its 2000.
TEST_F(Shapes, TwoThousandRowsWithAndWithoutLong) {
  const std::string path = dir_.write("long.ans", numbered(2000));
  const std::vector<std::string> classic = printed({path}, {});
  ASSERT_EQ(classic.size(), 400u);
  EXPECT_EQ(classic.back(), "ROW 00399");
  const std::vector<std::string> long_lines = printed({path}, {std::nullopt, true, false, {}});
  ASSERT_EQ(long_lines.size(), 2000u);
  EXPECT_EQ(long_lines.front(), "ROW 00000");
  EXPECT_EQ(long_lines.back(), "ROW 01999");
}

// Without --long the text ends after 60000 characters; with it the whole text is drawn.
TEST_F(Shapes, TextPastSixtyThousandCharactersWithLong) {
  const std::string text = std::string(60000, 'x') + "\x1b[1;1HEND";  // 60009 characters
  const std::string path = dir_.write("big.ans", text);
  const std::vector<std::string> classic = printed({path}, {});
  ASSERT_FALSE(classic.empty());
  EXPECT_EQ(classic.front(), std::string(80, 'x'));
  const std::vector<std::string> long_lines = printed({path}, {std::nullopt, true, false, {}});
  ASSERT_FALSE(long_lines.empty());
  // ESC[1;1H on row 750 goes to row 750 - 24, where END is drawn.
  EXPECT_EQ(long_lines.at(726).substr(0, 3), "END");
  EXPECT_EQ(long_lines.size(), 750u);
}

TEST(ShapeOptions, ColumnsValues) {
  EXPECT_EQ(columns_named("80"), 80);
  EXPECT_EQ(columns_named("255"), 255);
  EXPECT_EQ(columns_named("160"), 160);
  EXPECT_EQ(columns_named("79"), std::nullopt);
  EXPECT_EQ(columns_named("256"), std::nullopt);
  EXPECT_EQ(columns_named("1e2"), std::nullopt);
  EXPECT_EQ(columns_named(""), std::nullopt);
}

}  // namespace
