// The record of labelled lines that one run appends to the application file.
#include "appform/record.h"

namespace {

// What decides whether a line of the record is written.
enum class When {
  Always,
  GroupYes,             // group_key
  // With sysop_key still empty, all nine board lines are written, with empty values where nothing
  // was stored.
  SysopYes,             // sysop_key
  Programmer,           // rank_programming
  ProgrammerAnimation,  // rank_programming and animation_key
  Ansi,                 // rank_ansi
  Vga,                  // rank_vga
  Music,                // rank_music
  Distro,               // rank_distro
  DistroFileArea,       // rank_distro and file_area_key
  Extra,                // extra_enabled
};

using Field = std::string ApplicationAnswers::*;

// One line of output: the label, then the value if there is one, then after. The line end is not
// stored here; build_record adds it.
struct RecordLine {
  // A hex escape takes in every hex digit that follows it. In "\xC3Board" the B would become part
  // of the number, so the literal is closed after the byte and the compiler joins the pieces.
  const char* label;   // code page 437; each glyph byte ends its own literal
  When when;
  Field value;         // nullptr: a heading line
  const char* after = "";
};

// The record in its order. Glyphs: \xC3 "├", \xB3 "│", \xC0 "└".
const RecordLine kRecord[] = {
    {"Real Name : ", When::Always, &ApplicationAnswers::real_name},
    {"Handle : ", When::Always, &ApplicationAnswers::handle},
    {"Phone Number : (", When::Always, &ApplicationAnswers::phone},
    {"Date of Birth : ", When::Always, &ApplicationAnswers::birth_date},
    {"City : ", When::Always, &ApplicationAnswers::city},
    {"Previous Group and Orientation : ", When::GroupYes, &ApplicationAnswers::previous_group},
    {"Board Name : ", When::SysopYes, &ApplicationAnswers::board_name},
    {"     \xC3" "Board Number : (", When::SysopYes, &ApplicationAnswers::board_phone},
    {"     \xC3" "Board NUP : ", When::SysopYes, &ApplicationAnswers::board_nup},
    {"     \xC3" "Board Orientation : ", When::SysopYes, &ApplicationAnswers::board_orientation},
    {"     \xC3" "Board Groups Affiliations : ", When::SysopYes, &ApplicationAnswers::board_groups},
    {"     \xC3" "Board Distro : ", When::SysopYes, &ApplicationAnswers::board_distro},
    {"     \xC3" "Board Dayz of Warez : ", When::SysopYes, &ApplicationAnswers::board_days},
    {"     \xC3" "Board Capacity of Disk Drive : ", When::SysopYes, &ApplicationAnswers::board_disk},
    {"     \xC0" "Board Other : ", When::SysopYes, &ApplicationAnswers::board_other},
    {"Programmer", When::Programmer, nullptr},
    {"     \xC3" " Languages : ", When::Programmer, &ApplicationAnswers::language_count},
    {"     \xB3" "       \xC3" " First One : ", When::Programmer, &ApplicationAnswers::language1},
    {"     \xB3" "       \xC3" " Second One : ", When::Programmer, &ApplicationAnswers::language2},
    {"     \xB3" "       \xC0" " Third One : ", When::Programmer, &ApplicationAnswers::language3},
    {"     \xC3" " How he can help in ZyRNoX : ", When::Programmer, &ApplicationAnswers::help_offer},
    {"     \xC3" " He can code animations", When::ProgrammerAnimation, nullptr},
    {"     \xC0" " How long he have been coding : ", When::Programmer, &ApplicationAnswers::coding_years, " years"},
    {"Ansi Artist", When::Ansi, nullptr},
    {"     \xC3" " How many ansi / month : ", When::Ansi, &ApplicationAnswers::ansi_per_month},
    {"     \xC3" " Kind of ansi : ", When::Ansi, &ApplicationAnswers::ansi_kind},
    {"     \xC0" " How long they are majorly : ", When::Ansi, &ApplicationAnswers::ansi_lines},
    {"VGA Artist", When::Vga, nullptr},
    {"     \xC3" " How many VGA Gfx / month : ", When::Vga, &ApplicationAnswers::vga_per_month},
    {"     \xC3" " Kind of Gfx : ", When::Vga, &ApplicationAnswers::vga_kind},
    {"     \xC0" " Screen Mode : ", When::Vga, &ApplicationAnswers::vga_mode},
    {"Musician", When::Music, nullptr},
    {"     \xC3" " How many Songs / month : ", When::Music, &ApplicationAnswers::songs_per_month},
    {"     \xC3" " Kind of Songs : ", When::Music, &ApplicationAnswers::songs_kind},
    {"     \xC0" " What if the Format : ", When::Music, &ApplicationAnswers::songs_format},
    {"DistroSite", When::Distro, nullptr},
    {"     \xC3" " How many users : ", When::Distro, &ApplicationAnswers::board_users},
    {"     \xC3" " How many month : ", When::Distro, &ApplicationAnswers::board_months},
    {"     \xC3" " How many nodes : ", When::Distro, &ApplicationAnswers::board_nodes},
    {"     \xC3" " Why it is good : ", When::Distro, &ApplicationAnswers::board_quality},
    {"     \xC3" " He will do a File Area for us", When::DistroFileArea, nullptr},
    {"     \xC0" " Times/month he can call Zyrnox : ", When::Distro, &ApplicationAnswers::calls_per_month},
    {"Question configurable : ", When::Extra, nullptr},
    {"     \xC3" " First one : ", When::Extra, nullptr},
    {"     \xB3" "       \xC3" " Question : ", When::Extra, &ApplicationAnswers::extra_question1},
    {"     \xB3" "       \xC0" " Reponse : ", When::Extra, &ApplicationAnswers::extra_answer1},
    {"     \xC3" " Second one : ", When::Extra, nullptr},
    {"     \xB3" "       \xC3" " Question : ", When::Extra, &ApplicationAnswers::extra_question2},
    {"     \xB3" "       \xC0" " Reponse : ", When::Extra, &ApplicationAnswers::extra_answer2},
    {"     \xC0" " Third one : ", When::Extra, nullptr},
    {"             \xC3" " Question : ", When::Extra, &ApplicationAnswers::extra_question3},
    {"             \xC0" " Reponse : ", When::Extra, &ApplicationAnswers::extra_answer3},
};

constexpr int kSeparatorBytes = 80;
// One byte in code page 437. Where char is signed this is a negative number, but the byte added to
// the string is still 0xC4.
constexpr char kSeparator = '\xC4';  // "─"

// A key answer counts as yes unless it is "N" or "n" (an unasked, empty one too).
bool said_yes(const std::string& key) { return key != "N" && key != "n"; }

// The switch names each When and has no default, so a compiler that checks enum switches can point
// out a new one that is not handled here.
bool holds(When when, const ApplicationAnswers& a) {
  switch (when) {
    case When::Always: return true;
    case When::GroupYes: return said_yes(a.group_key);
    case When::SysopYes: return said_yes(a.sysop_key);
    // An exact float test works because take_step stores exactly 1 or 0.
    case When::Programmer: return a.rank_programming != 0;
    // The rank test keeps this line out for everyone else: animation_key is asked only on the
    // programming page, and left empty it counts as yes.
    case When::ProgrammerAnimation:
      return a.rank_programming != 0 && said_yes(a.animation_key);
    case When::Ansi: return a.rank_ansi != 0;
    case When::Vga: return a.rank_vga != 0;
    case When::Music: return a.rank_music != 0;
    case When::Distro: return a.rank_distro != 0;
    case When::DistroFileArea: return a.rank_distro != 0 && said_yes(a.file_area_key);
    // Compared directly, not through said_yes: only a capital N turns these lines off, and an
    // empty string leaves them on.
    case When::Extra: return a.extra_enabled != "N";
  }
  return false;
}

}  // namespace

// Walks the table once, so the order of kRecord is the order of the output. With group_key,
// sysop_key and extra_enabled at "N" and the rank flags at 0, the result is the five Always lines
// and the separator.
std::string build_record(const ApplicationAnswers& a) {
  std::string out;
  for (const RecordLine& line : kRecord) {
    // A skipped line leaves no blank line behind. The two optional branches stand before the "└"
    // line of their group, which depends on the rank alone, so the tree still closes without them.
    if (!holds(line.when, a)) continue;
    // The phone labels end in the "(" that the page prints but does not store.
    out += line.label;
    // Headings have a null member pointer, and applying one to a record is undefined, so the test
    // has to come first.
    if (line.value != nullptr) out += a.*line.value;
    // Empty except for the coding years, where an answer of 5 gives "5 years".
    out += line.after;
    out += "\r\n";
  }
  // No line end follows, so text appended straight after this would start on the separator's line.
  out.append(kSeparatorBytes, kSeparator);
  return out;
}
