// Scenarios of the picture menu written once and run through both consoles: the headless
// one (tests/viewer) and the real program in a pseudo-terminal (tests/e2e). Each starts
// the menu on a list file, types its keys in stops, checks the ten list rows around the
// selection and the bar at every stop, then leaves with Esc: a cleared screen with the
// usage text, exit status 0.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace test_support {

struct MenuItem {
  std::string name, text;  // the text of the description, after its one blank
};

inline std::string menu_pad(const std::string& s, size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

// mv.dat for the entries, LF line ends, ended by the marker.
inline std::string menu_list_file(const std::vector<MenuItem>& entries) {
  std::string s;
  for (const MenuItem& e : entries) s += e.name + (e.text.empty() ? "" : " " + e.text) + "\n";
  return s + "*\n";
}

// Columns 17 to 64 of a list row holding `e` (names up to 12 characters), or blank, in
// code page 437: the name box, the panel's edges between the boxes, the description box.
inline std::string menu_list_row(const MenuItem* e) {
  std::string name = e ? e->name : "", text = e ? e->text : "";
  return menu_pad(name, 12) + "\xDE \xDD " + menu_pad(text, 32);
}

inline constexpr int kMenuFirstListRow = 12, kMenuBarRow = 17, kMenuListCol = 17;
inline constexpr int kMenuListCols = 48;  // columns 17 to 64
inline constexpr int kMenuBarAttr = 0x4F;

// The entry shown on list row `k` (0-9) around `selection`, or none.
inline const MenuItem* menu_entry_on(const std::vector<MenuItem>& entries, int selection,
                                     int k) {
  const int i = selection - (kMenuBarRow - kMenuFirstListRow) + k;
  return i >= 0 && i < static_cast<int>(entries.size()) ? &entries[size_t(i)] : nullptr;
}

struct MenuStop {
  std::string key;  // typed after the previous stop; "": none (the first screen)
  int selection;    // the entry under the bar afterwards
};

struct MenuScenario {
  const char* name;
  std::string list;               // the bytes of mv.dat
  std::vector<MenuItem> entries;  // what the menu takes from it
  std::vector<MenuStop> stops;
};

inline void PrintTo(const MenuScenario& s, std::ostream* os) { *os << s.name; }

inline const std::vector<MenuScenario>& menu_scenarios() {
  static const std::vector<MenuItem> kList = {
      {"a.ans", "Not shown"}, {"pic.ans", "The picture"}, {"c.ans", "Not shown either"}};
  static const std::vector<MenuScenario> scenarios = {
      // The keys that move the bar, and Enter, do nothing on a list without entries; the
      // line after the marker is not an entry.
      {"empty_list_ignores_up_down_and_enter",
       "*\nnever.ans Not an entry\n",
       {},
       {{"", 0}, {"P", 0}, {"\x1b[B", 0}, {"H", 0}, {"\x1b[A", 0}, {"\r", 0}}},
      {"bar_moves_then_esc_writes_the_usage",
       menu_list_file(kList),
       kList,
       {{"", 0}, {"P", 1}, {"P", 2}, {"P", 2}, {"H", 1}}},
  };
  return scenarios;
}

}  // namespace test_support
