// libarchive and libpng are loaded by the runs that use them and by no other, and tinfo,
// which the programs carry, by none, whatever the terminal type: the dynamic loader's
// own account of the files it opened (LD_DEBUG=files) for each run.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/batch_run.h"
#include "tests/support/pack_fixture.h"

namespace {

struct LoadCase {
  std::vector<std::string> args;
  bool archive, png;  // whether the run loads libarchive, libpng
  std::string term;                     // TERM
  std::optional<std::string> colorterm;  // COLORTERM; unset when none
};

TEST(LibrariesOnUse, EachLoadedOnlyByTheRunsThatUseIt) {
  test_support::TempDir dir("zrx-libs");
  ASSERT_FALSE(dir.path().empty());
  test_support::write_file(dir.file("pic.ans"), "\x1B[1;33mZyRNoX\r\n");
  // An XBin of one cell: its header holds zero bytes, as a pack's does.
  test_support::write_file(dir.file("pic.xb"),
                           std::string("XBIN\x1a\x01\x00\x01\x00\x10\x00" "A\x07", 13));
  test_support::write_file(
      dir.file("art.zip"),
      test_support::build_pack(test_support::PackForm::ZipDeflated, {{"ONE.ANS", "one\r\n"}}));
  const LoadCase cases[] = {
      {{"--version"}, false, false, "xterm", std::nullopt},
      {{"--print", "--colors=16", "pic.ans"}, false, false, "xterm", std::nullopt},
      // the colours that TERM's entry has, read by the tinfo carried in
      {{"--print", "pic.ans"}, false, false, "xterm", std::nullopt},
      // a name that fixes the colours, or COLORTERM
      {{"--print", "pic.ans"}, false, false, "xterm-256color", std::nullopt},
      {{"--print", "pic.ans"}, false, false, "xterm-direct", std::nullopt},
      {{"--print", "pic.ans"}, false, false, "xterm", "truecolor"},
      {{"--info", "pic.ans"}, false, false, "xterm", std::nullopt},
      {{"--print", "--colors=16", "pic.xb"}, false, false, "xterm", std::nullopt},
      {{"--print", "--colors=16", "art.zip"}, true, false, "xterm", std::nullopt},
      {{"--png", "pic.ans"}, false, true, "xterm", std::nullopt},
      {{"--png", "art.zip"}, true, true, "xterm", std::nullopt},
  };
  for (const LoadCase& c : cases) {
    e2e::Options o;
    o.program = ZRX_BINARY_DIR "/zyrnox";
    o.cwd = dir.path();
    o.args = c.args;
    o.no_tty = true;
    o.term = c.term;
    o.colorterm = c.colorterm;
    o.env = {"LD_DEBUG=files"};
    e2e::Harness h(o);
    h.close_input();
    ASSERT_TRUE(h.wait_exit()) << c.args[0];
    EXPECT_EQ(h.exit_code(), 0) << c.args[0] << " " << c.args.back();
    const std::string log = h.err_bytes();
    EXPECT_EQ(log.find("file=libarchive.so") != std::string::npos, c.archive)
        << c.args[0] << " " << c.args.back();
    EXPECT_EQ(log.find("file=libpng") != std::string::npos, c.png)
        << c.args[0] << " " << c.args.back();
    EXPECT_EQ(log.find("file=libtinfo"), std::string::npos)
        << c.args[0] << " " << c.args.back() << " TERM=" << c.term;
  }
}

}  // namespace
