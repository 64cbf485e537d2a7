// What a configured build compiles with: a plain CMake build (no options, or only
// Release) gives optimised programs without the sanitizers; ZRX_SANITIZE=ON, as the test
// build has it, puts AddressSanitizer and UndefinedBehaviorSanitizer into every object
// and into the programs' link.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/shell_run.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::read_file;

int run(const std::string& command, std::string& output) {
  return test_support::run_shell(command, output);
}

// Every "command" line of compile_commands.json that compiles a source of the programs.
std::vector<std::string> program_compiles(const std::string& json) {
  std::vector<std::string> lines;
  for (size_t at = 0; (at = json.find("\"command\": \"", at)) != std::string::npos;) {
    size_t end = json.find('\n', at);
    std::string line = json.substr(at, end - at);
    for (const char* room : {"/pc/", "/console/", "/door/", "/picture/", "/sources/", "/image/",
                             "/output/", "/viewer/", "/appform/"})
      if (line.find(std::string(ZRX_SOURCE_DIR) + room) != std::string::npos) {
        lines.push_back(line);
        break;
      }
    at = end;
  }
  return lines;
}

struct BuildCase {
  const char* options;
  bool sanitized;
};

const BuildCase kBuildCases[] = {
    {"", false},                                           // a packager's plain build
    {"-DCMAKE_BUILD_TYPE=Release", false},
    {"-DCMAKE_BUILD_TYPE=Debug -DZRX_SANITIZE=ON", true},  // the test build
};

TEST(BuildModes, SanitizersOnlyWhenAskedForAndPlainBuildsOptimised) {
  for (const BuildCase& c : kBuildCases) {
    test_support::TempDir dir("zrx-build-mode");
    ASSERT_FALSE(dir.path().empty());
    std::string out;
    ASSERT_EQ(run("cmake -S '" ZRX_SOURCE_DIR "' -B '" + dir.path() + "' " + c.options, out), 0)
        << out;
    const std::vector<std::string> compiles =
        program_compiles(read_file(dir.file("compile_commands.json")));
    ASSERT_FALSE(compiles.empty()) << c.options;
    // The first compile that breaks the rule, if any.
    std::string wrong;
    for (const std::string& line : compiles) {
      const bool sanitized = line.find("-fsanitize=address,undefined") != std::string::npos;
      const bool optimised = line.find(" -O2") != std::string::npos ||
                             line.find(" -O3") != std::string::npos;
      if (wrong.empty() && (sanitized != c.sanitized || (!c.sanitized && !optimised)))
        wrong = line;
    }
    EXPECT_EQ(wrong, "") << "options \"" << c.options << "\"";
    const std::string link = read_file(dir.file("viewer/CMakeFiles/zyrnox.dir/link.txt"));
    ASSERT_FALSE(link.empty()) << c.options;
    EXPECT_EQ(link.find("-fsanitize=") != std::string::npos, c.sanitized)
        << "options \"" << c.options << "\": " << link;
    // The optimised programs carry their C++ runtime; the sanitizers' want the shared one.
    EXPECT_EQ(link.find("-static-libstdc++") != std::string::npos, !c.sanitized)
        << "options \"" << c.options << "\": " << link;
  }
}

}  // namespace
