// A signal that was ignored when the program started (nohup, trap '', the background job
// of a script) stays ignored: the program neither answers it by restoring the terminal
// nor stops, and its keys go on acting in raw mode.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <string>

#include "tests/e2e/harness/harness.h"

namespace {

using e2e::Harness;

struct IgnoredCase {
  const char* name;  // as trap names it
  int signal;
};

const IgnoredCase kIgnored[] = {
    {"INT", SIGINT}, {"TERM", SIGTERM}, {"HUP", SIGHUP}, {"QUIT", SIGQUIT}, {"TSTP", SIGTSTP},
};

TEST(IgnoredSignals, StayIgnoredAndTheTerminalStaysRaw) {
  for (const IgnoredCase& c : kIgnored) {
    SCOPED_TRACE(c.name);
    e2e::Options o;
    o.program = "/bin/sh";
    // The shell ignores the signal and becomes the program, which inherits that.
    o.args = {"-c", std::string("trap '' ") + c.name + "; exec \"$0\" keys",
              ZRX_TESTS_BIN_DIR "/prog_page_demo"};
    Harness h(o);
    ASSERT_TRUE(h.wait_text("keys:")) << h.screen_text();
    ASSERT_TRUE(h.wait_quiet());
    const size_t before = h.output().size();
    kill(h.pid(), c.signal);
    h.wait_quiet(300);
    EXPECT_EQ(h.output().substr(before), "") << "the program answered the signal";
    EXPECT_FALSE(h.tty_mode().c_lflag & (ICANON | ECHO | ISIG)) << "the terminal went cooked";
    h.send("a");
    EXPECT_TRUE(h.wait_text("keys: 97")) << "a key no longer acts\n" << h.screen_text();
    h.send("q");
    ASSERT_TRUE(h.wait_exit());
    EXPECT_EQ(h.exit_code(), 0);
  }
}

}  // namespace
