// The operator questions page: three questions of the build's own, each answered on
// the guide below it.
#include "appform/cp437_text.h"
#include "appform/pages.h"

namespace {

using A = ApplicationAnswers;

// Prints three questions held in the record and then stores three answers next to them. The
// questions are read while the page runs, so they must be in the record before it starts. The five
// empty rows push the title down to row 6, and the fixed positions of the steps count on that.
constexpr Row kRows[] = {
    empty_row(),  // rows 1 to 5
    empty_row(),
    empty_row(),
    empty_row(),
    empty_row(),
    title("                           -[", "ZyRNo", "X Applic"),  // row 6
    empty_row(),
    row({7, "   ■"_cp}, {8, "─────────────────-- - ∙ ·"_cp}),  // row 8
    row({8, "   │"_cp}),
    row({8, "   | ······································································"_cp}),  // row 10
    row({8, "   ∙                                                                        ·"_cp}),
    row({8, "   · ······································································ ∙"_cp}),
    row({8, "                                                                            |"}),
    row({8, "     ······································································ │"_cp}),
    row({8, "                                                      · ∙ - -───────────────"_cp}, {7, "■"_cp}),  // row 15
};

// All three questions are printed before the first answer is taken. The guides start after five
// columns, hence column 6.
constexpr Step kSteps[] = {
    show(9, 6, &A::extra_question1),
    show(11, 6, &A::extra_question2),
    show(13, 6, &A::extra_question3),
    field(10, 6, &A::extra_answer1),
    field(12, 6, &A::extra_answer2),
    field(14, 6, &A::extra_answer3),
};

}  // namespace

const Page kOperatorQuestionsPage = {1, kRows, kSteps};

Ended show_operator_questions_page(ApplicationAnswers& a) { return run_page(kOperatorQuestionsPage, a); }
