// The pixel displays: bytes and time of one scroll key (Down) for each protocol, and of
// the first frame of a picture, through the pixel presenter over a dense picture of the
// art corpus (ZRX_BENCH_PICTURE, else avg-alove.ans of ../shared/art-corpus, else the
// bundled helix; read where it is, never copied into the project; the context line names
// it) on an 80x25 terminal of 10x20-pixel cells (scale 1, 640x400 pixels); and the
// bytes a frame of --baud=115200 playback costs over it; scroll keys again with colours
// past the sixteen in every cell. Targets:
// kitty a few hundred bytes a key; a sixel frame encoded in under 5 ms. The sixel encoder
// is measured beside libsixel's on the same 640x400 frame with the same 16 registers.
// FirstFrameProgram: the real zyrnox --pixels in a pseudo-terminal that answers as kitty
// or xterm would, from its start to the end of its first frame's window.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sixel.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/bench_art.h"
#include "console/pixel_presenter.h"
#include "console/sixel.h"
#include "image/page_painter.h"

namespace {

constexpr TermSize kTerminal{25, 80};
constexpr CellPixels kCell{10, 20};
constexpr int kRows = 25;

using bench_art::picture_path;

int picture_rows() {
  static const int rows = [] {
    const std::string path = picture_path();
    benchmark::AddCustomContext("picture", path);
    return std::max(bench_art::load_file(path.c_str()), kRows + 1);
  }();
  return rows;
}

// Colours past the sixteen for every cell of the page, as TundraDraw and 24-bit ANSI
// give them: each side its attribute's VGA colour moved by the row, some 190 colours.
const std::vector<CellColour>& page_colours() {
  static const std::vector<CellColour> colours = [] {
    std::vector<CellColour> c(size_t(kVirtualRows) * kCols);
    auto moved = [](int vga, int row) {
      Rgb v = vga_rgb(vga);
      v.r = uint8_t(std::min(255, v.r + row % 8 * 4));
      return own_colour(v);
    };
    for (int r = 0; r < kVirtualRows; ++r)
      for (int k = 0; k < kCols; ++k) {
        const uint8_t attr = bench_art::cells()[size_t(cell_offset(r, k)) + 1];
        c[size_t(r * kCols + k)] = {moved(attr & 15, r), moved(attr >> 4 & 7, r + 3)};
      }
    return c;
  }();
  return colours;
}

PixelWindow window_at(int top, bool colours = false) {
  return {.cells = bench_art::cells(), .rows = kVirtualRows, .columns = kCols,
          .picture = 1, .top_row = top, .colours = colours ? page_colours().data() : nullptr};
}

// The frame of the window at `top`, with the page's colours past the sixteen or without.
void window_frame(Frame& frame, int top, bool colours) {
  bench_art::window_frame(frame, top, kRows);
  if (!colours) return;
  frame.colours.assign(size_t(kPageCells), CellColour{});
  for (int r = 1; r < kRows && top + r - 1 < kVirtualRows; ++r)
    std::copy_n(page_colours().begin() + long(top + r - 1) * kCols, kCols,
                frame.colours.begin() + long(r) * kCols);
}

void run_keys(benchmark::State& state, PixelProtocol protocol, bool colours = false) {
  const int rows = picture_rows();
  PixelPresenter presenter(protocol, make_page_painter({}));
  presenter.fit(kTerminal, kCell);
  Frame frame;
  std::string out;
  int top = 0;
  window_frame(frame, top, colours);
  presenter.show_window(window_at(top, colours));
  presenter.next(out, frame);
  size_t bytes = 0;
  for (auto _ : state) {
    top = (top + 1) % (rows - kRows);
    window_frame(frame, top, colours);
    presenter.show_window(window_at(top, colours));
    out.clear();
    presenter.next(out, frame);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_per_key"] =
      benchmark::Counter(double(bytes), benchmark::Counter::kAvgIterations);
}

void run_first_frame(benchmark::State& state, PixelProtocol protocol) {
  picture_rows();
  Frame frame;
  bench_art::window_frame(frame, 0, kRows);
  size_t bytes = 0;
  for (auto _ : state) {
    PixelPresenter presenter(protocol, make_page_painter({}));
    presenter.fit(kTerminal, kCell);
    presenter.show_window(window_at(0));
    std::string out;
    presenter.next(out, frame);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = benchmark::Counter(double(bytes), benchmark::Counter::kAvgIterations);
}

// --baud=115200 over the picture: 192 cells arrive a frame (11,520 a second in 60
// frames), the window following the drawing down as play_rows does; every frame's bytes
// counted, the window's rows the page's as far as they have arrived, blank below.
void run_playback(benchmark::State& state, PixelProtocol protocol) {
  constexpr int kCellsAFrame = 192;
  const int rows = std::min(picture_rows(), kVirtualRows);
  const int64_t cells = int64_t(rows) * kCols;
  std::vector<uint8_t> arrived(size_t(rows) * kRowBytes);
  size_t bytes = 0, frames = 0;
  for (auto _ : state) {
    PixelPresenter presenter(protocol, make_page_painter({}));
    presenter.fit(kTerminal, kCell);
    std::fill(arrived.begin(), arrived.end(), 0);
    std::string out;
    for (int64_t fed = kCellsAFrame;; fed += kCellsAFrame) {
      const int64_t now = std::min(fed, cells);
      std::memcpy(arrived.data(), bench_art::cells(), size_t(now) * kCellBytes);
      const int arrived_rows = int((now + kCols - 1) / kCols);
      const int top = std::max(0, arrived_rows - (kRows - 1));
      Frame frame;
      bench_art::window_frame(frame, top, kRows);
      for (int r = 1; r < kRows; ++r) {
        const int src = top + r - 1;
        uint8_t* to = frame.cells + r * kRowBytes;
        if (src < arrived_rows) std::memcpy(to, arrived.data() + size_t(src) * kRowBytes, kRowBytes);
        else std::memset(to, 0, kRowBytes);
      }
      out.clear();
      presenter.next(out, frame);
      bytes += out.size();
      ++frames;
      benchmark::DoNotOptimize(out.data());
      if (now == cells) break;
    }
  }
  state.counters["bytes_per_frame"] = double(bytes) / double(std::max<size_t>(frames, 1));
  state.counters["frames"] =
      benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
}

void BM_PlaybackKitty(benchmark::State& s) { run_playback(s, PixelProtocol::Kitty); }
void BM_PlaybackSixel(benchmark::State& s) { run_playback(s, PixelProtocol::Sixel); }
void BM_ScrollKeyKitty(benchmark::State& s) { run_keys(s, PixelProtocol::Kitty); }
void BM_ScrollKeySixel(benchmark::State& s) { run_keys(s, PixelProtocol::Sixel); }
void BM_ScrollKeyIterm(benchmark::State& s) { run_keys(s, PixelProtocol::Iterm); }
void BM_ScrollKeyKittyColours(benchmark::State& s) { run_keys(s, PixelProtocol::Kitty, true); }
void BM_ScrollKeySixelColours(benchmark::State& s) { run_keys(s, PixelProtocol::Sixel, true); }
void BM_ScrollKeyItermColours(benchmark::State& s) { run_keys(s, PixelProtocol::Iterm, true); }
void BM_FirstFrameKitty(benchmark::State& s) { run_first_frame(s, PixelProtocol::Kitty); }
void BM_FirstFrameSixel(benchmark::State& s) { run_first_frame(s, PixelProtocol::Sixel); }
void BM_FirstFrameIterm(benchmark::State& s) { run_first_frame(s, PixelProtocol::Iterm); }
BENCHMARK(BM_ScrollKeyKitty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollKeySixel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollKeyIterm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollKeyKittyColours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollKeySixelColours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollKeyItermColours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstFrameKitty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstFrameSixel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstFrameIterm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaybackKitty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaybackSixel)->Unit(benchmark::kMillisecond);

// One 640x400 frame of the picture as indexed pixels.
const IndexedImage& frame_image() {
  static const IndexedImage image = [] {
    picture_rows();
    Frame frame;
    bench_art::window_frame(frame, 0, kRows);
    IndexedImage img;
    make_page_painter({})->draw(frame.cells, kRows, kCols, 1, img);
    return img;
  }();
  return image;
}

void BM_SixelEncodeOurs(benchmark::State& state) {
  const IndexedImage& image = frame_image();
  std::string out;
  for (auto _ : state) {
    out.clear();
    append_sixel(out, image, 0, image.height);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(out.size());
}
BENCHMARK(BM_SixelEncodeOurs)->Unit(benchmark::kMicrosecond);

int collect(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, size_t(size));
  return 0;
}

void BM_SixelEncodeLibsixel(benchmark::State& state) {
  IndexedImage image = frame_image();
  unsigned char palette[16 * 3];
  for (int i = 0; i < 16; ++i) {
    palette[3 * i] = image.palette[size_t(i)].r;
    palette[3 * i + 1] = image.palette[size_t(i)].g;
    palette[3 * i + 2] = image.palette[size_t(i)].b;
  }
  std::string out;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, collect, &out, nullptr)) ||
      SIXEL_FAILED(sixel_dither_new(&dither, 16, nullptr))) {
    state.SkipWithError("libsixel did not start");
    return;
  }
  sixel_dither_set_palette(dither, palette);
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  for (auto _ : state) {
    out.clear();
    sixel_encode(image.pixels.data(), image.width, image.height, 0, dither, output);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(out.size());
  sixel_dither_unref(dither);
  sixel_output_unref(output);
}
BENCHMARK(BM_SixelEncodeLibsixel)->Unit(benchmark::kMicrosecond);

// zyrnox --pixels on the picture in a pseudo-terminal of 80x25 cells; once its queries
// have come, `answers` go back. The seconds until `done` stands in the output; 0 when it
// never came.
double first_frame_seconds(const std::string& answers, const std::string& done) {
  winsize ws{25, 80, 800, 500};
  int master = -1;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) return 0;
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    unsetenv("TMUX");
    const std::string picture = picture_path();
    execl(ZRX_BINARY_DIR "/zyrnox", "zyrnox", "--pixels", picture.c_str(), nullptr);
    _exit(127);
  }
  std::string out;
  bool answered = false;
  double seconds = 0;
  char buf[65536];
  while (seconds == 0) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) break;
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, size_t(n));
    if (!answered && out.find("\x1b[c") != std::string::npos) {
      (void)!write(master, answers.data(), answers.size());
      answered = true;
    }
    const size_t at = out.find(done);
    if (answered && at != std::string::npos && out.find("\x1b\\", at) != std::string::npos)
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(master);
  return seconds;
}

void run_program(benchmark::State& state, const std::string& answers, const std::string& done) {
  picture_rows();
  for (auto _ : state) {
    const double s = first_frame_seconds(answers, done);
    if (s == 0) {
      state.SkipWithError("no first frame came");
      return;
    }
    state.SetIterationTime(s);
  }
}

void BM_FirstFrameProgramKitty(benchmark::State& s) {
  run_program(s, "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c", ",p=10,");
}
void BM_FirstFrameProgramSixel(benchmark::State& s) {
  run_program(s, "\x1b[6;20;10t\x1b[?63;1;2;4;6;9;15;16;22;28c", "\x1bP0;1;0q");
}
BENCHMARK(BM_FirstFrameProgramKitty)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameProgramSixel)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  picture_rows();  // names the picture in the run's context
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
