// Finding the block of rows that moved between two frames.
#include "console/row_shift.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "console/text_page.h"

namespace {

// The buffer has the full kMaxRows size whatever `rows` is, and the rows past it stay zero. Each
// call draws on from where rng stands, so two calls on one generator give unrelated rows.
std::vector<uint8_t> random_rows(int rows, std::mt19937& rng) {
  std::vector<uint8_t> v(kMaxRows * kRowBytes);
  for (int i = 0; i < rows * kRowBytes; ++i) v[i] = uint8_t(rng());
  return v;
}

void copy_row(std::vector<uint8_t>& dst, int to, const std::vector<uint8_t>& src, int from) {
  std::memcpy(dst.data() + (to - 1) * kRowBytes, src.data() + (from - 1) * kRowBytes, kRowBytes);
}

TEST(RowShift, FindsTheBlockThatMoved) {
  struct Case {
    const char* what;
    // With shift -10, row 2 comes from row 12; a positive shift takes from a smaller row number.
    int rows, top, bottom, shift;  // rows top..bottom of `next` come from row r - shift
    RowShift want;
  } cases[] = {
      {"down one in 25 rows", 25, 2, 25, -1, {2, 25, -1}},
      {"up one in 25 rows", 25, 2, 25, 1, {2, 25, 1}},
      {"page down in 50 rows", 50, 2, 50, -10, {2, 50, -10}},
      {"page up in 43 rows", 43, 2, 43, 10, {2, 43, 10}},
      {"rows 1-24 up, 25 kept", 25, 2, 24, -1, {2, 24, -1}},
      {"a block in the middle", 40, 10, 30, 3, {10, 30, 3}},
  };
  for (auto& c : cases) {
    std::mt19937 rng(11);
    auto shown = random_rows(c.rows, rng);
    auto next = shown;
    auto fresh = random_rows(c.rows, rng);
    for (int r = c.top; r <= c.bottom; ++r) {
      int src = r - c.shift;
      // A source outside the block brings nothing along, so that row gets new bytes. In the 50-row
      // case rows 41 to 50 would need rows 51 to 60 and are new, yet the wanted block still runs
      // to row 50.
      bool inside = src >= c.top && src <= c.bottom;
      copy_row(next, r, inside ? shown : fresh, inside ? src : r);
    }
    RowShift got[kMaxRowShifts];
    int n = find_row_shifts(shown.data(), next.data(), c.rows, got);
    // Other candidates may come back beside the wanted one; a single exact match is enough.
    bool found = false;
    for (int i = 0; i < n; ++i)
      found |= got[i].top == c.want.top && got[i].bottom == c.want.bottom &&
               got[i].shift == c.want.shift;
    EXPECT_TRUE(found) << c.what << ": " << n << " candidates";
  }
}

TEST(RowShift, NothingWhenNothingMoved) {
  std::mt19937 rng(5);
  auto shown = random_rows(25, rng);
  RowShift got[kMaxRowShifts];
  EXPECT_EQ(find_row_shifts(shown.data(), shown.data(), 25, got), 0) << "same frame";
  auto other = random_rows(25, rng);
  EXPECT_EQ(find_row_shifts(shown.data(), other.data(), 25, got), 0) << "all new";
  auto status_only = shown;
  // Byte 3 lies in row 1, which takes no part in a shift, so changing it must give no candidate.
  status_only[3] ^= 1;
  EXPECT_EQ(find_row_shifts(shown.data(), status_only.data(), 25, got), 0) << "row 1 only";
  EXPECT_EQ(find_row_shifts(shown.data(), other.data(), 2, got), 0) << "too few rows";
  EXPECT_EQ(find_row_shifts(shown.data(), other.data(), 99, got), 0) << "too many rows";
}

TEST(RowShift, RowOneNeverMoves) {
  std::mt19937 rng(8);
  auto shown = random_rows(25, rng);
  auto next = random_rows(25, rng);
  // Every row of next is the row above it in shown, row 1 included.
  for (int r = 2; r <= 25; ++r) copy_row(next, r, shown, r - 1);
  RowShift got[kMaxRowShifts];
  int n = find_row_shifts(shown.data(), next.data(), 25, got);
  // With no candidate the loop below would check nothing and still pass.
  ASSERT_GT(n, 0);
  for (int i = 0; i < n; ++i) {
    // Row 2 holds the old row 1, but the reported block may not reach up to row 1 itself.
    EXPECT_GE(got[i].top, 2);
    EXPECT_LE(got[i].bottom, 25);
    EXPECT_EQ(got[i].shift, 1);
  }
}

}  // namespace
