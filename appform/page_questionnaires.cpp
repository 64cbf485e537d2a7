// The questionnaire pages of the five ranks. The ANSi artist, VGA artist and musician
// pages share one layout and differ in their texts.
#include <array>

#include "appform/cp437_text.h"
#include "appform/pages.h"

namespace {

using A = ApplicationAnswers;

// Pairs five lists of rows with five lists of steps, and run_page turns each pair into a
// questionnaire that fills the record. The steps name absolute screen positions, so a row list,
// its first_row and its steps have to change together. Three of the pages get their rows from
// artist_rows at compile time, which is why their steps use the same positions. No answer here
// skips a step, since after_no stays at kNext throughout.
constexpr std::string_view kMainLeadIn = "                          -[";

// ---- Programming page
constexpr Row kProgrammingRows[] = {
    title("                           -[", "ZyRNo", "X Applic"),  // row 1
    title("                         -[", "Progr", "amming Applic"),
    empty_row(),
    row({7, "             ■"_cp}, {8, "─────────────────-- - ∙ ·"_cp}),
    row({8, "             │"_cp}, {15, " In how many language can you program ?"}, {8, " ·············"_cp}),
    row({8, "             |"}, {15, " Name 3:"}),
    row({8, "             ∙"_cp}, {15, "        [1]"}, {8, " ·········································"_cp}),
    row({8, "             ·"_cp}, {15, "        [2]"}, {8, " ·········································"_cp}),
    row({15, "                      [3]"}, {8, " ·········································"_cp}),
    row({15, "                          How can you help ZyRNoX:"}, {8, "                  ·"_cp}),  // row 10
    row({8, "               ···················································· ∙"_cp}),
    row({15, "               Can you code loaders, or make animation? (Y/N)"}, {8, " ····· |"_cp}),
    row({15, "               For how many years do you know about programming:"}, {8, " ·· │"_cp}),
    row({8, "                                              · ∙ - -───────────────"_cp}, {7, "■"_cp}),  // row 14
};

// The animation answer has no flag: it stays as text in animation_key, which build_record tests to
// decide on the animation line.
constexpr Step kProgrammingSteps[] = {
    field(5, 55, &A::language_count),
    field(7, 27, &A::language1),
    field(8, 27, &A::language2),
    field(9, 27, &A::language3),
    field(11, 16, &A::help_offer),
    yes_no(12, 63, &A::animation_key),
    field(13, 66, &A::coding_years),
};

// ---- The shared layout of the artist and musician pages
struct ArtistTexts {
    // title gives these three parts colours 8, 7 and 15, so the split between first and second
    // marks where the colour changes, not where a word ends.
    std::string_view lead_in, first, second;  // the rank title
    // Follows a 14-column border, so it starts with a single blank.
    std::string_view question1;
    // Starts its row, so it carries its own 15 blanks; closing2 holds the blanks that bring the
    // right border to column 63.
    std::string_view question2, closing2;
    std::string_view question3, closing3;
};

// The rows keep views of the texts, not copies, so the characters must outlive them; string
// literals do, and the ArtistTexts object itself may go. The size 13 is fixed: with fewer entries
// the remaining rows would be default ones, which draw_row prints as line breaks.
constexpr std::array<Row, 13> artist_rows(const ArtistTexts& t) {
  return {{
      title(kMainLeadIn, "ZyRNo", "X Applic"),  // row 1
      title(t.lead_in, t.first, t.second),
      empty_row(),
      row({7, "             ■"_cp}, {8, "─────────────────-- - ∙ ·"_cp}),
      row({8, "             │"_cp}, {15, t.question1}),
      row({8, "             | ··············································"_cp}),
      row({8, "             ∙"_cp}, {15, " Please u/l some or you work on the board."}),
      row({8, "             · ··············································"_cp}),
      row({15, t.question2}, {8, t.closing2}),
      row({8, "               ·············································· ∙"_cp}),  // row 10
      row({15, t.question3}, {8, t.closing3}),
      row({8, "               ·············································· │"_cp}),
      row({8, "                                        · ∙ - -───────────────"_cp}, {7, "■"_cp}),  // row 13
  }};
}

// question2 is 60 columns wide and closing2 is 3, which puts the border at column 63; question3
// and closing3 get there with 56 and 7.
constexpr auto kAnsiRows = artist_rows({
    "                        -[", "ANSi A", "rtist Applic",
    " How many ANSi can you make in a month ?",
    "               What Kind of Ansi do you make more than other", "  ·"_cp,
    "               How many lines have yours Ansis (Majorly)", "      |",
});
// Rows 6, 10 and 12 are dotted guides in artist_rows, so moving one there means changing the VGA
// and musician steps as well.
constexpr Step kAnsiSteps[] = {
    field(6, 16, &A::ansi_per_month),
    field(10, 16, &A::ansi_kind),
    field(12, 16, &A::ansi_lines),
};

// Here the widths are 59 + 4 and 61 + 2, again 63.
constexpr auto kVgaRows = artist_rows({
    "                        -[", "VGA Ar", "tist Applic",
    " How many VGA Gfx can you make in a month ?",
    "               What Kind of Gfx do you make more than other", "   ·"_cp,
    "               What is the screen mode of yours Gfx (Majorly)", " |",
});
constexpr Step kVgaSteps[] = {
    field(6, 16, &A::vga_per_month),
    field(10, 16, &A::vga_kind),
    field(12, 16, &A::vga_mode),
};

constexpr auto kMusicianRows = artist_rows({
    "                         -[", "Music", "ian Applic",
    " How many Songs Gfx can you make in a month ?",
    "               What Kind of Songs do you make more than other", " ·"_cp,
    "               What is the format of yours Songs (MOD, 699)", "   |",
});
constexpr Step kMusicianSteps[] = {
    field(6, 16, &A::songs_per_month),
    field(10, 16, &A::songs_kind),
    field(12, 16, &A::songs_format),
};

// ---- Distribution site page, drawn from row 5
constexpr Row kDistributionRows[] = {
    title(kMainLeadIn, "ZyRNo", "X Applic"),  // row 5
    title("                        -[", "Distr", "o Site Applic"),
    empty_row(),
    row({7, "           ■"_cp}, {8, "─────────────────-- - ∙ ·"_cp}),
    row({8, "           │"_cp}, {15, " How many user is there on your board:"}, {8, " ···········"_cp}),
    row({8, "           |"}, {15, " For how many month does your board is open:"}, {8, " ·····"_cp}),  // row 10
    row({8, "           ∙"_cp}, {15, " How many node:"}, {8, " ··································"_cp}),
    row({8, "           ·"_cp}, {15, " Do you consider your board as a good board (Why?)"}),
    row({8, "             ················································· ·"_cp}),
    row({15, "             Would you make a file area for our Products? "}, {8, "···· ∙"_cp}),
    row({15, "             How many times each month can you call ZyRNoX WHQ?"}, {8, "|"}),  // row 15
    row({8, "             ················································· │"_cp}),
    row({8, "                                         · ∙ - -───────────────"_cp}, {7, "■"_cp}),  // row 17
};

// Rows count from the top of the screen, not from the start of the list: the users row is the
// fifth entry, drawn at 5 + 4 = 9.
constexpr Step kDistributionSteps[] = {
    field(9, 52, &A::board_users),
    field(10, 58, &A::board_months),
    field(11, 29, &A::board_nodes),
    field(13, 14, &A::board_quality),
    yes_no(14, 59, &A::file_area_key),
    field(16, 14, &A::calls_per_month),
};

}  // namespace

const Page kProgrammingPage = {1, kProgrammingRows, kProgrammingSteps};
const Page kAnsiArtistPage = {1, kAnsiRows, kAnsiSteps};
const Page kVgaArtistPage = {1, kVgaRows, kVgaSteps};
const Page kMusicianPage = {1, kMusicianRows, kMusicianSteps};
// Changing the 5 moves only the drawing; the steps would still go to rows 9 to 16.
const Page kDistributionSitePage = {5, kDistributionRows, kDistributionSteps};

// Does not test rank_programming. Run without that rank it would still ask, but build_record would
// leave the answers out.
Ended show_programming_page(ApplicationAnswers& a) { return run_page(kProgrammingPage, a); }
Ended show_ansi_artist_page(ApplicationAnswers& a) { return run_page(kAnsiArtistPage, a); }
Ended show_vga_artist_page(ApplicationAnswers& a) { return run_page(kVgaArtistPage, a); }
Ended show_musician_page(ApplicationAnswers& a) { return run_page(kMusicianPage, a); }
Ended show_distribution_site_page(ApplicationAnswers& a) { return run_page(kDistributionSitePage, a); }
