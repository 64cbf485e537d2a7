// The manual page against the form itself: its first page is described with the
// questions the applicant page asks, in their order, and nothing the form lacks.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "appform/pages.h"
#include "tests/support/temp_dir.h"

namespace {

// Lower case, each run of blanks and line ends as one blank.
std::string lower(const std::string& s) {
  std::string out;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isspace(u)) {
      if (out.empty() || out.back() != ' ') out += ' ';
    } else {
      out += static_cast<char>(std::tolower(u));
    }
  }
  return out;
}

// Item 1 of the page list in man/zrx_app.1, as lower() gives it.
std::string first_page_item() {
  const std::string man = test_support::read_file(ZRX_SOURCE_DIR "/man/zrx_app.1");
  const size_t from = man.find(".IP 1.");
  const size_t to = man.find(".IP 2.", from);
  if (from == std::string::npos || to == std::string::npos) return "";
  return lower(man.substr(from, to - from));
}

// Every text the applicant page draws, in order.
std::string applicant_page_text() {
  std::string all;
  for (const Row& r : kApplicantPage.rows) {
    for (const Piece& p : r.pieces) all += p.text;
    all += '\n';
  }
  return all;
}

// A question of the applicant page, and the words the manual page names it with.
struct Question {
  const char* on_page;
  const char* in_manual;
};

const Question kQuestions[] = {
    {"Real Name", "real name"},
    {"Handle", "handle"},
    {"Phone number", "phone number"},
    {"Date of Birth", "date of birth"},
    {"City", "city"},
    {"been in a group", "been in a group"},
    {"the group and is orientation", "orientation"},
    {"SysOp of a Board", "sysop"},
    {"Name of your board", "name"},
    {"Phone number", "phone number"},
    {"New User Password", "new user password"},
    {"Orientation of your board", "orientation"},
    {"Group affiliations", "group affiliations"},
    {"Distro", "distribution"},
    {"Dayz of Warez", "dayz of warez"},
    {"Capacity of Hard disk", "hard disk"},
    {"Other Info", "other information"},
};

TEST(ManualPage, FirstPageIsTheApplicantPageInItsOrder) {
  const std::string page = applicant_page_text();
  const std::string item = first_page_item();
  ASSERT_FALSE(item.empty()) << "no page list in man/zrx_app.1";
  size_t on_page = 0, in_manual = 0;
  for (const Question& q : kQuestions) {
    on_page = page.find(q.on_page, on_page);
    ASSERT_NE(on_page, std::string::npos) << "the page lacks, or has earlier: " << q.on_page;
    on_page += std::string(q.on_page).size();
    in_manual = item.find(q.in_manual, in_manual);
    ASSERT_NE(in_manual, std::string::npos) << "missing, or out of order: " << q.in_manual;
    in_manual += std::string(q.in_manual).size();
  }
}

TEST(ManualPage, NamesNoQuestionTheFormLacks) {
  const std::string man = lower(test_support::read_file(ZRX_SOURCE_DIR "/man/zrx_app.1"));
  ASSERT_FALSE(man.empty());
  EXPECT_EQ(man.find("software"), std::string::npos);
}

}  // namespace
