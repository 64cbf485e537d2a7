// zyrnox run without a terminal, as --print, --info, --png and the refusals run: its exit
// status and what it wrote to standard error and standard output.
#pragma once
#include <string>
#include <vector>

#include "tests/e2e/harness/harness.h"

namespace e2e {

struct Outcome {
  int status;
  std::string err, out;
};

// zyrnox with `args` in `cwd`, standard input closed; status -1 when it does not end.
inline Outcome zyrnox_batch(const std::string& cwd, std::vector<std::string> args) {
  Options o;
  o.program = ZRX_BINARY_DIR "/zyrnox";
  o.cwd = cwd;
  o.args = std::move(args);
  o.no_tty = true;
  Harness h(o);
  h.close_input();
  if (!h.wait_exit()) return {-1, "no exit", ""};
  return {h.exit_code(), h.err_bytes(), h.out_bytes()};
}

}  // namespace e2e
