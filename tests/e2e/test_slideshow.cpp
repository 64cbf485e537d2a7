// zyrnox --slideshow as a door: the pictures come on by themselves while the idle limit
// (two minutes of 300 ms) is not counted, not even for a warning; paused, it is: its
// warning comes, then the end.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/door_session.h"
#include "tests/support/temp_dir.h"

namespace {

using door_e2e::DoorOptions;
using door_e2e::DoorRun;

TEST(SlideshowDoor, PlaysPastTheIdleLimitAndAPauseCountsAsIdle) {
  test_support::TempDir art("zrx-slide-art");
  ASSERT_TRUE(test_support::write_file(art.file("one.ans"), "first picture\r\n"));
  ASSERT_TRUE(test_support::write_file(art.file("two.ans"), "second picture\r\n"));
  DoorOptions o;
  o.program = "zyrnox";
  o.args = {"--idle=2", "--slideshow=1", art.path()};
  o.env = {"ZRX_MINUTE_MS=300"};
  DoorRun run(o);
  e2e::Harness& h = run.h;
  const std::string warning = "No key for a while";
  ASSERT_TRUE(h.wait_text(" 1/2  "));
  ASSERT_TRUE(h.wait_text(" 2/2  ")) << h.screen_text();
  ASSERT_TRUE(h.wait_text(" 1/2  ")) << "round again";
  EXPECT_FALSE(h.exited());
  EXPECT_EQ(h.output().find(warning), std::string::npos) << "never sent while it plays";
  h.send("p");
  ASSERT_TRUE(h.wait_text("(paused)"));
  ASSERT_TRUE(h.wait_exit()) << h.screen_text();
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_NE(h.output().find(warning), std::string::npos);
  EXPECT_NE(h.row_text(25).find("No key for too long: the session has ended."), std::string::npos)
      << h.screen_text();
}

}  // namespace
