// Every page as the form leaves it when its first answer is asked for, cell by cell:
// the page's table drawn from its first row, with each piece in the colour and of the
// length the layout gives; every row's text as the layout writes it; the frames' corner
// and edge glyphs in their columns; every answer step on the first cell of its guide.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "appform/answers.h"
#include "appform/cp437_text.h"
#include "appform/form.h"
#include "appform/pages.h"
#include "pc/cp437.h"
#include "tests/appform/headless_form.h"

namespace {

using namespace form_test;

// One drawn row of the layout: its row number and its pieces as (colour, length).
struct RowLayout {
  // Screen row, counted from 1. A row that is missing from a page's list must have no pieces in
  // the page table either.
  int row;
  // The pieces follow one another from column 1 without gaps, leading blanks included. {7, 14},
  // {8, 25} colours columns 1 to 14 with 7 and columns 15 to 39 with 8.
  std::vector<std::pair<int, int>> pieces;
};

// A frame: "■│|∙·" down its left column, "·∙|│" down its right column, ending in the
// bottom "■".
struct Frame {
  // The corner of the left edge, which runs down five rows from here: top 2 covers rows 2 to 6.
  int top, left_col;
  // The first dot of the right edge, which also runs down five rows, so the closing corner stands
  // on right_top + 4.
  int right_top, right_col;
};

// Text written over the drawn rows before the first answer (a question, a prompt mark).
struct Overlay {
  // Where the first character goes, counted from 1; the rest follows on the same row.
  int row, col;
  std::string text;
  uint8_t attr;
};

// One page in the state the applicant meets it. The keys lead the real form there, and the
// remaining members describe what the screen must then hold.
struct PageCase {
  const char* name;
  const Page* page;
  std::string keys;  // what leads to the page; the keys run out at its first answer
  const char* extra_enabled;
  // Applies to the cells no piece or overlay covers. The applicant page is cleared in 0x07, the
  // pages after it in 0x0F.
  uint8_t blank_attr;  // the colour the page was cleared in
  std::vector<RowLayout> rows;
  std::vector<Frame> frames;
  std::vector<Overlay> overlays;
};

// The colours of a title line. The last two lengths are fixed, since write_banner adds "ation" and
// "]-" to every title. For banner(28, 5, 8) the line ends in column 48: 28 + 5 + 8 + 5 + 2.
std::vector<std::pair<int, int>> banner(int lead, int first, int second) {
  return {{8, lead}, {7, first}, {15, second}, {7, 5}, {8, 2}};
}
// Same colours as the main title; the lengths differ because the split falls elsewhere. "ANSi A"
// and "rtist Applic" give 6 and 12.
std::vector<std::pair<int, int>> artist_title(int lead, int first, int second) {
  return banner(lead, first, second);
}

// Five empty lines, then n for the group and n for the board: the shortest way past the applicant
// page. The next five keys answer the rank questions.
const std::string kApplicantNo = "\r\r\r\r\rnn";

// Three different texts, so that a question written on another question's row would be noticed.
const char* const kQuestions[3] = {"First question of the board",
                                   "Second question of the board",
                                   "Third question of the board"};

// The three artist pages share one layout and differ in the title and in the wording of three
// questions. q1, q2 and q3 are the lengths of the bright pieces on rows 5, 9 and 11; c2 and c3 are
// the dark remainders up to the right edge in column 63, so q2 + c2 and q3 + c3 both have to be
// 63, as in 60 + 3 and 56 + 7.
std::vector<RowLayout> artist_rows(std::vector<std::pair<int, int>> title, int q1, int q2,
                                   int c2, int q3, int c3) {
  return {
      {1, banner(28, 5, 8)},
      {2, std::move(title)},
      {4, {{7, 14}, {8, 25}}},
      {5, {{8, 14}, {15, q1}}},
      {6, {{8, 61}}},
      {7, {{8, 14}, {15, 42}}},
      {8, {{8, 61}}},
      {9, {{15, q2}, {8, c2}}},
      {10, {{8, 63}}},
      {11, {{15, q3}, {8, c3}}},
      {12, {{8, 63}}},
      {13, {{8, 62}, {7, 1}}},
  };
}

// Built anew on each call, in the order in which the form shows the pages. For a rank page the
// five letters after kApplicantNo hold a single y at that rank's position, as in nynnn for the
// ANSi page. The operator page needs five n and the setting "Y". The lengths were not taken from
// the page tables, so the two can be compared.
std::vector<PageCase> page_cases() {
  // The left edge covers rows 4 to 8 in column 14, the right edge rows 9 to 13 in column 63.
  const std::vector<Frame> artist_frame = {{4, 14, 9, 63}};
  return {
      {"applicant",
       &kApplicantPage,
       "",
       "N",
       0x07,
       {
           {1, banner(29, 5, 8)},
           {2, {{7, 14}, {8, 25}}},
           {3, {{8, 14}, {15, 13}, {8, 32}}},
           {4, {{8, 14}, {15, 10}, {8, 35}}},
           {5, {{8, 14}, {15, 16}, {8, 29}}},
           {6, {{8, 14}, {15, 17}, {8, 28}}},
           {7, {{15, 22}, {8, 39}}},
           {8, {{15, 53}, {8, 8}}},
           {9, {{15, 55}, {8, 6}}},
           {10, {{8, 61}}},
           {11, {{8, 60}, {7, 1}}},
           {12, {{7, 14}, {8, 25}}},
           {13, {{8, 14}, {15, 37}, {8, 5}}},
           {14, {{8, 14}, {15, 21}, {8, 24}}},
           {15, {{8, 14}, {15, 15}, {8, 30}}},
           {16, {{8, 14}, {15, 20}, {8, 25}}},
           {17, {{15, 42}, {8, 17}}},
           {18, {{15, 35}, {8, 24}}},
           {19, {{15, 23}, {8, 38}}},
           {20, {{15, 30}, {8, 31}}},
           {21, {{15, 38}, {8, 23}}},
           {22, {{15, 27}, {8, 34}}},
           {23, {{8, 60}, {7, 1}}},
       },
       {{2, 14, 7, 61}, {12, 14, 19, 61}},
       {}},
      {"rank selection",
       &kRankSelectionPage,
       kApplicantNo,
       "N",
       0x0F,
       {
           {5, banner(28, 5, 8)},
           {7, {{7, 16}, {8, 25}}},
           {8, {{8, 16}, {15, 41}}},
           {9, {{8, 16}}},
           {10, {{8, 16}, {15, 30}, {8, 8}}},
           {11, {{8, 16}, {15, 30}, {8, 14}}},
           {12, {{15, 46}, {8, 14}}},
           {13, {{15, 46}, {8, 14}}},
           {14, {{15, 46}, {8, 14}}},
           {15, {{8, 59}, {7, 1}}},
       },
       {{7, 16, 11, 60}},
       {{10, 51, "_", 0x8F}}},
      {"programming",
       &kProgrammingPage,
       kApplicantNo + "ynnnn",
       "N",
       0x0F,
       {
           {1, banner(29, 5, 8)},
           {2, banner(27, 5, 13)},
           {4, {{7, 14}, {8, 25}}},
           {5, {{8, 14}, {15, 39}, {8, 14}}},
           {6, {{8, 14}, {15, 8}}},
           {7, {{8, 14}, {15, 11}, {8, 42}}},
           {8, {{8, 14}, {15, 11}, {8, 42}}},
           {9, {{15, 25}, {8, 42}}},
           {10, {{15, 50}, {8, 19}}},
           {11, {{8, 69}}},
           {12, {{15, 61}, {8, 8}}},
           {13, {{15, 64}, {8, 5}}},
           {14, {{8, 68}, {7, 1}}},
       },
       {{4, 14, 10, 69}},
       {}},
      {"ANSi artist", &kAnsiArtistPage, kApplicantNo + "nynnn", "N", 0x0F,
       artist_rows(artist_title(26, 6, 12), 40, 60, 3, 56, 7), artist_frame, {}},
      {"VGA artist", &kVgaArtistPage, kApplicantNo + "nnynn", "N", 0x0F,
       artist_rows(artist_title(26, 6, 11), 43, 59, 4, 61, 2), artist_frame, {}},
      {"musician", &kMusicianPage, kApplicantNo + "nnnyn", "N", 0x0F,
       artist_rows(artist_title(27, 5, 10), 45, 61, 2, 59, 4), artist_frame, {}},
      {"distribution site",
       &kDistributionSitePage,
       kApplicantNo + "nnnny",
       "N",
       0x0F,
       {
           {5, banner(28, 5, 8)},
           {6, banner(26, 5, 13)},
           {8, {{7, 12}, {8, 25}}},
           {9, {{8, 12}, {15, 38}, {8, 12}}},
           {10, {{8, 12}, {15, 44}, {8, 6}}},
           {11, {{8, 12}, {15, 15}, {8, 35}}},
           {12, {{8, 12}, {15, 50}}},
           {13, {{8, 64}}},
           {14, {{15, 58}, {8, 6}}},
           {15, {{15, 63}, {8, 1}}},
           {16, {{8, 64}}},
           {17, {{8, 63}, {7, 1}}},
       },
       {{8, 12, 13, 64}},
       {}},
      {"operator questions",
       &kOperatorQuestionsPage,
       kApplicantNo + "nnnnn",
       "Y",
       0x0F,
       {
           {6, banner(29, 5, 8)},
           {8, {{7, 4}, {8, 25}}},
           {9, {{8, 4}}},
           {10, {{8, 75}}},
           {11, {{8, 77}}},
           {12, {{8, 77}}},
           {13, {{8, 77}}},
           {14, {{8, 77}}},
           {15, {{8, 76}, {7, 1}}},
       },
       {{8, 4, 11, 77}},
       {{9, 6, kQuestions[0], 0x0F},
        {11, 6, kQuestions[1], 0x0F},
        {13, 6, kQuestions[2], 0x0F}}},
  };
}

// Every page as the applicant reads it when its first answer is asked for, row by row
// from row 1, trailing blanks left out: the layout's texts written out in full, apart
// from the page tables, so that a changed word or glyph of the same length shows.
struct PageScreen {
  // Has to match the name of a PageCase exactly, because the row test finds the screen by it.
  const char* name;
  // Entry 0 is screen row 1, so the blank rows above a page have to be written out as empty
  // strings.
  std::vector<const char*> rows;  // UTF-8; the rows below the last one are blank
};

// The screens include what the form has written by then: the _ of the waiting prompt on the rank
// page and the three questions on the operator page. Trailing blanks must be left out here, since
// shown_row cuts them off before comparing.
const PageScreen kPageScreens[] = {
    {"applicant",
     {
         "                           -[ZyRNoX Application]-",  // 1
         "             ■─────────────────-- - ∙ ·",
         "             │ Real Name : ································",
         "             | Handle : ···································",
         "             ∙ Phone number : (XXX)XXX-XXXX················",  // 5
         "             · Date of Birth : ····························",
         "               City : ····································· ·",
         "               Have you ever been in a group (Y/N) : ······ ∙",
         "               What is the group and is orientation? : ···· |",
         "               ············································ │",  // 10
         "                                      · ∙ - -───────────────■",
         "             ■─────────────────-- - ∙ ·",
         "             │    Are you SysOp of a Board? (Y/N) : ····",
         "             | Name of your board : ·······················",
         "             ∙ Phone number : (XXX)XXX-XXXX················",  // 15
         "             · New User Password : ························",
         "               Orientation of your board : ················",
         "               Group affiliations : ·······················",
         "               Distro : ··································· ·",
         "               Dayz of Warez : ···························· ∙",  // 20
         "               Capacity of Hard disk : ···················· |",
         "               Other Info : ······························· │",
         "                                      · ∙ - -───────────────■",
     }},
    {"rank selection",
     {
         "",  // 1
         "",
         "",
         "",
         "                          -[ZyRNoX Application]-",  // 5
         "",
         "               ■─────────────────-- - ∙ ·",
         "               │ For witch rank would you like to apply ?",
         "               |",
         "               ∙ Programming             (Y/N)    _···",  // 10
         "               · ANSi Artist             (Y/N)    ····     ·",
         "                 VGA Artist              (Y/N)    ····     ∙",
         "                 Musician                (Y/N)    ····     |",
         "                 Distribution Site       (Y/N)    ····     │",
         "                                     · ∙ - -───────────────■",  // 15
     }},
    {"programming",
     {
         "                           -[ZyRNoX Application]-",  // 1
         "                         -[Programming Application]-",
         "",
         "             ■─────────────────-- - ∙ ·",
         "             │ In how many language can you program ? ·············",  // 5
         "             | Name 3:",
         "             ∙        [1] ·········································",
         "             ·        [2] ·········································",
         "                      [3] ·········································",
         "                          How can you help ZyRNoX:                  ·",  // 10
         "               ···················································· ∙",
         "               Can you code loaders, or make animation? (Y/N) ····· |",
         "               For how many years do you know about programming: ·· │",
         "                                              · ∙ - -───────────────■",
     }},
    {"ANSi artist",
     {
         "                          -[ZyRNoX Application]-",  // 1
         "                        -[ANSi Artist Application]-",
         "",
         "             ■─────────────────-- - ∙ ·",
         "             │ How many ANSi can you make in a month ?",  // 5
         "             | ··············································",
         "             ∙ Please u/l some or you work on the board.",
         "             · ··············································",
         "               What Kind of Ansi do you make more than other  ·",
         "               ·············································· ∙",  // 10
         "               How many lines have yours Ansis (Majorly)      |",
         "               ·············································· │",
         "                                        · ∙ - -───────────────■",
     }},
    {"VGA artist",
     {
         "                          -[ZyRNoX Application]-",  // 1
         "                        -[VGA Artist Application]-",
         "",
         "             ■─────────────────-- - ∙ ·",
         "             │ How many VGA Gfx can you make in a month ?",  // 5
         "             | ··············································",
         "             ∙ Please u/l some or you work on the board.",
         "             · ··············································",
         "               What Kind of Gfx do you make more than other   ·",
         "               ·············································· ∙",  // 10
         "               What is the screen mode of yours Gfx (Majorly) |",
         "               ·············································· │",
         "                                        · ∙ - -───────────────■",
     }},
    {"musician",
     {
         "                          -[ZyRNoX Application]-",  // 1
         "                         -[Musician Application]-",
         "",
         "             ■─────────────────-- - ∙ ·",
         "             │ How many Songs Gfx can you make in a month ?",  // 5
         "             | ··············································",
         "             ∙ Please u/l some or you work on the board.",
         "             · ··············································",
         "               What Kind of Songs do you make more than other ·",
         "               ·············································· ∙",  // 10
         "               What is the format of yours Songs (MOD, 699)   |",
         "               ·············································· │",
         "                                        · ∙ - -───────────────■",
     }},
    {"distribution site",
     {
         "",  // 1
         "",
         "",
         "",
         "                          -[ZyRNoX Application]-",  // 5
         "                        -[Distro Site Application]-",
         "",
         "           ■─────────────────-- - ∙ ·",
         "           │ How many user is there on your board: ···········",
         "           | For how many month does your board is open: ·····",  // 10
         "           ∙ How many node: ··································",
         "           · Do you consider your board as a good board (Why?)",
         "             ················································· ·",
         "             Would you make a file area for our Products? ···· ∙",
         "             How many times each month can you call ZyRNoX WHQ?|",  // 15
         "             ················································· │",
         "                                         · ∙ - -───────────────■",
     }},
    {"operator questions",
     {
         "",  // 1
         "",
         "",
         "",
         "",  // 5
         "                           -[ZyRNoX Application]-",
         "",
         "   ■─────────────────-- - ∙ ·",
         "   │ First question of the board",
         "   | ······································································",  // 10
         "   ∙ Second question of the board                                           ·",
         "   · ······································································ ∙",
         "     Third question of the board                                            |",
         "     ······································································ │",
         "                                                      · ∙ - -───────────────■",  // 15
     }},
};

// The pieces of a table row as drawn: a title line gives five.
std::vector<std::string_view> drawn_pieces(const Row& r) {
  // The table holds the three pieces handed to write_banner; the two it adds itself are put in
  // here, so a title can be compared with the five entries from banner(). The views point into the
  // table, which has to outlive the result.
  if (r.banner) return {r.pieces[0].text, r.pieces[1].text, r.pieces[2].text, "ation", "]-"};
  std::vector<std::string_view> out;
  for (const Piece& p : r.pieces) {
    // An empty piece draws nothing and has no entry in the layout, so counting it would upset the
    // comparison of the two lists.
    if (!p.text.empty()) out.push_back(p.text);
  }
  return out;
}

struct Screen {
  // One larger than the screen in both directions, so rows 1 to 25 and columns 1 to 80 index
  // directly. Row 0 and column 0 are left unset and are not read.
  uint8_t ch[26][81];
  uint8_t attr[26][81];
};

// The expected page from the table's texts and the layout's colours; adds a failure for
// every piece whose length differs from the layout.
Screen expected_screen(const PageCase& c) {
  Screen s;
  // Begins with the page as clearing leaves it: blanks in the clearing colour, which also count in
  // the comparison.
  for (int r = 1; r <= 25; ++r) {
    for (int col = 1; col <= 80; ++col) {
      s.ch[r][col] = ' ';
      s.attr[r][col] = c.blank_attr;
    }
  }
  // Finds the layout of a row by its number; a null entry means that the layout has nothing there.
  // The pointers stay valid because c.rows does not change while they are in use.
  std::vector<const RowLayout*> by_row(26, nullptr);
  for (const RowLayout& l : c.rows) by_row[l.row] = &l;
  for (size_t i = 0; i < c.page->rows.size(); ++i) {
    // The table begins at first_row and has an entry for every row after it, empty ones included,
    // so the index gives the screen row.
    const int r = c.page->first_row + static_cast<int>(i);
    const std::vector<std::string_view> pieces = drawn_pieces(c.page->rows[i]);
    // A row without pieces is right exactly when the layout does not list it either. Its cells
    // keep the blanks set above.
    if (pieces.empty()) {
      EXPECT_EQ(by_row[r], nullptr) << c.name << ": row " << r << " is drawn empty";
      continue;
    }
    if (by_row[r] == nullptr) {
      // Recorded without stopping, because ASSERT macros cannot be used in a function that returns
      // a value.
      ADD_FAILURE() << c.name << ": row " << r << " should be empty";
      continue;
    }
    const RowLayout& l = *by_row[r];
    EXPECT_EQ(pieces.size(), l.pieces.size()) << c.name << ": pieces of row " << r;
    int col = 1;
    // Goes as far as the shorter list, so a wrong number of pieces is reported above without
    // reading past the end here.
    for (size_t k = 0; k < pieces.size() && k < l.pieces.size(); ++k) {
      EXPECT_EQ(static_cast<int>(pieces[k].size()), l.pieces[k].second)
          << c.name << ": row " << r << " piece " << k + 1 << " [" << pieces[k] << "]";
      for (char ch : pieces[k]) {
        // Keeps the writes inside the array if a row is too long. It leaves the character loop
        // alone, so the lengths of the later pieces are still checked.
        if (col > 80) break;
        s.ch[r][col] = static_cast<uint8_t>(ch);
        // The character comes from the table but the colour from the layout, so a wrong colour in
        // the table shows up as a difference on the screen. On row 5 of the applicant page columns
        // 1 to 14 get 8, columns 15 to 30 get 15 and columns 31 to 59 get 8.
        s.attr[r][col] = static_cast<uint8_t>(l.pieces[k].first);
        ++col;
      }
    }
  }
  // Applied last, since the form writes these over the finished page. The text is not clipped, so
  // it has to end by column 80.
  for (const Overlay& o : c.overlays) {
    for (size_t k = 0; k < o.text.size(); ++k) {
      s.ch[o.row][o.col + k] = static_cast<uint8_t>(o.text[k]);
      s.attr[o.row][o.col + k] = o.attr;
    }
  }
  return s;
}

// Runs the form until it waits for the page's first answer.
void reach(const PageCase& c) {
  // Goes through the real form, not draw_page, so the clearing colour, the questions and the
  // prompt mark are part of the result. The answers may go out of scope, because the callers look
  // at the console alone.
  const int status = run_headless({c.keys}, [&] {
    ApplicationAnswers a;
    init_answers(a);
    a.extra_enabled = c.extra_enabled;
    // Set for every page, though the text appears on the operator page alone; the other pages are
    // not affected by it.
    a.extra_question1 = kQuestions[0];
    a.extra_question2 = kQuestions[1];
    a.extra_question3 = kQuestions[2];
    return fill_form(a);
  });
  // Status 1 means that the keys ran out while the form was waiting. Too many keys would carry it
  // past the page, too few would stop it earlier, and the cell comparison would then report the
  // difference.
  ASSERT_EQ(status, 1) << c.name << ": the form should wait for an answer";
}

TEST(FormPages, EveryCellAsTheTableAndLayoutGive) {
  for (const PageCase& c : page_cases()) {
    reach(c);
    const Screen want = expected_screen(c);
    // Stops after five differences on a page, because one shifted row could otherwise report up to
    // 80 cells. The count starts again for the next page.
    int faults = 0;
    for (int r = 1; r <= 25 && faults < 5; ++r) {
      for (int col = 1; col <= 80 && faults < 5; ++col) {
        const uint8_t ch = page_char(console_page(), r, col);
        const uint8_t attr = page_attr(console_page(), r, col);
        // Character and colour have to agree in blank cells too, which catches a page cleared in
        // the wrong colour.
        if (ch == want.ch[r][col] && attr == want.attr[r][col]) continue;
        ++faults;
        // The bytes are turned into int because a uint8_t would be printed as a character.
        ADD_FAILURE() << c.name << ": row " << r << " col " << col << ": byte " << int(ch)
                      << " attr " << int(attr) << ", want byte " << int(want.ch[r][col])
                      << " attr " << int(want.attr[r][col]);
      }
    }
  }
}

// A row of the page as the terminal shows it: glyphs as UTF-8, trailing blanks dropped.
std::string shown_row(int row) {
  std::string s;
  // Goes from one byte per cell to UTF-8, so one column may become up to three bytes and the
  // result must not be indexed by column.
  for (char ch : row_text(row)) s += cp437_glyph(static_cast<uint8_t>(ch));
  // On a blank row find_last_not_of returns npos, and adding 1 wraps it to 0, so the result is the
  // empty string.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(FormPages, EveryRowReadsAsTheLayoutWritesIt) {
  for (const PageCase& c : page_cases()) {
    // Looked up by name, so the order of kPageScreens does not have to follow page_cases().
    const PageScreen* screen = nullptr;
    for (const PageScreen& s : kPageScreens) {
      if (std::string_view(s.name) == c.name) screen = &s;
    }
    // Has to stop here, since the loop below reads through the pointer.
    ASSERT_NE(screen, nullptr) << c.name;
    reach(c);
    for (int r = 1; r <= 25; ++r) {
      const size_t i = static_cast<size_t>(r - 1);
      // A row below the last one written out has to be blank, which catches anything drawn under
      // the page.
      const std::string want = i < screen->rows.size() ? screen->rows[i] : "";
      EXPECT_EQ(shown_row(r), want) << c.name << ": row " << r;
    }
  }
}

// The board's new user password is the one answer that shows as asterisks.
TEST(FormPages, OnlyTheBoardPasswordIsMasked) {
  int masked = 0;
  for (const PageCase& c : page_cases()) {
    for (const Step& s : c.page->steps) {
      // Compares two truths, so it fails both for a masked field other than the password and for a
      // password step that is not masked.
      EXPECT_EQ(s.masked, s.field == &ApplicationAnswers::board_nup)
          << c.name << ": step at row " << s.row << " col " << s.col;
      masked += s.masked;
    }
  }
  // The check above would also pass if no page had a step for the password; the count proves that
  // there is exactly one.
  EXPECT_EQ(masked, 1);
}

TEST(FormPages, FramesStandInTheirColumns) {
  // Both edges are read from top to bottom. The left one starts at its corner and fades to a dot,
  // the right one runs the other way and ends in its corner.
  const std::string_view left = "■│|∙·"_cp, right = "·∙|│■"_cp;
  for (const PageCase& c : page_cases()) {
    reach(c);
    for (const Frame& f : c.frames) {
      for (int k = 0; k < 5; ++k) {
        // The cast matters because char may be signed: the byte 0xFE would then be negative and
        // unequal to the value from the page.
        EXPECT_EQ(page_char(console_page(), f.top + k, f.left_col), uint8_t(left[k]))
            << c.name << ": left edge, row " << f.top + k;
        EXPECT_EQ(page_char(console_page(), f.right_top + k, f.right_col), uint8_t(right[k]))
            << c.name << ": right edge, row " << f.right_top + k;
      }
      // The rule's 25 characters follow the corner directly, in columns 15 to 39 on the applicant
      // page.
      EXPECT_EQ(text_at(f.top, f.left_col + 1, 25), std::string("─────────────────-- - ∙ ·"_cp))
          << c.name << ": top rule";
      // The bottom rule has 22 characters and ends just before the closing corner. With the corner
      // in column 61 it starts in column 39.
      EXPECT_EQ(text_at(f.right_top + 4, f.right_col - 22, 22),
                std::string("· ∙ - -───────────────"_cp))
          << c.name << ": bottom rule";
    }
  }
}

TEST(FormPages, EveryAnswerStartsOnItsGuide) {
  for (const PageCase& c : page_cases()) {
    run_headless({}, [&] {
      // Draws the bare page without running its steps, so the cells below are those of the guides
      // before any echo or question covers them.
      draw_page(*c.page);
      return Ended{};
    });
    for (const Step& s : c.page->steps) {
      const uint8_t here = page_char(console_page(), s.row, s.col);
      // The cell to the left shows whether the step begins at the start of its guide; a step
      // therefore cannot start in column 1.
      const uint8_t before = page_char(console_page(), s.row, s.col - 1);
      const std::string where = std::string(c.name) + ": step at row " +
                                std::to_string(s.row) + " col " + std::to_string(s.col);
      switch (s.op) {
        // The fixed "(" is drawn over the bracket already in the (XXX)XXX-XXXX pattern, so it has
        // to stand exactly on it, with an X to its right.
        case Op::Text:
          EXPECT_EQ(here, '(') << where;
          EXPECT_EQ(page_char(console_page(), s.row, s.col + 1), 'X') << where;
          break;
        // A question is written into the empty part of its row, so a blank has to be there and not
        // a dot or the frame.
        case Op::Show:
          EXPECT_EQ(here, ' ') << where;
          break;
        case Op::Field:
        case Op::YesNo:
          // After a bracket the field belongs to a phone number and starts on the first X of the
          // pattern, right behind the fixed "(".
          if (before == '(') {
            EXPECT_EQ(here, 'X') << where;
          } else {
            EXPECT_EQ(here, 0xFA) << where;
            // A dot to the left would mean that the answer starts inside its guide and leaves a
            // stray dot before the echo.
            EXPECT_NE(before, 0xFA) << where << ": not the first cell of the guide";
          }
          break;
      }
    }
  }
}

}  // namespace
