// The ANSI-BBS presenter: cells in code page 437, short cursor moves, ANSI-BBS SGR.
#include "console/bbs_presenter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "console/bbs_glyphs.h"
#include "console/painter.h"

namespace {

constexpr uint8_t kResetAttr = 0x07;  // what SGR 0 leaves: light grey on black
// A blank run to the end of the row in kResetAttr at least this long is erased with EL.
constexpr int kMinErase = 4;
// Below this many bytes of changes a full repaint (reset, clear, home: 14 bytes, then
// every cell that is not blank) is not worth working out.
constexpr size_t kRepaintMayPay = 64;
// Scrolls of the whole screen by up to this many rows are tried, where all but this many
// of the rows that stay on the screen are right after it (a status row, a new row).
constexpr int kMaxScroll = 3;
constexpr int kScrollMisses = 2;

// A short sequence built without allocating: cursor moves and SGR are a few bytes.
struct Seq {
  char b[32];
  int n = 0;
  void add(char c) {
    if (n < static_cast<int>(sizeof b)) b[n++] = c;
  }
  void add(const char* s) {
    while (*s) add(*s++);
  }
  void number(int v) {
    if (v >= 10) number(v / 10);
    add(static_cast<char>('0' + v % 10));
  }
  // CSI n <final>, n left out when it is 1.
  void count(int v, char final) {
    add("\x1b[");
    if (v != 1) number(v);
    add(final);
  }
};

bool same_cell(const uint8_t* a, const uint8_t* b) {
  return a[1] == b[1] && (a[0] == b[0] || (is_blank(a[0]) && is_blank(b[0])));
}

struct Writer {
  const Frame& next;
  BbsState& st;
  std::string out;

  const std::array<uint8_t, 256>& sent() const { return bbs::sent_for(st.display); }

  // SGR from the client's state to attr: only added parameters, or 0 and then the rest
  // when bold or blink must go off.
  void sgr(uint8_t attr) {
    if (st.attr == attr) return;
    int from = st.attr;
    const bool reset = from < 0 || ((from & kBrightBit) && !(attr & kBrightBit)) ||
                       ((from & kBlinkBit) && !(attr & kBlinkBit));
    Seq params;
    auto add = [&](int v) {
      if (params.n > 0) params.add(';');
      params.number(v);
    };
    if (reset) {
      add(0);
      from = kResetAttr;
      st.fg_set = false;
    }
    if ((attr & kBrightBit) && !(from & kBrightBit)) add(1);
    if ((attr & kBlinkBit) && !(from & kBlinkBit)) add(5);
    if ((attr & 7) != (from & 7) || ((attr & kBrightBit) && !st.fg_set)) {
      add(30 + ansi_of_pc(attr));
      st.fg_set = true;
    }
    if (((attr >> 4) & 7) != ((from >> 4) & 7)) add(40 + ansi_of_pc(attr >> 4));
    out += "\x1b[";
    out.append(params.b, static_cast<size_t>(params.n));
    out += 'm';
    st.attr = attr;
  }

  // The shortest of an absolute move, a relative one, and rewriting the unchanged cells
  // between when they are in the current colours.
  void move_to(int r, int c) {
    if (st.row == r && st.col == c) return;
    Seq best;
    best.add("\x1b[");
    if (r != 1) best.number(r);
    if (c != 1) {
      best.add(';');
      best.number(c);
    }
    best.add('H');
    Seq rel;
    if (st.row == r && st.col > 0) {
      rel.count(c > st.col ? c - st.col : st.col - c, c > st.col ? 'C' : 'D');
      if (c > st.col && c - st.col < rel.n) {
        Seq through;
        for (int k = st.col; k < c; ++k) {
          const uint8_t* cell = cell_at(next, r, k);
          if (cell[1] != st.attr) break;
          through.add(static_cast<char>(sent()[cell[0]]));
        }
        if (through.n == c - st.col) rel = through;
      }
    } else if (st.col == c && st.row > 0) {
      rel.count(r > st.row ? r - st.row : st.row - r, r > st.row ? 'B' : 'A');
    }
    const Seq& pick = rel.n > 0 && rel.n < best.n ? rel : best;
    out.append(pick.b, static_cast<size_t>(pick.n));
    st.row = r;
    st.col = c;
  }

  void put(const uint8_t* cell) {
    sgr(cell[1]);
    out += static_cast<char>(is_blank(cell[0]) ? ' ' : sent()[cell[0]]);
    ++st.col;
  }

  void paint(int r, int c) {
    if (r == kBbsRows && c == kCols) return paint_last_cell();
    move_to(r, c);
    put(cell_at(next, r, c));
    if (c == kCols) st.row = st.col = -1;  // wrapped at once, or waiting to: unknown
  }

  // Row 25, column 80: written into column 79 and pushed right by an inserted blank.
  void paint_last_cell() {
    move_to(kBbsRows, kCols - 1);
    put(cell_at(next, kBbsRows, kCols));
    out += "\x1b[D\x1b[@";
    st.col = kCols - 1;
    put(cell_at(next, kBbsRows, kCols - 1));
  }

  // The first column from which row r is blank in the reset colours to its end.
  int reset_blank_from(int r) const {
    int c = kCols;
    while (c >= 1 && is_blank(cell_at(next, r, c)[0]) && cell_at(next, r, c)[1] == kResetAttr) --c;
    return c + 1;
  }

