// Playback and long pictures.
//
// - PlaybackSteps: the interpreter's share of --baud=115200 on a 60000-character
//   picture, fed 192 characters a frame (11520 a second at 60 frames), each frame
//   followed by the window copy. `core%` is the part of one core that 60 such frames a
//   second take.
// - PlaybackProgram: the real zyrnox --baud=115200 on that picture in a pseudo-terminal,
//   from start to the end of the playback and one Esc; `cpu%` is the child's CPU time
//   (user + system) over the wall time. PrintPaced: zyrnox --print --baud=115200 into
//   /dev/null, the same figure.
// - LongRender: --long on a 1 MB picture (rows of art, drawn top to bottom): a fresh page
//   of 100000 rows, one render, the page freed.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "picture/ansi_stream.h"
#include "picture/page_store.h"

namespace {

const std::string kCsi = "\x1b[";

// Rows of art of `bytes` bytes: runs in their own colours, gaps skipped with ESC[nC,
// every row ended by a line feed.
std::string art_rows(size_t bytes) {
  static const char kGlyphs[] = "\xdb\xdb\xb2\xb1\xb0\xdc\xdf\xdd\xde  ZyRNoX";
  std::mt19937 rng(5);
  std::string text;
  while (text.size() < bytes) {
    for (int col = 0; col < 79;) {
      const int run = 1 + int(rng() % 9);
      if (rng() % 6 == 0) {
        text += kCsi + std::to_string(run) + "C";
      } else {
        text += kCsi + "0;" + std::to_string(30 + rng() % 8) + ";" +
                std::to_string(40 + rng() % 8) + "m";
        for (int k = 0; k < run; ++k) text += kGlyphs[rng() % (sizeof kGlyphs - 1)];
      }
      col += run;
    }
    text += "\n";
  }
  text.resize(bytes);
  return text;
}

const uint8_t* bytes_of(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

constexpr int kFramesPerSecond = 60;
constexpr int kCharsPerFrame = 115200 / 10 / kFramesPerSecond;  // 192

void BM_PlaybackSteps(benchmark::State& state) {
  const std::string text = art_rows(60000);
  std::vector<uint8_t> page(80 * 400 * 2), screen(80 * 24 * 2);
  int64_t frames = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    std::fill(page.begin(), page.end(), 0);
    AnsiStream s;
    PageCursor saved;
    const PageView view{page.data(), 80, 400};
    for (int fed = 0; fed < int(text.size());) {
      fed = std::min<int>(fed + kCharsPerFrame, int(text.size()));
      ansi_feed(s, bytes_of(text), fed, view, saved);
      const int top = std::clamp(s.cursor.row - 23, 0, 400 - 24);
      std::memcpy(screen.data(), page.data() + top * kRowBytes, screen.size());
      benchmark::ClobberMemory();
      ++frames;
    }
  }
  const std::chrono::duration<double, std::nano> ns = std::chrono::steady_clock::now() - start;
  const double ns_per_frame = frames ? ns.count() / double(frames) : 0;
  state.counters["frames"] = double(frames) / double(state.iterations());
  state.counters["ns/frame"] = ns_per_frame;
  state.counters["core%"] = ns_per_frame * kFramesPerSecond / 1e9 * 100;  // 60 frames a second
}
BENCHMARK(BM_PlaybackSteps)->Unit(benchmark::kMillisecond);

std::string zyrnox_path() { return std::string(ZRX_BINARY_DIR) + "/zyrnox"; }

// A temporary folder holding the picture; removed at the end.
struct TempPicture {
  std::string dir, path;
  explicit TempPicture(const std::string& text) {
    char tmpl[] = "/tmp/zrx-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    path = dir + "/pic.ans";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  ~TempPicture() {
    std::remove(path.c_str());
    rmdir(dir.c_str());
  }
};

double seconds_of(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

struct ChildFigures {
  double wall = 0, cpu = 0;
  bool ok = false;
};

// Reads what the child writes to the pty until it ends, sending `keys` once `after_s`
// seconds have passed; the child's CPU from its rusage, the wall time from the fork.
ChildFigures run_in_pty(const std::vector<std::string>& args, double after_s,
                        const std::string& keys) {
  ChildFigures fig;
  winsize ws{25, 80, 0, 0};
  int master = -1;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) return fig;
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    setenv("TERM", "xterm-256color", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  bool sent = false;
  char buf[65536];
  while (true) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!sent && elapsed >= after_s) {
      (void)!write(master, keys.data(), keys.size());
      sent = true;
    }
    if (elapsed > after_s + 30) kill(pid, SIGKILL);
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 20) > 0 && read(master, buf, sizeof buf) <= 0) break;
  }
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  close(master);
  fig.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fig.cpu = seconds_of(ru.ru_utime) + seconds_of(ru.ru_stime);
  fig.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return fig;
}

void report_child(benchmark::State& state, const ChildFigures& f) {
  if (!f.ok) state.SkipWithError("the program did not run to its end");
  state.SetIterationTime(f.wall);
  state.counters["wall_s"] = f.wall;
  state.counters["cpu_s"] = f.cpu;
  state.counters["cpu%"] = f.wall > 0 ? 100 * f.cpu / f.wall : 0;
}

// The whole playback (60000 characters at 11520 a second: 5.2 s), then Esc, which leaves
// the picture and so the program.
void BM_PlaybackProgram(benchmark::State& state) {
  const TempPicture pic(art_rows(60000));
  const double play_s = 60000.0 / 11520;
  for (auto _ : state)
    report_child(state,
                 run_in_pty({zyrnox_path(), "--baud=115200", pic.path}, play_s + 0.3, "\x1b"));
}
BENCHMARK(BM_PlaybackProgram)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_PrintPaced(benchmark::State& state) {
  const TempPicture pic(art_rows(60000));
  for (auto _ : state) {
    ChildFigures fig;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      std::freopen("/dev/null", "w", stdout);
      execl(zyrnox_path().c_str(), "zyrnox", "--print", "--colors=16", "--baud=115200",
            pic.path.c_str(), nullptr);
      _exit(127);
    }
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    fig.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fig.cpu = seconds_of(ru.ru_utime) + seconds_of(ru.ru_stime);
    fig.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    report_child(state, fig);
  }
}
BENCHMARK(BM_PrintPaced)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_LongRender(benchmark::State& state) {
  const std::string text = art_rows(1 << 20);
  int32_t rows = 0;
  for (auto _ : state) {
    PageStore store;
    store.reset(80, kLongRows);
    PageCursor saved;
    AnsiStream s;
    s.wide_cursor = true;
    ansi_finish(s, bytes_of(text), int(text.size()), store.view(), saved);
    rows = s.max_row;
    benchmark::DoNotOptimize(store.view().cells);
  }
  state.counters["rows"] = rows;
  state.counters["MB/s"] = benchmark::Counter(
      double(state.iterations()) * double(text.size()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LongRender)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
