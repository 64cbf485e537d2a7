// A form page as data: the rows it draws from the top and the steps that take its
// answers, both run by run_page.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "appform/answers.h"
#include "console/console.h"

// A run of text in one colour.
struct Piece {
  uint8_t colour = 0;
  std::string_view text;
};

// One drawn row: a title line (write_banner) when `banner` is set, else its pieces in
// order, the last one with the line break. A row without pieces is a line break alone.
struct Row {
  bool banner = false;
  std::array<Piece, 3> pieces{};  // for a title line: lead-in, first part, second part
};

constexpr Row title(std::string_view lead_in, std::string_view first, std::string_view second) {
  return {true, {{{8, lead_in}, {7, first}, {15, second}}}};
}
constexpr Row row(Piece a, Piece b = {}, Piece c = {}) { return {false, {{a, b, c}}}; }
constexpr Row empty_row() { return {}; }

using TextField = std::string ApplicationAnswers::*;
using RankFlag = float ApplicationAnswers::*;

enum class Op : uint8_t {
  Field,   // read_field into `field`
  Text,    // `text` at the position in colour 15, with a line break
  Show,    // the record's `field` at the position in colour 15, with a line break
  YesNo,   // ask_yes_no into `field`; sets `flag` to 1 or 0 when there is one
};

// Step numbers count from 1, as a page's answer table does; kNext goes on to the next
// step, kPageEnd leaves the page.
inline constexpr int kNext = -1, kPageEnd = 0;

struct Step {
  Op op = Op::Field;
  int row = 1, col = 1;
  TextField field = nullptr;
  bool masked = false;
  std::string_view text;
  RankFlag flag = nullptr;
  int after_no = kNext;  // the step that a no leads to
};

constexpr Step field(int row, int col, TextField f) {
  Step s;
  s.row = row, s.col = col, s.field = f;
  return s;
}
constexpr Step masked_field(int row, int col, TextField f) {
  Step s = field(row, col, f);
  s.masked = true;
  return s;
}
constexpr Step text_at(int row, int col, std::string_view text) {
  Step s;
  s.op = Op::Text, s.row = row, s.col = col, s.text = text;
  return s;
}
constexpr Step show(int row, int col, TextField f) {
  Step s = field(row, col, f);
  s.op = Op::Show;
  return s;
}
constexpr Step yes_no(int row, int col, TextField key, int after_no = kNext) {
  Step s = field(row, col, key);
  s.op = Op::YesNo, s.after_no = after_no;
  return s;
}
constexpr Step rank(int row, int col, TextField key, RankFlag flag) {
  Step s = yes_no(row, col, key);
  s.flag = flag;
  return s;
}

struct Page {
  int first_row = 1;  // the drawing starts there, after the clear
  std::span<const Row> rows;
  std::span<const Step> steps;
};

// Clears the screen, draws the rows from first_row down, then takes the steps; the
// session's end where it came before the page was done.
[[nodiscard]] Ended run_page(const Page& page, ApplicationAnswers& a);
// Only the drawing part of run_page.
void draw_page(const Page& page);
