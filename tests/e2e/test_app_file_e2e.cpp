// zrx_app through the pseudo-terminal up to its application file: a whole run appends
// its record, and a file that cannot be written ends the run in the fatal-error stop.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/harness/harness.h"
#include "tests/support/temp_dir.h"

namespace {

using e2e::Harness;
using test_support::read_file;
using test_support::write_file;

// A fresh working directory for one run, removed at the end.
struct WorkDir : test_support::TempDir {
  WorkDir() : TempDir("zrx-appfile") {}
  std::string app_file() const { return file("ZYRNOX.APP"); }
};

e2e::Options zrx_app_in(const WorkDir& dir) {
  e2e::Options o;
  o.program = ZRX_BINARY_DIR "/zrx_app";
  o.cwd = dir.path();
  return o;
}

const std::string kSeparator(80, '\xC4');

// The record of the answers that fill_pages() types.
const std::string kRecord =
    "Real Name : Ann\r\n"
    "Handle : zy\r\n"
    "Phone Number : (555)555-0100\r\n"
    "Date of Birth : 1975\r\n"
    "City : Lyon\r\n"
    "Programmer\r\n"
    "     \xC3" " Languages : 2\r\n"
    "     \xB3" "       \xC3" " First One : C\r\n"
    "     \xB3" "       \xC3" " Second One : asm\r\n"
    "     \xB3" "       \xC0" " Third One : \r\n"
    "     \xC3" " How he can help in ZyRNoX : loaders\r\n"
    "     \xC3" " He can code animations\r\n"
    "     \xC0" " How long he have been coding : 4 years\r\n" +
    kSeparator;

// The form up to its last answer: no group, no board, the programming rank only.
// `last` is what is typed as the last answer (it may carry keys typed ahead).
void fill_pages(Harness& h, const std::string& last = "4\r") {
  ASSERT_TRUE(h.wait_text("Phone number :")) << h.screen_text();
  h.send("Ann\r");
  h.send("zy\r");
  h.send("555)555-0100\r");
  h.send("1975\r");
  h.send("Lyon\r");
  h.send("n");
  h.send("n");
  ASSERT_TRUE(h.wait_text("For witch rank would you like to apply ?")) << h.screen_text();
  h.send("ynnnn");
  ASSERT_TRUE(h.wait_text("In how many language can you program ?")) << h.screen_text();
  h.send("2\rC\rasm\r\rloaders\r");
  h.send("y");
  h.send(last);
}

TEST(AppFileRun, WholeRunAppendsItsRecordAfterTheLastSeparator) {
  WorkDir dir;
  const std::string old = "Real Name : Bo\r\nHandle : \r\nPhone Number : (\r\n"
                          "Date of Birth : \r\nCity : \r\n" + kSeparator;
  write_file(dir.app_file(), old, 0644);
  Harness h(zrx_app_in(dir));
  ASSERT_TRUE(h.started()) << h.error();
  fill_pages(h);
  ASSERT_TRUE(h.wait_text("Application by Grimlark")) << h.screen_text();
  ASSERT_TRUE(h.wait_exit()) << h.screen_text();
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_EQ(read_file(dir.app_file()), old + kRecord);
}

TEST(AppFileRun, FirstRunCreatesTheFileOwnerOnly) {
  WorkDir dir;
  Harness h(zrx_app_in(dir));
  fill_pages(h);
  ASSERT_TRUE(h.wait_exit()) << h.screen_text();
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_EQ(read_file(dir.app_file()), kRecord);
  struct stat st {};
  ASSERT_EQ(stat(dir.app_file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
}

// Read-only as the PC's attribute: no write bit, which stops root too. The key typed
// ahead with the last answer is dropped; only a key pressed afterwards ends the run.
TEST(AppFileRun, ReadOnlyFileStopsWithTheMessageAndWaitsForAKey) {
  WorkDir dir;
  write_file(dir.app_file(), "earlier record", 0444);
  Harness h(zrx_app_in(dir));
  fill_pages(h, "4\rz");
  ASSERT_TRUE(h.wait_text("Hit any key to return to system")) << h.screen_text();
  const std::string screen = h.screen_text();
  const std::string line = "Path/File access error in module ZRX_APP  at address ";
  const size_t at = screen.find(line);
  ASSERT_NE(at, std::string::npos) << screen;
  const std::string location = screen.substr(at + line.size(), 9);
  EXPECT_EQ(location.find_first_not_of("0123456789ABCDEF:"), std::string::npos) << location;
  EXPECT_EQ(location[4], ':');
  EXPECT_FALSE(h.wait_exit(600)) << "ended without a key";
  h.send("x");
  ASSERT_TRUE(h.wait_exit()) << h.screen_text();
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_FALSE(h.contains("Application by Grimlark"));
  EXPECT_FALSE(h.contains("Hi everyone..."));
  EXPECT_EQ(read_file(dir.app_file()), "earlier record");
}

// With standard output redirected the stop writes its line and ends without a key.
TEST(AppFileRun, RedirectedOutputStopsWithoutTheKeyWait) {
  WorkDir dir;
  const std::string gone = dir.path() + "/ZYRNOX.APP";
  std::filesystem::create_directory(gone);  // a directory in the file's place
  e2e::Options o = zrx_app_in(dir);
  o.out = e2e::Stream::Null;
  Harness h(o);
  fill_pages(h);
  ASSERT_TRUE(h.wait_exit()) << h.screen_text();
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_TRUE(h.contains("Path/File access error in module ZRX_APP  at address "))
      << h.screen_text();
  EXPECT_FALSE(h.contains("Hit any key to return to system"));
  EXPECT_FALSE(h.contains("Application by Grimlark"));
}

// Another run's lock on the file, held until the holder goes (and not passed on to the
// program under test).
struct LockHolder {
  explicit LockHolder(const std::string& path)
      : fd(open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    if (fd < 0 || flock(fd, LOCK_EX) != 0) ADD_FAILURE() << "cannot lock " << path;
  }
  ~LockHolder() { release(); }
  void release() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  int fd;
};

const char* const kLockNotice = "ZYRNOX.APP is in use by another program";

TEST(AppFileRun, HeldFileIsWaitedForWithALineAndWrittenOnceFree) {
  WorkDir dir;
  const std::string old = "earlier record";
  write_file(dir.app_file(), old, 0644);
  LockHolder holder(dir.app_file());
  Harness h(zrx_app_in(dir));
  fill_pages(h);
  ASSERT_TRUE(h.wait_text(kLockNotice)) << h.screen_text();
  EXPECT_EQ(read_file(dir.app_file()), old);
  holder.release();
  ASSERT_TRUE(h.wait_text("Application by Grimlark")) << h.screen_text();
  ASSERT_TRUE(h.wait_exit()) << h.screen_text();
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_EQ(read_file(dir.app_file()), old + kRecord);
}

// A script's keys, all read before the wait: the end of its input does not cut the wait
// short.
TEST(AppFileRun, HeldFileIsWaitedForAfterTheKeysOfAScriptHaveEnded) {
  WorkDir dir;
  write_file(dir.app_file(), "", 0644);
  LockHolder holder(dir.app_file());
  e2e::Options o = zrx_app_in(dir);
  o.in = e2e::Stream::Pipe;
  Harness h(o);
  fill_pages(h);
  h.close_input();
  ASSERT_TRUE(h.wait_text(kLockNotice)) << h.screen_text();
  EXPECT_FALSE(h.wait_exit(500)) << "ended with " << h.exit_code();
  holder.release();
  ASSERT_TRUE(h.wait_exit()) << h.screen_text();
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_TRUE(h.contains("Application by Grimlark")) << h.screen_text();
  EXPECT_EQ(read_file(dir.app_file()), kRecord);
}

TEST(AppFileRun, CtrlCWhileTheFileIsHeldEndsWithNothingWritten) {
  WorkDir dir;
  write_file(dir.app_file(), "earlier record", 0644);
  LockHolder holder(dir.app_file());
  Harness h(zrx_app_in(dir));
  fill_pages(h);
  ASSERT_TRUE(h.wait_text(kLockNotice)) << h.screen_text();
  h.send(e2e::key::CtrlC);
  ASSERT_TRUE(h.wait_exit()) << h.screen_text();
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_TRUE(h.contains("*Break*")) << h.screen_text();
  EXPECT_FALSE(h.contains("Application by Grimlark"));
  holder.release();
  EXPECT_EQ(read_file(dir.app_file()), "earlier record");
}

// A session limit that passes while the file is held ends the run as the limit does (its
// notice, status 0), not as a Break: no "*Break*", nothing written, no closing screen.
TEST(AppFileRun, IdleLimitWhileTheFileIsHeldEndsTheSessionNotABreak) {
  WorkDir dir;
  write_file(dir.app_file(), "earlier record", 0644);
  LockHolder holder(dir.app_file());
  e2e::Options o = zrx_app_in(dir);
  o.args = {"--idle=1"};
  o.env.push_back("ZRX_MINUTE_MS=1500");
  Harness h(o);
  fill_pages(h);
  ASSERT_TRUE(h.wait_text(kLockNotice)) << h.screen_text();
  ASSERT_TRUE(h.wait_exit()) << h.screen_text();
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_TRUE(h.contains("No key for too long: the session has ended.")) << h.screen_text();
  EXPECT_FALSE(h.contains("*Break*")) << h.screen_text();
  EXPECT_FALSE(h.contains("Application by Grimlark"));
  holder.release();
  EXPECT_EQ(read_file(dir.app_file()), "earlier record");
}

}  // namespace
