// The record's bytes: which lines appear under which answers, and what each line holds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "appform/record.h"
#include "tests/appform/app_file_support.h"

namespace {

using appfile_test::cp437_of_utf8;
using appfile_test::every_section;
using appfile_test::no_to_everything;

// One line the record can hold. The tests pick lines by number, which is not written to the
// record; output order is the order of the table. The label is UTF-8 and goes through
// cp437_of_utf8() before comparison, while value is appended as it stands.
struct RefLine {
  int number;
  const char* label;  // UTF-8
  int label_bytes;    // its length in code page 437
  std::string value;  // what follows the label for every_section()
};

// The record of every_section(), line by line.
std::vector<RefLine> reference() {
  // Values come from a fresh every_section(), not from the answers a case has changed. A case may
  // therefore alter keys, ranks and extra_enabled, but changing a printed text would make the
  // expected record disagree.
  const ApplicationAnswers a = every_section();
  return {
      {1, "Real Name : ", 12, a.real_name},
      {2, "Handle : ", 9, a.handle},
      {3, "Phone Number : (", 16, a.phone},
      {4, "Date of Birth : ", 16, a.birth_date},
      {5, "City : ", 7, a.city},
      {6, "Previous Group and Orientation : ", 33, a.previous_group},
      {7, "Board Name : ", 13, a.board_name},
      {8, "     ├Board Number : (", 22, a.board_phone},
      {9, "     ├Board NUP : ", 18, a.board_nup},
      {10, "     ├Board Orientation : ", 26, a.board_orientation},
      {11, "     ├Board Groups Affiliations : ", 34, a.board_groups},
      {12, "     ├Board Distro : ", 21, a.board_distro},
      {13, "     ├Board Dayz of Warez : ", 28, a.board_days},
      {14, "     ├Board Capacity of Disk Drive : ", 37, a.board_disk},
      {15, "     └Board Other : ", 20, a.board_other},
      {16, "Programmer", 10, ""},
      {17, "     ├ Languages : ", 19, a.language_count},
      {18, "     │       ├ First One : ", 27, a.language1},
      {19, "     │       ├ Second One : ", 28, a.language2},
      {20, "     │       └ Third One : ", 27, a.language3},
      {21, "     ├ How he can help in ZyRNoX : ", 35, a.help_offer},
      {22, "     ├ He can code animations", 29, ""},
      {23, "     └ How long he have been coding : ", 38, a.coding_years + " years"},
      {24, "Ansi Artist", 11, ""},
      {25, "     ├ How many ansi / month : ", 31, a.ansi_per_month},
      {26, "     ├ Kind of ansi : ", 22, a.ansi_kind},
      {27, "     └ How long they are majorly : ", 35, a.ansi_lines},
      {28, "VGA Artist", 10, ""},
      {29, "     ├ How many VGA Gfx / month : ", 34, a.vga_per_month},
      {30, "     ├ Kind of Gfx : ", 21, a.vga_kind},
      {31, "     └ Screen Mode : ", 21, a.vga_mode},
      {32, "Musician", 8, ""},
      {33, "     ├ How many Songs / month : ", 32, a.songs_per_month},
      {34, "     ├ Kind of Songs : ", 23, a.songs_kind},
      {35, "     └ What if the Format : ", 28, a.songs_format},
      {36, "DistroSite", 10, ""},
      {37, "     ├ How many users : ", 24, a.board_users},
      {38, "     ├ How many month : ", 24, a.board_months},
      {39, "     ├ How many nodes : ", 24, a.board_nodes},
      {40, "     ├ Why it is good : ", 24, a.board_quality},
      {41, "     ├ He will do a File Area for us", 36, ""},
      {42, "     └ Times/month he can call Zyrnox : ", 40, a.calls_per_month},
      {43, "Question configurable : ", 24, ""},
      {44, "     ├ First one : ", 19, ""},
      {45, "     │       ├ Question : ", 26, a.extra_question1},
      {46, "     │       └ Reponse : ", 25, a.extra_answer1},
      {47, "     ├ Second one : ", 20, ""},
      {48, "     │       ├ Question : ", 26, a.extra_question2},
      {49, "     │       └ Reponse : ", 25, a.extra_answer2},
      {50, "     └ Third one : ", 19, ""},
      {51, "             ├ Question : ", 26, a.extra_question3},
      {52, "             └ Reponse : ", 25, a.extra_answer3},
  };
}

// 80 single-byte 0xC4 characters, the horizontal line of code page 437. It carries no line end, so
// the record stops right after it.
const std::string kSeparator(80, '\xC4');

// The expected record: the given lines of the reference, then the separator.
std::string expected_record(const std::set<int>& lines) {
  std::string out;
  for (const RefLine& l : reference()) {
    if (lines.count(l.number) == 0) continue;
    // Only the label is converted; the answer already holds record bytes. The CR LF is added here,
    // so labels and values in the table must not bring their own.
    out += cp437_of_utf8(l.label) + l.value + "\r\n";
  }
  return out + kSeparator;
}

// Both ends are inclusive, so {23, 23} stands for a single line.
struct Span {
  int first, last;
};
// Expands the spans into single line numbers: {{1, 5}, {7, 15}} gives 14 numbers, with 6 left out.
std::set<int> lines(std::initializer_list<Span> spans) {
  std::set<int> s;
  for (Span sp : spans)
    for (int n = sp.first; n <= sp.last; ++n) s.insert(n);
  return s;
}

// Guards the table itself: a label that gains or loses a character fails here under its line
// number, before anyone has to search for it in a whole-record mismatch.
TEST(RecordReference, LabelsHaveTheirByteLengths) {
  for (const RefLine& l : reference()) {
    SCOPED_TRACE(l.number);
    EXPECT_EQ(static_cast<int>(cp437_of_utf8(l.label).size()), l.label_bytes);
  }
}

struct RecordCase {
  const char* name;
  // A plain function pointer, so the lambdas in kCases cannot capture. It edits a full
  // every_section() set in place; lines then lists what must remain.
  void (*change)(ApplicationAnswers&);
  std::set<int> lines;
};

void no_rank(ApplicationAnswers& a) {
  a.rank_programming = a.rank_ansi = a.rank_vga = a.rank_music = a.rank_distro = 0.0f;
}
void first_page_only(ApplicationAnswers& a) {
  no_rank(a);
  a.extra_enabled = "N";
}

const RecordCase kCases[] = {
    {"every_section", [](ApplicationAnswers&) {}, lines({{1, 52}})},
    {"group_y_sysop_n",
     [](ApplicationAnswers& a) {
       first_page_only(a);
       a.group_key = "y";
       a.sysop_key = "n";
     },
     lines({{1, 6}})},
    {"group_N_sysop_Y",
     [](ApplicationAnswers& a) {
       first_page_only(a);
       a.group_key = "N";
       a.sysop_key = "Y";
     },
     lines({{1, 5}, {7, 15}})},
    {"unasked_keys_count_as_yes",
     [](ApplicationAnswers& a) {
       first_page_only(a);
       a.group_key = a.sysop_key = "";
     },
     lines({{1, 15}})},
    {"programmer_without_animation",
     [](ApplicationAnswers& a) {
       first_page_only(a);
       a.group_key = a.sysop_key = "n";
       a.rank_programming = 1.0f;
       a.animation_key = "n";
     },
     lines({{1, 5}, {16, 21}, {23, 23}})},
    {"programmer_with_animation",
     [](ApplicationAnswers& a) {
       first_page_only(a);
       a.group_key = a.sysop_key = "N";
       a.rank_programming = 1.0f;
       a.animation_key = "Y";
     },
     lines({{1, 5}, {16, 23}})},
    {"animation_yes_without_rank",
     [](ApplicationAnswers& a) {
       first_page_only(a);
       a.group_key = a.sysop_key = "n";
       a.animation_key = "Y";
       a.file_area_key = "Y";
     },
     lines({{1, 5}})},
    {"artists_and_musician",
     [](ApplicationAnswers& a) {
       first_page_only(a);
       a.group_key = a.sysop_key = "n";
       a.rank_ansi = a.rank_vga = a.rank_music = 1.0f;
     },
     lines({{1, 5}, {24, 35}})},
    {"distro_file_area_N",
     [](ApplicationAnswers& a) {
       first_page_only(a);
       a.group_key = a.sysop_key = "n";
       a.rank_distro = 1.0f;
       a.file_area_key = "N";
     },
     lines({{1, 5}, {36, 40}, {42, 42}})},
    {"distro_file_area_n",
     [](ApplicationAnswers& a) {
       first_page_only(a);
       a.group_key = a.sysop_key = "n";
       a.rank_distro = 1.0f;
       a.file_area_key = "n";
     },
     lines({{1, 5}, {36, 40}, {42, 42}})},
    {"distro_file_area_y",
     [](ApplicationAnswers& a) {
       first_page_only(a);
       a.group_key = a.sysop_key = "n";
       a.rank_distro = 1.0f;
       a.file_area_key = "y";
     },
     lines({{1, 5}, {36, 42}})},
    {"extra_lower_n_switches_on",
     [](ApplicationAnswers& a) {
       first_page_only(a);
       a.group_key = a.sysop_key = "n";
       a.extra_enabled = "n";
     },
     lines({{1, 5}, {43, 52}})},
    {"extra_N_switches_off",
     [](ApplicationAnswers& a) {
       a.group_key = a.sysop_key = "N";
       a.extra_enabled = "N";
     },
     lines({{1, 5}, {16, 42}})},
    {"extra_empty_switches_on",
     [](ApplicationAnswers& a) {
       first_page_only(a);
       a.group_key = a.sysop_key = "n";
       a.extra_enabled = "";
     },
     lines({{1, 5}, {43, 52}})},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RecordCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class Record : public ::testing::TestWithParam<RecordCase> {};

TEST_P(Record, HoldsTheLinesOfItsConditions) {
  // Each case starts from a full set, so a line missing from the result was left out by its
  // condition and not for want of an answer.
  ApplicationAnswers a = every_section();
  GetParam().change(a);
  EXPECT_EQ(build_record(a), expected_record(GetParam().lines));
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Record, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Record, NoToEverythingIs150BytesPlusTheFiveAnswers) {
  ApplicationAnswers a = no_to_everything();
  const std::string r = build_record(a);
  // The fixed part is 60 label bytes (12 + 9 + 16 + 16 + 7), 10 for five CR LF pairs and 80 for
  // the separator.
  EXPECT_EQ(r.size(), 150 + a.real_name.size() + a.handle.size() + a.phone.size() +
                          a.birth_date.size() + a.city.size());
  EXPECT_EQ(r, "Real Name : Bo\r\nHandle : b0\r\nPhone Number : (1\r\n"
               "Date of Birth : \r\nCity : X\r\n" +
                   kSeparator);
  // birth_date is already empty, as the comparison above shows, so clearing these four leaves the
  // fixed part alone.
  a.real_name = a.handle = a.phone = a.city = "";
  EXPECT_EQ(build_record(a).size(), 150u);
}

TEST(Record, EmptyCodingYearsStillEndsInYears) {
  ApplicationAnswers a = no_to_everything();
  a.rank_programming = 1.0f;
  a.animation_key = "n";
  const std::string r = build_record(a);
  // Two spaces precede "years": one ends the label, the other begins the suffix that follows the
  // empty answer.
  EXPECT_NE(r.find(cp437_of_utf8("     └ How long he have been coding :  years") + "\r\n"),
            std::string::npos);
}

TEST(Record, AnswersGoInByteForByteAndLongLinesStayWhole) {
  ApplicationAnswers a = no_to_everything();
  a.real_name = std::string(255, 'w');
  // The outer spaces, quotes and comma must survive: the label's own space and the leading one
  // make two after the colon, and the trailing one stays before CR LF.
  a.handle = " \"q\", x ";
  a.city = "\xFE\x1A\x7F\xFF";
  const std::string r = build_record(a);
  // 12 label bytes, 255 answer bytes and 2 for CR LF: the line is neither cut nor wrapped at 80
  // columns.
  EXPECT_EQ(r.substr(0, 12 + 255 + 2), "Real Name : " + std::string(255, 'w') + "\r\n");
  EXPECT_NE(r.find("Handle :  \"q\", x \r\n"), std::string::npos);
  EXPECT_NE(r.find("City : \xFE\x1A\x7F\xFF\r\n"), std::string::npos);
  // Every line but the separator ends in CR LF, and no other CR or LF appears.
  size_t crs = 0, lfs = 0;
  for (char ch : r) {
    crs += ch == '\r';
    lfs += ch == '\n';
  }
  EXPECT_EQ(crs, 5u);
  EXPECT_EQ(lfs, 5u);
  // The last 82 bytes are the final CR LF and the 80 separator bytes, so nothing may follow the
  // separator.
  EXPECT_EQ(r.substr(r.size() - 82), "\r\n" + kSeparator);
}

}  // namespace
