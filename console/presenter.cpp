// The terminal presenter: the bytes that turn the frame on the terminal into the next.
#include "console/presenter.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "console/painter.h"
#include "pc/code_pages.h"
#include "console/row_shift.h"

namespace {

constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";

// Blank runs shorter than these are written out: erasing costs its sequence and, inside
// a row, a cursor move after it.
constexpr int kMinEraseToEnd = 4;
constexpr int kMinEraseChars = 9;

int clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

// Same look: the same attribute, colours and glyph (0, space and 255 all show as a
// blank), cell c of row ra of frame a and of row rb of frame b.
bool same_cell(const Frame& a, int ra, const Frame& b, int rb, int c) {
  const uint8_t* x = cell_at(a, ra, c);
  const uint8_t* y = cell_at(b, rb, c);
  return x[1] == y[1] && (x[0] == y[0] || (is_blank(x[0]) && is_blank(y[0]))) &&
         colour_at(a, ra, c) == colour_at(b, rb, c);
}

// Whether row ra of frame a and row rb of frame b have the same colours of their own.
bool same_row_colours(const Frame& a, int ra, const Frame& b, int rb) {
  if (a.colours.empty() && b.colours.empty()) return true;
  for (int c = 1; c <= kCols; ++c)
    if (colour_at(a, ra, c) != colour_at(b, rb, c)) return false;
  return true;
}

// What the terminal shows on each row of the next frame: row src of the shown frame,
// blanks in attribute `erased` (lines moved in on a terminal that erases in its SGR
// colours), or, with neither, something unknown, so the whole row is painted.
struct RowMap {
  int src[kMaxRows + 1];
  int erased[kMaxRows + 1];
};

RowMap identity_map(int shown_rows) {
  RowMap m;
  for (int r = 0; r <= kMaxRows; ++r) {
    m.src[r] = r <= shown_rows ? r : 0;
    m.erased[r] = -1;
  }
  return m;
}

struct RowSource {
  const Frame* shown;
  int src, erased;

  bool changed(const Frame& next, int r, int c) const {
    if (erased >= 0) {
      const uint8_t* cell = cell_at(next, r, c);
      return !is_blank(cell[0]) || cell[1] != erased || colour_at(next, r, c) != CellColour{};
    }
    return src == 0 || !same_cell(*shown, src, next, r, c);
  }
};

// How many cells from (r, c), a changed blank, are better erased than written: 0, or a
// run of blanks in one look reaching the last changed blank of the run.
int erasable_run(const Painter& p, const RowSource& s, int r, int c, int cols) {
  const Frame& next = *p.frame;
  if (!p.bce || !is_blank(cell_at(next, r, c)[0])) return 0;
  const CellLook first = look_at(next, r, c);
  int end = c, last_changed = c;
  for (; end <= cols; ++end) {
    if (!is_blank(cell_at(next, r, end)[0]) || look_at(next, r, end) != first) break;
    if (s.changed(next, r, end)) last_changed = end;
  }
  int needed = last_changed - c + 1;
  if (end > cols && cols == p.term.cols && needed >= kMinEraseToEnd) return end - c;
  return needed >= kMinEraseChars ? needed : 0;
}

// One pass over the rows of the next frame, painting what differs from the terminal.
struct Diff {
  Painter& p;
  const Frame& shown;
  const RowMap& map;
  int rows, cols;
  // Cells from this row-major index on are blanks in one look up to the end of the
  // screen, which the page covers: erase below can clear them. INT_MAX: none.
  int blank_from = INT_MAX;
  bool below_tried = false;

  RowSource source(int r) const { return RowSource{&shown, map.src[r], map.erased[r]}; }

  void find_blank_end() {
    if (!p.bce || rows != p.term.rows || cols != p.term.cols) return;
    const CellLook last = look_at(*p.frame, rows, cols);
    int i = rows * cols - 1;
    for (; i >= 0; --i) {
      const int r = i / cols + 1, c = i % cols + 1;
      if (!is_blank(cell_at(*p.frame, r, c)[0]) || look_at(*p.frame, r, c) != last) break;
    }
    blank_from = i + 1;
  }

  // Whether erasing from (r, c) to the end of the screen beats writing what is left.
  bool erase_below_pays(int r, int c) {
    if ((r - 1) * cols + c - 1 < blank_from || below_tried) return false;
    below_tried = true;  // fewer changed cells are left later on
    int changed = 0;
    for (int i = (r - 1) * cols + c - 1; i < rows * cols && changed < kMinEraseToEnd; ++i)
      changed += source(i / cols + 1).changed(*p.frame, i / cols + 1, i % cols + 1);
    return changed >= kMinEraseToEnd;
  }

