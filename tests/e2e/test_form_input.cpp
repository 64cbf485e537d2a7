// zrx_app's line fields and key prompts through the pseudo-terminal: refused lines, the
// scroll at row 24, the masked password, the 256th character, ignored keys, an idle
// prompt, and the ways out that write nothing.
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

using form_e2e::cells;
using form_e2e::FormRun;
using form_e2e::wait_cells;

// The answers of the applicant page up to the SysOp question, with no group.
constexpr const char* kUpToSysop = "Jean\rTarnwolf\r514)555-0199\r1976-03-14\rMontreal\rn";

bool start(FormRun& run) {
  if (!run.h.started()) return false;
  return run.h.wait_text("Real Name : ");
}

// Answers no to everything after the applicant page and waits for the end.
void finish_with_no_ranks(e2e::Harness& h) {
  ASSERT_TRUE(h.wait_text("For witch rank would you like to apply ?"));
  h.send("nnnnn");
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

TEST(FormInput, RefusedLineIsRedoneTwoRowsBelowAtColumnOne) {
  FormRun run;
  e2e::Harness& h = run.h;
  ASSERT_TRUE(start(run)) << h.error();
  h.send("Jean\rTarnwolf\r514)555-0199\r1976-03-14\rMontreal, Canada\r");
  ASSERT_TRUE(wait_cells(h, 9, 1, "Redo from start"));
  ASSERT_TRUE(h.wait_quiet());
  EXPECT_EQ(cells(h, 7, 23, 16), "Montreal, Canada");
  EXPECT_EQ(cells(h, 8, 1, 20), "               Have ") << "the row below stays";
  EXPECT_EQ(cells(h, 9, 16, 6), "What i") << "the rest of the label row stays";
  EXPECT_EQ(h.cursor().row, 10);
  EXPECT_EQ(h.cursor().col, 1);
  h.send("\"Montreal, Canada\"\r");
  ASSERT_TRUE(wait_cells(h, 10, 1, "\"Montreal, Canada\"·"));
  ASSERT_TRUE(wait_cells(h, 8, 54, "_"));
  h.send("nn");
  finish_with_no_ranks(h);
  EXPECT_NE(run.app_file().find("City : Montreal, Canada\r\n"), std::string::npos);
}

TEST(FormInput, RefusedLastBoardFieldScrollsRowsOneTo24) {
  FormRun run;
  e2e::Harness& h = run.h;
  ASSERT_TRUE(start(run)) << h.error();
  h.send(kUpToSysop);
  h.send("Y");
  h.send("Board\r514)555-0142\rpw\rArt\rNone\rNone\r3\r1 Gig\r");
  ASSERT_TRUE(wait_cells(h, 22, 28, " ··"));
  h.send("modem, fast\r");
  ASSERT_TRUE(wait_cells(h, 23, 1, "Redo from start"));
  ASSERT_TRUE(h.wait_quiet());
  EXPECT_EQ(cells(h, 21, 29, 11), "modem, fast") << "the field's row moved up by one";
  EXPECT_EQ(cells(h, 22, 39, 3), "· ∙") << "and so did the bottom edge";
  EXPECT_EQ(cells(h, 1, 14, 2), "■─") << "row 2 is now row 1";
  EXPECT_TRUE(form_e2e::row_blank(h, 24));
  EXPECT_TRUE(form_e2e::row_blank(h, 25));
  EXPECT_EQ(h.cursor().row, 24);
  EXPECT_EQ(h.cursor().col, 1);
  h.send("modem fast\r");
  finish_with_no_ranks(h);
  EXPECT_NE(run.app_file().find("\xC0" "Board Other : modem fast\r\n"), std::string::npos);
}

TEST(FormInput, BoardPasswordShowsAsterisksAndIsKeptAsTyped) {
  FormRun run;
  e2e::Harness& h = run.h;
  ASSERT_TRUE(start(run)) << h.error();
  h.send(kUpToSysop);
  h.send("y");
  h.send("Board\r514)555-0142\rpass word\r");
  ASSERT_TRUE(wait_cells(h, 16, 36, "*********·"));
  EXPECT_EQ(h.output().find("pass word"), std::string::npos) << "never sent to the terminal";
  h.send("\r\r\r\r\r\r");
  finish_with_no_ranks(h);
  EXPECT_NE(run.app_file().find("\xC3" "Board NUP : pass word\r\n"), std::string::npos);
}

TEST(FormInput, Character256BeepsAndTheLineKeeps255) {
  FormRun run;
  e2e::Harness& h = run.h;
  ASSERT_TRUE(start(run)) << h.error();
  h.send(std::string(255, 'a'));
  // 255 characters from row 3, column 28 end before row 6, column 43.
  ASSERT_TRUE(h.wait_until([&] { return h.cursor().row == 6 && h.cursor().col == 43; }));
  EXPECT_EQ(h.bells(), 0);
  h.send("b");
  ASSERT_TRUE(h.wait_until([&] { return h.bells() == 1; }));
  ASSERT_TRUE(h.wait_quiet());
  EXPECT_EQ(cells(h, 6, 42, 2), "a·") << "the refused character is not echoed";
  h.send("\rTarnwolf\r\r\r\rnn");
  finish_with_no_ranks(h);
  EXPECT_EQ(run.app_file().rfind("Real Name : " + std::string(255, 'a') + "\r\n", 0), 0u);
}

TEST(FormInput, PromptIgnoresEveryOtherKey) {
  FormRun run;
  e2e::Harness& h = run.h;
  ASSERT_TRUE(start(run)) << h.error();
  h.send("\r\r\r\r\r");
  ASSERT_TRUE(wait_cells(h, 8, 54, "_"));
  h.send(form_e2e::kShiftF6);
  h.send("x");
  h.send("\x1b[A");
  h.send("\r");
  ASSERT_TRUE(h.wait_quiet(300));
  EXPECT_EQ(cells(h, 8, 54, 8), "_····· ∙");
  EXPECT_EQ(form_e2e::attr_of(h.cell(8, 54)), 0x8F) << "bright white, blinking";
  EXPECT_EQ(cells(h, 13, 53, 4), "····") << "the next prompt has not come";
  EXPECT_FALSE(h.cursor().visible) << "only the mark shows at a key prompt";
  h.send("y");
  ASSERT_TRUE(wait_cells(h, 8, 54, "Yeah"));
  EXPECT_EQ(form_e2e::attr_of(h.cell(8, 54)), 15);
  ASSERT_TRUE(h.wait_until([&] { return h.cursor().row == 10 && h.cursor().col == 16; }))
      << "the group's field follows";
  h.send("\rn");
  finish_with_no_ranks(h);
  EXPECT_NE(run.app_file().find("Previous Group and Orientation : \r\n"), std::string::npos);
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

TEST(FormInput, BreakAtALineFieldEndsWithNothingWritten) {
  FormRun run;
  e2e::Harness& h = run.h;
  ASSERT_TRUE(start(run)) << h.error();
  h.send("Jean\rTarn");
  h.send(e2e::key::CtrlC);
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(cells(h, 4, 25, 11), "Tarn*Break*");
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_TRUE(run.dir_empty()) << "no application file";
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
