// The interpreter over a page of any shape, in steps or at once; the classic page with a
// pass of its own.
#include "picture/ansi_stream.h"

#include <algorithm>
#include <cstring>

#include "pc/pc.h"
#include "picture/ansi.h"
#include "picture/ansi_pass.h"

namespace {

// A page's shape as the pass sees it: sizes known at run time, or (Classic) the classic
// page's 80 columns of 400 rows fixed at compile time, so that the pass compiles for that
// page alone. Coord is the cursor's integer, Sum the one its sums are taken in.
// The codes of a board that the pass reads besides ANSI (only with the extended reading):
// the boards' own sequences that the text sent for Avatar's codes holds, or PCBoard's @
// codes. AvatarFile: Avatar's codes read from the file itself.
enum class Board : uint8_t { None, Avatar, PcBoard, AvatarFile };

template <class CoordT, class SumT, bool Extended, Board B, bool Classic>
struct Geometry {
  using Coord = CoordT;
  using Sum = SumT;
  static constexpr bool kExtended = Extended;
  static constexpr bool kAvatar = B == Board::Avatar;
  static constexpr bool kPcBoard = B == Board::PcBoard;
  static constexpr bool kAvatarFile = B == Board::AvatarFile;
  PageView page;
  const uint8_t* text_bytes;
  int readable;  // bytes of the text that may be read; past them reads 0
  bool waits_at_cut;
  int whole_size;  // the bytes of the whole text, at least `readable`, for PCBoard's codes
  Coord saved[2];
  Sum drawn_end;
  bool clears_page = false;
  bool insert_on = false;
  AvatarReading* avatar_reading = nullptr;
  uint32_t fg = 0, bg = 0;
  uint8_t fg_near = 0, bg_near = 0;

  CellColour* colours() const { return page.colours; }
  bool clears() const { return clears_page; }
  bool& inserting() { return insert_on; }
  Sum drawn_until() const { return drawn_end; }
  int width() const {
    if constexpr (Classic) return kCols;
    return page.width;
  }
  int rows() const {
    if constexpr (Classic) return kVirtualRows;
    return page.rows;
  }
  int page_bytes() const {
    if constexpr (Classic) return kVirtualBytes;
    return page.bytes();
  }
  uint8_t* cells() const { return page.cells; }
  int text_size() const { return readable; }
  int whole() const { return whole_size; }
  AvatarReading& av() const { return *avatar_reading; }
  const uint8_t* text() const { return text_bytes; }
  bool stops_at_cut() const {
    if constexpr (Classic) return false;
    return waits_at_cut;
  }
  Coord& saved_col() { return saved[0]; }
  Coord& saved_row() { return saved[1]; }
  void note_drawn(Sum end) { drawn_end = std::max(drawn_end, end); }
};

// Everything the pass calls is inlined into it, so that the cursor, the attribute and the
// saved cursor stay in registers.
template <class Coord, class Sum, bool Extended, Board B = Board::None, bool Classic = false>
[[gnu::flatten]] void step(AnsiStream& s, const uint8_t* text, int end, bool final,
                           PageView page, PageCursor& saved) {
  using G = Geometry<Coord, Sum, Extended, B, Classic>;
  using Pass = ansi_pass::Pass<G>;
  G g{page, text, end, !final, final ? end : std::max(end, s.whole),
      {static_cast<Coord>(saved.col), static_cast<Coord>(saved.row)}, s.drawn_end};
  g.clears_page = s.clears;
  g.insert_on = s.inserting;
  g.avatar_reading = &s.avatar_reading;
  g.fg = s.fg, g.bg = s.bg, g.fg_near = s.fg_near, g.bg_near = s.bg_near;
  typename Pass::C c{static_cast<Coord>(s.cursor.col), static_cast<Coord>(s.cursor.row),
                     static_cast<Coord>(s.max_row)};
  uint8_t attr = s.attr;
  s.next = Pass{g}.run(s.next, end, c, attr);
  s.cursor = {c.col, c.row};
  s.max_row = c.max_row;
  s.attr = attr;
  s.drawn_end = static_cast<int>(g.drawn_end);
  s.inserting = g.insert_on;
  s.fg = g.fg, s.bg = g.bg, s.fg_near = g.fg_near, s.bg_near = g.bg_near;
  saved.col = g.saved[0], saved.row = g.saved[1];
}

// One render from the start to the end of the classic page, read the 1994 way: the pass
// compiled for that page. Steps go the general way, however the page is shaped.
bool classic(const AnsiStream& s, PageView page, bool final) {
  return final && s.next == 0 && !s.extended && !s.wide_cursor && page.width == kCols &&
         page.rows == kVirtualRows;
}

void step(AnsiStream& s, const uint8_t* text, int end, bool final, PageView page,
          PageCursor& saved) {
  if (s.next >= end && !final) return;
  if (classic(s, page, final)) {
    step<int16_t, int, false, Board::None, true>(s, text, end, final, page, saved);
  } else if (s.extended && s.avatar) {  // a text sent for Avatar's codes, with its own sequences
    if (s.wide_cursor)
      step<int32_t, long long, true, Board::Avatar>(s, text, end, final, page, saved);
    else
      step<int16_t, int, true, Board::Avatar>(s, text, end, final, page, saved);
  } else if (s.extended && s.avatar_file) {
    if (final && s.next == 0 && !s.wide_cursor && page.width == kCols && page.rows == kVirtualRows)
      step<int16_t, int, true, Board::AvatarFile, true>(s, text, end, final, page, saved);
    else if (s.wide_cursor)
      step<int32_t, long long, true, Board::AvatarFile>(s, text, end, final, page, saved);
    else
      step<int16_t, int, true, Board::AvatarFile>(s, text, end, final, page, saved);
  } else if (s.extended && s.pcboard) {
    if (s.wide_cursor)
      step<int32_t, long long, true, Board::PcBoard>(s, text, end, final, page, saved);
    else
      step<int16_t, int, true, Board::PcBoard>(s, text, end, final, page, saved);
  } else if (s.extended) {
    if (s.wide_cursor)
      step<int32_t, long long, true>(s, text, end, final, page, saved);
    else
      step<int16_t, int, true>(s, text, end, final, page, saved);
  } else if (s.wide_cursor) {
    step<int32_t, long long, false>(s, text, end, final, page, saved);
  } else {
    step<int16_t, int, false>(s, text, end, final, page, saved);
  }
}

}  // namespace

