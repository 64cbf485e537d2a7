// The terminal presenter: the bytes that turn the frame on the terminal into the next.
#include "console/presenter.h"

#include <algorithm>
#include <cstring>

#include "console/cp437.h"
#include "console/row_shift.h"

namespace {

constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";

// Rewriting more unchanged cells than this never beats a cursor move (at most 8 bytes).
constexpr int kMaxWriteThrough = 8;

void add_number(std::string& out, int n) {
  char digits[12];
  int len = 0;
  do digits[len++] = char('0' + n % 10);
  while ((n /= 10) > 0);
  while (len > 0) out += digits[--len];
}

// CSI n <final>, with n left out when it is 1 (the default).
void add_csi_count(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) add_number(out, n);
  out += final;
}

// Cursor position; row 1 and column 1 are the defaults and are left out.
void add_cup(std::string& out, int row, int col) {
  out += "\x1b[";
  if (row != 1) add_number(out, row);
  if (col != 1) {
    out += ';';
    add_number(out, col);
  }
  out += 'H';
}

bool is_blank(uint8_t ch) { return ch == 0 || ch == ' ' || ch == 255; }

// Same look: the same attribute and the same glyph (0, space and 255 are all blank).
bool same_cell(const uint8_t* a, const uint8_t* b) {
  return a[1] == b[1] && (a[0] == b[0] || (is_blank(a[0]) && is_blank(b[0])));
}

const uint8_t* cell_at(const Frame& f, int row, int col) {
  return f.cells + (row - 1) * kRowBytes + (col - 1) * 2;
}

// A way to reach a cell: the bytes and the SGR state they leave.
struct Move {
  std::string text;
  SgrState sgr;
};

// Writes the frame's cells and tracks the terminal cursor and SGR state.
// `row` or `col` -1: unknown (col after a character in the terminal's last column).
struct Painter {
  const Frame* frame;
  ColorMode mode;
  TermSize term;
  SgrState sgr;
  int row, col;
  std::string out;

  void paint_into(std::string& s, SgrState& state, int r, int c) const {
    const uint8_t* cell = cell_at(*frame, r, c);
    append_sgr(s, state, cell[1], mode);
    s += cp437_glyph(cell[0]);
  }

  // Paints cell (r, c); the cursor must stand on it.
  void paint(int r, int c) {
    paint_into(out, sgr, r, c);
    col = c == term.cols ? -1 : c + 1;
  }

  // Rewrites cells [from, to) of row r, which already show the frame's content.
  Move write_through(std::string prefix, int r, int from, int to) const {
    Move m{std::move(prefix), sgr};
    for (int c = from; c < to; ++c) paint_into(m.text, m.sgr, r, c);
    return m;
  }

  size_t cost(const Move& m, int next_attr) const {
    if (next_attr < 0) return m.text.size();
    std::string sgr_text;
    SgrState s = m.sgr;
    append_sgr(sgr_text, s, uint8_t(next_attr), mode);
    return m.text.size() + sgr_text.size();
  }

  void consider(Move m, int next_attr, Move& best, size_t& best_cost) const {
    size_t c = cost(m, next_attr);
    if (c < best_cost) {
      best_cost = c;
      best = std::move(m);
    }
  }

  // Horizontal ways from column h (-1 unknown) to column c on row r, after `vertical`.
  void consider_horizontal(const std::string& vertical, int h, int r, int c, int next_attr,
                           Move& best, size_t& best_cost) const {
    if (h == c) consider({vertical, sgr}, next_attr, best, best_cost);
    if (h > 0 && c > h) {
      std::string s = vertical;
      add_csi_count(s, c - h, 'C');
      consider({s, sgr}, next_attr, best, best_cost);
      if (c - h <= kMaxWriteThrough)
        consider(write_through(vertical, r, h, c), next_attr, best, best_cost);
    }
    if (h > 0 && c < h) {
      std::string s = vertical;
      add_csi_count(s, h - c, 'D');
      consider({s, sgr}, next_attr, best, best_cost);
      if (h - c <= 4) consider({vertical + std::string(size_t(h - c), '\b'), sgr}, next_attr,
                               best, best_cost);
    }
    std::string cr = '\r' + vertical;
    if (c == 1) consider({cr, sgr}, next_attr, best, best_cost);
    if (c > 1) {
      std::string s = cr;
      add_csi_count(s, c - 1, 'C');
      consider({s, sgr}, next_attr, best, best_cost);
      if (c - 1 <= kMaxWriteThrough)
        consider(write_through(cr, r, 1, c), next_attr, best, best_cost);
      std::string cha = vertical;
      add_csi_count(cha, c, 'G');
      consider({cha, sgr}, next_attr, best, best_cost);
    }
  }

  // Moves the cursor to (r, c) by the shortest bytes, counting the SGR change that the
  // next cell (attribute next_attr, or -1 for none) will need after the move.
  void move_to(int r, int c, int next_attr) {
    if (row == r && col == c) return;
    Move best;
    add_cup(best.text, r, c);
    best.sgr = sgr;
    size_t best_cost = cost(best, next_attr);
    if (row > 0) {
      int dv = r - row;
      if (dv == 0) consider_horizontal("", col, r, c, next_attr, best, best_cost);
      if (dv != 0) {
        // Line feeds never run on the last row (r <= term.rows), so they never scroll.
        // A line feed may come out as CR LF (output post-processing), so it leaves
        // the column unknown.
        if (dv > 0 && dv <= 4)
          consider_horizontal(std::string(size_t(dv), '\n'), -1, r, c, next_attr, best,
                              best_cost);
        std::string v;
        add_csi_count(v, dv > 0 ? dv : -dv, dv > 0 ? 'B' : 'A');
        consider_horizontal(v, col, r, c, next_attr, best, best_cost);
      }
    }
    out += best.text;
    sgr = best.sgr;
    row = r;
    col = c;
  }

