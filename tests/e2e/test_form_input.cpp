// zrx_app's key prompts through the pseudo-terminal: an idle prompt, and a hangup that
// writes nothing. (The scenarios shared with the headless console are in
// test_form_scenarios.cpp.)
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/form_session.h"

namespace {

using form_e2e::FormRun;
using form_e2e::wait_cells;

bool start(FormRun& run) {
  if (!run.h.started()) return false;
  return run.h.wait_text("Real Name : ");
}

// CPU time (user and system) the process has used so far, in clock ticks.
long cpu_ticks(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string skip;
  for (int i = 0; i < 11; ++i) fields >> skip;  // state .. cmajflt
  long utime = 0, stime = 0;
  fields >> utime >> stime;
  return utime + stime;
}

TEST(FormInput, IdlePromptUsesNoProcessor) {
  FormRun run;
  e2e::Harness& h = run.h;
  ASSERT_TRUE(start(run)) << h.error();
  h.send("\r\r\r\r\r");
  ASSERT_TRUE(wait_cells(h, 8, 54, "_"));
  ASSERT_TRUE(h.wait_quiet());
  const long before = cpu_ticks(h.pid());
  ASSERT_GE(before, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  h.pump();
  const long used = cpu_ticks(h.pid()) - before;
  EXPECT_LT(used, sysconf(_SC_CLK_TCK) / 5) << "ticks used while waiting: " << used;
}

TEST(FormInput, HangupEndsWithNothingWrittenAndTheTerminalRestored) {
  struct Case {
    const char* name;
    const char* keys;  // where the hangup finds the form
  };
  const Case cases[] = {
      {"at a line field", "Jean\rTarn"},
      {"at a key prompt", "\r\r\r\r\r"},
  };
  for (const Case& c : cases) {
    FormRun run;
    e2e::Harness& h = run.h;
    ASSERT_TRUE(start(run)) << h.error();
    h.send(c.keys);
    ASSERT_TRUE(h.wait_quiet()) << c.name;
    kill(h.pid(), SIGHUP);
    ASSERT_TRUE(h.wait_exit()) << c.name;
    EXPECT_TRUE(run.dir_empty()) << c.name << ": no application file";
    EXPECT_TRUE(e2e::same_tty_mode(h.tty_mode(), h.tty_initial())) << c.name;
  }
}

}  // namespace
