// Presenter cost: bytes sent and time for a frame where every cell changed and for one
// where a single row changed, in each colour mode.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_art.h"

namespace {

const char* mode_name(ColorMode m) {
  switch (m) {
    case ColorMode::Truecolor: return "24-bit";
    case ColorMode::Colors256: return "256";
    case ColorMode::Colors16: return "16";
    case ColorMode::None: return "none";
  }
  return "";
}

// Two 25-row frames whose every cell differs.
struct FramePair {
  std::unique_ptr<Frame> a = std::make_unique<Frame>(), b = std::make_unique<Frame>();
  FramePair() {
    bench_art::synthetic(1);
    bench_art::window_frame(*a, 0, 25);
    bench_art::window_frame(*b, 200, 25);
    for (int i = 0; i < kPageBytes; i += 2)
      if (a->cells[i] == b->cells[i] && a->cells[i + 1] == b->cells[i + 1])
        b->cells[i] = a->cells[i] == 'x' ? 'y' : 'x';
    // the status lines too
    for (int i = 0; i < kRowBytes; i += 2) b->cells[i + 1] = 0x4E;
  }
};

// Shows `first`, then alternates between `second` and `first`, measuring each frame.
// `floor`: the UTF-8 text and colour changes of the rows that differ, the least to send.
void run(benchmark::State& state, const Frame& first, const Frame& second, int changed_row,
         int changed_rows) {
  ColorMode mode = ColorMode(state.range(0));
  const TermAbilities abilities{mode};
  TermSize size{25, 80};
  PresenterState st;
  std::string out;
  present_frame(out, st, first, abilities, size);
  size_t bytes = 0;
  bool flip = false;
  for (auto _ : state) {
    out.clear();
    present_frame(out, st, flip ? first : second, abilities, size);
    flip = !flip;
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = benchmark::Counter(double(bytes), benchmark::Counter::kAvgIterations);
  state.counters["floor"] =
      double(bench_art::text_and_colour_bytes(second, mode, changed_row, changed_rows));
  state.SetLabel(mode_name(mode));
}

void BM_EveryCellChanged(benchmark::State& state) {
  FramePair p;
  run(state, *p.a, *p.b, 0, 25);
}

void BM_OneRowChanged(benchmark::State& state) {
  FramePair p;
  auto c = std::make_unique<Frame>(*p.a);
  std::memcpy(c->cells + 12 * kRowBytes, p.b->cells + 12 * kRowBytes, kRowBytes);
  run(state, *p.a, *c, 12, 1);
}

void BM_FullRepaint(benchmark::State& state) {
  FramePair p;
  ColorMode mode = ColorMode(state.range(0));
  PresenterState st;
  std::string out;
  size_t bytes = 0;
  for (auto _ : state) {
    out.clear();
    presenter_invalidate(st);
    present_frame(out, st, *p.a, TermAbilities{mode}, TermSize{25, 80});
    bytes += out.size();
  }
  state.counters["bytes"] = benchmark::Counter(double(bytes), benchmark::Counter::kAvgIterations);
  state.counters["floor"] = double(bench_art::text_and_colour_bytes(*p.a, mode, 0, 25));
  state.SetLabel(mode_name(mode));
}

#define MODES DenseRange(0, 2)
BENCHMARK(BM_EveryCellChanged)->MODES;
BENCHMARK(BM_OneRowChanged)->MODES;
BENCHMARK(BM_FullRepaint)->MODES;

}  // namespace

BENCHMARK_MAIN();
