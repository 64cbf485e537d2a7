// `zyrnox --print` with --columns, --dos, --long and --baud as commands: what they
// write, and the values each option refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/batch_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/sauce_bytes.h"

namespace {

using e2e::Outcome;
using e2e::zyrnox_batch;

// The line refusing a value: the option as given and the values it takes.
std::string refused(const std::string& option, const std::string& takes) {
  return "zyrnox: " + option + ": N must be " + takes + " (zyrnox --help shows the usage)\n";
}
const std::string kColumns = "80 to 255", kBaud = "300 to 115200";

TEST(ShapeCommand, PrintWithTheShapeOptions) {
  const std::string row(100, 'w');  // a 100-column row, and a record that says 100
  sauce_test::Fields f;
  f.width = 100;
  const std::string at80 = row.substr(0, 80) + "\n" + row.substr(80) + "\n";
  const std::string at100 = row + "\n\n";  // the full row wraps, the line feed moves on
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err, out;
  } kCases[] = {
      {"the record's width", {"--print", "--colors=none", "wide.ans"}, 0, "", at100},
      {"--dos: 80 columns", {"--print", "--colors=none", "--dos", "wide.ans"}, 0, "", at80},
      {"no record: 80 columns", {"--print", "--colors=none", "bare.ans"}, 0, "", at80},
      {"--columns=100 without a record", {"--print", "--colors=none", "--columns=100", "bare.ans"},
       0, "", at100},
      {"--columns with --dos", {"--print", "--colors=none", "--dos", "--columns=100", "wide.ans"},
       0, "", at100},
      {"--long changes nothing here", {"--print", "--colors=none", "--long", "bare.ans"}, 0, "",
       at80},
      {"--baud paces the same bytes", {"--print", "--colors=none", "--baud=115200", "wide.ans"}, 0,
       "", at100},
      {"--columns=79", {"--print", "--columns=79", "bare.ans"}, 2, refused("--columns=79", kColumns), ""},
      {"--columns=256", {"--print", "--columns=256", "bare.ans"}, 2, refused("--columns=256", kColumns), ""},
      {"--baud=299", {"--print", "--baud=299", "bare.ans"}, 2, refused("--baud=299", kBaud), ""},
      {"--baud=115201", {"--baud=115201", "bare.ans"}, 2, refused("--baud=115201", kBaud), ""},
      {"--baud=fast", {"--baud=fast", "bare.ans"}, 2, refused("--baud=fast", kBaud), ""},
  };
  test_support::TempDir dir("shape-cli");
  dir.write("wide.ans", row + "\r\n\x1a" + sauce_test::record(f));
  dir.write("bare.ans", row + "\r\n");
  for (const auto& c : kCases) {
    const Outcome r = zyrnox_batch(dir.path(), c.args);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
  }
}

// --charset acts in --print as on the screen: cp437 writes the picture's bytes of code
// page 437 as they are, except the control bytes a code page 437 terminal would act on,
// which become ASCII look-alikes; ascii writes look-alikes only; utf-8 the glyphs'
// UTF-8 (written out here: smiling face, heart, line, full block, light shade).
TEST(ShapeCommand, PrintWritesTheGlyphsOfItsCharset) {
  test_support::TempDir dir("shape-cli");
  dir.write("glyphs.ans", "\x01\x03" "A\xC4\xDB\xB0\r\n");
  auto printed = [&](const char* charset) {
    const Outcome r = zyrnox_batch(dir.path(), {"--print", "--colors=none", charset, "glyphs.ans"});
    EXPECT_EQ(r.status, 0) << charset;
    EXPECT_EQ(r.err, "") << charset;
    return r.out;
  };
  EXPECT_EQ(printed("--charset=utf-8"), "\u263A\u2665A\u2500\u2588\u2591\n");
  auto printable = [](char ch) { return ch > ' ' && ch < 0x7F; };
  const std::string cp437 = printed("--charset=cp437");
  ASSERT_EQ(cp437.size(), 7u) << cp437;
  EXPECT_TRUE(printable(cp437[0]) && printable(cp437[1])) << cp437;
  EXPECT_EQ(cp437.substr(2), "A\xC4\xDB\xB0\n");
  const std::string ascii = printed("--charset=ascii");
  ASSERT_EQ(ascii.size(), 7u) << ascii;
  EXPECT_TRUE(std::all_of(ascii.begin(), ascii.end() - 1, printable)) << ascii;
  EXPECT_EQ(ascii.substr(2, 1), "A");
  EXPECT_EQ(ascii.back(), '\n');
}

}  // namespace
