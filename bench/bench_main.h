// The main of a benchmark that writes files: runs the benchmarks, then removes the folder
// they wrote into.
#pragma once
#include <benchmark/benchmark.h>

#include <filesystem>
#include <system_error>

namespace bench_main {

inline int run_then_remove(int argc, char** argv, const std::filesystem::path& folder) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return 0;
}

}  // namespace bench_main
