// The pages of the form, in the order they come, and the operations that show them: each
// returns the session's end where it came before the page was done.
#pragma once
#include "appform/answers.h"
#include "appform/page.h"

extern const Page kApplicantPage;
extern const Page kRankSelectionPage;
extern const Page kProgrammingPage;
extern const Page kAnsiArtistPage;
extern const Page kVgaArtistPage;
extern const Page kMusicianPage;
extern const Page kDistributionSitePage;
extern const Page kOperatorQuestionsPage;

[[nodiscard]] Ended show_applicant_page(ApplicationAnswers& a);
[[nodiscard]] Ended show_rank_selection_page(ApplicationAnswers& a);
[[nodiscard]] Ended show_programming_page(ApplicationAnswers& a);
[[nodiscard]] Ended show_ansi_artist_page(ApplicationAnswers& a);
[[nodiscard]] Ended show_vga_artist_page(ApplicationAnswers& a);
[[nodiscard]] Ended show_musician_page(ApplicationAnswers& a);
[[nodiscard]] Ended show_distribution_site_page(ApplicationAnswers& a);
[[nodiscard]] Ended show_operator_questions_page(ApplicationAnswers& a);
