// Whole runs of zrx_app through the pseudo-terminal: the pages as the terminal shows
// them, the answers as the application file holds them, the closing screen and the exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/form_session.h"
#include "tests/support/closing_rows.h"

namespace {

using form_e2e::cells;
using form_e2e::FormRun;
using form_e2e::glyphs;
using form_e2e::wait_cells;

// The applicant page as the terminal shows it, rows 1 to 23.
const char* const kApplicantPage[23] = {
    "                           -[ZyRNoX Application]-",
    "             ■─────────────────-- - ∙ ·",
    "             │ Real Name : ································",
    "             | Handle : ···································",
    "             ∙ Phone number : (XXX)XXX-XXXX················",
    "             · Date of Birth : ····························",
    "               City : ····································· ·",
    "               Have you ever been in a group (Y/N) : ······ ∙",
    "               What is the group and is orientation? : ···· |",
    "               ············································ │",
    "                                      · ∙ - -───────────────■",
    "             ■─────────────────-- - ∙ ·",
    "             │    Are you SysOp of a Board? (Y/N) : ····",
    "             | Name of your board : ·······················",
    "             ∙ Phone number : (XXX)XXX-XXXX················",
    "             · New User Password : ························",
    "               Orientation of your board : ················",
    "               Group affiliations : ·······················",
    "               Distro : ··································· ·",
    "               Dayz of Warez : ···························· ∙",
    "               Capacity of Hard disk : ···················· |",
    "               Other Info : ······························· │",
    "                                      · ∙ - -───────────────■",
};

// A cell of a page and the PC colour it must show.
struct ColourAt {
  int row, col, attr;
};
// Rows and columns count from 1, and the attributes are PC text colours: 7 light grey, 8 dark
// grey, 15 white. The cells sit where the colour changes: on row 3 the label starts at column 16
// in white, takes 12 columns, and the dots begin at column 28 in dark grey.
const ColourAt kApplicantColours[] = {
    {1, 1, 8},   {1, 30, 7},  {1, 35, 15}, {1, 43, 7},  {1, 48, 8},  {2, 14, 7},
    {2, 15, 8},  {3, 14, 8},  {3, 16, 15}, {3, 28, 8},  {7, 16, 15}, {7, 23, 8},
    {11, 60, 8}, {11, 61, 7}, {13, 19, 15}, {15, 31, 8}, {23, 61, 7},
};

// Pads by characters, not bytes, because a frame glyph such as ■ takes three bytes in UTF-8 but
// one cell. The row must not be longer than 80 characters: the subtraction would then turn into a
// huge string size and the constructor would throw.
std::string padded_row(const std::string& utf8) {
  return utf8 + std::string(80 - test_support::utf8_length(utf8), ' ');
}


// Call this after wait_exit, since it reads the last screen the program left. It looks at all 25
// rows, so anything remaining from an earlier page fails it. Its one ASSERT leaves only this
// helper; the calling test goes on to check the application file.
void expect_closing_screen(FormRun& run) {
  e2e::Harness& h = run.h;
  for (int r = 1; r <= 12; ++r) EXPECT_EQ(cells(h, r, 1, 80), padded_row(test_support::kClosingScreenRows[r - 1])) << "row " << r;
  // Row 13 only has to hold something; its text is not compared.
  EXPECT_FALSE(form_e2e::row_blank(h, 13)) << "the dial-up numbers";
  EXPECT_TRUE(form_e2e::row_blank(h, 14));
  EXPECT_EQ(cells(h, 15, 1, 80), padded_row("    Application by Grimlark"));
  for (int r = 16; r <= 25; ++r) EXPECT_TRUE(form_e2e::row_blank(h, r)) << "row " << r;
  EXPECT_EQ(form_e2e::attr_of(h.cell(2, 1)), 15);
  // Column 27 is the last letter of the credit line: four spaces, then 23 characters.
  EXPECT_EQ(form_e2e::attr_of(h.cell(15, 27)), 15);
  // The cursor is left at the start of the row below the credit line.
  EXPECT_EQ(h.cursor().row, 16);
  EXPECT_EQ(h.cursor().col, 1);
  // The signal and the exit code describe the run only once the child has ended, so a program
  // still running stops the checks here.
  ASSERT_TRUE(h.exited());
  EXPECT_EQ(h.exit_signal(), 0);
  EXPECT_EQ(h.exit_code(), 0);
}

// Fills the applicant page with both yes/no questions refused and returns with the rank page up.
// It is void because ASSERT macros return from the function they stand in, so a failure here does
// not stop the calling test by itself.
void answer_applicant_no(e2e::Harness& h) {
  // The phone number is typed without its opening parenthesis, yet the record holds
  // "(514)555-0199".
  h.send("Jean Tremblay\rTarnwolf\r514)555-0199\r1976-03-14\rMontreal\r");
  // The group question starts at column 16 and is 38 characters long, so its answer cell is column
  // 54. The underscore there shows that the five line fields are done and the key prompt is
  // waiting.
  ASSERT_TRUE(wait_cells(h, 8, 54, "_"));
  // A key prompt takes one key with no return after it. The two refusals use a small and a capital
  // letter, so both cases are covered.
  h.send("n");
  ASSERT_TRUE(wait_cells(h, 8, 54, "Nope"));
  h.send("N");
  ASSERT_TRUE(h.wait_text("For witch rank would you like to apply ?"));
}

// What the answers typed by answer_applicant_no become in the file: one labelled line for each
// field, ended by CR LF whatever the terminal shows.
const std::string kApplicantRecord =
    "Real Name : Jean Tremblay\r\nHandle : Tarnwolf\r\nPhone Number : (514)555-0199\r\n"
    "Date of Birth : 1976-03-14\r\nCity : Montreal\r\n";
// Byte C4 is the horizontal line ─ in code page 437. The file ends with 80 of them and no line
// end.
const std::string kSeparator(80, '\xC4');

TEST(FormRun, NoToEverything) {
  FormRun run;
  e2e::Harness& h = run.h;
  ASSERT_TRUE(h.started()) << h.error();
  ASSERT_TRUE(h.wait_text("Real Name : "));
  // The first label can arrive before the rest of the page, so the screen must settle before all
  // its rows are compared.
  ASSERT_TRUE(h.wait_quiet());
  for (int r = 1; r <= 23; ++r) EXPECT_EQ(cells(h, r, 1, 80), padded_row(kApplicantPage[r - 1])) << "row " << r;
  EXPECT_TRUE(form_e2e::row_blank(h, 24));
  EXPECT_TRUE(form_e2e::row_blank(h, 25));
  for (const ColourAt& c : kApplicantColours) {
    EXPECT_EQ(form_e2e::attr_of(h.cell(c.row, c.col)), c.attr) << "row " << c.row << " col " << c.col;
  }
  EXPECT_EQ(h.cursor().row, 3) << "the first field waits";
  EXPECT_EQ(h.cursor().col, 28);
  EXPECT_TRUE(h.cursor().visible);

  answer_applicant_no(h);
  EXPECT_TRUE(form_e2e::row_blank(h, 1)) << "the rank page starts on row 5";
  EXPECT_EQ(cells(h, 5, 1, 48), "                          -[ZyRNoX Application]-");
  // One key for each of the five ranks, in mixed case. With none accepted the program goes
  // straight to its closing screen.
  h.send("nNnNn");
  ASSERT_TRUE(h.wait_exit());
  expect_closing_screen(run);
  // The whole file is compared, so a stray empty section would fail here as well.
  EXPECT_EQ(run.app_file(), kApplicantRecord + kSeparator)
      << "lines 1-5 only: no group, no board, no rank, no operator section";
}

TEST(FormRun, YesToEverythingWithAllFiveRanks) {
  FormRun run;
  e2e::Harness& h = run.h;
  ASSERT_TRUE(h.started()) << h.error();
  ASSERT_TRUE(h.wait_text("Real Name : "));
  h.send("Jean Tremblay\rTarnwolf\r514)555-0199\r1976-03-14\rMontreal\r");
  h.send("y");
  // The two dots after the word show that the answer replaces only its own cells and leaves the
  // field's filler in place.
  ASSERT_TRUE(wait_cells(h, 8, 54, "Yeah··"));
  h.send("Old Crew (ANSi)\r");
  h.send("Y");
  ASSERT_TRUE(wait_cells(h, 13, 53, "Yeah"));
  // Nine answers for rows 14 to 22 of the page, in the order of the labels.
  h.send("Dark Node\r514)555-0142\rs3cret\rArt\rZyRNoX\rNone\r3\r1.2 Gig\rUSR 28.8\r");
  ASSERT_TRUE(h.wait_text("For witch rank would you like to apply ?"));
  h.send("yYyYy");

  ASSERT_TRUE(h.wait_text("-[Programming Application]-"));
  EXPECT_TRUE(form_e2e::row_blank(h, 3));
  h.send("3\rC\rPascal\rAssembler\rLoaders\r");
  ASSERT_TRUE(wait_cells(h, 12, 63, "_"));
  h.send("y");
  // Seven cells are read, up to the frame's edge, to show that the answer leaves the frame whole.
  ASSERT_TRUE(wait_cells(h, 12, 63, "Yeah· |"));
  h.send("6\r");
  // These three pages share the sentence on row 7 and have no yes/no key, so each can be answered
  // in one send once its title is up.
  const struct {
    const char* title;
    const char* answers;
  } pages[] = {
      {"-[ANSi Artist Application]-", "4\rLogos\r50\r"},
      {"-[VGA Artist Application]-", "2\rFantasy\r320x200\r"},
      {"-[Musician Application]-", "5\rTechno\rS3M\r"},
  };
  for (const auto& p : pages) {
    ASSERT_TRUE(h.wait_text(p.title)) << p.title;
    EXPECT_EQ(cells(h, 7, 14, 43), "∙ Please u/l some or you work on the board.") << p.title;
    h.send(p.answers);
  }
  ASSERT_TRUE(h.wait_text("-[Distro Site Application]-"));
  EXPECT_TRUE(form_e2e::row_blank(h, 4));
  EXPECT_EQ(cells(h, 6, 1, 27), "                        -[D");
  h.send("120\r18\r2\rFast\r");
  ASSERT_TRUE(wait_cells(h, 14, 59, "_"));
  h.send("Y");
  ASSERT_TRUE(wait_cells(h, 14, 59, "Yeah ∙"));
  h.send("10\r");
  ASSERT_TRUE(h.wait_exit());
  expect_closing_screen(run);

  const std::string file = run.app_file();
  // The bytes C3, C0 and B3 are the tree lines ├, └ and │ in code page 437. The literal before
  // "Board" is split because B is a hexadecimal digit and would otherwise be read as part of the
  // escape.
  const std::vector<std::string> in_order = {
      kApplicantRecord,
      "Previous Group and Orientation : Old Crew (ANSi)\r\n",
      "\xC3" "Board NUP : s3cret\r\n",
      "Programmer\r\n",
      "\xB3       \xC0 Third One : Assembler\r\n",
      "     \xC3 He can code animations\r\n",
      "\xC0 How long he have been coding : 6 years\r\n",
      "Ansi Artist\r\n",
      "VGA Artist\r\n",
      "\xC0 Screen Mode : 320x200\r\n",
      "Musician\r\n",
      "DistroSite\r\n",
      "     \xC3 He will do a File Area for us\r\n",
      "\xC0 Times/month he can call Zyrnox : 10\r\n",
  };
  size_t at = 0;
  for (const std::string& part : in_order) {
    const size_t found = file.find(part, at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << part;
    // The next search starts after this match, so the parts must follow one another and no stretch
    // of the file can count twice.
    at = found + part.size();
  }
  // Accepting every rank does not bring up the operator's questions in this build.
  EXPECT_EQ(file.find("Question configurable"), std::string::npos);
  EXPECT_EQ(file.substr(file.size() - 80), kSeparator);
}

TEST(FormRun, OperatorPageInTheBuildThatSwitchesItOn) {
  // The argument selects another program to run; the keys and the closing screen are the same as
  // for the usual one.
  FormRun run("zrx_app_extra");
  e2e::Harness& h = run.h;
  ASSERT_TRUE(h.started()) << h.error();
  ASSERT_TRUE(h.wait_text("Real Name : "));
  answer_applicant_no(h);
  h.send("nnnnn");
  ASSERT_TRUE(h.wait_text("Question a Definir"));
  ASSERT_TRUE(h.wait_quiet());
  for (int r = 1; r <= 5; ++r) EXPECT_TRUE(form_e2e::row_blank(h, r)) << "row " << r;
  EXPECT_EQ(cells(h, 6, 1, 49), "                           -[ZyRNoX Application]-");
  for (int r : {9, 11, 13}) {
    EXPECT_EQ(cells(h, r, 6, 18), "Question a Definir") << "row " << r;
    EXPECT_EQ(form_e2e::attr_of(h.cell(r, 6)), 15) << "row " << r;
  }
  EXPECT_EQ(cells(h, 8, 4, 26), "■─────────────────-- - ∙ ·");
  EXPECT_EQ(cells(h, 11, 77, 1), "·");
  EXPECT_EQ(cells(h, 15, 77, 1), "■");
  // The first answer goes on row 10, directly under the question on row 9.
  EXPECT_EQ(h.cursor().row, 10);
  EXPECT_EQ(h.cursor().col, 6);
  // The second return comes at once, so the middle question gets an empty answer. It must still be
  // written, as a "Reponse : " line with nothing after it.
  h.send("first answer\r\rthird\r");
  ASSERT_TRUE(h.wait_exit());
  expect_closing_screen(run);
  const std::string file = run.app_file();
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(file.rfind(kApplicantRecord, 0), 0u);
  const std::string section = file.substr(kApplicantRecord.size());
  EXPECT_EQ(section.rfind("Question configurable : \r\n", 0), 0u) << section;
  EXPECT_NE(section.find("Question : Question a Definir\r\n"), std::string::npos);
  EXPECT_NE(section.find("Reponse : first answer\r\n"), std::string::npos);
  EXPECT_NE(section.find("Reponse : \r\n"), std::string::npos);
  EXPECT_NE(section.find("Reponse : third\r\n"), std::string::npos);
}

}  // namespace
