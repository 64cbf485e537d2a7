// Cursor moves: every way to reach a cell (absolute, relative, carriage return, line
// feed, or rewriting the few cells in between) is costed and the shortest is sent.
#include "console/painter.h"


namespace {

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

// A way to reach a cell: the bytes and the SGR state they leave.
struct Move {
  std::string text;
  SgrState sgr;
};

struct MoveSearch {
  const Painter& p;
  int r, c;
  bool to_paint;
  Move best;
  size_t best_cost = SIZE_MAX;

  size_t cost(const Move& m) const {
    if (!to_paint) return m.text.size();
    std::string sgr_text;
    SgrState s = m.sgr;
    p.add_sgr(sgr_text, s, look_at(*p.frame, r, c));
    return m.text.size() + sgr_text.size();
  }

  void consider(Move m) {
    size_t c = cost(m);
    if (c < best_cost) {
      best_cost = c;
      best = std::move(m);
    }
  }

  void consider(std::string text) { consider(Move{std::move(text), p.sgr}); }

  // Rewrites cells [from, c) of row r after `prefix`.
  void consider_write_through(const std::string& prefix, int from) {
    if (c - from > kMaxWriteThrough) return;
    Move m{prefix, p.sgr};
    for (int col = from; col < c; ++col) {
      p.add_sgr(m.text, m.sgr, look_at(*p.frame, r, col));
      m.text += p.glyphs->at(p.frame->row_pages[r - 1], cell_at(*p.frame, r, col)[0]);
    }
    consider(std::move(m));
  }

  // Horizontal ways from column h (-1 unknown) to column c, after `vertical`.
  void consider_horizontal(const std::string& vertical, int h) {
    if (h == c) consider(vertical);
    if (h > 0 && c > h) {
      std::string s = vertical;
      add_csi_count(s, c - h, 'C');
      consider(s);
      consider_write_through(vertical, h);
    }
    if (h > 0 && c < h) {
      std::string s = vertical;
      add_csi_count(s, h - c, 'D');
      consider(s);
      if (h - c <= 4) consider(vertical + std::string(size_t(h - c), '\b'));
    }
    std::string cr = '\r' + vertical;
    if (c == 1) consider(cr);
    if (c > 1) {
      std::string s = cr;
      add_csi_count(s, c - 1, 'C');
      consider(s);
      consider_write_through(cr, 1);
      std::string cha = vertical;
      add_csi_count(cha, c, 'G');
      consider(cha);
    }
  }

  void run() {
    std::string cup;
    add_cup(cup, r, c);
    consider(cup);
    if (p.row <= 0) return;
    int dv = r - p.row;
    if (dv == 0) consider_horizontal("", p.col);
    if (dv == 0) return;
    // Line feeds run only above row r <= the last row, so they never scroll. A line feed
    // may come out as CR LF (output post-processing), so it leaves the column unknown.
    if (dv > 0 && dv <= 4) consider_horizontal(std::string(size_t(dv), '\n'), -1);
    std::string v;
    add_csi_count(v, dv > 0 ? dv : -dv, dv > 0 ? 'B' : 'A');
    consider_horizontal(v, p.col);
  }
};

}  // namespace

void Painter::move_to(int r, int c, bool to_paint) {
  if (row == r && col == c) return;
  MoveSearch search{*this, r, c, to_paint, {}};
  search.run();
  out += search.best.text;
  sgr = search.best.sgr;
  row = r;
  col = c;
}

void Painter::paint_cell(int r, int c) {
  move_to(r, c, true);
  add_sgr(out, sgr, look_at(*frame, r, c));
  out += glyphs->at(frame->row_pages[r - 1], cell_at(*frame, r, c)[0]);
  col = c == term.cols ? -1 : c + 1;
}

void Painter::erase(int r, int c, int n, CellLook look) {
  move_to(r, c, false);
  add_sgr(out, sgr, look);
  if (c + n - 1 == term.cols) {
    out += "\x1b[K";
  } else {
    add_csi_count(out, n, 'X');
  }
}

void Painter::erase_below(int r, int c, CellLook look) {
  move_to(r, c, false);
  add_sgr(out, sgr, look);
  out += "\x1b[J";
}
