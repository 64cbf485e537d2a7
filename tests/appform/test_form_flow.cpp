// Whole runs of the form on the headless console: which fields each run fills, with
// what, in which order the pages come, and what the screen shows on the way.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "appform/answers.h"
#include "appform/form.h"
#include "appform/page.h"
#include "appform/pages.h"
#include "tests/appform/headless_form.h"

namespace {

using namespace form_test;
using A = ApplicationAnswers;

// Every text and key answer field, in record order.
const TextField kAllFields[] = {
    &A::real_name, &A::handle, &A::phone, &A::birth_date, &A::city, &A::group_key,
    &A::previous_group, &A::sysop_key, &A::board_name, &A::board_phone, &A::board_nup,
    &A::board_orientation, &A::board_groups, &A::board_distro, &A::board_days,
    &A::board_disk, &A::board_other, &A::programming_key, &A::ansi_key, &A::vga_key,
    &A::music_key, &A::distro_key, &A::language_count, &A::language1, &A::language2,
    &A::language3, &A::help_offer, &A::animation_key, &A::coding_years,
    &A::ansi_per_month, &A::ansi_kind, &A::ansi_lines, &A::vga_per_month, &A::vga_kind,
    &A::vga_mode, &A::songs_per_month, &A::songs_kind, &A::songs_format, &A::board_users,
    &A::board_months, &A::board_nodes, &A::board_quality, &A::file_area_key,
    &A::calls_per_month, &A::extra_answer1, &A::extra_answer2, &A::extra_answer3,
};
// The answers taken by a single key press without Enter. keys_of relies on this list: a key field
// left out of it would be sent as a typed line, and the extra Enter would reach the next prompt.
const TextField kKeyFields[] = {&A::group_key, &A::sysop_key, &A::programming_key,
                                &A::ansi_key, &A::vga_key, &A::music_key, &A::distro_key,
                                &A::animation_key, &A::file_area_key};

// Member pointers compare equal when they name the same member, so a plain search is enough and no
// answers object is needed.
bool is_key_field(TextField f) {
  for (TextField k : kKeyFields) {
    if (k == f) return true;
  }
  return false;
}

// One answer as the applicant gives it: a key, or a line that is stored as typed.
struct Given {
  // Which member of ApplicationAnswers receives the answer; the tests read it back with a.*field.
  TextField field;
  std::string value;
};

// The keys of a run; `noise` goes before every key answer and must change nothing.
std::string keys_of(const std::vector<Given>& answers, const std::string& noise) {
  std::string keys;
  // The noise goes before key answers alone. Before a text answer its q and Enter would be taken
  // as the answer itself, and the rest of the run would be shifted.
  for (const Given& g : answers) keys += is_key_field(g.field) ? noise + g.value : line(g.value);
  return keys;
}

// Both questions are answered no, once in each case of the letter, so the previous group and the
// nine board fields are not asked and must stay empty. The entries stand in the order in which the
// page asks.
std::vector<Given> applicant_no() {
  return {{&A::real_name, "Jean Tremblay"}, {&A::handle, "Tarnwolf"},
          {&A::phone, "514)555-0199"},      {&A::birth_date, "1976-03-14"},
          {&A::city, "Montreal"},           {&A::group_key, "n"},
          {&A::sysop_key, "N"}};
}

// The longest run: the applicant page, the five rank keys, the page of each chosen rank in the
// same order, then the operator page. The phone numbers begin after the area code's "(", which the
// page has already written. Upper and lower case y are mixed so that both are seen to be stored as
// typed.
std::vector<Given> yes_to_everything() {
  return {
      {&A::real_name, "Jean Tremblay"}, {&A::handle, "Tarnwolf"},
      {&A::phone, "514)555-0199"}, {&A::birth_date, "1976-03-14"}, {&A::city, "Montreal"},
      {&A::group_key, "Y"}, {&A::previous_group, "Old Crew (ANSi)"},
      {&A::sysop_key, "y"}, {&A::board_name, "Dark Node"},
      {&A::board_phone, "514)555-0142"}, {&A::board_nup, "s3cr3t word"},
      {&A::board_orientation, "Art"}, {&A::board_groups, "ZyRNoX"},
      {&A::board_distro, "Some Distro"}, {&A::board_days, "3"},
      {&A::board_disk, "1.2 Gig"}, {&A::board_other, "USR 28.8"},
      {&A::programming_key, "Y"}, {&A::ansi_key, "y"}, {&A::vga_key, "Y"},
      {&A::music_key, "y"}, {&A::distro_key, "Y"},
      {&A::language_count, "3"}, {&A::language1, "C"}, {&A::language2, "Pascal"},
      {&A::language3, "Assembler"}, {&A::help_offer, "Loaders and intros"},
      {&A::animation_key, "y"}, {&A::coding_years, "6"},
      {&A::ansi_per_month, "4"}, {&A::ansi_kind, "Logos"}, {&A::ansi_lines, "50"},
      {&A::vga_per_month, "2"}, {&A::vga_kind, "Fantasy"}, {&A::vga_mode, "320x200"},
      {&A::songs_per_month, "5"}, {&A::songs_kind, "Techno"}, {&A::songs_format, "S3M"},
      {&A::board_users, "120"}, {&A::board_months, "18"}, {&A::board_nodes, "2"},
      {&A::board_quality, "Fast and friendly"}, {&A::file_area_key, "Y"},
      {&A::calls_per_month, "10"},
      {&A::extra_answer1, "One"}, {&A::extra_answer2, "Two"}, {&A::extra_answer3, "Three"},
  };
}

// Takes the first list by value, so the caller's list stays as it was and can be joined again for
// another case.
std::vector<Given> joined(std::vector<Given> a, const std::vector<Given>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct FlowCase {
  const char* name;
  const char* extra_enabled;
  std::vector<Given> answers;  // every answer the run asks for, in its order
  std::string noise;
};

std::vector<FlowCase> flow_cases() {
  // Five refusals in mixed case: no rank page follows, and the five rank flags must stay 0.
  const std::vector<Given> ranks_no = {{&A::programming_key, "n"}, {&A::ansi_key, "N"},
                                       {&A::vga_key, "n"}, {&A::music_key, "N"},
                                       {&A::distro_key, "n"}};
  // A yes to the last rank leads straight to the distribution site page. The empty board quality
  // checks that Enter alone is accepted in the middle of a page.
  const std::vector<Given> only_distro = {
      {&A::programming_key, "N"}, {&A::ansi_key, "n"}, {&A::vga_key, "N"},
      {&A::music_key, "n"},       {&A::distro_key, "y"}, {&A::board_users, "7"},
      {&A::board_months, "2"},    {&A::board_nodes, "1"}, {&A::board_quality, ""},
      {&A::file_area_key, "n"},   {&A::calls_per_month, "4"}};
  // Enter alone for the five opening lines, then a yes to the group question, whose follow-up line
  // is left empty too.
  const std::vector<Given> group_enter_alone = {
      {&A::real_name, ""}, {&A::handle, ""}, {&A::phone, ""}, {&A::birth_date, ""},
      {&A::city, ""}, {&A::group_key, "y"}, {&A::previous_group, ""}, {&A::sysop_key, "n"}};
  const std::vector<Given> operator_answers = {
      {&A::extra_answer1, "first"}, {&A::extra_answer2, ""}, {&A::extra_answer3, "third"}};
  // Keys that are none of Y, y, N, n: an extended key whose scan code is "Y", a letter,
  // Enter, a cursor key.
  const std::string noise = std::string(kShiftF6) + "q\r\x1b[B";
  // The second member is the operator page setting. "N" leaves the page out, while "Y", "n" and
  // the empty string bring it up, so the lower case n does not count as off. The two cases with
  // that page therefore add operator_answers to a run that otherwise says no.
  return {
      {"no to everything", "N", joined(applicant_no(), ranks_no), ""},
      {"yes to everything", "Y", yes_to_everything(), ""},
      {"yes to everything through ignored keys", "Y", yes_to_everything(), noise},
      {"group yes, Enter alone, only the distribution site", "N",
       joined(group_enter_alone, only_distro), ""},
      {"operator page switched on by n", "n",
       joined(joined(applicant_no(), ranks_no), operator_answers), ""},
      {"operator page switched on by an empty setting", "",
       joined(joined(applicant_no(), ranks_no), operator_answers), ""},
  };
}

TEST(FormFlow, EachRunFillsExactlyTheFieldsItAsks) {
  for (const FlowCase& c : flow_cases()) {
    ApplicationAnswers a;
    // Starts as a made-up key, so finding it empty afterwards proves that poll_key was reached and
    // found nothing waiting.
    std::optional<PcKey> left_over = PcKey{'?', 0};
    const int status = run_headless({keys_of(c.answers, c.noise)}, [&] {
      init_answers(a);
      // Set after init_answers, so that the case's own setting is the one the form sees.
      a.extra_enabled = c.extra_enabled;
      // An early end, such as the keys running out, is passed on at once and shows up as a status
      // other than kReturned.
      if (Ended end = fill_form(a)) return end;
      return take(poll_key(), left_over);
    });
    EXPECT_EQ(status, kReturned) << c.name;
    EXPECT_EQ(left_over, std::nullopt) << c.name << ": every key was taken";
    for (TextField f : kAllFields) {
      // Stays empty for a field the run does not ask, so the loop checks both that the answers
      // arrived and that nothing else was filled.
      std::string want;
      for (const Given& g : c.answers) {
        if (g.field == f) want = g.value;
      }
      EXPECT_EQ(a.*f, want) << c.name;
    }
    const struct {
      TextField key;
      float ApplicationAnswers::* flag;
    } ranks[] = {{&A::programming_key, &A::rank_programming}, {&A::ansi_key, &A::rank_ansi},
                 {&A::vga_key, &A::rank_vga}, {&A::music_key, &A::rank_music},
                 {&A::distro_key, &A::rank_distro}};
    for (const auto& r : ranks) {
      // The stored key keeps its case, so either letter counts as yes. The flag is a float that is
      // exactly 1 or 0, which makes the plain comparison sound.
      const bool yes = a.*r.key == "Y" || a.*r.key == "y";
      EXPECT_EQ(a.*r.flag, yes ? 1.0f : 0.0f) << c.name << ": flag of " << a.*r.key;
    }
    // The setting and the question belong to the operator; a run must leave both as they were
    // before it.
    EXPECT_EQ(a.extra_enabled, c.extra_enabled) << c.name;
    EXPECT_EQ(a.extra_question1, "Question a Definir") << c.name;
  }
}

TEST(FormFlow, OperatorPageStaysAwayWhileSwitchedOffByN) {
  ApplicationAnswers a;
  std::optional<PcKey> left_over;
  const std::vector<Given> answers = joined(
      applicant_no(), {{&A::programming_key, "n"}, {&A::ansi_key, "n"}, {&A::vga_key, "n"},
                       {&A::music_key, "n"}, {&A::distro_key, "n"}});
  // The extra line is bait: if the operator page came up after all, it would be stored as its
  // first answer. As the page stays away, poll_key finds the n of "never" instead.
  run_headless({keys_of(answers, "") + line("never asked")}, [&] {
    init_answers(a);
    if (Ended end = fill_form(a)) return end;
    return take(poll_key(), left_over);
  });
  EXPECT_EQ(left_over, (PcKey{'n', 0})) << "the next key is still waiting";
  EXPECT_EQ(a.extra_answer1, "");
  // The rank selection page is still on the screen, with its five echoes.
  for (int r = 10; r <= 14; ++r) EXPECT_EQ(text_at(r, 51, 4), "Nope") << "row " << r;
  for (int r = 10; r <= 14; ++r) EXPECT_EQ(attr_at(r, 51), 0x0F) << "row " << r;
}

TEST(FormFlow, ApplicantPageAfterTwoNos) {
  ApplicationAnswers a;
  // Calls the one page directly, so the rank page does not replace the screen before it is
  // examined.
  run_headless({keys_of(applicant_no(), "")}, [&] {
    init_answers(a);
    return show_applicant_page(a);
  });
  EXPECT_EQ(text_at(8, 54, 4), "Nope");
  EXPECT_EQ(text_at(13, 53, 4), "Nope");
  // The "(" in column 31 is written by the page, and the typed text follows from column 32.
  EXPECT_EQ(text_at(5, 31, 13), "(514)555-0199");
  EXPECT_EQ(attr_at(5, 31), 0x0F) << "the fixed ( is bright white";
  std::vector<std::string> untouched;
  // Row 10 holds the guide for the previous group, rows 14 to 22 those of the nine board
  // questions. They are copied now because the next run draws over the console.
  for (int r : {10, 14, 15, 16, 17, 18, 19, 20, 21, 22}) untouched.push_back(row_text(r));
  // Draws the same page without asking anything, which gives the untouched guides to compare with.
  run_headless({}, [] {
    draw_page(kApplicantPage);
    return Ended{};
  });
  size_t i = 0;
  // Has to list the same rows in the same order as the loop that saved them, since i walks through
  // the saved texts in step.
  for (int r : {10, 14, 15, 16, 17, 18, 19, 20, 21, 22}) {
    EXPECT_EQ(untouched[i++], row_text(r)) << "guide of row " << r;
  }
}

TEST(FormFlow, YeahCoversTheFirstFourDotsOfItsGuide) {
  ApplicationAnswers a;
  // Five Enters, Y for the group, an empty line for its name, y for the board. The keys then run
  // out at the board name, which leaves the screen as it stood.
  run_headless({"\r\r\r\r\rY" + line("") + "y"}, [&] {
    init_answers(a);
    return show_applicant_page(a);
  });
  // The guide has six dots in columns 54 to 59. Yeah covers 54 to 57, two dots remain, then come a
  // blank and the frame's dot in column 61.
  EXPECT_EQ(text_at(8, 54, 8), "Yeah\xFA\xFA \xF9");
  for (int c = 54; c <= 57; ++c) EXPECT_EQ(attr_at(8, c), 0x0F);
  EXPECT_EQ(attr_at(8, 58), 8);
  // This guide is four dots long, columns 53 to 56, so the echo covers it completely and the
  // blanks on both sides stay.
  EXPECT_EQ(text_at(13, 52, 6), " Yeah ");
  EXPECT_EQ(text_at(10, 16, 3), "\xFA\xFA\xFA") << "Enter alone left the guide";
}

TEST(FormFlow, PhoneTypedAfterTheFixedParenthesisKeepsItsOwn) {
  ApplicationAnswers a;
  run_headless({line("") + line("") + line("(514)555-0199-ext")}, [&] {
    init_answers(a);
    return show_applicant_page(a);
  });
  EXPECT_EQ(a.phone, "(514)555-0199-ext");
  // The 17 typed characters fill columns 32 to 48: they replace the rest of the (XXX)XXX-XXXX
  // pattern, which ends in column 43, and five dots after it. The next dot, in column 49, is still
  // there.
  EXPECT_EQ(text_at(5, 31, 19), "((514)555-0199-ext\xFA") << "runs over the dots after";
}

// The nine board answers, each echoed in bright white from the first cell of its guide,
// the rest of the guide left dark; only the new user password shows as asterisks, and
// the board's phone follows its own bright "(".
TEST(FormFlow, BoardAnswersEchoOnTheirGuidesAndOnlyThePasswordIsMasked) {
  struct Shown {
    int row, col;
    const char* typed;
    const char* shown;
  };
  // The rows stand in the order of the questions, because the keys are built from this table. The
  // phone starts in column 32, one past its fixed bracket, and the blank in the password is masked
  // like any other character.
  const Shown board[] = {
      {14, 37, "Dark Node", "Dark Node"},   {15, 32, "555)555-0000", "555)555-0000"},
      {16, 36, "pass word", "*********"},   {17, 44, "Art", "Art"},
      {18, 37, "ZyRNoX", "ZyRNoX"},         {19, 25, "Some Distro", "Some Distro"},
      {20, 32, "3", "3"},                   {21, 40, "1.2 Gig", "1.2 Gig"},
      {22, 29, "USR 28.8", "USR 28.8"},
  };
  // Five empty lines, no group, then yes to the board question, which opens the nine fields.
  std::string keys = "\r\r\r\r\rnY";
  for (const Shown& b : board) keys += line(b.typed);
  ApplicationAnswers a;
  run_headless({keys}, [&] {
    init_answers(a);
    return show_applicant_page(a);
  });
  EXPECT_EQ(a.board_nup, "pass word");
  EXPECT_EQ(text_at(15, 31, 1), "(");
  EXPECT_EQ(attr_at(15, 31), 0x0F) << "the fixed ( is bright white";
  for (const Shown& b : board) {
    const int length = static_cast<int>(std::string_view(b.shown).size());
    EXPECT_EQ(text_at(b.row, b.col, static_cast<size_t>(length)), b.shown) << "row " << b.row;
    for (int c = b.col; c < b.col + length; ++c) {
      EXPECT_EQ(attr_at(b.row, c), 0x0F) << "row " << b.row << " col " << c;
    }
    // The first cell after the echo must still be a guide dot in dark grey, so the field neither
    // clears nor recolours what it did not write over.
    EXPECT_EQ(page_char(console_page(), b.row, b.col + length), 0xFA) << "row " << b.row;
    EXPECT_EQ(attr_at(b.row, b.col + length), 8) << "row " << b.row;
  }
}

TEST(FormFlow, OperatorQuestionsStandBeforeTheFirstAnswer) {
  struct Case {
    std::string question1;
    int row, col;
    std::string shown;
  };
  // The question starts in row 9, column 6, so 75 of its 78 letters fit up to column 80 and three
  // go on in columns 1 to 3 of row 10. The frame's | in column 4 is not reached.
  const std::string q78(78, 'q');
  const Case cases[] = {
      {"Question a Definir", 9, 5, " Question a Definir "},
      // Past column 80 the text goes on in column 1 of the answer's row.
      {q78, 10, 1, "qqq| \xFA"},
  };
  for (const Case& c : cases) {
    ApplicationAnswers a;
    // The keys end after the five rank answers, so the form stops at the first operator answer
    // with the questions already on the screen.
    run_headless({"\r\r\r\r\rnn" "nnnnn"}, [&] {
      init_answers(a);
      a.extra_enabled = "Y";
      a.extra_question1 = c.question1;
      return fill_form(a);
    });
    EXPECT_EQ(text_at(c.row, c.col, c.shown.size()), c.shown) << c.question1;
    EXPECT_EQ(attr_at(c.row, c.col + 1), 0x0F) << c.question1;
    // The second and third questions keep their default text, which shows that they too are
    // written before the first answer is read.
    EXPECT_EQ(text_at(11, 6, 18), "Question a Definir");
    EXPECT_EQ(text_at(13, 6, 18), "Question a Definir");
    EXPECT_EQ(console_page().row, 10) << "waits at the first answer";
    EXPECT_EQ(console_page().col, 6);
  }
}

}  // namespace
