// The unzip helper's descriptors: whatever the program holds open without close-on-exec,
// the pack itself among them, the helper gets only its standard three and the member's
// ZIP as descriptor 3. A stand-in that lists its descriptors takes unzip's place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "sources/unzip_member.h"
#include "sources/zip_directory.h"
#include "tests/support/pack_builder.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(UnzipMember, TheHelperGetsItsThreeDescriptorsAndTheMembersZipAlone) {
  test_support::TempDir dir("zrx-unzip-fds");
  const std::string path = dir.file("old.zip");
  ASSERT_TRUE(test_support::write_file(
      path, test_support::old_method_zip({{"ONE.ANS", "one"}}, test_support::OldMethod::Shrink)));
  // All three inheritable: the pack above the child's 3, one just above it, one far up.
  const int opened = open(path.c_str(), O_RDONLY);
  ASSERT_GE(opened, 0);
  const int pack = fcntl(opened, F_DUPFD, 20);
  close(opened);
  const int low = open("/dev/null", O_RDONLY);
  const int high = fcntl(low, F_DUPFD, 300);
  ASSERT_GE(pack, 20);
  ASSERT_GE(low, 0);
  ASSERT_GE(high, 300);
  std::vector<ZipPlace> places;
  ASSERT_TRUE(zip_places(pack, 10, places));
  ASSERT_EQ(places.size(), 1u);
  MemberData got;
  ASSERT_TRUE(unzip_member(pack, places[0], 1 << 20, got, ZRX_FD_LIST));
  EXPECT_EQ(std::string(got.bytes.begin(), got.bytes.end()),
            "0 /dev/null\n"
            "1 pipe\n"
            "2 /dev/null\n"
            "3 /memfd:zyrnox-member PK\x03\x04\n");
  close(high);
  close(low);
  close(pack);
}

}  // namespace