  // Paints row r; false when the rest of the screen was erased and nothing is left.
  bool row(int r) {
    const Frame& next = *p.frame;
    RowSource s = source(r);
    if (s.src > 0 && std::memcmp(cell_at(shown, s.src, 1), cell_at(next, r, 1), kRowBytes) == 0 &&
        same_row_colours(shown, s.src, next, r))
      return true;
    for (int c = 1; c <= cols;) {
      if (!s.changed(next, r, c)) {
        ++c;
        continue;
      }
      const CellLook look = look_at(next, r, c);
      if (erase_below_pays(r, c)) {
        p.erase_below(r, c, look);
        return false;
      }
      int n = erasable_run(p, s, r, c, cols);
      if (n > 0) {
        p.erase(r, c, n, look);
        c += n;
      } else {
        p.paint_cell(r, c++);
      }
    }
    return true;
  }

  // Paints what changed; gives up (false) once more than `budget` bytes are out.
  bool run(size_t budget = SIZE_MAX) {
    find_blank_end();
    for (int r = 1; r <= rows; ++r) {
      bool more = row(r);
      if (p.out.size() > budget) return false;
      if (!more) break;
    }
    return true;
  }
};

bool paint_changes(Painter& p, const Frame& shown, const RowMap& map, int rows, int cols,
                   size_t budget = SIZE_MAX) {
  Diff d{p, shown, map, rows, cols};
  return d.run(budget);
}

void repaint_all(Painter& p, const Frame& shown, int rows, int cols) {
  p.out += "\x1b[0m\x1b[H\x1b[2J";
  p.sgr = SgrState{-1, -1, 0};
  p.row = p.col = 1;
  RowMap unknown = identity_map(0);
  paint_changes(p, shown, unknown, rows, cols);
}

// Rows that the shown frame had below the new one's last row go blank in SGR 0.
void clear_rows_below_page(Painter& p, int shown_rows) {
  int first = p.frame->rows + 1;
  if (shown_rows < first || first > p.term.rows) return;
  p.move_to(first, 1, false);
  p.out += "\x1b[0m\x1b[J";
  p.sgr = SgrState{-1, -1, 0};
}

// The attribute most of the blanks of rows [first, first + n) without colours of their
// own have, or -1 for none.
int common_blank_attr(const Frame& f, int first, int n) {
  int count[256] = {};
  for (int r = first; r < first + n; ++r)
    for (int c = 1; c <= kCols; ++c) {
      const uint8_t* cell = cell_at(f, r, c);
      if (is_blank(cell[0]) && colour_at(f, r, c) == CellColour{}) ++count[cell[1]];
    }
  int best = int(std::max_element(count, count + 256) - count);
  return count[best] > 0 ? best : -1;
}

// k lines deleted (DL) or inserted (IL) at row `at`, column 1; the rows below move up or
// down inside the whole screen. The cursor stays on column 1 whether or not the terminal
// moves it to the left margin.
void shift_lines(Painter& p, int at, int k, char final) {
  p.move_to(at, 1, false);
  p.out += "\x1b[";
  if (k != 1) p.out += std::to_string(k);
  p.out += final;
}

// Moves block s on the terminal with delete and insert line, which every VT102-like
// terminal has. A block that ends above the last row needs both: the rows below it go
// out of place with the first and back with the second. The lines that come in are
// blank in the current SGR colours where the terminal erases in them; the attribute of
// most of their blanks is set first, so those need not be sent. On a terminal wider
// than the page SGR 0 keeps its right part blank in the default colours instead.
// Returns the attribute of the rows that came in, or -1 for unknown.
int scroll_block(Painter& p, RowShift s) {
  int k = s.shift < 0 ? -s.shift : s.shift;
  int first_in = s.shift < 0 ? s.bottom - k + 1 : s.top;
  int in_attr = -1;
  if (p.term.cols > kCols) {
    p.out += "\x1b[0m";
    p.sgr = SgrState{-1, -1, 0};
  } else if (p.bce) {
    in_attr = common_blank_attr(*p.frame, first_in, k);
    if (in_attr >= 0) p.add_sgr(p.out, p.sgr, uint8_t(in_attr));
  }
  bool to_bottom = s.bottom == p.term.rows;
  if (s.shift < 0) {
    shift_lines(p, s.top, k, 'M');
    if (!to_bottom) shift_lines(p, s.bottom - k + 1, k, 'L');
  } else {
    if (!to_bottom) shift_lines(p, s.bottom - k + 1, k, 'M');
    shift_lines(p, s.top, k, 'L');
  }
  return in_attr;
}

RowMap shifted_map(RowShift s, int in_attr) {
  RowMap m = identity_map(kMaxRows);
  for (int r = s.top; r <= s.bottom; ++r) {
    int src = r - s.shift;
    bool inside = src >= s.top && src <= s.bottom;
    m.src[r] = inside ? src : 0;
    m.erased[r] = inside ? -1 : in_attr;
  }
  return m;
}

// The cursor is held on the page's rows: a move there may rewrite the cells before it
// on its row, which only the page's rows hold. The page cursor pending after column 80
// stands at column 80.
void place_cursor(Painter& p, const Frame& next) {
  int row = clamp(next.cursor_row, 1, std::min(next.rows, p.term.rows));
  int col = clamp(std::min(next.cursor_col, kCols), 1, p.term.cols);
  p.move_to(row, col, false);
}

// The diff against the shown frame, or, where a block of rows moved, the scroll of that
// block and the diff of what is left, whichever is shorter. Each try stops as soon as it
// is longer than the best so far.
Painter best_update(const Painter& start, const PresenterState& st, int rows, int cols) {
  const Frame& shown = st.shown;
  const Frame& next = *start.frame;
  RowShift shifts[kMaxRowShifts];
  int n = 0;
  if (st.shift_lines && shown.rows == next.rows)
    n = find_row_shifts(shown.cells, next.cells, rows, shifts);

  Painter best = start;
  bool have_best = false;
  for (int i = 0; i < n; ++i) {
    Painter p = start;
    int in_attr = scroll_block(p, shifts[i]);
    size_t budget = have_best ? best.out.size() : SIZE_MAX;
    if (!paint_changes(p, shown, shifted_map(shifts[i], in_attr), rows, cols, budget)) continue;
    place_cursor(p, next);
    if (have_best && p.out.size() >= best.out.size()) continue;
    best = std::move(p);
    have_best = true;
  }
  Painter plain = start;
  size_t budget = have_best ? best.out.size() : SIZE_MAX;
  if (!paint_changes(plain, shown, identity_map(shown.rows), rows, cols, budget)) return best;
  clear_rows_below_page(plain, shown.rows);
  place_cursor(plain, next);
  return have_best && best.out.size() < plain.out.size() ? best : plain;
}

Frame sanitized(const Frame& f) {
  Frame s = f;
  s.rows = clamp(f.rows, 1, kMaxRows);
  return s;
}

}  // namespace

