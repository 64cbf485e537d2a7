// Scenarios of the form written once and run through both consoles: the headless one
// (tests/appform) and a real terminal in a pseudo-terminal (tests/e2e). Each types its
// keys in stops, checks what the screen shows at every stop, then finishes the run and
// checks the application file.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace test_support {

// xterm's Shift+F6: the PC key 0, 89, where 89 is the code of "Y".
inline constexpr const char* kShiftF6 = "\x1b[17;2~";

// Code page 437 bytes at row, column; `attr` is the colour of every cell of it (-1: any).
struct ShownAt {
  int row, col;
  std::string text;
  int attr = -1;
};

enum class CursorIs { Unchecked, Shown, Hidden };

struct Stop {
  std::string keys;  // typed after the previous stop, as a terminal sends them
  std::vector<ShownAt> shown;
  int cursor_row = 0, cursor_col = 0;  // 0: not checked
  CursorIs cursor = CursorIs::Unchecked;
  int beeps = -1;  // beeps so far; -1: not checked
};

struct FormScenario {
  const char* name;
  std::vector<Stop> stops;
  std::string finish;      // typed after the last stop; then the run has ended
  std::string file_part;   // what ZYRNOX.APP then holds; "": no file was made
  std::string never_shown; // a typed text that must never reach the screen; "": none
};

inline void PrintTo(const FormScenario& s, std::ostream* os) { *os << s.name; }

inline std::string blank_row() { return std::string(80, ' '); }

inline const std::vector<FormScenario>& form_scenarios() {
  static const std::vector<FormScenario> scenarios = {
      {"refused_city_is_redone_two_rows_below",
       {{"Jean\rTarnwolf\r514)555-0199\r1976-03-14\rMontreal, Canada\r",
         {{9, 1, "Redo from start", 15},
          {7, 23, "Montreal, Canada", 15},
          {8, 1, "               Have "},  // the row below stays
          {9, 16, "What i"}},              // and so does the rest of the label row
         10, 1, CursorIs::Shown},
        {"\"Montreal, Canada\"\r", {{10, 1, "\"Montreal, Canada\"\xFA"}, {8, 54, "_"}}, 8, 54,
         CursorIs::Hidden}},
       "nnnnnnn",
       "City : Montreal, Canada\r\n", ""},
      {"refused_last_board_field_scrolls_rows_1_to_24",
       {{"\r\r\r\r\rnYx\rx\rx\rx\rx\rx\rx\rx\rmodem, 28.8\r",
         {{21, 29, "modem, 28.8"},       // the field's row moved up by one
          {22, 39, "\xFA \xF9"},        // and so did the bottom edge
          {23, 1, "Redo from start "},
          {1, 12, "  \xFE\xC4"},        // row 2 is now row 1
          {24, 1, blank_row()},
          {25, 1, blank_row()}},
         24, 1},
        {"\"modem, 28.8\"", {{24, 1, "\"modem, 28.8\" "}}, 24, 14}},  // typed on row 24
       "\rnnnnn",
       "\xC0" "Board Other : modem, 28.8\r\n", ""},
      {"board_password_shows_asterisks_and_is_kept_as_typed",
       {{"\r\r\r\r\rnyBoard\r514)555-0142\rpass word\r", {{16, 36, "*********\xFA"}}, 17, 44}},
       "\r\r\r\r\r\rnnnnn",
       "\xC3" "Board NUP : pass word\r\n",
       "pass word"},
      {"character_256_beeps_and_the_line_keeps_255",
       // 255 characters from row 3, column 28 end before row 6, column 43.
       {{std::string(255, 'a'), {}, 6, 43, CursorIs::Shown, 0},
        {"b", {{6, 42, "a\xFA"}}, 6, 43, CursorIs::Shown, 1}},  // not echoed
       "\rTarnwolf\r\r\r\rnnnnnnn",
       "Real Name : " + std::string(255, 'a') + "\r\n", ""},
      {"prompt_ignores_every_other_key",
       {{"\r\r\r\r\r", {{8, 54, "_", 0x8F}}, 8, 54, CursorIs::Hidden},
        {std::string(kShiftF6) + "x\x1b[A\r",
         {{8, 54, "_", 0x8F},  // bright white, blinking
          {8, 55, "\xFA\xFA\xFA\xFA\xFA \xF9"},
          {13, 53, "\xFA\xFA\xFA\xFA"}},  // the next prompt has not come
         8, 54, CursorIs::Hidden},
        {"y", {{8, 54, "Yeah", 15}}, 10, 16, CursorIs::Shown}},  // the group's field
       "\rnnnnnn",
       "Previous Group and Orientation : \r\n", ""},
      {"break_at_a_line_field_ends_with_nothing_written",
       {{"Jean\rTarn\x03", {{4, 25, "Tarn*Break*"}}}},
       "", "", ""},
  };
  return scenarios;
}

}  // namespace test_support
