// A test fixture whose tests run inside a fresh temporary folder, left again afterwards.
#pragma once
#include <gtest/gtest.h>

#include <string_view>

#include "tests/support/temp_dir.h"

namespace test_support {

class InTempDir : public ::testing::Test {
 protected:
  explicit InTempDir(std::string_view prefix) : dir_(prefix) {}
  void SetUp() override { ASSERT_TRUE(cwd_.enter(dir_.path())); }
  void TearDown() override { EXPECT_TRUE(cwd_.leave()); }

  TempDir dir_;
  WorkingDir cwd_;
};

}  // namespace test_support
