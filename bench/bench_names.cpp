// Names from the shell: `zyrnox --print DIR/*` in a folder of 1,000 and of 10,000
// pictures hands the program every name. The targets of all of them, spelt as the folder
// holds them (/0) and in capitals, which only the folder's listing finds (/1). The time a
// name stays the same from 1,000 to 10,000 names: nothing grows with their square.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "sources/targets.h"

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
  static const fs::path dir =
      fs::temp_directory_path() / ("zrx-bench-names-" + std::to_string(getpid()));
  return dir;
}

// The names of a folder of `count` small pictures, made once for each count.
std::vector<std::string> names(int count, bool capitals) {
  const fs::path dir = folder() / std::to_string(count);
  std::vector<std::string> out;
  const bool made = fs::exists(dir);
  fs::create_directories(dir);
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "pic%05d.ans", i);
    const std::string path = (dir / name).string();
    if (!made) std::ofstream(path) << "\x1B[1;33mZyRNoX\r\n";
    std::string given = path;
    if (capitals) {
      for (size_t k = given.size() - 11; k < given.size(); ++k)
        given[k] = char(std::toupper(static_cast<unsigned char>(given[k])));
    }
    out.push_back(given);
  }
  return out;
}

void BM_TargetsOfNames(benchmark::State& state) {
  const std::vector<std::string> given = names(int(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    FolderNames folders;
    std::vector<std::string> notes;
    size_t found = 0;
    for (const std::string& name : given) found += targets_of(name, notes, &folders).size();
    if (found != given.size()) state.SkipWithError("a name was not found");
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(given.size()));
}
BENCHMARK(BM_TargetsOfNames)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::run_then_remove(argc, argv, folder()); }
