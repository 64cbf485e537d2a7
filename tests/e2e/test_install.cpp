// Installing from the build folder into a temporary DESTDIR: both programs and both
// manual pages land where they belong, nothing else, and the installed program runs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/shell_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using test_support::read_file;

int run(const std::string& command, std::string& output) {
  return test_support::run_shell(command, output);
}

class Install : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }
  fs::path destdir() const { return dir_.path(); }

  // Every regular file under DESTDIR, relative to it, sorted.
  std::vector<std::string> installed() const {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(destdir()))
      if (e.is_regular_file()) files.push_back(fs::relative(e.path(), destdir()).string());
    std::sort(files.begin(), files.end());
    return files;
  }

  test_support::TempDir dir_{"zrx-install"};
};

TEST_F(Install, ProgramsAndManualPagesUnderThePrefix) {
  std::string out;
  ASSERT_EQ(run("DESTDIR='" + destdir().string() + "' cmake --install '" ZRX_BINARY_DIR
                "' --prefix /opt/zyrnox",
                out),
            0)
      << out;
  const std::vector<std::string> want = {
      "opt/zyrnox/bin/zrx_app",
      "opt/zyrnox/bin/zyrnox",
      "opt/zyrnox/share/man/man1/zrx_app.1",
      "opt/zyrnox/share/man/man1/zyrnox.1",
  };
  ASSERT_EQ(installed(), want) << out;

  fs::path root = destdir() / "opt/zyrnox";
  for (const char* program : {"zyrnox", "zrx_app"}) {
    fs::path p = root / "bin" / program;
    EXPECT_EQ(access(p.c_str(), X_OK), 0) << p << " is not executable";
    EXPECT_EQ(read_file(p), read_file(fs::path(ZRX_BINARY_DIR) / program)) << p;
  }
  for (const char* page : {"zyrnox.1", "zrx_app.1"}) {
    fs::path p = root / "share/man/man1" / page;
    EXPECT_EQ(read_file(p), read_file(fs::path(ZRX_SOURCE_DIR) / "man" / page)) << p;
    EXPECT_EQ(read_file(p).rfind(".TH ", 0), 0u) << p << " is no manual page";
  }
  // The installed viewer runs from its new place.
  ASSERT_EQ(run("'" + (root / "bin/zyrnox").string() + "' --version", out), 0) << out;
  EXPECT_EQ(out.rfind("zyrnox ", 0), 0u) << out;
}

}  // namespace
