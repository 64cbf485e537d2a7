// Rows of a text page read back as code page 437 bytes, and trailing blanks cut.
#pragma once
#include <string>

#include "console/text_page.h"

namespace test_support {

// All kCols bytes of row `row` (1-based) of the page.
inline std::string page_row(const TextPage& p, int row) {
  std::string s;
  for (int c = 1; c <= kCols; ++c) s += static_cast<char>(page_char(p, row, c));
  return s;
}

// `s` without its trailing blanks.
inline std::string trim_end(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace test_support
