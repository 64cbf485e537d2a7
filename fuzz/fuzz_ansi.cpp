// Feeds arbitrary bytes to render_ansi, starting from a saved cursor derived from the
// input as an earlier file would have left it, and compares page, cursor, saved cursor
// and result with a slow reference model written as a byte-at-a-time state machine.
// AddressSanitizer guards the edges of VirtualScreen and TextBuffer; a copy of the text
// checks it is left alone. The model carries no coverage probes: the fuzzer steers by the
// branches of render_ansi alone and each input runs faster.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "viewer/ansi.h"
#include "viewer/state.h"

// Keeps the model's own branches out of the fuzzer's coverage.
#define NO_PROBES __attribute__((no_sanitize("coverage")))

namespace {

NO_PROBES int wrap(long long v) {
  const int w = static_cast<int>(v & 0xFFFF);
  return w > 32767 ? w - 65536 : w;
}

struct Model {
  uint8_t page[kVirtualBytes] = {};
  int col = 0, row = 0, max_row = 0;
  int saved_col = 0, saved_row = 0;
  int fg = 7, bg = 0, attr = 7;
  bool bold = false, blink = false;

  enum class State { Text, Skip, First, Number } state = State::Text;
  std::vector<std::string> numbers;  // every number of the sequence, all its digits

  NO_PROBES void put(uint8_t ch) {
    const long long at = static_cast<long long>(row) * 160 + static_cast<long long>(col) * 2;
    if (at >= 0 && at + 1 < kVirtualBytes) page[at] = ch, page[at + 1] = static_cast<uint8_t>(attr);
    col = wrap(col + 1);
    if (col == 80) col = 0, row = wrap(row + 1);
  }

  NO_PROBES int param(size_t k) const {
    return wrap(std::atoi(numbers[k].substr(0, 5).c_str()));
  }

  NO_PROBES void colour(int p) {
    static const int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (p == 0) fg = 7, bg = 0, bold = blink = false;
    if (p == 1) bold = true;
    if (p == 5) blink = true;
    if (p >= 30 && p <= 37) fg = order[p - 30];
    if (p >= 40 && p <= 47) bg = order[p - 40];
  }

  NO_PROBES void execute(uint8_t f) {
    const size_t n = numbers.size() < 10 ? numbers.size() : 10;
    const int p1 = n >= 1 ? param(0) : 1;
    if (f == 'A') row = wrap(row - p1);
    if (f == 'B') row = wrap(row + p1);
    if (f == 'C') col = wrap(col + p1);
    if (col > 79) col = 79;
    if (f == 'D') col = wrap(col - p1);
    if (col < 0) col = 0;
    if (f == 's') saved_col = col, saved_row = row;
    if (f == 'u') col = saved_col, row = saved_row;
    if (f == 'J') col = row = 0;
    if (f == 'K')
      for (int c = col; c <= 79; ++c) {
        const long long at = static_cast<long long>(row) * 160 + c * 2;
        if (at >= 0 && at < kVirtualBytes) page[at] = 0;
      }
    if (f == 'H' || f == 'F') {
      const int top = row > 24 ? row - 24 : 0;
      row = n >= 1 ? wrap(top + param(0) - 1) : top;
      col = n >= 2 ? wrap(param(1) - 1) : 0;
    }
    if (f == 'm' && n > 0) {
      for (size_t k = 0; k < n; ++k) colour(param(k));
      attr = fg + (bold ? 8 : 0) + bg * 16 + (blink ? 128 : 0);
    }
    numbers.clear();
    state = State::Text;
  }

  NO_PROBES void feed(uint8_t b) {
    const bool digit = b >= '0' && b <= '9';
    switch (state) {
      case State::Text:
        if (b == 27) state = State::Skip;
        else if (b == 8) col = wrap(col - 2);
        else if (b == 10) col = 0, row = wrap(row + 1);
        else if (b != 9 && b != 28) put(b);
        break;
      case State::Skip:
        state = State::First;
        break;
      case State::First:
        if (!digit) { execute(b); break; }
        numbers.emplace_back(1, static_cast<char>(b));
        state = State::Number;
        break;
      case State::Number:
        if (digit) numbers.back() += static_cast<char>(b);
        else if (b == ';') numbers.emplace_back();
        else execute(b);
        break;
    }
    if (row > max_row) max_row = row;
  }

  NO_PROBES void run(const uint8_t* text, size_t length) {
    for (size_t i = 0; i < length || state != State::Text; ++i) feed(i < kTextBytes ? text[i] : 0);
  }
};

NO_PROBES void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "mismatch: %s\n", what);
    std::abort();
  }
}

}  // namespace

// Undefined behaviour ends the run like a crash does.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" NO_PROBES int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static uint8_t text[kTextBytes];
  const size_t kept = size < kTextBytes ? size : kTextBytes;
  std::memset(text, 0, kTextBytes);
  std::memcpy(text, data, kept);
  std::memcpy(TextBuffer, text, kTextBytes);
  std::memset(VirtualScreen, 0, kVirtualBytes);
  text_length = static_cast<uint16_t>(size < 65535 ? size : 65535);

  static Model model;
  model = Model{};
  model.saved_col = saved_col = static_cast<int16_t>(size % 80);
  model.saved_row = saved_row = static_cast<int16_t>(static_cast<int>(size % 450) - 25);
  model.run(text, text_length);

  const int16_t result = render_ansi();
  check(result >= 0, "result below 0");
  check(result == model.max_row, "max_row");
  check(cursor_col == model.col && cursor_row == model.row, "cursor");
  check(saved_col == model.saved_col && saved_row == model.saved_row, "saved cursor");
  check(std::memcmp(VirtualScreen, model.page, kVirtualBytes) == 0, "page");
  check(std::memcmp(TextBuffer, text, kTextBytes) == 0, "text changed");
  return 0;
}
