// Art packs: a ZIP of 100 pictures of about 30 KB each (3 MB of art), built by the
// benchmark from synthetic ANSI art with SAUCE records, deflated (/0, about 1 MB) and
// stored (/1, 3 MB). Opening the pack as `zyrnox PACK` does until its first picture is
// drawn in the page, and making the --menu entries of its members, SAUCE records
// included (99 entries, the 100th counted as left out).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "tests/support/pack_builder.h"
#include "picture/ansi.h"
#include "output/extras.h"
#include "picture/load_and_render.h"
#include "picture/picture.h"
#include "viewer/place_menu.h"
#include "sources/targets.h"

namespace {

constexpr int kMembers = 100;
constexpr size_t kMemberBytes = 30000;

// Rows of coloured runs of blocks, shades and letters, each row ended by CR LF, as dense
// pictures are made; then Ctrl-Z and a SAUCE record.
std::string picture(uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < kMemberBytes) {
    for (int col = 0; col < 80;) {
      s += "\x1B[" + std::to_string(30 + rng() % 8) + ";" + std::to_string(40 + rng() % 8) + "m";
      for (int run = 1 + int(rng() % 3); run > 0 && col < 80; --run, ++col)
        s += char(0xB0 + rng() % 48);
    }
    s += "\r\n";
  }
  std::string rec(128, ' ');
  auto put = [&rec](size_t at, const std::string& text) { rec.replace(at, text.size(), text); };
  put(0, "SAUCE00");
  put(7, "Picture " + std::to_string(seed));  // title
  put(42, "Zyx");                             // author
  put(62, "ZyRNoX");                          // group
  return s + "\x1A" + rec;
}

// The packs, written once into a temporary folder: deflated (0) and stored (1).
std::string make_pack(test_support::PackForm form, const char* file) {
  std::vector<test_support::PackFile> files;
  for (int k = 0; k < kMembers; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "ZX-%03d.ANS", k);
    files.push_back({name, picture(uint32_t(k + 1))});
  }
  std::string dir = (std::filesystem::temp_directory_path() /
                     ("zrx-bench-pack-" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dir);
  std::string p = dir + "/" + file;
  std::string bytes = test_support::build_pack(form, files);
  std::FILE* f = std::fopen(p.c_str(), "wb");
  if (f) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return p;
}

const std::string& pack_path(int64_t stored) {
  static const std::string paths[] = {
      make_pack(test_support::PackForm::ZipDeflated, "deflated.zip"),
      make_pack(test_support::PackForm::ZipStored, "stored.zip")};
  return paths[stored];
}

void pack_counters(benchmark::State& state) {
  std::error_code ec;
  state.counters["pack_MB"] =
      double(std::filesystem::file_size(pack_path(state.range(0)), ec)) / 1e6;
  state.counters["art_MB"] = double(kMembers) * double(kMemberBytes) / 1e6;
}

// `zyrnox pack.zip` up to the first picture in the page: the pack recognised and listed,
// its members sorted, the first one read and drawn.
void BM_PackFirstPicture(benchmark::State& state) {
  PageStore page;
  auto pic = std::make_unique<Picture>();
  for (auto _ : state) {
    std::vector<std::string> notes;
    std::vector<Target> targets = targets_of(pack_path(state.range(0)), notes);
    std::string problem;
    std::unique_ptr<PictureSource> src = open_target(targets.at(0), problem);
    PageCursor saved;
    RenderResult drawn = load_and_render(*src, *pic, page, saved);
    benchmark::DoNotOptimize(drawn);
    if (targets.size() != kMembers || !pic->sauce) state.SkipWithError("pack not read whole");
  }
  pack_counters(state);
}
BENCHMARK(BM_PackFirstPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// `zyrnox --menu pack.zip` up to its entries: every member read for its SAUCE record.
void BM_PackMenuEntries(benchmark::State& state) {
  for (auto _ : state) {
    PlaceMenu menu;
    build_place_menu(pack_path(state.range(0)), menu);
    benchmark::DoNotOptimize(menu);
    if (menu.entries.size() + menu.left_out != kMembers || menu.entries[0].description.empty())
      state.SkipWithError("entries not made");
  }
  pack_counters(state);
}
BENCHMARK(BM_PackMenuEntries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// `zyrnox --info PACK` over a pack of 2000 small stored members: every member read for
// its SAUCE record, in the order of their names. Read one at a time from the pack's
// start, this took about 19 s on this machine; one pass takes milliseconds.
void BM_PackInfoWalk(benchmark::State& state) {
  static const std::string path = [] {
    std::vector<test_support::PackFile> files;
    for (int k = 1999; k >= 0; --k) {
      char name[16];
      std::snprintf(name, sizeof name, "F%04d.ANS", k);
      files.push_back({name, "row " + std::to_string(k) + "\r\n"});
    }
    std::string p = std::filesystem::path(pack_path(1)).parent_path() / "many.zip";
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::string bytes = test_support::build_pack(test_support::PackForm::ZipStored, files);
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return p;
  }();
  std::FILE* sink = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    std::vector<std::string> notes;
    std::vector<Target> targets = targets_of(path, notes);
    if (targets.size() != 2000 || info_targets(targets, sink, sink) != 0)
      state.SkipWithError("pack not read whole");
  }
  if (sink) std::fclose(sink);
  state.counters["members"] = 2000;
}
BENCHMARK(BM_PackInfoWalk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench_main::run_then_remove(argc, argv,
                                     std::filesystem::path(pack_path(0)).parent_path());
}
