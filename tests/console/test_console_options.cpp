/*
 * Feeds single command-line arguments to console_take_option and checks the verdict it returns and
 * the fields it fills. The verdict tells an argument that is not its own from a bad value, and
 * whether the argument after it was used up as well. The table of verdicts starts each row from
 * fresh options, while the check of the fields keeps one object through several calls.
 */
#include "console/console_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
  const char* arg;
  // Null where no argument follows.
  const char* next;
  OptionTaken want;
};

TEST(ConsoleOptions, TakesItsOwnAndLeavesTheRest) {
  // Only --door may take its value from the next argument; --charset and --idle need the "=", so
  // without it they are No, not Bad. An empty value is Bad in either form of --door. Idle minutes
  // run from 0 to 1440, digits only.
  const std::vector<Case> cases = {
      {"--charset=cp437", nullptr, OptionTaken::Yes},
      {"--charset=ibm437", nullptr, OptionTaken::Yes},
      {"--charset=utf-8", nullptr, OptionTaken::Yes},
      {"--charset=ascii", nullptr, OptionTaken::Yes},
      {"--charset=latin1", nullptr, OptionTaken::Bad},
      {"--charset=", nullptr, OptionTaken::Bad},
      {"--charset", "cp437", OptionTaken::No},
      {"--door", "/tmp/node1/door32.sys", OptionTaken::WithValue},
      {"--door", nullptr, OptionTaken::Bad},
      {"--door", "", OptionTaken::Bad},
      {"--door=DOOR.SYS", "x", OptionTaken::Yes},
      {"--door=", nullptr, OptionTaken::Bad},
      {"--doors", "x", OptionTaken::No},
      {"--idle=5", nullptr, OptionTaken::Yes},
      {"--idle=0", nullptr, OptionTaken::Yes},
      {"--idle=1440", nullptr, OptionTaken::Yes},
      {"--idle=1441", nullptr, OptionTaken::Bad},
      {"--idle=-1", nullptr, OptionTaken::Bad},
      {"--idle=5m", nullptr, OptionTaken::Bad},
      {"--idle", "5", OptionTaken::No},
      {"--ice", nullptr, OptionTaken::No},
      {"picture.ans", nullptr, OptionTaken::No},
  };
  for (const Case& c : cases) {
    ConsoleOptions o;
    EXPECT_EQ(console_take_option(c.arg, c.next, o), c.want) << c.arg;
  }
}

TEST(ConsoleOptions, ValuesLandInTheirFields) {
  ConsoleOptions o;
  console_take_option("--charset=cp437", nullptr, o);
  console_take_option("--door", "/bbs/node3/DOOR32.SYS", o);
  console_take_option("--idle=12", nullptr, o);
  EXPECT_EQ(o.charset, Charset::Cp437);
  EXPECT_EQ(o.door_file, "/bbs/node3/DOOR32.SYS");
  EXPECT_EQ(o.idle_minutes, 12);
  // Given again, an option replaces its earlier value, whichever form brought it.
  console_take_option("--charset=utf8", nullptr, o);
  console_take_option("--door=DORINFO1.DEF", nullptr, o);
  EXPECT_EQ(o.charset, Charset::Utf8);
  EXPECT_EQ(o.door_file, "DORINFO1.DEF");
}

}  // namespace
