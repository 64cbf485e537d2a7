// --png speed: the pictures of the art corpus (the folder in ZRX_ART_CORPUS, else
// ../shared/art-corpus beside the project, else the bundled art/; read where they are,
// never copied into the project; the run's context line names the one taken)
// drawn and written as PNG files into a temporary folder, one thread (and the whole run
// of --png on all processors). "ms_per_25_rows" is the time of a 25-row screenful of
// the picture; the target is under 2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_art.h"
#include "bench/bench_main.h"
#include "image/png_page.h"
#include "output/by_name.h"
#include "output/print.h"

namespace {

namespace fs = std::filesystem;

fs::path corpus_dir() {
  if (const char* dir = std::getenv("ZRX_ART_CORPUS")) return dir;
  for (const fs::path& p : {fs::path(ZRX_SOURCE_DIR) / "../shared/art-corpus",
                           fs::path(ZRX_SOURCE_DIR) / "../../shared/art-corpus"})
    if (fs::is_directory(p)) return p;
  return fs::path(ZRX_SOURCE_DIR) / "art";
}

// The corpus's pictures in name order: every file but its README and a menu list.
std::vector<fs::path> corpus_files() {
  std::vector<fs::path> files;
  std::error_code ec;
  const fs::path dir = corpus_dir();
  if (dir.empty()) return files;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().filename() != "README.md" &&
        e.path().filename() != "mv.dat")
      files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

const std::vector<fs::path>& corpus() {
  static const std::vector<fs::path> files = corpus_files();
  return files;
}

struct Picture {
  std::vector<uint8_t> cells;
  int rows = 0;
};

// The rows --print writes, as the viewer's interpreter draws them.
Picture picture_of(const fs::path& file) {
  const int used = bench_art::load_file(file.c_str());
  Picture p;
  p.rows = print_last_row(bench_art::page().view(), used - 1) + 1;
  p.cells.assign(bench_art::cells(), bench_art::cells() + p.rows * kRowBytes);
  return p;
}

const fs::path& out_dir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("bench-png-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

void write_pictures(benchmark::State& state, const ImageOptions& opt) {
  const auto i = size_t(state.range(0));
  if (i >= corpus().size()) {
    state.SkipWithError("no such corpus file (ZRX_ART_CORPUS names the folder)");
    return;
  }
  const Picture pic = picture_of(corpus()[i]);
  const std::string out = (out_dir() / (corpus()[i].filename().string() + ".png")).string();
  std::string error;
  for (auto _ : state)
    if (!write_page_png_file(out, pic.cells.data(), pic.rows, opt, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  state.SetLabel(corpus()[i].filename().string());
  state.counters["rows"] = pic.rows;
  state.counters["png_bytes"] = double(fs::file_size(out));
  state.counters["ms_per_25_rows"] = benchmark::Counter(
      pic.rows / 25.0 / 1000.0,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PngFile(benchmark::State& state) { write_pictures(state, {}); }
void BM_PngFile9Dots(benchmark::State& state) {
  write_pictures(state, {PcFontId::Vga, true, 1, false, false});
}

// Encoding alone, to /dev/null: all the corpus's pictures one after the other.
void BM_PngEncodeCorpus(benchmark::State& state) {
  std::vector<Picture> pics;
  int rows = 0;
  for (const fs::path& f : corpus()) {
    pics.push_back(picture_of(f));
    rows += pics.back().rows;
  }
  std::FILE* null = std::fopen("/dev/null", "wb");
  if (pics.empty() || !null) {
    state.SkipWithError("no corpus or no /dev/null");
    if (null) std::fclose(null);
    return;
  }
  const ImageOptions opt{PcFontId::Vga, state.range(0) != 0, 1, false, false};
  std::string error;
  for (auto _ : state)
    for (const Picture& p : pics) write_page_png(null, p.cells.data(), p.rows, opt, error);
  std::fclose(null);
  state.SetLabel(state.range(0) ? "9 dots" : "8 dots");
  state.counters["rows"] = rows;
  state.counters["ms_per_25_rows"] = benchmark::Counter(
      rows / 25.0 / 1000.0,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PngEncodeCorpus)->Arg(0)->Arg(1)->ArgName("nine");

// zyrnox --png over the whole corpus: reading, drawing in order, encoding on all
// processors, writing; wall-clock time.
void BM_RunPngCorpus(benchmark::State& state) {
  std::vector<std::string> files;
  int rows = 0;
  for (const fs::path& f : corpus()) {
    files.push_back(f.string());
    rows += picture_of(f).rows;
  }
  if (files.empty()) {
    state.SkipWithError("no corpus (ZRX_ART_CORPUS names the folder)");
    return;
  }
  PngRequest req;
  req.output_dir = out_dir().string();
  const std::vector<PngInput> inputs = png_inputs_of_files(files);
  for (auto _ : state)
    if (run_png(inputs, req, stderr) != 0) {
      state.SkipWithError("run_png failed");
      break;
    }
  state.counters["files"] = double(files.size());
  state.counters["ms_per_25_rows"] = benchmark::Counter(
      rows / 25.0 / 1000.0,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunPngCorpus)->UseRealTime();

void corpus_args(benchmark::internal::Benchmark* b) {
  for (size_t i = 0; i < std::max<size_t>(corpus().size(), 1); ++i) b->Arg(int64_t(i));
}
BENCHMARK(BM_PngFile)->Apply(corpus_args)->ArgName("file");
BENCHMARK(BM_PngFile9Dots)->Apply(corpus_args)->ArgName("file");

}  // namespace

int main(int argc, char** argv) {
  benchmark::AddCustomContext("corpus", corpus_dir().lexically_normal().string());
  return bench_main::run_then_remove(argc, argv, out_dir());
}
