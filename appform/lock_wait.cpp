#include "appform/lock_wait.h"

#include <string>

#include "console/console.h"

void ConsoleLockWait::held() {
  write_line("");
  write_line("ZYRNOX.APP is in use by another program; waiting (Ctrl+C quits)...");
}

bool ConsoleLockWait::pause(int ms) {
  wait_for_key(ms);
  for (std::string key = poll_key(); !key.empty(); key = poll_key()) {
    if (key == "\x03") return false;
  }
  return true;
}
