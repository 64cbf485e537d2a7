// Redraw cost per key of the viewer's scrolling (Down, Up, Page Down, Page Up) on a window
// of real art, against ncurses showing the same frames, and the cost of a full repaint
// against the least it can be (the cells' UTF-8 text plus the colour changes they need).
//
//   bench_redraw [benchmark flags] [file.ans]    (or ZRX_REDRAW_ART=file.ans)
// Without a file: the densest bundled picture of art/, else synthetic dense art.
#define NCURSES_WIDECHAR 1
#include <benchmark/benchmark.h>
#include <ncurses.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "bench/bench_art.h"

namespace {

constexpr int kRows = 25;  // the 80x25 display: status line and 24 rows of picture

// --- The picture -------------------------------------------------------------------------

struct ArtChoice {
  std::string name;
  int used = 0;  // rows of the page the picture reaches
  int top = 0;   // first row of its densest 24
};

std::vector<std::string> candidate_files(const char* arg) {
  if (arg) return {arg};
  if (const char* env = std::getenv("ZRX_REDRAW_ART")) return {env};
  std::vector<std::string> files;
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(ZRX_SOURCE_DIR "/art", ec))
    if (e.path().extension() == ".ans") files.push_back(e.path().string());
  return files;
}

// The picture with the densest window among the candidates, loaded in the benchmarks' page.
ArtChoice choose_art(const char* arg) {
  ArtChoice p;
  int best_weight = -1;
  for (auto& f : candidate_files(arg)) {
    int used = bench_art::load_file(f.c_str());
    if (used == 0) continue;
    int top = bench_art::densest_window(used, kRows - 1), weight = 0;
    for (int r = top; r < top + kRows - 1; ++r) weight += bench_art::row_weight(r);
    if (weight <= best_weight) continue;
    best_weight = weight;
    p = {f, used, top};
  }
  if (best_weight < 0) {
    bench_art::synthetic(1);
    return {"synthetic dense art", kVirtualRows, 100};
  }
  bench_art::load_file(p.name.c_str());
  return p;
}

// --- The keys ----------------------------------------------------------------------------

struct KeyMove {
  const char* name;
  int from, to;  // top row of the window before and after the key
};

std::vector<KeyMove> key_moves(const ArtChoice& p) {
  int t = std::min(p.top, kVirtualRows - (kRows - 1) - 10);
  return {{"Down", t, t + 1}, {"Up", t + 1, t}, {"PageDown", t, t + 10}, {"PageUp", t + 10, t}};
}

std::unique_ptr<Frame> frame_at(int top) {
  auto f = std::make_unique<Frame>();
  bench_art::window_frame(*f, top, kRows);
  return f;
}

// --- ncurses on a counting file -----------------------------------------------------------

// ncurses writes to the file descriptor itself, so it gets a memory file whose offset
// tells how much it wrote.
struct Curses {
  SCREEN* screen = nullptr;
  FILE* out = nullptr;
  FILE* in = nullptr;

  Curses() {
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    out = fdopen(memfd_create("ncurses-out", 0), "w");
    in = std::fopen("/dev/null", "r");
    screen = newterm("xterm-256color", out, in);
    set_term(screen);
    start_color();
    // Pair 1 + fg + 16 * bg: the same nearest 256-colour entries as the presenter's.
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 16; ++fg)
        init_pair(short(1 + fg + 16 * bg), short(vga_to_256(fg)), short(vga_to_256(bg)));
    idlok(stdscr, TRUE);  // let it scroll the terminal
    curs_set(0);
    refresh();
  }
  ~Curses() {
    endwin();
    delscreen(screen);
    std::fclose(out);
    std::fclose(in);
  }

  size_t written() {
    std::fflush(out);
    return size_t(lseek(fileno(out), 0, SEEK_CUR));
  }

  void draw(const Frame& f) {
    for (int r = 0; r < f.rows; ++r)
      for (int c = 0; c < kCols; ++c) {
        const uint8_t* cell = f.cells + r * kRowBytes + c * 2;
        wchar_t wc[2] = {wchar_t(cp437::glyph_code_point(cell[0])), 0};
        cchar_t cc;
        int attr = cell[1];
        short pair = short(1 + (attr & 15) + 16 * ((attr >> 4) & 7));
        setcchar(&cc, wc, (attr & 0x80) ? A_BLINK : A_NORMAL, pair, nullptr);
        mvwadd_wch(stdscr, r, c, &cc);  // the last cell reports an error but is set
      }
    wmove(stdscr, 0, 0);
  }

  // Bytes ncurses writes to show `f` after what it shows now.
  size_t show(const Frame& f) {
    draw(f);
    if (written() > (64u << 20)) rewind();
    size_t before = written();
    wrefresh(stdscr);
    return written() - before;
  }

  void rewind() {
    std::fflush(out);
    if (ftruncate(fileno(out), 0) == 0) lseek(fileno(out), 0, SEEK_SET);
  }

  size_t repaint(const Frame& f) {
    draw(f);
    clearok(curscr, TRUE);
    return show(f);
  }

};

