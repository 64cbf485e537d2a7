/*
 * Checks append_sgr in two ways: by the exact bytes for single attribute changes, and by the cells
 * a terminal shows after a run of attributes.
 */
#include "sgr_check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "cell_check.h"

void expect_sgr_cases(std::span<const SgrCase> cases, bool ice) {
  for (const SgrCase& c : cases) {
    // The leading x shows that append_sgr adds to the string and keeps what it held.
    std::string out = "x";
    SgrState st = c.from;
    append_sgr(out, st, c.attr, c.mode, ice);
    EXPECT_EQ(out, std::string("x") + c.want) << c.what;
    std::string again;
    append_sgr(again, st, c.attr, c.mode, ice);
    EXPECT_EQ(again, "") << c.what << ": the state did not follow";
  }
}

std::string sgr_run_fault(const std::vector<uint8_t>& attrs, ColorMode mode, bool ice) {
  const int n = static_cast<int>(attrs.size());
  // Rounds up to whole rows of 80, so 81 attributes take 2 rows; an empty list still gets one.
  VtScreen vt(std::max(1, (n + 79) / 80), 80);
  SgrState st;
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (i % 80 == 0 && i > 0) out += "\r\n";
    append_sgr(out, st, attrs[i], mode, ice);
    out += 'X';
  }
  vt.feed(out);
  for (int i = 0; i < n; ++i) {
    std::string m = cell_mismatch(vt.cell(i / 80 + 1, i % 80 + 1), 'X', attrs[i], mode, ice);
    if (!m.empty())
      return "cell " + std::to_string(i) + " attr " + std::to_string(attrs[i]) + ": " + m;
  }
  return "";
}
