// Keys over a slow line: a cursor key whose bytes arrive apart stays one key within the
// Esc wait (ESCDELAY, in milliseconds, 100 by default); and where the terminal answers
// the query for the kitty keyboard protocol, its disambiguate mode makes Esc a sequence
// of its own, pushed while the program runs and popped on every way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "tests/e2e/harness/harness.h"

namespace {

using e2e::Harness;

const std::string kQuery = "\x1b[?u", kPush = "\x1b[>1u", kPop = "\x1b[<u";

e2e::Options keys_demo(std::optional<std::string> escdelay = std::nullopt) {
  e2e::Options o;
  o.program = ZRX_TESTS_BIN_DIR "/prog_page_demo";
  o.args = {"keys"};
  if (escdelay) o.env.push_back("ESCDELAY=" + *escdelay);
  return o;
}

size_t count(const std::string& s, const std::string& what, size_t from = 0) {
  size_t n = 0;
  for (size_t at = s.find(what, from); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

struct SplitKeyCase {
  std::optional<std::string> escdelay;
  int gap_ms;       // between Esc and the rest of Down (ESC [ B)
  const char* shown;
};

const SplitKeyCase kSplitKeys[] = {
    {std::nullopt, 60, "keys: 0 80"},  // ssh over a slow line: still Down
    {"300", 200, "keys: 0 80"},
    {"20", 80, "keys: 27 91 66"},      // a shorter wait asked for: Esc, [ and B
};

TEST(SlowKeys, CursorKeySplitByAPauseWithinTheEscWait) {
  for (const SplitKeyCase& c : kSplitKeys) {
    SCOPED_TRACE(c.escdelay.value_or("unset"));
    Harness h(keys_demo(c.escdelay));
    ASSERT_TRUE(h.wait_text("keys:")) << h.screen_text();
    h.send("\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(c.gap_ms));
    h.send("[B");
    EXPECT_TRUE(h.wait_text(c.shown)) << h.screen_text();
    h.send("q");
    ASSERT_TRUE(h.wait_exit());
    EXPECT_EQ(count(h.output(), kPush), 0u) << "pushed without an answer";
  }
}

struct WayOut {
  const char* name;
  int signal;  // 0: the key q
};

TEST(SlowKeys, KittyKeyboardModeWhereTheTerminalAnswers) {
  for (const WayOut& w : {WayOut{"key", 0}, WayOut{"SIGTERM", SIGTERM}, WayOut{"SIGHUP", SIGHUP}}) {
    SCOPED_TRACE(w.name);
    Harness h(keys_demo());
    ASSERT_TRUE(h.wait_text("keys:")) << h.screen_text();
    EXPECT_EQ(count(h.output(), kQuery), 1u);
    EXPECT_EQ(count(h.output(), kPush), 0u);
    h.send("\x1b[?0u");  // the terminal's answer: it has the protocol
    ASSERT_TRUE(h.wait_until([&] { return count(h.output(), kPush) == 1; }));
    h.send("\x1b[27u" "\x1b[99;5u");  // Esc and Ctrl+C as the mode sends them
    EXPECT_TRUE(h.wait_text("keys: 27 3")) << h.screen_text();

    // Stopped from outside: popped before the stop, pushed again on the way back. (The
    // program leads its own session here, so the kernel does not really stop it: it
    // comes back at once.) The continue signal that follows pushes nothing more.
    const size_t before = h.output().size();
    kill(h.pid(), SIGTSTP);
    ASSERT_TRUE(h.wait_until([&] { return count(h.output(), kPush, before) == 1; }));
    EXPECT_EQ(count(h.output(), kPop, before), 1u);
    EXPECT_LT(h.output().find(kPop, before), h.output().find(kPush, before));
    kill(h.pid(), SIGCONT);
    h.wait_quiet(200);
    EXPECT_EQ(count(h.output(), kPush, before), 1u) << "pushed twice on one resume";

    if (w.signal == 0) {
      h.send("q");
    } else {
      kill(h.pid(), w.signal);
    }
    ASSERT_TRUE(h.wait_exit());
    EXPECT_EQ(count(h.output(), kPush), 2u);
    EXPECT_EQ(count(h.output(), kPop), 2u) << "left pushed";
    EXPECT_GT(h.output().rfind(kPop), h.output().rfind(kPush));
  }
}

}  // namespace
