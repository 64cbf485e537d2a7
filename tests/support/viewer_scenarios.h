// Scenarios of the file viewer written once and run through both consoles: the headless
// one (tests/viewer) and the real program in a pseudo-terminal (tests/e2e). Each views
// numbered pictures (row r reads "ROW r"), types its keys in stops, checks the screen at
// every stop, then leaves the last file.
#pragma once
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace test_support {

// A picture of `rows` numbered lines with CR LF ends, after `prefix`.
struct NumberedPicture {
  std::string name;
  int rows;
  std::string prefix;
};

inline std::string picture_bytes(const NumberedPicture& p) {
  std::string s = p.prefix;
  char line[24];
  for (int r = 0; r < p.rows; ++r) {
    std::snprintf(line, sizeof line, "ROW %03d\r\n", r);
    s += line;
  }
  return s;
}

// The status texts in code page 437.
inline const std::string kEntryBanner =
    std::string(35, ' ') + "[ZyRNoX]" + std::string(27, ' ') + "-\\- ZyX'94  ";
inline const std::string kBanner77 =
    std::string(24, ' ') + "[- ZyRNoX -]" + std::string(24, ' ') + "- Ze Ansi Viewer! - ";
inline const std::string kBanner109 = std::string(26, ' ') +
                                      "\xFA \xC4 \xC4\xC4 ZyX '94 \xC4\xC4 \xC4 \xFA" +
                                      std::string(12, ' ') + "[ZyRNoX Ansi Viewer] ";
inline constexpr int kStatusAttr = 113;  // blue on light grey

// Row 1: the figure over the start of the banner, 80 columns.
inline std::string status_row(const std::string& banner, const std::string& figure) {
  return figure + banner.substr(figure.size(), 80 - figure.size());
}
inline std::string entry_status(int lines, const std::string& name) {
  return status_row(kEntryBanner, std::to_string(lines) + " LiNES [" + name + "]");
}
inline std::string switch_status(const std::string& banner, int figure,
                                 const std::string& name) {
  return status_row(banner, std::to_string(figure) + " Lines \"" + name + "\"");
}

inline const std::string kDown = "\x1b[B", kUp = "\x1b[A", kPgDn = "\x1b[6~", kPgUp = "\x1b[5~",
                         kRight = "\x1b[C";

// What the screen shows after a stop's key: display rows 2 to `rows` show the picture
// `file` from its row `top` on (blank past its last row), the rows below them are blank,
// and row 1 holds `row1` in the status colour, or is blank.
struct ViewerStop {
  std::string key;  // typed after the previous stop, as a terminal sends it; "": none
  int top;
  int rows;
  std::string row1;       // "": blank
  int picture_attr = -1;  // the attribute of display row 2, column 1; -1: not checked
  int file = 0;           // the index of the picture on show
};

struct ViewerScenario {
  const char* name;
  std::vector<NumberedPicture> files;  // viewed in this order
  int tall_rows;                       // the terminal's height, which the tall mode takes
  // The first stop is the entry screen, without a key (a terminal drops what is typed
  // before the program takes it over); the stops of each file follow on from the last.
  std::vector<ViewerStop> stops;
  std::string finish;                  // typed after the last stop: it leaves the last file
};

inline void PrintTo(const ViewerScenario& s, std::ostream* os) { *os << s.name; }

// Page Down `n` times from row `from` in the 25-line mode, a stop at each.
inline void page_down(std::vector<ViewerStop>& stops, int from, int n, const std::string& row1) {
  for (int k = 1; k <= n; ++k) stops.push_back({kPgDn, from + 10 * k, 25, row1});
}

// Through a 400-row picture on a terminal of `tall` rows: the keys of the table, the
// bounds of the window in both modes, and the window across the switches.
inline std::vector<ViewerStop> scrolling_stops(int tall) {
  const std::string entry = entry_status(400, "tall.ans");
  std::vector<ViewerStop> s = {
      {"", 0, 25, entry},
      {kDown, 1, 25, entry},
      {kUp, 0, 25, entry},
      {kUp, 0, 25, entry},    // Up at row 0
      {kPgUp, 0, 25, entry},  // Page Up at row 0
      {kPgDn, 10, 25, entry},
      {kPgDn, 20, 25, entry},
      {kDown, 21, 25, entry},
      {kDown, 22, 25, entry},
      {kDown, 23, 25, entry},
      {kPgUp, 13, 25, entry},  // Page Up from 23
      {kPgUp, 3, 25, entry},
      {kPgUp, 0, 25, entry},   // Page Up from 3
      {"Q", 10, 25, entry},    // the letters of the scan codes act as the keys
      {"Q", 20, 25, entry},
      {"I", 10, 25, entry},
      {"P", 11, 25, entry},
      {"P", 12, 25, entry},
      {"H", 11, 25, entry},
      {"I", 1, 25, entry},
      {"H", 0, 25, entry},
      {"p", 0, 25, entry},  // lower-case letters do nothing
      {"q", 0, 25, entry},
      {"h", 0, 25, entry},
      {"i", 0, 25, entry},
      {"x", 0, 25, entry},  // nor do other keys
      {"\x1b[D", 0, 25, entry},
      {"\x1b[H", 0, 25, entry},
      {"\x1bOP", 0, 25, entry},
  };
  page_down(s, 0, 37, entry);
  const std::string fig = switch_status(kBanner77, 376, "tall.ans");
  const std::vector<ViewerStop> tail = {
      {kPgDn, 376, 25, entry},  // held: the window ends at row 399
      {kDown, 376, 25, entry},
      {kUp, 375, 25, entry},
      {kDown, 376, 25, entry},
      {"M", 400 - (tall - 1), tall, ""},  // the tall mode pulls the window up
      {kDown, 400 - (tall - 1), tall, ""},
      {kPgDn, 400 - (tall - 1), tall, ""},
      {kUp, 400 - tall, tall, ""},
      {"m", 400 - tall, 25, switch_status(kBanner109, 376, "tall.ans")},  // the window stays
      {kPgDn, 410 - tall, 25, switch_status(kBanner109, 376, "tall.ans")},
      {kRight, 400 - (tall - 1), tall, ""},
      {kRight, 400 - (tall - 1), 25, fig},
  };
  s.insert(s.end(), tail.begin(), tail.end());
  return s;
}

inline const std::vector<ViewerScenario>& viewer_scenarios() {
  static const std::vector<ViewerScenario> scenarios = {
      {"scrolling_bounds_in_both_modes", {{"tall.ans", 400, ""}}, 50, scrolling_stops(50),
       "\x1b"},
      {"tall_mode_of_43_rows", {{"tall.ans", 400, ""}}, 43, scrolling_stops(43), "\x1b"},
      // The cursor ends on row 30: figures 30 and 6. 30 picture rows fill display rows
      // 2-31 of the tall display, 2-25 of the other.
      {"status_lines_after_each_switch",
       {{"pic.ans", 30, ""}},
       50,
       {{"", 0, 25, entry_status(30, "pic.ans")},
        {"M", 0, 50, ""},
        {"M", 0, 25, switch_status(kBanner77, 6, "pic.ans")},
        {"m", 0, 50, ""},
        {"m", 0, 25, switch_status(kBanner109, 6, "pic.ans")},
        {kRight, 0, 50, ""},
        {"m", 0, 25, switch_status(kBanner109, 6, "pic.ans")},
        {"m", 0, 50, ""},
        {kRight, 0, 25, switch_status(kBanner77, 6, "pic.ans")},
        {"\x1b[17;3~", 0, 50, ""},  // Alt+F6 gives the code of m
        {"\x1b[17;3~", 0, 25, switch_status(kBanner109, 6, "pic.ans")}},
       "\r"},
      // A picture that ends above row 24 gives a figure below zero.
      {"switch_figure_of_a_short_picture",
       {{"nine.ans", 9, ""}},
       50,
       {{"", 0, 25, entry_status(9, "nine.ans")},
        {"M", 0, 50, ""},
        {"M", 0, 25, switch_status(kBanner77, -15, "nine.ans")}},
       " "},
      // Leaving the first file in the tall mode: the second starts in it, with its own
      // entry status line, from its row 0; the next switch takes it back to 25 lines.
      {"mode_carried_to_the_next_file",
       {{"a.ans", 80, ""}, {"b.ans", 70, "\x1b[1;31m"}},
       50,
       {{"", 0, 25, entry_status(80, "a.ans")},
        {kPgDn, 10, 25, entry_status(80, "a.ans")},
        {"M", 10, 50, ""},
        {"\x1b", 0, 50, entry_status(70, "b.ans"), 12, 1},
        {"M", 0, 25, switch_status(kBanner77, 46, "b.ans"), 12, 1}},
       " "},
  };
  return scenarios;
}

}  // namespace test_support
