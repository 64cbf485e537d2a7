// A shell command run for a test: its output (standard error too) and its exit status.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test_support {

// Runs `command` through the shell; `output` gets all it wrote. The exit status, or -1
// when it could not be started or did not exit.
inline int run_shell(const std::string& command, std::string& output) {
  output.clear();
  std::FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[512];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_support
