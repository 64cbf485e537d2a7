// Runs a form page given as data: its rows, then its steps.
#include "appform/page.h"

#include <algorithm>
#include <optional>

#include "appform/form_io.h"
#include "console/console.h"

namespace {

// Draws a page's rows and then works through its steps, which print text or store answers in the
// record through member pointers. run_page keeps the position in the step list, while take_step
// does one step and reports whether a no should move that position. A session end from a prompt
// travels up through both at once, so the fields of later steps keep their old values.
constexpr uint8_t kWhite = 15;

void draw_row(const Row& r) {
  if (r.banner) {
    write_banner(r.pieces[0].text, r.pieces[1].text, r.pieces[2].text);
    return;
  }
  // The first empty text ends the row, so a filled piece after an empty one is not drawn.
  size_t count = 0;
  while (count < r.pieces.size() && !r.pieces[count].text.empty()) ++count;
  if (count == 0) {
    write_line("");
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    set_colour(r.pieces[i].colour);
    if (i + 1 < count) {
      write_text(r.pieces[i].text);
    } else {
      write_line(r.pieces[i].text);
    }
  }
}

void write_at(int row, int col, std::string_view text) {
  move_cursor(row, col);
  set_colour(kWhite);
  write_line(text);
}

// Takes one step; true when a no to it leads elsewhere than the next step.
OrEnd<bool> take_step(const Step& s, ApplicationAnswers& a) {
  switch (s.op) {
    case Op::Field:
      if (Ended end = read_field(s.row, s.col, a.*s.field, s.masked)) return *end;
      return false;
    case Op::Text: write_at(s.row, s.col, s.text); return false;
    case Op::Show: write_at(s.row, s.col, a.*s.field); return false;
    case Op::YesNo: break;
  }
  const OrEnd<bool> yes = ask_yes_no(s.row, s.col, a.*s.field);
  if (!yes) return yes;
  if (s.flag) a.*s.flag = *yes ? 1.0f : 0.0f;
  return !*yes && s.after_no != kNext;
}

}  // namespace

void draw_page(const Page& page) {
  clear_screen();
  if (page.first_row != 1) move_cursor(page.first_row, 1);
  for (const Row& r : page.rows) draw_row(r);
}

Ended run_page(const Page& page, ApplicationAnswers& a) {
  draw_page(page);
  size_t i = 0;
  while (i < page.steps.size()) {
    const Step& s = page.steps[i];
    const OrEnd<bool> elsewhere = take_step(s, a);
    if (!elsewhere) return elsewhere.end();
    // With i at 6 and after_no at 9, the next index is max(7, 8) = 8, the ninth step.
    if (!*elsewhere) {
      ++i;
    } else if (s.after_no == kPageEnd) {
      return std::nullopt;
    } else {
      // Only forward, so a page always ends.
      i = std::max(i + 1, static_cast<size_t>(s.after_no - 1));
    }
  }
  return std::nullopt;
}
