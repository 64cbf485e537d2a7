// Feeds arbitrary bytes to render_ansi, starting from a saved cursor derived from the
// input as an earlier file would have left it, and compares page, cursor, saved cursor
// and result with a slow reference model written as a byte-at-a-time state machine.
// Inputs whose size is odd go through the picture loader first (its text is checked
// against the DOS text rules, its record against parse_sauce of the last bytes); even
// ones are the text itself, whole. The text is handed over in a heap block of its own
// size, so that AddressSanitizer guards its edges as it guards the page's; a copy of the
// text checks it is left alone. The model
// carries no coverage probes: the fuzzer steers by the branches of render_ansi and the
// loader alone and each input runs faster.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "pc/pc.h"
#include "picture/ansi.h"
#include "picture/picture.h"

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
    const long long at = static_cast<long long>(row) * kRowBytes + static_cast<long long>(col) * 2;
    if (at >= 0 && at + 1 < kVirtualBytes) page[at] = ch, page[at + 1] = static_cast<uint8_t>(attr);
    col = wrap(col + 1);
    if (col == 80) col = 0, row = wrap(row + 1);
  }

  NO_PROBES int param(size_t k) const {
    return wrap(std::atoi(numbers[k].substr(0, 5).c_str()));
  }

  NO_PROBES void colour(int p) {
    if (p == 0) fg = 7, bg = 0, bold = blink = false;
    if (p == 1) bold = true;
    if (p == 5) blink = true;
    if (p >= 30 && p <= 37) fg = pc_of_ansi(p - 30);
    if (p >= 40 && p <= 47) bg = pc_of_ansi(p - 40);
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
        const long long at = static_cast<long long>(row) * kRowBytes + c * 2;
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
    for (size_t i = 0; i < length || state != State::Text; ++i) feed(i < length ? text[i] : 0);
  }
};

using fuzz::check;

// The DOS text of the input, as the loader must give it: carriage returns dropped, the
// first Ctrl-Z ends it, at most 60000 bytes.
NO_PROBES size_t dos_text_of(const uint8_t* data, size_t size, uint8_t* text) {
  size_t n = 0;
  for (size_t i = 0; i < size && data[i] != 26 && n < kTextBytes; ++i)
    if (data[i] != 13) text[n++] = data[i];
  return n;
}

NO_PROBES bool same_record(const std::optional<SauceRecord>& a,
                           const std::optional<SauceRecord>& b) {
  if (!a || !b) return !a && !b;
  return a->title == b->title && a->author == b->author && a->group == b->group &&
         a->date == b->date && a->file_size == b->file_size && a->flags == b->flags &&
         a->data_type == b->data_type && a->file_type == b->file_type &&
         a->tinfo1 == b->tinfo1 && a->tinfo2 == b->tinfo2 && a->tinfo3 == b->tinfo3 &&
         a->tinfo4 == b->tinfo4 && a->comment_count == b->comment_count &&
         a->comments == b->comments && a->font == b->font;
}

// The text of the input: loaded, or taken as it is.
NO_PROBES std::vector<uint8_t> text_of_input(const uint8_t* data, size_t size) {
  static Picture picture;
  if (size % 2 == 0) return std::vector<uint8_t>(data, data + size);
  MemorySource source(data, size);
  load_picture(source, picture);
  std::vector<uint8_t> want(kTextBytes);
  want.resize(dos_text_of(data, size, want.data()));
  check(picture.text == want, "loaded text");
  const size_t tail = size < kSauceTailBytes ? size : kSauceTailBytes;
  check(same_record(picture.sauce, parse_sauce(data + size - tail, tail)), "loaded record");
  return picture.text;
}

}  // namespace

// Undefined behaviour ends the run like a crash does.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" NO_PROBES int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::array<uint8_t, kVirtualBytes> page;  // the classic page
  const std::vector<uint8_t> copy = text_of_input(data, size);
  const size_t length = copy.size();
  const std::unique_ptr<uint8_t[]> text(new uint8_t[length + (length == 0)]);
  if (length > 0) std::memcpy(text.get(), copy.data(), length);
  page.fill(0);

  static Model model;
  model = Model{};
  PageCursor saved;
  model.saved_col = saved.col = static_cast<int16_t>(size % 80);
  model.saved_row = saved.row = static_cast<int16_t>(static_cast<int>(size % 450) - 25);
  model.run(text.get(), length);

  const RenderResult result =
      render_ansi({text.get(), length}, {page.data(), kCols, kVirtualRows}, saved);
  check(result.max_row >= 0, "result below 0");
  check(result.max_row == model.max_row, "max_row");
  check(result.cursor.col == model.col && result.cursor.row == model.row, "cursor");
  check(saved.col == model.saved_col && saved.row == model.saved_row, "saved cursor");
  check(std::memcmp(page.data(), model.page, kVirtualBytes) == 0, "page");
  check(length == 0 || std::memcmp(text.get(), copy.data(), length) == 0, "text changed");

  // How far the classic page's pass says it drew: within the page, and past it nothing
  // drawn (what lets a page be cleared only that far for the next picture).
  static std::array<uint8_t, kVirtualBytes> over;
  over.fill(0);
  PageCursor saved_again{static_cast<int16_t>(size % 80),
                         static_cast<int16_t>(static_cast<int>(size % 450) - 25)};
  AnsiStream reach;
  ansi_finish(reach, text.get(), int(length), {over.data(), kCols, kVirtualRows}, saved_again);
  const int32_t drawn_end = reach.drawn_end;
  check(drawn_end >= 0 && drawn_end <= kVirtualBytes, "reach: end outside the page");
  check(reach.max_row == result.max_row && reach.cursor.col == result.cursor.col &&
            reach.cursor.row == result.cursor.row && saved_again.col == saved.col &&
            saved_again.row == saved.row,
        "reach: cursor, max_row or saved cursor");
  check(over == page, "reach: page");
  for (int i = drawn_end; i < kVirtualBytes; ++i)
    check(page[size_t(i)] == 0, "reach: drawn past its end");
  return 0;
}
