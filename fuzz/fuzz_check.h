// What a fuzz target does when the code under test breaks what it promises: it names
// the promise on standard error and aborts, so that libFuzzer keeps the input.
#pragma once
#include <cstdio>
#include <cstdlib>

// Keeps the checks' and models' own branches out of the fuzzer's coverage.
#define NO_PROBES __attribute__((no_sanitize("coverage")))

namespace fuzz {

NO_PROBES inline void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
  }
}

}  // namespace fuzz
