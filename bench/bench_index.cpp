// zyrnox --index over a generated tree of packs: 4 folders of 10 ZIPs of 100 pictures
// each (4000 pictures of 2 to 30 KB of dense ANSI art, one in three with a SAUCE record,
// deflated), and the same pictures loose in folders. Reports pictures a second; the
// index writes to /dev/null.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "output/index.h"
#include "tests/support/pack_builder.h"

namespace {

constexpr int kFolders = 4, kPacks = 10, kMembers = 100;
constexpr int kPictures = kFolders * kPacks * kMembers;

// Rows of coloured runs of blocks and shades ended by CR LF, to about `bytes`; a SAUCE
// record after a Ctrl-Z on every third.
std::string picture(uint32_t seed, size_t bytes) {
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < bytes) {
    for (int col = 0; col < 80;) {
      s += "\x1B[" + std::to_string(30 + rng() % 8) + ";" + std::to_string(40 + rng() % 8) + "m";
      for (int run = 1 + int(rng() % 3); run > 0 && col < 80; --run, ++col)
        s += char(0xB0 + rng() % 48);
    }
    s += "\r\n";
  }
  if (seed % 3 != 0) return s;
  std::string rec(128, ' ');
  auto put = [&rec](size_t at, const std::string& text) { rec.replace(at, text.size(), text); };
  put(0, "SAUCE00");
  put(7, "Picture " + std::to_string(seed));
  put(42, "Zyx");
  put(62, "ZyRNoX");
  put(82, "19940512");
  return s + "\x1A" + rec;
}

std::filesystem::path root() {
  static const std::filesystem::path p =
      std::filesystem::temp_directory_path() / ("zrx-bench-index-" + std::to_string(getpid()));
  return p;
}

bool write(const std::filesystem::path& p, const std::string& bytes) {
  std::FILE* f = std::fopen(p.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// "packs" (the ZIPs) and "loose" (the same pictures as files), made once.
const std::filesystem::path& tree(bool packed) {
  static const bool made = [] {
    uint32_t seed = 1;
    for (int d = 0; d < kFolders; ++d) {
      const auto packs = root() / "packs" / ("year" + std::to_string(1994 + d));
      std::filesystem::create_directories(packs);
      for (int p = 0; p < kPacks; ++p) {
        const auto loose = root() / "loose" / ("year" + std::to_string(1994 + d)) /
                           ("pack" + std::to_string(p));
        std::filesystem::create_directories(loose);
        std::vector<test_support::PackFile> files;
        for (int m = 0; m < kMembers; ++m, ++seed) {
          char name[16];
          std::snprintf(name, sizeof name, "ZX-%03d.ANS", m);
          const std::string bytes = picture(seed, 2000 + seed * 7919 % 28000);
          files.push_back({name, bytes});
          if (!write(loose / name, bytes)) return false;
        }
        const std::string zip = test_support::build_pack(test_support::PackForm::ZipDeflated, files);
        if (!write(packs / ("pack" + std::to_string(p) + ".zip"), zip)) return false;
      }
    }
    return true;
  }();
  static const std::filesystem::path packs = root() / "packs", loose = root() / "loose";
  if (!made) std::fprintf(stderr, "bench_index: the tree could not be written\n");
  return packed ? packs : loose;
}

int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Arg 0: the tree of packs; 1: the loose pictures.
void BM_IndexTree(benchmark::State& state) {
  const std::string place = tree(state.range(0) == 0).string();
  std::FILE* sink = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    if (run_index({place}, IndexRequest{}, sink, sink, now_ms) != 0)
      state.SkipWithError("the tree was not indexed whole");
  }
  if (sink) std::fclose(sink);
  state.SetItemsProcessed(state.iterations() * kPictures);
  state.counters["pictures"] = kPictures;
}
BENCHMARK(BM_IndexTree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench_main::run_then_remove(argc, argv, root()); }
