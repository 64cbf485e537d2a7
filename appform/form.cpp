// The form's pages run in their order.
#include "appform/form.h"

#include "appform/pages.h"

void fill_form(ApplicationAnswers& a) {
  show_applicant_page(a);
  show_rank_selection_page(a);
  if (a.rank_programming != 0) show_programming_page(a);
  if (a.rank_ansi != 0) show_ansi_artist_page(a);
  if (a.rank_vga != 0) show_vga_artist_page(a);
  if (a.rank_music != 0) show_musician_page(a);
  if (a.rank_distro != 0) show_distribution_site_page(a);
  if (a.extra_enabled != "N") show_operator_questions_page(a);
}
