// A FIFO or a device named as a file is read once, as far as a file is: the viewer shows
// it (it was left out before), --print, --info, --index and --find read its SAUCE record
// as a file's, whenever its writer comes, an endless device is read only so deep, and
// the slideshow, which would read it again, leaves it out. The menus read one they list
// before they take the terminal over, and show it from memory.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <csignal>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/batch_run.h"
#include "tests/e2e/viewer_session.h"
#include "tests/support/sauce_bytes.h"

namespace {

using e2e::Harness;
using viewer_e2e::ArtDir;
using viewer_e2e::zyrnox;

// Writes `bytes` into the FIFO `path` once a reader has opened it (it looks every 5 ms,
// well within the half second a reader waits), then closes it; gives up after ten
// seconds without one, so that a test that fails does not hang.
class FifoWriter {
 public:
  FifoWriter(std::string path, std::string bytes)
      : thread_([path = std::move(path), bytes = std::move(bytes), this] {
          const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
          int fd;
          while ((fd = open(path.c_str(), O_WRONLY | O_NONBLOCK)) < 0) {
            if (std::chrono::steady_clock::now() > end) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a slow writer
          const int flags = fcntl(fd, F_GETFL);
          fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
          written_ = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
          close(fd);
        }) {}
  ~FifoWriter() {
    if (thread_.joinable()) thread_.join();
  }
  bool written() {
    if (thread_.joinable()) thread_.join();
    return written_;
  }

 private:
  bool written_ = false;
  std::thread thread_;
};

// The picture: one row of text, then a SAUCE record whose title only a reader that
// knows where the bytes end can find.
std::string sauced_picture() {
  sauce_test::Fields f;
  f.title = "Piped Title";
  return "\x1b[1;33mHELLO FIFO\r\n\x1A" + sauce_test::record(f);
}

TEST(FifoNames, TheViewerShowsANamedFifo) {
  ArtDir dir;
  const std::string fifo = dir.path() + "/pic.ans";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  FifoWriter writer(fifo, sauced_picture());
  Harness h(zyrnox(dir, {"pic.ans"}));
  ASSERT_TRUE(h.wait_text("HELLO FIFO")) << h.screen_text();
  EXPECT_NE(h.row_text(1).find("[pic.ans]"), std::string::npos) << h.row_text(1);
  EXPECT_TRUE(writer.written());
  h.send("S");  // the SAUCE record's box
  ASSERT_TRUE(h.wait_text("Piped Title")) << h.screen_text();
  h.send("x");
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

TEST(FifoNames, EveryOutputReadsAFifoAsAFile) {
  const struct {
    std::vector<std::string> args;
    std::string out;  // what standard output holds
  } kCases[] = {
      {{"--print", "--colors=none", "pic.ans"}, "HELLO FIFO\n"},
      {{"--info", "pic.ans"}, "Piped Title"},
      {{"--index", "pic.ans"}, "Piped Title"},
      {{"--find=title=piped", "pic.ans"}, "pic.ans\n"},
  };
  for (const auto& c : kCases) {
    ArtDir dir;
    const std::string fifo = dir.path() + "/pic.ans";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    FifoWriter writer(fifo, sauced_picture());
    const e2e::Outcome r = e2e::zyrnox_batch(dir.path(), c.args);
    EXPECT_TRUE(writer.written()) << c.args[0];
    EXPECT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << c.args[0] << ": " << r.out;
  }
}

// /dev/zero never ends: it is read as deep as a pack's member, and said so.
TEST(FifoNames, AnEndlessDeviceIsReadOnlySoDeep) {
  ArtDir dir;
  const e2e::Outcome r = e2e::zyrnox_batch(dir.path(), {"--info", "/dev/zero"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("File:        /dev/zero"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("/dev/zero: larger than 1 MiB"), std::string::npos) << r.err;
}

// The slideshow comes back to every picture, which a FIFO cannot give again: it is left
// out with a line, before anything waits on it.
TEST(FifoNames, TheSlideshowLeavesAFifoOut) {
  ArtDir dir;
  ASSERT_EQ(mkfifo((dir.path() + "/pic.ans").c_str(), 0600), 0);
  Harness h(zyrnox(dir, {"--slideshow", "pic.ans"}));
  ASSERT_TRUE(h.wait_exit()) << h.screen_text();
  EXPECT_EQ(h.exit_code(), 1);
  EXPECT_TRUE(h.contains("pic.ans: a FIFO or a device reads only once; left out of the slideshow"))
      << h.screen_text();
}

// mv.dat naming a FIFO: it is read before the menu takes the terminal over, and each
// choice of it shows its picture from memory (the FIFO itself gives nothing again).
TEST(FifoNames, TheMenuShowsAFifoItListsEachTimeItIsChosen) {
  ArtDir dir;
  dir.write("mv.dat", "pic.ans Piped\r\n*\r\n");
  ASSERT_EQ(mkfifo((dir.path() + "/pic.ans").c_str(), 0600), 0);
  FifoWriter writer(dir.path() + "/pic.ans", sauced_picture());
  Harness h(zyrnox(dir, {}));
  ASSERT_TRUE(h.wait_text("Piped")) << h.screen_text();
  EXPECT_TRUE(writer.written());
  for (int choice = 0; choice < 2; ++choice) {
    h.send("\r");
    ASSERT_TRUE(h.wait_text("HELLO FIFO")) << "choice " << choice << "\n" << h.screen_text();
    h.send_esc();
    ASSERT_TRUE(h.wait_text("Piped")) << h.screen_text();
  }
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

// A FIFO whose writer comes and then sends nothing: the wait for its bytes happens before
// the terminal is taken over, so Ctrl+C ends it as it ends cat's, whether mv.dat lists
// the FIFO or --menu names it.
TEST(FifoNames, CtrlCEndsTheWaitForAFifoOfAMenu) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"--menu", "pic.ans"}}) {
    ArtDir dir;
    dir.write("mv.dat", "pic.ans Piped\r\n*\r\n");
    const std::string fifo = dir.path() + "/pic.ans";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Harness h(zyrnox(dir, args));
    int fd = -1;  // the writer, once the reader is there
    for (int tries = 0; fd < 0 && tries < 2000; ++tries) {
      fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(fd, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // past the writer's wait
    h.send("\r");  // would choose the entry, were the menu up
    h.send("\x03");
    const bool ended = h.wait_exit();
    close(fd);
    ASSERT_TRUE(ended || h.wait_exit()) << h.screen_text();
    EXPECT_TRUE(ended) << (args.empty() ? "mv.dat" : "--menu");
    EXPECT_EQ(h.exit_signal(), SIGINT);
    EXPECT_FALSE(h.contains("Piped")) << h.screen_text();
  }
}

// --menu of a FIFO: one entry, described by the SAUCE record of the bytes read once, and
// shown from them; --make-menu writes its line.
TEST(FifoNames, AFifoIsAMenuOfOnePicture) {
  ArtDir dir;
  const std::string fifo = dir.path() + "/pic.ans";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  {
    FifoWriter writer(fifo, sauced_picture());
    Harness h(zyrnox(dir, {"--menu", "pic.ans"}));
    ASSERT_TRUE(h.wait_text("Piped Title")) << h.screen_text();
    EXPECT_TRUE(writer.written());
    h.send("\r");
    ASSERT_TRUE(h.wait_text("HELLO FIFO")) << h.screen_text();
    h.send_esc();
    h.send_esc();
    ASSERT_TRUE(h.wait_exit());
    EXPECT_EQ(h.exit_code(), 0);
  }
  FifoWriter writer(fifo, sauced_picture());
  const e2e::Outcome r = e2e::zyrnox_batch(dir.path(), {"--make-menu", "pic.ans"});
  EXPECT_TRUE(writer.written());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "pic.ans Piped Title\r\n*\r\n");
}

}  // namespace
