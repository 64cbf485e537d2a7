// Decoding cost per cell of every format against the ANSI interpreter on real art: one
// ANSI picture (ZRX_BENCH_PICTURE, else avg-alove.ans of ../shared/art-corpus, else the
// bundled helix) is drawn once, its cells written again in each format, and each is read
// the way every output reads a picture (load, choose the format, draw). The counter
// "ns/cell" is the time of one whole read over the picture's 80 x rows cells.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_art.h"
#include "picture/draw.h"
#include "picture/picture.h"
#include "picture/picture_source.h"
#include "picture/shape.h"
#include "picture/stream_formats.h"

namespace {

using Bytes = std::string;

using bench_art::picture_path;

// The picture's file and its cells, 80 a row, as the interpreter drew them.
struct Art {
  Bytes file;
  Bytes cells;
  int rows = 0;
};

const Art& art() {
  static const Art a = [] {
    Art out;
    const std::string path = picture_path();
    benchmark::AddCustomContext("picture", path);
    FileSource src(path.c_str());
    auto pic = std::make_unique<Picture>();
    load_picture(src, *pic);
    out.file.assign(pic->text.begin(), pic->text.end());
    // Drawn again from the copy: loading into `pic` remakes the text it would read.
    MemorySource again(reinterpret_cast<const uint8_t*>(out.file.data()), out.file.size());
    PageStore page;
    PageCursor saved;
    const DrawnPage d = load_and_draw(again, {}, *pic, page, saved, "a.ans");
    out.rows = std::clamp(int(d.max_row) + 1, 1, kVirtualRows);
    out.cells.assign(reinterpret_cast<const char*>(d.page.cells), size_t(out.rows) * 160);
    return out;
  }();
  return a;
}

void put16(Bytes& b, int v) { b += char(v & 0xFF), b += char(v >> 8 & 0xFF); }

Bytes xbin(bool runs) {
  const Art& a = art();
  Bytes b("XBIN\x1a", 5);
  put16(b, 80);
  put16(b, a.rows);
  b += char(16);
  b += char(runs ? 0x04 : 0);
  if (!runs) return b + a.cells;
  // Runs of a repeated pair where the cells repeat, else runs of pairs.
  const size_t n = a.cells.size() / 2;
  for (size_t i = 0; i < n;) {
    size_t same = 1;
    while (i + same < n && same < 64 && a.cells.compare(2 * (i + same), 2, a.cells, 2 * i, 2) == 0)
      ++same;
    if (same > 1) {
      b += char(0xC0 | (same - 1));
      b += a.cells.substr(2 * i, 2);
      i += same;
    } else {
      size_t k = 1;
      while (i + k < n && k < 64 && a.cells.compare(2 * (i + k), 2, a.cells, 2 * (i + k - 1), 2) != 0)
        ++k;
      b += char(k - 1);
      b += a.cells.substr(2 * i, 2 * k);
      i += k;
    }
  }
  return b;
}

Bytes adf() { return "\x01" + Bytes(192, '\x10') + Bytes(4096, '\x18') + art().cells; }

Bytes idf() {
  Bytes b = "\x04" "1.4";
  put16(b, 0), put16(b, 0), put16(b, 79), put16(b, art().rows - 1);
  for (size_t i = 0; i < art().cells.size(); i += 2) {
    b += art().cells.substr(i, 2);
    if (b[b.size() - 2] == 1 && b.back() == 0) b.back() = 7;  // no run by accident
  }
  return b + Bytes(4096, '\x18') + Bytes(48, '\x15');
}

// `shift` moves every colour off the VGA's by that much, so that each is a colour of its own.
Bytes tundra(int shift = 0) {
  static const uint8_t kVga[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                      {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                      {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                      {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
  Bytes b = "\x18TUNDRA24";
  int last = -1;
  for (size_t i = 0; i < art().cells.size(); i += 2) {
    const uint8_t ch = uint8_t(art().cells[i]), attr = uint8_t(art().cells[i + 1]) & 0x7F;
    if (attr != last) {
      b += '\x06';
      b += char(ch);
      for (const uint8_t* c : {kVga[attr & 15], kVga[attr >> 4]})
        b += '\0', b += char(c[0] ^ shift), b += char(c[1] ^ shift), b += char(c[2] ^ shift);
      last = attr;
    } else if (ch == 1 || ch == 2 || ch == 4 || ch == 6) {
      b += ' ';
    } else {
      b += char(ch);
    }
  }
  return b;
}

// Colour codes where the attribute changes; the rows wrap at 80.
Bytes pcboard() {
  static const char kHex[] = "0123456789ABCDEF";
  Bytes b;
  int last = -1;
  for (size_t i = 0; i < art().cells.size(); i += 2) {
    const uint8_t ch = uint8_t(art().cells[i]), attr = uint8_t(art().cells[i + 1]);
    if (attr != last) b += Bytes("@X") + kHex[attr >> 4] + kHex[attr & 15], last = attr;
    b += ch == 27 || ch == 10 || ch == 8 || ch == 9 || ch == 28 || ch == 0 || ch == '@' ? ' ' : char(ch);
  }
  return b;
}

Bytes avatar() {
  Bytes b;
  int last = -1;
  for (size_t i = 0; i < art().cells.size(); i += 2) {
    const uint8_t ch = uint8_t(art().cells[i]), attr = uint8_t(art().cells[i + 1]);
    if (attr != last) b += Bytes("\x16\x01", 2) + char(attr), last = attr;
    b += ch < 32 || ch == 0x7F ? ' ' : char(ch);
  }
  return b;
}

void read(benchmark::State& state, const Bytes& bytes, const char* name) {
  auto pic = std::make_unique<Picture>();
  PageStore page;
  PageCursor saved;
  for (auto _ : state) {
    MemorySource src(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const DrawnPage d = load_and_draw(src, {}, *pic, page, saved, name);
    benchmark::DoNotOptimize(d.page.cells);
  }
  const double cells = 80.0 * art().rows;
  state.counters["ns/cell"] =
      benchmark::Counter(cells * double(state.iterations()) / 1e9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes"] = double(bytes.size());
}

void BM_AnsiInterpreter(benchmark::State& s) { read(s, art().file, "a.ans"); }
void BM_Bin(benchmark::State& s) { read(s, art().cells, "a.bin"); }
void BM_XBin(benchmark::State& s) { read(s, xbin(false), "a.xb"); }
void BM_XBinRuns(benchmark::State& s) { read(s, xbin(true), "a.xb"); }
void BM_Adf(benchmark::State& s) { read(s, adf(), "a.adf"); }
void BM_IceDraw(benchmark::State& s) { read(s, idf(), "a.idf"); }
void BM_Tundra(benchmark::State& s) { read(s, tundra(), "a.tnd"); }
void BM_TundraOwnColours(benchmark::State& s) { read(s, tundra(1), "a.tnd"); }
void BM_PcBoard(benchmark::State& s) { read(s, pcboard(), "a.pcb"); }
void BM_Avatar(benchmark::State& s) { read(s, avatar(), "a.avt"); }
// Avatar with ANSI mixed in: the ANSI art itself, its CRs the Avatar code that is dropped.
void BM_AvatarWithAnsi(benchmark::State& s) { read(s, art().file, "a.avt"); }
BENCHMARK(BM_AnsiInterpreter);
BENCHMARK(BM_Bin);
BENCHMARK(BM_XBin);
BENCHMARK(BM_XBinRuns);
BENCHMARK(BM_Adf);
BENCHMARK(BM_IceDraw);
BENCHMARK(BM_Tundra);
BENCHMARK(BM_TundraOwnColours);
BENCHMARK(BM_PcBoard);
BENCHMARK(BM_Avatar);
BENCHMARK(BM_AvatarWithAnsi);

}  // namespace

BENCHMARK_MAIN();
