// The form's pages run in their order.
#include "appform/form.h"

#include "appform/pages.h"

namespace {

// A page and whether the answers so far call for it.
struct FormPage {
  Ended (*show)(ApplicationAnswers&);
  // Asked when the page's turn comes, not up front, so it sees what earlier pages stored.
  bool (*wanted)(const ApplicationAnswers&);
};

// Table order is page order. Rank selection has to stay ahead of the rank pages, whose conditions
// read its flags: with rank_vga still 0.0 the VGA artist page is skipped.
constexpr FormPage kFormPages[] = {
    {show_applicant_page, [](const ApplicationAnswers&) { return true; }},
    {show_rank_selection_page, [](const ApplicationAnswers&) { return true; }},
    {show_programming_page, [](const ApplicationAnswers& a) { return a.rank_programming != 0; }},
    {show_ansi_artist_page, [](const ApplicationAnswers& a) { return a.rank_ansi != 0; }},
    {show_vga_artist_page, [](const ApplicationAnswers& a) { return a.rank_vga != 0; }},
    {show_musician_page, [](const ApplicationAnswers& a) { return a.rank_music != 0; }},
    {show_distribution_site_page, [](const ApplicationAnswers& a) { return a.rank_distro != 0; }},
    {show_operator_questions_page,
     [](const ApplicationAnswers& a) { return a.extra_enabled != "N"; }},
};

}  // namespace

Ended fill_form(ApplicationAnswers& a) {
  for (const FormPage& page : kFormPages) {
    if (!page.wanted(a)) continue;
    // Leaves at once with the remaining pages unshown; answers already stored stay in the record.
    if (Ended end = page.show(a)) return end;
  }
  return std::nullopt;
}