void present_frame(std::string& out, PresenterState& st, const Frame& next_in,
                   const TermAbilities& abilities, TermSize size) {
  if (!(st.abilities == abilities)) {  // other colours or iCE change every cell's look
    presenter_invalidate(st);
    st.abilities = abilities;
  }
  const Frame next = sanitized(next_in);
  // Rows whose bytes stand for other characters now (another picture's code page) are
  // other glyphs, cell for cell: paint everything.
  if (!std::equal(std::begin(next.row_pages), std::end(next.row_pages), st.shown.row_pages))
    presenter_invalidate(st);
  size.rows = std::max(size.rows, 1);
  size.cols = std::max(size.cols, 1);
  int rows = std::min(next.rows, size.rows), cols = std::min(kCols, size.cols);

  const GlyphBytes* glyphs = abilities.glyphs ? abilities.glyphs : &utf8_glyph_bytes();
  Painter start{&next, glyphs, abilities.colors, size, abilities.back_color_erase,
                abilities.ice_colours, st.sgr, st.cur_row, st.cur_col, {}};
  Painter p = start;
  if (st.valid) {
    p = best_update(start, st, rows, cols);
  } else {
    repaint_all(p, st.shown, rows, cols);
    place_cursor(p, next);
  }
  if (!st.cursor_known || st.cursor_visible != next.cursor_visible)
    p.out += next.cursor_visible ? "\x1b[?25h" : "\x1b[?25l";

  st.shown = next;
  st.valid = true;
  st.sgr = p.sgr;
  st.cur_row = p.row;
  st.cur_col = p.col;
  st.cursor_visible = next.cursor_visible;
  st.cursor_known = true;
  if (p.out.empty()) return;
  out += kSyncBegin;
  out += p.out;
  out += kSyncEnd;
}

const GlyphBytes& utf8_glyph_bytes() {
  static const GlyphBytes table = [] {
    GlyphBytes t;
    for (int p = 0; p < kCodePageCount; ++p)
      for (int b = 0; b < 256; ++b)
        t.of[size_t(p)][size_t(b)] = std::string(code_page_glyph(CodePage(p), uint8_t(b)));
    return t;
  }();
  return table;
}

bool term_has_back_color_erase(const char* term) {
  if (!term) return false;
  static constexpr std::string_view kFamilies[] = {"xterm", "linux", "rxvt", "vte",
                                                   "gnome", "konsole", "alacritty", "foot"};
  std::string_view t = term;
  for (std::string_view f : kFamilies)
    if (t.starts_with(f)) return true;
  return false;
}

TermAbilities term_abilities_from_env(const char* colorterm, const char* term) {
  TermAbilities a;
  a.colors = color_mode_from_env(colorterm, term);
  a.back_color_erase = term_has_back_color_erase(term);
  return a;
}
