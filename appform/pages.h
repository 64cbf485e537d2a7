// The pages of the form, in the order they come, and the operations that show them.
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

void show_applicant_page(ApplicationAnswers& a);
void show_rank_selection_page(ApplicationAnswers& a);
void show_programming_page(ApplicationAnswers& a);
void show_ansi_artist_page(ApplicationAnswers& a);
void show_vga_artist_page(ApplicationAnswers& a);
void show_musician_page(ApplicationAnswers& a);
void show_distribution_site_page(ApplicationAnswers& a);
void show_operator_questions_page(ApplicationAnswers& a);
