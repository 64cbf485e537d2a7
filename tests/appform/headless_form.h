// Running form code on the headless console and reading its page back.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "tests/support/headless_console.h"
#include "console/text_page.h"
#include "tests/support/form_scenarios.h"
#include "tests/support/page_rows.h"

namespace form_test {

// The status of the session's end that `body` returned; kReturned when it returned none.
// Running out of keys ends it with status 1, a Break with 0.
inline constexpr int kReturned = -1;
inline int run_headless(std::vector<std::string> keys, const std::function<Ended()>& body) {
  console_init_headless(Flavor::Form, std::move(keys));
  const Ended end = body();
  return end ? end->status : kReturned;
}

// The session's end `r` brings, or none with its value put in `value`.
template <class T>
Ended take(const OrEnd<T>& r, T& value) {
  if (!r) return r.end();
  value = *r;
  return std::nullopt;
}

// Code page 437 bytes of a row, all 80 columns.
inline std::string row_text(int row) { return test_support::page_row(console_page(), row); }

// The bytes at row, from column col, as long as `text`.
inline std::string text_at(int row, int col, size_t length) {
  return row_text(row).substr(static_cast<size_t>(col - 1), length);
}

inline bool row_blank(int row) { return row_text(row) == std::string(kCols, ' '); }

inline uint8_t attr_at(int row, int col) { return page_attr(console_page(), row, col); }

// A typed line with its Enter.
inline std::string line(std::string_view s) { return std::string(s) + "\r"; }

using test_support::kShiftF6;

}  // namespace form_test
