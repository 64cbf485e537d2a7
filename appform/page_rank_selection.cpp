// The rank selection page: five yes/no prompts, each setting its rank flag.
#include "appform/cp437_text.h"
#include "appform/pages.h"

namespace {

using A = ApplicationAnswers;

// Asks for each of five ranks in turn and stores both the key and a flag of 1 or 0. The answers
// are independent: a no clears its own flag and goes on to the next prompt, so the result can be
// any mix of ranks, or none. build_record goes by the flags and does not read these five keys.
constexpr Row kRows[] = {
    title("                          -[", "ZyRNo", "X Applic"),  // row 5
    empty_row(),
    row({7, "               ■"_cp}, {8, "─────────────────-- - ∙ ·"_cp}),
    row({8, "               │"_cp}, {15, " For witch rank would you like to apply ?"}),
    row({8, "               |"}),
    row({8, "               ∙"_cp}, {15, " Programming             (Y/N)"}, {8, "    ····"_cp}),  // row 10
    row({8, "               ·"_cp}, {15, " ANSi Artist             (Y/N)"}, {8, "    ····     ·"_cp}),
    row({15, "                 VGA Artist              (Y/N)"}, {8, "    ····     ∙"_cp}),
    row({15, "                 Musician                (Y/N)"}, {8, "    ····     |"_cp}),
    row({15, "                 Distribution Site       (Y/N)"}, {8, "    ····     │"_cp}),
    row({8, "                                     · ∙ - -───────────────"_cp}, {7, "■"_cp}),  // row 15
};

constexpr Step kSteps[] = {
    rank(10, 51, &A::programming_key, &A::rank_programming),
    rank(11, 51, &A::ansi_key, &A::rank_ansi),
    rank(12, 51, &A::vga_key, &A::rank_vga),
    rank(13, 51, &A::music_key, &A::rank_music),
    rank(14, 51, &A::distro_key, &A::rank_distro),
};

}  // namespace

// Drawing starts at row 5, so the sixth entry, Programming, lands on row 10, where the first step
// asks.
const Page kRankSelectionPage = {5, kRows, kSteps};

Ended show_rank_selection_page(ApplicationAnswers& a) { return run_page(kRankSelectionPage, a); }
