// --print throughput in each colour form: the largest bundled picture rendered and
// written as UTF-8 with SGR colours (from memory, and the whole run over the file), and
// the printing alone of a dense synthetic page. "s_per_MB" is the time per megabyte of
// the file (of the output for the synthetic page).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_art.h"
#include "picture/ansi.h"
#include "output/by_name.h"
#include "picture/picture.h"
#include "output/print.h"

namespace {

namespace fs = std::filesystem;

// The largest .ans file of the bundled art, or an empty path.
std::string largest_art() {
  std::string best;
  std::uintmax_t best_size = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(ZRX_SOURCE_DIR "/art", ec)) {
    if (e.path().extension() != ".ans" || !e.is_regular_file()) continue;
    if (e.file_size() > best_size) {
      best = e.path().string();
      best_size = e.file_size();
    }
  }
  return best;
}

const ColorMode kModes[] = {ColorMode::Truecolor, ColorMode::Colors256, ColorMode::Colors16,
                            ColorMode::None};

void per_megabyte(benchmark::State& state, double bytes) {
  state.counters["s_per_MB"] = benchmark::Counter(
      bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Render and print from the text in memory, as run_print does after reading the file.
void BM_RenderAndPrint(benchmark::State& state) {
  ColorMode mode = kModes[state.range(0)];
  std::string path = largest_art();
  FileSource source(path.c_str());
  if (path.empty() || source.error() != 0) {
    state.SkipWithError("no bundled art");
    return;
  }
  auto picture = std::make_unique<Picture>();
  load_picture(source, *picture);
  PageStore& page = bench_art::page();
  std::string out;
  for (auto _ : state) {
    page.reset(kCols, kVirtualRows);
    PageCursor saved;
    const RenderResult drawn = render_ansi(picture->text, page.view(), saved);
    out.clear();
    append_print_picture(out, page.view(), drawn.max_row, mode, false);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(fs::path(path).filename().string());
  state.counters["out_bytes"] = double(out.size());
  state.SetBytesProcessed(int64_t(state.iterations() * fs::file_size(path)));
  per_megabyte(state, double(fs::file_size(path)));
}
BENCHMARK(BM_RenderAndPrint)->DenseRange(0, 3)->ArgName("mode");

// The whole run over the file: SAUCE, reading, render and print, written to /dev/null.
void BM_RunPrintFile(benchmark::State& state) {
  ColorMode mode = kModes[state.range(0)];
  std::string path = largest_art();
  std::FILE* null = std::fopen("/dev/null", "w");
  if (path.empty() || !null) {
    state.SkipWithError("no bundled art or no /dev/null");
    if (null) std::fclose(null);
    return;
  }
  PrintOptions opt;
  opt.colors = mode;
  for (auto _ : state) benchmark::DoNotOptimize(run_print({path}, opt, null, stderr));
  std::fclose(null);
  state.SetLabel(fs::path(path).filename().string());
  state.SetBytesProcessed(int64_t(state.iterations() * fs::file_size(path)));
  per_megabyte(state, double(fs::file_size(path)));
}
BENCHMARK(BM_RunPrintFile)->DenseRange(0, 3)->ArgName("mode");

// Printing alone, over a dense synthetic page of 400 full rows; per megabyte of output.
void BM_PrintDensePage(benchmark::State& state) {
  ColorMode mode = kModes[state.range(0)];
  bench_art::synthetic(3);
  std::string out;
  for (auto _ : state) {
    out.clear();
    append_print_picture(out, bench_art::page().view(), kVirtualRows, mode, false);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["out_bytes"] = double(out.size());
  state.SetBytesProcessed(int64_t(state.iterations() * out.size()));
  per_megabyte(state, double(out.size()));
}
BENCHMARK(BM_PrintDensePage)->DenseRange(0, 3)->ArgName("mode");

}  // namespace

BENCHMARK_MAIN();
