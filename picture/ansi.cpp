// The ANSI interpreter that draws a picture's text into the 400-row page of 80 columns.
#include "picture/ansi.h"

#include <algorithm>

#include "pc/pc.h"
#include "picture/ansi_pass.h"

namespace {

// The classic page: every size of the page fixed at compile time, so that the pass
// compiles for it alone. The text and the page are byte arrays that could alias
// anything, so the pass keeps its state in locals and these two pointers never change.
// `kReach`: the furthest cell drawn is kept (render_ansi_reach); render_ansi leaves that
// out of its loops.
template <bool kReach>
struct ClassicGeometry {
  using Coord = int16_t;  // cursor arithmetic is 16-bit: sums in int, wrapped into int16_t
  using Sum = int;
  const uint8_t* __restrict text_bytes;
  int length;
  uint8_t* __restrict page;
  int16_t saved[2];

  static constexpr int width() { return kCols; }
  static constexpr int rows() { return kVirtualRows; }
  static constexpr int page_bytes() { return kVirtualBytes; }
  int text_size() const { return length; }
  static constexpr bool stops_at_cut() { return false; }
  static constexpr bool kExtended = false;
  static constexpr bool kAvatar = false;
  uint8_t* cells() const { return page; }
  const uint8_t* text() const { return text_bytes; }
  int16_t& saved_col() { return saved[0]; }
  int16_t& saved_row() { return saved[1]; }
  int drawn_end = 0;
  void note_drawn(int end) {
    if constexpr (kReach) drawn_end = std::max(drawn_end, end);
  }
};

template <bool kReach>
RenderResult render(std::span<const uint8_t> text, VirtualScreen& page, PageCursor& saved,
                    int32_t& drawn_end) {
  const int length = int(text.size());
  ClassicGeometry<kReach> g{text.data(), length, page.data(),
                            {int16_t(saved.col), int16_t(saved.row)}};
  ansi_pass::Cursor<int16_t> c;
  uint8_t attr = ansi_pass::kStartAttr;
  ansi_pass::Pass<ClassicGeometry<kReach>>{g}.run(0, length, c, attr);
  saved = {g.saved[0], g.saved[1]};
  drawn_end = g.drawn_end;
  return {c.max_row, {c.col, c.row}};
}

}  // namespace

// Everything the pass calls is inlined into it, so that the cursor, the attribute and the
// saved cursor stay in registers.
[[gnu::flatten]] RenderResult render_ansi(std::span<const uint8_t> text, VirtualScreen& page,
                                          PageCursor& saved) {
  int32_t unused = 0;
  return render<false>(text, page, saved, unused);
}

[[gnu::flatten]] RenderResult render_ansi_reach(std::span<const uint8_t> text,
                                                VirtualScreen& page, PageCursor& saved,
                                                int32_t& drawn_end) {
  return render<true>(text, page, saved, drawn_end);
}
