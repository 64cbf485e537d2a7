// Row shifts by row hashes: a shift is scored by the rows it would spare from repainting
// less the rows it would spoil; the presenter then counts the exact bytes.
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

struct Hashes {
  uint64_t shown[kMaxRows + 1], next[kMaxRows + 1];  // index 1..rows
  int rows;
};

// Gain of moving block s: rows that then match and would not otherwise, less rows that
// match now and would not then (the rows that come in count as spoilt).
int score(const Hashes& h, RowShift s) {
  int gain = 0;
  for (int r = s.top; r <= s.bottom; ++r) {
    int src = r - s.shift;
    bool was_same = h.next[r] == h.shown[r];
    bool moved_same = src >= s.top && src <= s.bottom && h.next[r] == h.shown[src];
    gain += int(moved_same && !was_same) - int(was_same && !moved_same);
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
  Hashes h;
  h.rows = rows;
  for (int r = 1; r <= rows; ++r) {
    h.shown[r] = row_hash(shown + (r - 1) * kRowBytes);
    h.next[r] = row_hash(next + (r - 1) * kRowBytes);
  }
  int n = 0;
  for (int sign : {-1, 1}) {
    int best = 0, best_score = 0;
    for (int k = 1; k <= rows - 2; ++k) {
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
