// The applicant and board page: personal details, a previous group, and the board of
// a SysOp.
#include "appform/cp437_text.h"
#include "appform/pages.h"

namespace {

using A = ApplicationAnswers;

// Lays out a 23-row page and asks for personal details, a former group and a board, storing the
// answers in the record. The steps address the screen by absolute row and column, so adding a row
// or widening a label means moving steps too. For example, row 3 has 14 columns of border and 13
// of label, so its answer starts at column 28. Two yes/no answers decide how much of the page is
// asked.
constexpr Row kRows[] = {
    title("                           -[", "ZyRNo", "X Applic"),  // row 1
    row({7, "             ■"_cp}, {8, "─────────────────-- - ∙ ·"_cp}),
    row({8, "             │"_cp}, {15, " Real Name : "}, {8, "································"_cp}),
    row({8, "             |"}, {15, " Handle : "}, {8, "···································"_cp}),
    row({8, "             ∙"_cp}, {15, " Phone number : "}, {8, "(XXX)XXX-XXXX················"_cp}),
    row({8, "             ·"_cp}, {15, " Date of Birth : "}, {8, "····························"_cp}),
    row({15, "               City : "}, {8, "····································· ·"_cp}),
    row({15, "               Have you ever been in a group (Y/N) : "}, {8, "······ ∙"_cp}),
    row({15, "               What is the group and is orientation? : "}, {8, "···· |"_cp}),
    row({8, "               ············································ │"_cp}),  // row 10
    row({8, "                                      · ∙ - -───────────────"_cp}, {7, "■"_cp}),
    row({7, "             ■"_cp}, {8, "─────────────────-- - ∙ ·"_cp}),
    row({8, "             │"_cp}, {15, "    Are you SysOp of a Board? (Y/N) :"}, {8, " ····"_cp}),
    row({8, "             |"}, {15, " Name of your board :"}, {8, " ·······················"_cp}),
    row({8, "             ∙"_cp}, {15, " Phone number :"}, {8, " (XXX)XXX-XXXX················"_cp}),
    row({8, "             ·"_cp}, {15, " New User Password :"}, {8, " ························"_cp}),
    row({15, "               Orientation of your board :"}, {8, " ················"_cp}),
    row({15, "               Group affiliations :"}, {8, " ·······················"_cp}),
    row({15, "               Distro :"}, {8, " ··································· ·"_cp}),
    row({15, "               Dayz of Warez :"}, {8, " ···························· ∙"_cp}),  // row 20
    row({15, "               Capacity of Hard disk :"}, {8, " ···················· |"_cp}),
    row({15, "               Other Info :"}, {8, " ······························· │"_cp}),
    row({8, "                                      · ∙ - -───────────────"_cp}, {7, "■"_cp}),  // row 23
};

// after_no counts the Text steps too, so inserting a step before step 9 means changing the 9 in
// step 7. The Text steps redraw the opening bracket of the phone guides in white, and the field
// starts one column later, so the page does not store the bracket; the record's label adds it
// again.
constexpr Step kSteps[] = {
    field(3, 28, &A::real_name),                // 1
    field(4, 25, &A::handle),                   // 2
    text_at(5, 31, "("),                        // 3
    field(5, 32, &A::phone),                    // 4
    field(6, 32, &A::birth_date),               // 5
    field(7, 23, &A::city),                     // 6
    yes_no(8, 54, &A::group_key, 9),            // 7: no goes on at 9
    field(10, 16, &A::previous_group),          // 8
    yes_no(13, 53, &A::sysop_key, kPageEnd),    // 9: no ends the page
    field(14, 37, &A::board_name),              // 10
    text_at(15, 31, "("),                       // 11
    field(15, 32, &A::board_phone),             // 12
    masked_field(16, 36, &A::board_nup),        // 13
    field(17, 44, &A::board_orientation),       // 14
    field(18, 37, &A::board_groups),            // 15
    field(19, 25, &A::board_distro),            // 16
    field(20, 32, &A::board_days),              // 17
    field(21, 40, &A::board_disk),              // 18
    field(22, 29, &A::board_other),             // 19
};

}  // namespace

// pages.h declares this extern, which gives the const object external linkage; without that
// include it would be local to this file.
const Page kApplicantPage = {1, kRows, kSteps};

// A no at the SysOp question returns the same empty result as a full page; sysop_key tells the two
// apart.
Ended show_applicant_page(ApplicationAnswers& a) { return run_page(kApplicantPage, a); }
