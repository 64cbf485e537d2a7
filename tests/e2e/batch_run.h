// A program run without a terminal, as zyrnox's --print, --info, --png, --help and the
// refusals run: its exit status and what it wrote to standard error and standard output.
#pragma once
#include <string>
#include <vector>

#include "tests/e2e/harness/harness.h"

namespace e2e {

struct Outcome {
  int status;
  std::string err, out;
};

// `program` with `args` in `cwd`, standard input closed; status -1 when it does not end.
inline Outcome batch_run(const std::string& program, const std::string& cwd,
                         std::vector<std::string> args) {
  Options o;
  o.program = program;
  o.cwd = cwd;
  o.args = std::move(args);
  o.no_tty = true;
  Harness h(o);
  h.close_input();
  if (!h.wait_exit()) return {-1, "no exit", ""};
  return {h.exit_code(), h.err_bytes(), h.out_bytes()};
}

// The same for zyrnox.
inline Outcome zyrnox_batch(const std::string& cwd, std::vector<std::string> args) {
  return batch_run(ZRX_BINARY_DIR "/zyrnox", cwd, std::move(args));
}

}  // namespace e2e
