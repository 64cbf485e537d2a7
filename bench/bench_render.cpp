// Rendering speed of render_ansi on a full 60000-byte text, side by side with libvterm
// parsing the same bytes into a screen of 400 rows of 80 columns.
//
// Texts: "art" (synthetic rows of colour sequences, ESC[nC gaps, block glyphs and line
// feeds, or the file named by the environment variable ZRX_ART or the first argument,
// read as DOS text) and "worst" (long parameter runs, cursor moves and erases).
#include <benchmark/benchmark.h>
#include <vterm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <unistd.h>

#include "picture/ansi.h"
#include "picture/load_and_render.h"
#include "picture/picture.h"

namespace {

const std::string kCsi = "\x1b[";

// Rows of art: each cell run in its own colours, gaps skipped with ESC[nC, now and then
// a step back up a row, every row ended by a line feed.
std::string synthetic_art() {
  static const char kGlyphs[] = "\xdb\xdb\xb2\xb1\xb0\xdc\xdf\xdd\xde  ZyRNoX";
  std::mt19937 rng(7);
  std::string text;
  while (text.size() < size_t(kTextBytes)) {
    for (int col = 0; col < 79;) {
      const int run = 1 + int(rng() % 9);
      if (rng() % 6 == 0) {
        text += kCsi + std::to_string(run) + "C";
      } else {
        text += kCsi + (rng() % 2 ? "0;1;" : "0;") + std::to_string(30 + rng() % 8) + ";" +
                std::to_string(40 + rng() % 8) + "m";
        for (int k = 0; k < run; ++k) text += kGlyphs[rng() % (sizeof kGlyphs - 1)];
      }
      col += run;
    }
    if (rng() % 16 == 0) text += kCsi + "A" + kCsi + "40D\xdc";
    text += "\n";
  }
  return text.substr(0, kTextBytes);
}

// Long parameter runs, moves in every direction, positions, save and restore, erases.
std::string worst_case() {
  static const char* const kPieces[] = {
      "1234567;7654321;31;44;5;0;1;33;40;37;1;1;99999m", "3A", "12C", "2B", "5D",
      "10;20H", "s", "u", "3;1H", "K", "32767B", "0;0H", "?7h", "1;2;3;4;5;6;7;8;9;10;11;12m",
  };
  std::string text;
  for (size_t k = 0; text.size() < size_t(kTextBytes); ++k)
    text += kCsi + kPieces[k % (sizeof kPieces / sizeof *kPieces)] + "\b";
  return text.substr(0, kTextBytes);
}

// The file loaded as the viewer loads it, as a string (empty when it cannot be opened).
std::string read_art_file(const char* path) {
  FileSource source(path);
  if (source.error() != 0) return {};
  static Picture picture;
  load_picture(source, picture);
  return std::string(picture.text.begin(), picture.text.end());
}

const char* art_path = nullptr;

const std::string& art_text() {
  static const std::string text = art_path ? read_art_file(art_path) : synthetic_art();
  return text;
}
const std::string& worst_text() {
  static const std::string text = worst_case();
  return text;
}

void report_rate(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
  state.counters["MB/s"] = benchmark::Counter(double(state.iterations()) * double(bytes) / 1e6,
                                              benchmark::Counter::kIsRate);
}

// A picture of the text, loaded as the viewer loads a file.
struct Loaded {
  Picture picture;
  PageStore page;  // the classic page
  PageCursor saved;
  int max_row = 0;
};

std::unique_ptr<Loaded> load(const std::string& text) {
  auto l = std::make_unique<Loaded>();
  MemorySource source(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  l->max_row = load_and_render(source, l->picture, l->page, l->saved).max_row;
  return l;
}

// render_ansi draws the same cells on every pass, so the page needs no clearing between.
void render(benchmark::State& state, const std::string& text) {
  auto l = load(text);
  for (auto _ : state) {
    benchmark::DoNotOptimize(render_ansi(l->picture.text, l->page.view(), l->saved));
    benchmark::ClobberMemory();
  }
  report_rate(state, text.size());
}

// Line feeds return to column 0 here too (new-line mode), as render_ansi does.
void vterm_parse(benchmark::State& state, const std::string& text) {
  VTerm* vt = vterm_new(kVirtualRows, 80);
  vterm_set_utf8(vt, 0);
  VTermScreen* screen = vterm_obtain_screen(vt);
  for (auto _ : state) {
    state.PauseTiming();
    vterm_screen_reset(screen, 1);
    vterm_input_write(vt, "\x1b[20h", 5);
    state.ResumeTiming();
    vterm_input_write(vt, text.data(), text.size());
  }
  vterm_free(vt);
  report_rate(state, text.size());
}

void BM_RenderArt(benchmark::State& s) { render(s, art_text()); }
void BM_VtermArt(benchmark::State& s) { vterm_parse(s, art_text()); }
void BM_RenderWorst(benchmark::State& s) { render(s, worst_text()); }
void BM_VtermWorst(benchmark::State& s) { vterm_parse(s, worst_text()); }
BENCHMARK(BM_RenderArt);
BENCHMARK(BM_VtermArt);
BENCHMARK(BM_RenderWorst);
BENCHMARK(BM_VtermWorst);

// The usual table, then each text's two rates side by side.
class SideBySide : public benchmark::ConsoleReporter {
 public:
  explicit SideBySide(OutputOptions options) : ConsoleReporter(options) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {  // a single run's rate, or the median of repetitions
      const auto it = r.counters.find("MB/s");
      if (it == r.counters.end()) continue;
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
        rates_[r.run_name.function_name] = it->second.value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    line("art", "BM_RenderArt", "BM_VtermArt");
    line("worst", "BM_RenderWorst", "BM_VtermWorst");
  }

 private:
  void line(const char* text, const char* ours, const char* theirs) {
    if (!rates_.count(ours) || !rates_.count(theirs)) return;
    const double a = rates_[ours], b = rates_[theirs];
    char out[128];
    std::snprintf(out, sizeof out, "%-6s render_ansi %8.1f MB/s   libvterm %7.1f MB/s   ratio %.1f\n",
                  text, a, b, b > 0 ? a / b : 0.0);
    GetOutputStream() << out;
  }
  std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  art_path = argc > 1 ? argv[1] : std::getenv("ZRX_ART");
  if (art_path && read_art_file(art_path).empty()) {
    std::fprintf(stderr, "cannot read %s\n", art_path);
    return 1;
  }
  std::printf("art: %s, %zu bytes, max_row %d; worst case: %zu bytes, max_row %d\n",
              art_path ? art_path : "synthetic", art_text().size(), load(art_text())->max_row,
              worst_text().size(), load(worst_text())->max_row);
  std::fflush(stdout);
  SideBySide reporter(isatty(1) ? SideBySide::OO_ColorTabular : SideBySide::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
