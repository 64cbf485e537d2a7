// Shared libraries opened on first use: one that opens gives working functions, one
// that cannot be opened says so in one line that names it, every time it is asked.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pc/lazy_library.h"

namespace {

TEST(LazyLibrary, AnInstalledLibraryGivesItsFunctions) {
  LazyLibrary libc("libc.so.6");
  std::string problem;
  ASSERT_TRUE(libc.open(problem)) << problem;
  EXPECT_EQ(problem, "");
  const auto length = reinterpret_cast<size_t (*)(const char*)>(libc.function("strlen"));
  EXPECT_EQ(length("ZyRNoX"), 6u);
}

TEST(LazyLibrary, AMissingLibraryIsOneLineNamingIt) {
  LazyLibrary missing("libzrx-nowhere.so.7");
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string problem;
    EXPECT_FALSE(missing.open(problem));
    EXPECT_NE(problem.find("libzrx-nowhere.so.7"), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
  }
}

TEST(LazyLibraryDeathTest, AFunctionOfAMissingLibraryStopsWithTheReason) {
  LazyLibrary missing("libzrx-nowhere.so.7");
  EXPECT_DEATH(missing.function("strlen"), "libzrx-nowhere.so.7");
  LazyLibrary libc("libc.so.6");
  EXPECT_DEATH(libc.function("zrx_no_such_function"), "has no zrx_no_such_function");
}

}  // namespace
