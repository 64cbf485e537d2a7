// Feeds arbitrary bytes to the interpreter over a page of the width the first byte
// picks (80 to 255) and with the cursor and the reading the second picks (16 or 32 bits;
// the 1994 reading, or a board's with Avatar's own sequences, PCBoard's codes or Avatar's
// codes read from its file acting),
// once in one render and once in steps of sizes taken from the input, and checks that both
// end with the same page, cursor, max_row and saved cursor, and that the page after a step
// is the render of the prefix fed so far (for PCBoard, of the prefix without a code it cuts
// off). PCBoard's codes must draw what the ANSI text a board sent for them draws, and an
// Avatar file (with ESC or without) what its translation by the reference draws. AddressSanitizer guards the edges of the page, which
// has exactly its rows. At 80 columns with the 16-bit cursor, a page of 400 rows must
// also be what render_ansi draws on the classic page.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz/avatar_reference.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/pcboard_reference.h"
#include "picture/ansi.h"
#include "picture/ansi_stream.h"
#include "picture/stream_formats.h"

namespace {

constexpr int kRows = 300;

using fuzz::check;

// The same text through the classic page's own pass (render_ansi) and through the general
// pass on a page of the same shape (fed whole, then finished).
void check_classic(const uint8_t* text, int length) {
  static std::vector<uint8_t> classic(kVirtualBytes);
  std::fill(classic.begin(), classic.end(), uint8_t{0});
  PageCursor classic_saved{7, -3};
  const RenderResult want =
      render_ansi({text, size_t(length)}, {classic.data(), 80, kVirtualRows}, classic_saved);
  std::vector<uint8_t> page(kVirtualBytes, 0);
  const PageView view{page.data(), 80, kVirtualRows};
  PageCursor saved{7, -3};
  AnsiStream s;
  ansi_feed(s, text, length, view, saved);
  ansi_finish(s, text, length, view, saved);
  check(std::memcmp(page.data(), classic.data(), kVirtualBytes) == 0, "classic page");
  check(s.max_row == want.max_row, "classic max_row");
  check(s.cursor.col == want.cursor.col && s.cursor.row == want.cursor.row, "classic cursor");
  check(saved.col == classic_saved.col && saved.row == classic_saved.row, "classic saved");
}

}  // namespace

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 70000) return 0;
  const int width = data[0] < 128 ? 80 : 81 + data[0] % 175;  // 80 half the time
  const bool wide_cursor = data[1] & 1;
  const bool board = data[1] & 2;  // the reading of an Avatar picture's translation,
  const bool pcboard = board && (data[1] & 12) == 8;        // of a PCBoard text
  const bool avatar_file = board && (data[1] & 12) == 12;  // of an Avatar file
  const uint8_t* text = data + 2;
  const int length = int(size - 2);
  auto reading = [&](AnsiStream& s) {
    s.wide_cursor = wide_cursor;
    s.extended = s.clears = board;
    s.avatar = board && !pcboard && !avatar_file;
    s.pcboard = pcboard;
    s.avatar_file = avatar_file;
    s.whole = length;
  };
  std::vector<std::pair<size_t, size_t>> codes;
  const std::vector<uint8_t> sent =
      pcboard ? fuzz::pcboard_as_ansi({text, size_t(length)}, &codes) : std::vector<uint8_t>{};

  std::vector<uint8_t> whole(size_t(width) * kRows * 2, 0);
  PageCursor whole_saved{int32_t(size % 90), int32_t(size % 450) - 25};
  AnsiStream one;
  reading(one);
  ansi_finish(one, text, length, {whole.data(), width, kRows}, whole_saved);
  // The quick look never rules out a text that holds a sequence of the extended reading.
  check(may_hold_extended_colours(text, length) || !has_extended_colours(text, length),
        "quick look");

  std::vector<uint8_t> stepped(whole.size(), 0);
  PageCursor saved{int32_t(size % 90), int32_t(size % 450) - 25};
  AnsiStream s;
  reading(s);
  const PageView page{stepped.data(), width, kRows};
  // Step sizes from the text itself; one step is checked against a render of its prefix.
  int fed = 0;
  for (int k = 0; fed < length; ++k) {
    fed = std::min(length, fed + 1 + text[k % length] % 97);
    ansi_feed(s, text, fed, page, saved);
    // A bound that cut the whole may not cut a prefix, and an Avatar 0x16 as the last byte
    // fed is shown or not by the byte after it (in a prefix, it is cut off).
    if (k == 3 && one.avatar_reading.cut_at < 0 && !(avatar_file && text[fed - 1] == 0x16)) {
      int cut = fed;  // a code that the step cuts off waits whole
      for (const auto& [from, to] : codes)
        if (from < size_t(fed) && to > size_t(fed)) cut = int(from);
      std::vector<uint8_t> prefix(whole.size(), 0);
      PageCursor prefix_saved{int32_t(size % 90), int32_t(size % 450) - 25};
      AnsiStream p;
      reading(p);
      std::vector<uint8_t> copy(text, text + cut);  // exactly the prefix, nothing after it
      ansi_finish(p, copy.data(), cut, {prefix.data(), width, kRows}, prefix_saved);
      check(prefix == stepped, "page after a step");
      check(p.max_row == s.max_row, "max_row after a step");
    }
  }
  ansi_finish(s, text, length, page, saved);
  check(stepped == whole, "page");
  check(s.cursor.col == one.cursor.col && s.cursor.row == one.cursor.row, "cursor");
  check(s.max_row == one.max_row && s.max_row >= 0, "max_row");
  check(saved.col == whole_saved.col && saved.row == whole_saved.row, "saved cursor");
  if (width == 80 && !wide_cursor && !board && length <= kTextBytes) check_classic(text, length);
  if (pcboard) {
    std::vector<uint8_t> ref(whole.size(), 0);
    PageCursor ref_saved{int32_t(size % 90), int32_t(size % 450) - 25};
    AnsiStream r;
    r.wide_cursor = wide_cursor;
    r.extended = r.clears = true;
    ansi_finish(r, sent.data(), int(sent.size()), {ref.data(), width, kRows}, ref_saved);
    check(ref == whole, "PCBoard's page against the ANSI text sent for it");
    check(r.cursor.col == one.cursor.col && r.cursor.row == one.cursor.row, "PCBoard's cursor");
    check(r.max_row == one.max_row, "PCBoard's max_row");
    check(ref_saved.col == whole_saved.col && ref_saved.row == whole_saved.row, "PCBoard's saved");
  }
  if (avatar_file) {
    std::string cut;
    const std::vector<uint8_t> ansi = fuzz::avatar_ref::avatar_as_ansi({text, size_t(length)}, nullptr, &cut);
    std::vector<uint8_t> ref(whole.size(), 0);
    PageCursor ref_saved{int32_t(size % 90), int32_t(size % 450) - 25};
    AnsiStream r;
    r.wide_cursor = wide_cursor;
    r.extended = r.clears = r.avatar = true;
    ansi_finish(r, ansi.data(), int(ansi.size()), {ref.data(), width, kRows}, ref_saved);
    check(ref == whole, "Avatar's page against its translation");
    check(r.cursor.col == one.cursor.col && r.cursor.row == one.cursor.row, "Avatar's cursor");
    check(r.max_row == one.max_row, "Avatar's max_row");
    check(ref_saved.col == whole_saved.col && ref_saved.row == whole_saved.row, "Avatar's saved");
    check(cut == (one.avatar_reading.cut_at < 0 ? "" : avatar_cut_note(size_t(one.avatar_reading.cut_at))),
          "Avatar's bound");
  }
  return 0;
}