  void paint_cell(int r, int c) {
    move_to(r, c, cell_at(*frame, r, c)[1]);
    paint(r, c);
  }
};

int clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

// Which row of the shown frame each row of the next one is compared with; 0: what the
// terminal shows there is unknown, so the whole row is painted.
struct RowMap {
  int src[kMaxRows + 1];
};

RowMap identity_map(int shown_rows) {
  RowMap m;
  for (int r = 0; r <= kMaxRows; ++r) m.src[r] = r <= shown_rows ? r : 0;
  return m;
}

void repaint_all(Painter& p, int rows, int cols) {
  p.out += "\x1b[0m\x1b[H\x1b[2J";
  p.sgr = SgrState{-1, -1, 0};
  p.row = p.col = 1;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) p.paint_cell(r, c);
}

void paint_changes(Painter& p, const Frame& shown, const RowMap& map, int rows, int cols) {
  const Frame& next = *p.frame;
  for (int r = 1; r <= rows; ++r) {
    int src = map.src[r];
    if (src > 0 && std::memcmp(cell_at(shown, src, 1), cell_at(next, r, 1), kRowBytes) == 0)
      continue;
    for (int c = 1; c <= cols; ++c)
      if (src == 0 || !same_cell(cell_at(shown, src, c), cell_at(next, r, c))) p.paint_cell(r, c);
  }
}

// Rows that the shown frame had below the new one's last row go blank in SGR 0.
void erase_below(Painter& p, int shown_rows) {
  int first = p.frame->rows + 1;
  if (shown_rows < first || first > p.term.rows) return;
  p.move_to(first, 1, -1);
  p.out += "\x1b[0m\x1b[J";
  p.sgr = SgrState{-1, -1, 0};
}

// k lines deleted (DL) or inserted (IL) at row `at`; the rows below move up or down
// inside the whole screen. The cursor stays on column 1 whether or not the terminal
// moves it to the left margin.
void shift_lines(Painter& p, int at, int k, char final) {
  p.move_to(at, 1, -1);
  add_csi_count(p.out, k, final);
}

// Moves block s on the terminal with delete and insert line, which every VT102-like
// terminal has. A block that ends above the last row needs both: the rows below it
// go out of place with the first and back with the second. The lines that come in are
// blank in the current SGR background; the page's part is painted afterwards, and on a
// terminal wider than the page SGR 0 keeps the rest blank in the default colours.
void scroll_block(Painter& p, RowShift s) {
  int k = s.shift < 0 ? -s.shift : s.shift;
  if (p.term.cols > kCols) {
    p.out += "\x1b[0m";
    p.sgr = SgrState{-1, -1, 0};
  }
  bool to_bottom = s.bottom == p.term.rows;
  if (s.shift < 0) {
    shift_lines(p, s.top, k, 'M');
    if (!to_bottom) shift_lines(p, s.bottom - k + 1, k, 'L');
  } else {
    if (!to_bottom) shift_lines(p, s.bottom - k + 1, k, 'M');
    shift_lines(p, s.top, k, 'L');
  }
}

RowMap shifted_map(RowShift s) {
  RowMap m = identity_map(kMaxRows);
  for (int r = s.top; r <= s.bottom; ++r) {
    int src = r - s.shift;
    m.src[r] = src >= s.top && src <= s.bottom ? src : 0;
  }
  return m;
}

void place_cursor(Painter& p, const Frame& next) {
  // The page cursor pending after column 80 stands at column 80.
  int row = clamp(next.cursor_row, 1, p.term.rows);
  int col = clamp(std::min(next.cursor_col, kCols), 1, p.term.cols);
  p.move_to(row, col, -1);
}

// The diff against the shown frame, or, where a block of rows moved, the scroll of that
// block and the diff of what is left, whichever is shorter.
Painter best_update(const Painter& start, const PresenterState& st, int rows, int cols) {
  const Frame& shown = st.shown;
  Painter best = start;
  paint_changes(best, shown, identity_map(shown.rows), rows, cols);
  erase_below(best, shown.rows);
  place_cursor(best, *start.frame);
  if (!st.shift_lines || shown.rows != start.frame->rows) return best;

  RowShift shifts[kMaxRowShifts];
  int n = find_row_shifts(shown.cells, start.frame->cells, rows, shifts);
  for (int i = 0; i < n; ++i) {
    Painter p = start;
    scroll_block(p, shifts[i]);
    paint_changes(p, shown, shifted_map(shifts[i]), rows, cols);
    place_cursor(p, *start.frame);
    if (p.out.size() < best.out.size()) best = std::move(p);
  }
  return best;
}

Frame sanitized(const Frame& f) {
  Frame s = f;
  s.rows = clamp(f.rows, 1, kMaxRows);
  return s;
}

}  // namespace

void present_frame(std::string& out, PresenterState& st, const Frame& next_in, ColorMode mode,
                   TermSize size) {
  const Frame next = sanitized(next_in);
  size.rows = std::max(size.rows, 1);
  size.cols = std::max(size.cols, 1);
  int rows = std::min(next.rows, size.rows), cols = std::min(kCols, size.cols);

  Painter start{&next, mode, size, st.sgr, st.cur_row, st.cur_col, {}};
  Painter p = start;
  if (st.valid) {
    p = best_update(start, st, rows, cols);
  } else {
    repaint_all(p, rows, cols);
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
