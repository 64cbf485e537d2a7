// Reading mv.dat: a list of 99 entries, and lists that never end or are huge (a link to
// /dev/zero, a sparse file of 8 GiB), which the byte budget cuts off.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "viewer/menu_reader.h"

namespace {

MenuEntry g_table[kMenuSlots];

void load(benchmark::State& state, const std::string& path) {
  int count = 0;
  for (auto _ : state) {
    count = load_menu(path.c_str(), g_table);
    benchmark::DoNotOptimize(count);
  }
  state.counters["entries"] = count;
}

// A file in a fresh folder under the temporary directory, removed at exit.
struct BenchFile {
  std::string dir, path;
  BenchFile() {
    char tmpl[] = "/tmp/zrx-bench-menu-XXXXXX";
    dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    path = dir + "/mv.dat";
  }
  ~BenchFile() {
    unlink(path.c_str());
    rmdir(dir.c_str());
  }
};

void BM_NinetyNineEntries(benchmark::State& state) {
  BenchFile f;
  std::FILE* out = std::fopen(f.path.c_str(), "w");
  for (int i = 0; out && i < 99; ++i)
    std::fprintf(out, "pic%02d.ans The picture number %d of the pack\r\n", i, i);
  if (out) std::fprintf(out, "*\r\n"), std::fclose(out);
  load(state, f.path);
}
BENCHMARK(BM_NinetyNineEntries)->Unit(benchmark::kMicrosecond);

void BM_DevZero(benchmark::State& state) { load(state, "/dev/zero"); }
BENCHMARK(BM_DevZero)->Unit(benchmark::kMicrosecond);

void BM_HugeSparseFile(benchmark::State& state) {
  BenchFile f;
  std::FILE* out = std::fopen(f.path.c_str(), "w");
  if (out) std::fputs("a.ans First\nb.ans Second\n", out), std::fclose(out);
  if (truncate(f.path.c_str(), 8LL << 30) != 0) state.SkipWithError("cannot make the file");
  load(state, f.path);
}
BENCHMARK(BM_HugeSparseFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
