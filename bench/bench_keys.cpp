// Key decoding throughput: typed text, editing keys in every terminal form, UTF-8 and a
// paste, decoded byte by byte as the console reads them.
#include <benchmark/benchmark.h>

#include <string>

#include "console/keys.h"

namespace {

// One round of what a user's terminal sends: text, cursor and function keys with and
// without modifiers (xterm, VT220, rxvt, Linux console), Alt letters, UTF-8 and a paste.
const char kMixedRound[] =
    "Hello there, this is a line of typed text.\r"
    "\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1bOB\x1b[5~\x1b[6~\x1b[H\x1b[F"
    "\x1b[1;5A\x1b[1;3D\x1b[5;5~\x1b[15;2~\x1b[24;5~\x1bOP\x1b[[A\x1b[7^\x1bOa"
    "\x1b" "d\x1b" "x\x1b" "1\x1b[13;5u\x1b[27;5;13~\x7f\x7f\t"
    "\xc3\xa9t\xc3\xa9 \xe2\x94\x80\xe2\x94\x82\xe2\x96\xa0 \xe2\x82\xac"
    "\x1b[200~pasted words go by as keys\r\x1b[201~";

std::string repeat(std::string_view round, size_t bytes) {
  std::string s;
  while (s.size() < bytes) s += round;
  return s;
}

void decode_all(benchmark::State& state, const std::string& input) {
  KeyList out;
  out.reserve(input.size() + 16);
  for (auto _ : state) {
    KeyDecoder d;
    out.clear();
    for (const char b : input) key_feed(d, static_cast<uint8_t>(b), out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  state.counters["keys_out"] = static_cast<double>(out.size());
}

void BM_KeysMixed(benchmark::State& state) { decode_all(state, repeat(kMixedRound, 1 << 20)); }

void BM_KeysPlainText(benchmark::State& state) {
  decode_all(state, repeat("The quick brown fox jumps over the lazy dog. 0123456789\r", 1 << 20));
}

void BM_KeysSequencesOnly(benchmark::State& state) {
  decode_all(state, repeat("\x1b[1;5A\x1b[6~\x1bOP\x1b[24;3~\x1b[13;5u\x1b[D", 1 << 20));
}

void BM_KeysUtf8(benchmark::State& state) {
  decode_all(state, repeat("\xe2\x95\x94\xe2\x95\x90\xc3\xa9\xc3\xbc\xe2\x96\x91\xce\xa9", 1 << 20));
}

}  // namespace

BENCHMARK(BM_KeysMixed);
BENCHMARK(BM_KeysPlainText);
BENCHMARK(BM_KeysSequencesOnly);
BENCHMARK(BM_KeysUtf8);
BENCHMARK_MAIN();
