// The stepped interpreter over a page of any shape, resumed as more of the text arrives.
#include "picture/ansi_stream.h"

#include <algorithm>

#include "picture/ansi_pass.h"

namespace {

// A page whose sizes are known at run time; Coord is the cursor's integer, Sum the one
// its sums are taken in.
template <class CoordT, class SumT>
struct FlexGeometry {
  using Coord = CoordT;
  using Sum = SumT;
  PageView page;
  const uint8_t* text_bytes;
  int readable;  // bytes of the text that may be read; past them reads 0
  bool waits_at_cut;
  Coord saved[2];
  Sum drawn_end;

  int width() const { return page.width; }
  int rows() const { return page.rows; }
  int page_bytes() const { return page.bytes(); }
  uint8_t* cells() const { return page.cells; }
  int text_size() const { return readable; }
  const uint8_t* text() const { return text_bytes; }
  bool stops_at_cut() const { return waits_at_cut; }
  Coord& saved_col() { return saved[0]; }
  Coord& saved_row() { return saved[1]; }
  void note_drawn(Sum end) { drawn_end = std::max(drawn_end, end); }
};

template <class Coord, class Sum>
[[gnu::flatten]] void step(AnsiStream& s, const uint8_t* text, int end, bool final,
                           PageView page, StreamCursor& saved) {
  using Pass = ansi_pass::Pass<FlexGeometry<Coord, Sum>>;
  FlexGeometry<Coord, Sum> g{page, text, end, !final,
                             {static_cast<Coord>(saved.col), static_cast<Coord>(saved.row)},
                             s.drawn_end};
  typename Pass::C c{static_cast<Coord>(s.col), static_cast<Coord>(s.row),
                     static_cast<Coord>(s.max_row)};
  uint8_t attr = s.attr;
  s.next = Pass{g}.run(s.next, end, c, attr);
  s.col = c.col, s.row = c.row, s.max_row = c.max_row;
  s.attr = attr;
  s.drawn_end = static_cast<int>(g.drawn_end);
  saved.col = g.saved[0], saved.row = g.saved[1];
}

void step(AnsiStream& s, const uint8_t* text, int end, bool final, PageView page,
          StreamCursor& saved) {
  if (s.next >= end && !final) return;
  if (s.wide_cursor)
    step<int32_t, long long>(s, text, end, final, page, saved);
  else
    step<int16_t, int>(s, text, end, final, page, saved);
}

}  // namespace

void ansi_feed(AnsiStream& stream, const uint8_t* text, int fed, PageView page,
               StreamCursor& saved) {
  step(stream, text, fed, false, page, saved);
}

void ansi_finish(AnsiStream& stream, const uint8_t* text, int length, PageView page,
                 StreamCursor& saved) {
  step(stream, text, length, true, page, saved);
}

int32_t render_page(const uint8_t* text, int length, PageView page, StreamCursor& saved,
                    bool wide_cursor) {
  AnsiStream s;
  s.wide_cursor = wide_cursor;
  ansi_finish(s, text, length, page, saved);
  return s.max_row;
}