// --- The presenter -------------------------------------------------------------------------

// Like ncurses with its xterm-256color entry, the presenter knows the terminal erases in
// the current background.
bool g_bce = term_has_back_color_erase("xterm-256color");

size_t present(PresenterState& st, const Frame& f, ColorMode mode) {
  std::string out;
  present_frame(out, st, f, TermAbilities{mode, g_bce}, TermSize{kRows, kCols});
  return out.size();
}

struct Figures {
  std::string what;
  size_t ours, curses;
};
std::vector<Figures> g_figures;

const char* mode_name(ColorMode m) { return m == ColorMode::Truecolor ? "24-bit" : "256"; }

void register_benchmarks(const ArtChoice& pic, Curses& curses) {
  for (ColorMode mode : {ColorMode::Truecolor, ColorMode::Colors256}) {
    for (const KeyMove& k : key_moves(pic)) {
      auto from = frame_at(k.from), to = frame_at(k.to);
      // The figures, once: the presenter and ncurses from the same frame on screen.
      PresenterState st;
      present(st, *from, mode);
      size_t ours = present(st, *to, mode);
      curses.show(*from);
      size_t theirs = curses.show(*to);
      g_figures.push_back({std::string(k.name) + " " + mode_name(mode), ours, theirs});
      if (mode == ColorMode::Colors256) {
        g_bce = false;
        PresenterState plain;
        present(plain, *from, mode);
        size_t no_erase = present(plain, *to, mode);
        g_figures.push_back({std::string(k.name) + " 256, no erasing", no_erase, theirs});
        g_bce = true;
      }

      std::string name = std::string(k.name) + "/" + mode_name(mode);
      std::shared_ptr<Frame> a(std::move(from)), b(std::move(to));
      benchmark::RegisterBenchmark((name + "/presenter").c_str(), [=](benchmark::State& s) {
        PresenterState shown;
        present(shown, *a, mode);
        auto st = std::make_unique<PresenterState>();
        for (auto _ : s) {
          s.PauseTiming();
          *st = shown;
          s.ResumeTiming();
          benchmark::DoNotOptimize(present(*st, *b, mode));
        }
        s.counters["bytes"] = double(ours);
      });
      if (mode == ColorMode::Colors256)
        benchmark::RegisterBenchmark(
            (name + "/ncurses").c_str(), [=, &curses](benchmark::State& s) {
              for (auto _ : s) {
                s.PauseTiming();
                curses.show(*a);
                s.ResumeTiming();
                benchmark::DoNotOptimize(curses.show(*b));
              }
              s.counters["bytes"] = double(theirs);
            });
    }
    // A full repaint of the densest window, against the cells' text and colour changes.
    auto full = frame_at(std::min(pic.top, kVirtualRows - (kRows - 1)));
    PresenterState st;
    size_t ours = present(st, *full, mode);
    size_t floor = bench_art::text_and_colour_bytes(*full, mode, 0, kRows);
    std::string what = std::string("repaint ") + mode_name(mode) + " vs text+colours";
    g_figures.push_back({what, ours, floor});
    if (mode == ColorMode::Colors256)
      g_figures.push_back({"repaint 256 vs ncurses", ours, curses.repaint(*full)});
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  benchmark::Initialize(&argc, argv);
  ArtChoice pic = choose_art(argc > 1 ? argv[1] : nullptr);
  std::printf("picture: %s, %d rows, window from row %d\n", pic.name.c_str(), pic.used, pic.top);
  auto curses = std::make_unique<Curses>();
  register_benchmarks(pic, *curses);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  curses.reset();

  std::printf("\n%-36s %10s %10s %7s\n", "bytes per key", "presenter", "other", "ratio");
  for (auto& f : g_figures)
    std::printf("%-36s %10zu %10zu %7.2f\n", f.what.c_str(), f.ours, f.curses,
                f.curses ? double(f.ours) / double(f.curses) : 0.0);
  std::printf("(other: ncurses on xterm-256color for the keys, in both colour modes)\n");
  return 0;
}