  // `shown`: what the client shows, or null after a clear (all blank in kResetAttr).
  void paint_rows(const Frame* shown, int rows) {
    static const uint8_t kCleared[2] = {' ', kResetAttr};
    static const auto kClearedRow = [] {
      std::array<uint8_t, kRowBytes> row{};
      for (int c = 0; c < kCols; ++c) row[c * 2] = ' ', row[c * 2 + 1] = kResetAttr;
      return row;
    }();
    for (int r = 1; r <= rows; ++r) {
      const uint8_t* was_row = shown ? cell_at(*shown, r, 1) : kClearedRow.data();
      if (std::memcmp(was_row, cell_at(next, r, 1), kRowBytes) == 0) continue;
      const int blank_from = reset_blank_from(r);
      for (int c = 1; c <= kCols; ++c) {
        auto was = [&](int k) { return shown ? cell_at(*shown, r, k) : kCleared; };
        const bool last_changed = r == kBbsRows && !same_cell(was(kCols), cell_at(next, r, kCols));
        if (r == kBbsRows && c == kCols - 1 && last_changed) return paint_last_cell();
        if (same_cell(was(c), cell_at(next, r, c))) continue;
        if (c >= blank_from && kCols - c + 1 >= kMinErase) {
          move_to(r, c);
          sgr(kResetAttr);
          out += "\x1b[K";
          break;
        }
        paint(r, c);
      }
    }
  }

  void place_cursor() {
    const int r = std::clamp(next.cursor_row, 1, kBbsRows);
    const int c = std::clamp(next.cursor_col, 1, kCols);
    move_to(r, c);
    if (st.cursor_visible != next.cursor_visible) {
      out += next.cursor_visible ? "\x1b[?25h" : "\x1b[?25l";
      st.cursor_visible = next.cursor_visible;
    }
  }
};

int rows_of(const Frame& f) { return std::clamp(f.rows, 1, kBbsRows); }

BbsState repaint(std::string& out, const BbsState& from, const Frame& next, bool ice) {
  BbsState st = from;
  Writer w{next, st, {}};
  if (st.ice != ice) w.out += ice ? "\x1b[?33h" : "\x1b[?33l";
  st.ice = ice;
  w.out += "\x1b[0m\x1b[2J\x1b[H";
  st.attr = kResetAttr;
  st.fg_set = false;
  st.row = st.col = 1;
  w.paint_rows(nullptr, rows_of(next));
  w.place_cursor();
  out = std::move(w.out);
  return st;
}

BbsState update(std::string& out, const BbsState& from, const Frame& next) {
  BbsState st = from;
  Writer w{next, st, {}};
  w.paint_rows(&from.shown, std::max(rows_of(next), rows_of(from.shown)));
  w.place_cursor();
  out = std::move(w.out);
  return st;
}

// Rows r + k of the shown frame that the next one holds at row r: how much a scroll of
// the whole screen by k rows would leave right.
int rows_kept_by_scroll(const Frame& shown, const Frame& next, int k) {
  int kept = 0;
  for (int r = 1; r + k <= kBbsRows; ++r)
    kept += std::memcmp(cell_at(shown, r + k, 1), cell_at(next, r, 1), kRowBytes) == 0;
  return kept;
}

// The whole screen scrolled up by k rows first, with line feeds on the last row (which
// every client obeys; the rows that come in are blank in the colours of SGR 0), then
// what still differs.
BbsState scroll_then_update(std::string& out, const BbsState& from, const Frame& next, int k) {
  BbsState st = from;
  auto moved = std::make_unique<Frame>(from.shown);  // what the client shows after it
  std::memmove(moved->cells, cell_at(from.shown, 1 + k, 1),
               static_cast<size_t>((kBbsRows - k) * kRowBytes));
  for (int r = kBbsRows - k + 1; r <= kBbsRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      moved->cells[cell_offset(r - 1, c)] = ' ';
      moved->cells[cell_offset(r - 1, c) + 1] = kResetAttr;
    }
  Writer w{next, st, {}};
  w.move_to(kBbsRows, 1);
  w.sgr(kResetAttr);
  w.out.append(static_cast<size_t>(k), '\n');
  w.paint_rows(moved.get(), rows_of(next));
  w.place_cursor();
  out = std::move(w.out);
  return st;
}

// The shortest way from `st` to `next` when the client shows `st.shown`.
BbsState best_update(std::string& out, const BbsState& st, const Frame& next, bool ice) {
  BbsState after = update(out, st, next);
  if (out.size() <= kRepaintMayPay) return after;  // a repaint is never shorter
  if (rows_of(next) == kBbsRows && rows_of(st.shown) == kBbsRows) {
    for (int k = 1; k <= kMaxScroll; ++k) {
      if (rows_kept_by_scroll(st.shown, next, k) < kBbsRows - k - kScrollMisses) continue;
      std::string scrolled;
      BbsState after_scroll = scroll_then_update(scrolled, st, next, k);
      if (scrolled.size() < out.size()) {
        out = std::move(scrolled);
        after = after_scroll;
      }
    }
  }
  std::string full;
  BbsState after_full = repaint(full, st, next, ice);
  if (full.size() < out.size()) {
    out = std::move(full);
    after = after_full;
  }
  return after;
}

}  // namespace

void present_bbs(std::string& out, BbsState& st, const Frame& next, bool ice) {
  std::string bytes;
  BbsState after;
  if (st.valid && st.ice == ice) {
    after = best_update(bytes, st, next, ice);
  } else {
    after = repaint(bytes, st, next, ice);
  }
  out += bytes;
  st = after;
  st.shown = next;
  st.shown.rows = rows_of(next);
  st.valid = true;
}
