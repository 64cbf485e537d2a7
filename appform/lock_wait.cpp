// The wait while another run holds the application file.
#include "appform/lock_wait.h"

#include <chrono>
#include <string>
#include <thread>

#include "console/console.h"

void ConsoleLockWait::held() {
  write_line("");
  write_line("ZYRNOX.APP is in use by another program; waiting (Ctrl+C quits)...");
}

// Keys typed meanwhile are looked at first, then it sleeps: a key wait would end the
// program where a script's input has run out, and the form no longer needs input. The
// session's end stops the wait as a Break does; the console keeps that end for main.
bool ConsoleLockWait::pause(int ms) {
  while (true) {
    const OrEnd<std::optional<PcKey>> key = poll_key();
    if (!key) return false;
    if (!*key) break;
    if ((*key)->ch == pckey::kCtrlC) return false;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return true;
}
