// The code page 437 presenter of BBS callers: bytes sent and time for a frame where every
// cell changed, one where a single row changed, and the viewer's one-row scroll of a
// picture (with the 16-colour UTF-8 presenter's bytes beside it, as "utf8_bytes"). At
// 2400 bits a second a caller receives 240 bytes a second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "bench/bench_art.h"
#include "console/bbs_presenter.h"

namespace {

struct Frames {
  std::unique_ptr<Frame> a = std::make_unique<Frame>(), b = std::make_unique<Frame>();
};

// Alternates between `first` and `second` after showing `first`.
void run(benchmark::State& state, const Frame& first, const Frame& second) {
  BbsState st;
  std::string out;
  present_bbs(out, st, first, false);
  PresenterState utf8;
  std::string utf8_out;
  const TermAbilities sixteen{ColorMode::Colors16};
  present_frame(utf8_out, utf8, first, sixteen, TermSize{25, 80});
  utf8_out.clear();
  present_frame(utf8_out, utf8, second, sixteen, TermSize{25, 80});
  size_t bytes = 0;
  bool flip = false;
  for (auto _ : state) {
    out.clear();
    present_bbs(out, st, flip ? first : second, false);
    flip = !flip;
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = benchmark::Counter(double(bytes), benchmark::Counter::kAvgIterations);
  state.counters["utf8_bytes"] = double(utf8_out.size());
}

void BM_BbsEveryCellChanged(benchmark::State& state) {
  bench_art::synthetic(1);
  Frames f;
  bench_art::window_frame(*f.a, 0, 25);
  bench_art::window_frame(*f.b, 200, 25);
  run(state, *f.a, *f.b);
}

void BM_BbsOneRowChanged(benchmark::State& state) {
  bench_art::synthetic(1);
  Frames f;
  Frame other;
  bench_art::window_frame(*f.a, 0, 25);
  bench_art::window_frame(other, 200, 25);
  *f.b = *f.a;
  std::memcpy(f.b->cells + 12 * kRowBytes, other.cells + 12 * kRowBytes, kRowBytes);
  run(state, *f.a, *f.b);
}

// The bundled picture scrolled by one row, as Down in the viewer does.
void BM_BbsPictureScrolledOneRow(benchmark::State& state) {
  const int used = bench_art::load_file(ZRX_SOURCE_DIR "/art/zyrnox.ans");
  if (used == 0) {
    state.SkipWithError("art/zyrnox.ans cannot be read");
    return;
  }
  Frames f;
  bench_art::window_frame(*f.a, 0, 25);
  bench_art::window_frame(*f.b, 1, 25);
  run(state, *f.a, *f.b);
}

}  // namespace

BENCHMARK(BM_BbsEveryCellChanged);
BENCHMARK(BM_BbsOneRowChanged);
BENCHMARK(BM_BbsPictureScrolledOneRow);
BENCHMARK_MAIN();
