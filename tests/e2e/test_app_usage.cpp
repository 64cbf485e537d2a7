// `zrx_app --help` and a refused option, without a terminal: the list names every option
// the form takes (its own and the console's), within 80 columns.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/console_options.h"
#include "tests/e2e/batch_run.h"
#include "tests/support/option_names.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(AppUsage, HelpListsEveryOptionWithinEightyColumns) {
  test_support::TempDir dir("zrx-app-usage");
  for (const char* help : {"-h", "--help"}) {
    const e2e::Outcome r = e2e::batch_run(ZRX_BINARY_DIR "/zrx_app", dir.path(), {help});
    EXPECT_EQ(r.status, 0) << help;
    EXPECT_EQ(r.err, "") << help;
    EXPECT_NE(r.out.find("usage: zrx_app [OPTION]...\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n  -h, --help "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(console_options_help()), std::string::npos) << r.out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  }
  EXPECT_TRUE(test_support::read_file(dir.file("ZYRNOX.APP")).empty());
}

// Every option the list names is the form's own or the console's, and has its entry in
// the manual page.
TEST(AppUsage, EveryListedOptionIsTakenAndInTheManualPage) {
  test_support::TempDir dir("zrx-app-usage");
  const e2e::Outcome r = e2e::batch_run(ZRX_BINARY_DIR "/zrx_app", dir.path(), {"--help"});
  const std::string man = test_support::read_file(ZRX_SOURCE_DIR "/man/zrx_app.1");
  ASSERT_FALSE(man.empty());
  const std::vector<std::string> names = test_support::option_names(r.out);
  EXPECT_GE(names.size(), 5u) << r.out;  // -h, --help and the console's
  for (const std::string& name : names) {
    ConsoleOptions o;
    const bool taken = name == "-h" || name == "--help" || name == "--version" ||
                       console_take_option(name + "=x", "x", o) != OptionTaken::No ||
                       console_take_option(name, "x", o) != OptionTaken::No;
    EXPECT_TRUE(taken) << name;
    EXPECT_TRUE(test_support::man_names_option(man, name)) << name;
  }
}

// --version answers as zyrnox's does; a refused option is one line and status 2, naming
// the values a console option takes.
TEST(AppUsage, VersionAndRefusedOptions) {
  test_support::TempDir dir("zrx-app-usage");
  const struct {
    std::string arg;
    int status;
    std::string err, out;
  } kCases[] = {
      {"--version", 0, "", "zrx_app 1.0 - ZyRNoX Application Form\n"},
      {"--bogus", 2, "zrx_app: unknown option '--bogus' (zrx_app --help lists the options)\n", ""},
      {"--idle=1441", 2,
       "zrx_app: --idle=1441: MINUTES must be 0 to 1440 (zrx_app --help lists the options)\n", ""},
      {"--charset=latin1", 2,
       "zrx_app: --charset=latin1: CS must be cp437, utf-8 or ascii (zrx_app --help lists the "
       "options)\n",
       ""},
  };
  for (const auto& c : kCases) {
    const e2e::Outcome r = e2e::batch_run(ZRX_BINARY_DIR "/zrx_app", dir.path(), {c.arg});
    EXPECT_EQ(r.status, c.status) << c.arg;
    EXPECT_EQ(r.err, c.err) << c.arg;
    EXPECT_EQ(r.out, c.out) << c.arg;
  }
}

}  // namespace