void ansi_feed(AnsiStream& stream, const uint8_t* text, int fed, PageView page,
               PageCursor& saved) {
  step(stream, text, fed, false, page, saved);
}

void ansi_finish(AnsiStream& stream, const uint8_t* text, int length, PageView page,
                 PageCursor& saved) {
  step(stream, text, length, true, page, saved);
}

RenderResult render_ansi(std::span<const uint8_t> text, PageView page, PageCursor& saved) {
  AnsiStream s;
  ansi_finish(s, text.data(), int(text.size()), page, saved);
  return {static_cast<int16_t>(s.max_row), s.cursor};
}

// The look runs through blocks of bytes without a branch a byte, which the compiler turns
// into vector compares.
bool may_hold_extended_colours(const uint8_t* text, int length) {
  constexpr int kBlock = 256;
  for (int start = 2; start < length; start += kBlock) {
    const int end = std::min(length, start + kBlock);
    uint8_t seen = 0;
    for (int i = start; i < end; ++i) {
      const uint8_t b = text[i], before = text[i - 1], two_before = text[i - 2];
      seen |= ((b == ';') | (b == ':')) & (before == '8') & ((two_before == '3') | (two_before == '4'));
      seen |= (b == 't') & ((uint8_t(before - '0') <= 9) | (before == ';') | (before == ':'));
    }
    if (seen) return true;
  }
  return false;
}

bool has_extended_colours(const uint8_t* text, int length) {
  if (text == nullptr || length <= 0) return false;
  const uint8_t* end = text + length;
  for (const uint8_t* p = text; (p = static_cast<const uint8_t*>(
                                     std::memchr(p, 27, size_t(end - p)))) != nullptr;) {
    if (++p >= end || *p != '[') continue;
    // The parameters as they come, without keeping them: the first, the one before, how
    // many, and whether one of the first 16 is 38 or 48 followed by 5 or 2.
    int first = 0, before = -1, value = -1, count = 0;
    bool colour_pair = false;
    auto store = [&] {
      const int v = std::max(value, 0);
      if (count < 16) {
        if (count == 0) first = v;
        colour_pair |= (before == 38 || before == 48) && (v == 5 || v == 2);
        before = v;
      }
      ++count, value = -1;
    };
    for (++p; p < end; ++p) {
      if (*p >= '0' && *p <= '9') {
        value = std::min((value < 0 ? 0 : value) * 10 + (*p - '0'), 9999);
      } else if (*p == ';' || *p == ':') {
        store();
      } else {
        break;
      }
    }
    if (p >= end) break;
    store();
    if (*p == 't' && count == 4 && (first == 0 || first == 1)) return true;
    if (*p == 'm' && colour_pair) return true;
  }
  return false;
}
