// Row shifts by row hashes: a shift is scored by the rows it would spare from repainting
// less the rows it would spoil, each by a rough cost; the presenter then counts the
// exact bytes.
#include "console/row_shift.h"

#include <algorithm>
#include <cstring>

#include "console/text_page.h"

namespace {

uint64_t row_hash(const uint8_t* row) {
  uint64_t h = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < kRowBytes; i += 8) {
    uint64_t w;
    std::memcpy(&w, row + i, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDu;
    h ^= h >> 29;
  }
  return h;
}

// A rough cost of painting a row: its glyphs and its colour changes. A blank row is
// cheap (it may be erased), a row of art dear, so moving it is worth more.
int row_cost(const uint8_t* row) {
  int cost = 1;
  uint8_t attr = row[1];
  for (int c = 0; c < kCols; ++c) {
    uint8_t ch = row[2 * c];
    cost += ch != 0 && ch != ' ' && ch != 255;
    if (row[2 * c + 1] != attr) {
      cost += 8;
      attr = row[2 * c + 1];
    }
  }
  return cost;
}

struct Hashes {
  uint64_t shown[kMaxRows + 1], next[kMaxRows + 1];  // index 1..rows
  int cost[kMaxRows + 1];                            // of painting each row of next
  int rows;
};

// Gain of moving block s: the cost of the rows that then match and would not otherwise,
// less that of the rows that match now and would not then (the rows that come in count
// as spoilt).
int score(const Hashes& h, RowShift s) {
  int gain = 0;
  for (int r = s.top; r <= s.bottom; ++r) {
    int src = r - s.shift;
    bool was_same = h.next[r] == h.shown[r];
    bool moved_same = src >= s.top && src <= s.bottom && h.next[r] == h.shown[src];
    if (moved_same && !was_same) gain += h.cost[r];
    if (was_same && !moved_same) gain -= h.cost[r];
  }
  return gain;
}

// The tightest block holding the rows that the shift makes match and that differ now.
RowShift tight_block(const Hashes& h, int shift) {
  int first = 0, last = 0;
  for (int r = 2; r <= h.rows; ++r) {
    int src = r - shift;
    if (src < 2 || src > h.rows) continue;
    if (h.next[r] != h.shown[src] || h.next[r] == h.shown[r]) continue;
    if (first == 0) first = r;
    last = r;
  }
  // The block reaches over the rows the moved ones came from.
  if (first == 0) return {0, 0, shift};
  if (shift < 0) return {first, last - shift, shift};
  return {first - shift, last, shift};
}

}  // namespace

int find_row_shifts(const uint8_t* shown, const uint8_t* next, int rows,
                    RowShift out[kMaxRowShifts]) {
  if (rows < 3 || rows > kMaxRows) return 0;
  // A shift needs two changed rows at least: one moved in, one moved away or in.
  int changed = 0;
  for (int r = 2; r <= rows; ++r)
    changed += std::memcmp(shown + (r - 1) * kRowBytes, next + (r - 1) * kRowBytes, kRowBytes) != 0;
  if (changed < 2) return 0;
  Hashes h;
  h.rows = rows;
  for (int r = 1; r <= rows; ++r) {
    h.shown[r] = row_hash(shown + (r - 1) * kRowBytes);
    h.next[r] = row_hash(next + (r - 1) * kRowBytes);
  }
  // Only shifts that bring some changed row onto its new place can gain anything.
  bool promising[2 * kMaxRows + 1] = {};
  for (int r = 2; r <= rows; ++r) {
    if (h.next[r] == h.shown[r]) continue;
    for (int src = 2; src <= rows; ++src)
      if (src != r && h.next[r] == h.shown[src]) promising[r - src + kMaxRows] = true;
  }
  bool any = false;
  for (bool p : promising) any |= p;
  if (!any) return 0;
  for (int r = 1; r <= rows; ++r) h.cost[r] = row_cost(next + (r - 1) * kRowBytes);
  int n = 0;
  for (int sign : {-1, 1}) {
    int best = 0, best_score = 0;
    for (int k = 1; k <= rows - 2; ++k) {
      if (!promising[sign * k + kMaxRows]) continue;
      RowShift whole{2, rows, sign * k}, tight = tight_block(h, sign * k);
      int s = std::max(score(h, whole), tight.top > 0 ? score(h, tight) : 0);
      if (s > best_score) {
        best = sign * k;
        best_score = s;
      }
    }
    if (best == 0) continue;
    out[n++] = {2, rows, best};
    RowShift t = tight_block(h, best);
    if (t.top != 2 || t.bottom != rows) out[n++] = t;
  }
  return n;
}
