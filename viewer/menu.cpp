// The picture menu: the list of mv.dat in the panel of the background, a bar on row 17
// over the selected entry, Up/Down to move it, Enter to view, Esc to leave.
#include "viewer/menu.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "pc/visible_text.h"
#include "viewer/menu_background.h"
#include "viewer/menu_reader.h"
#include "viewer/usage.h"
#include "viewer/view.h"

namespace {

constexpr const char* kListFile = "mv.dat";
constexpr int kFirstListRow = 12;
constexpr int kListRows = 10;
constexpr int kBarRow = 17;  // the selected entry's row: the sixth of the list
constexpr int kNameCol = 17;
constexpr int kDescriptionCol = 32;  // the whitespace before the text
constexpr uint8_t kListColour = 15;
constexpr uint8_t kBarColour = 0x4F;

constexpr std::string_view kNameBlank = "            ";                        // 12
constexpr std::string_view kDescriptionBlank = "                                ";  // 32
constexpr int kNameBlankCol = 17;
constexpr int kDescriptionBlankCol = 33;

struct Columns {
  int first, last;
};
constexpr Columns kBarBoxes[] = {{16, 29}, {31, 65}};  // the two list boxes, edge to edge


void copy_background() {
  std::memcpy(screen_cells(), menu_background.data(), menu_background.size());
}

// The description through its line feed. A zero byte inside the text shows as the blank
// glyph 0 rather than cutting the line short.
std::string_view description_text(const MenuEntry& e) {
  const void* lf = std::memchr(e.description, '\n', sizeof e.description);
  size_t n = lf ? static_cast<const char*>(lf) - e.description + 1
                : strnlen(e.description, sizeof e.description);
  return {e.description, n};
}

void draw_row(int row, const MenuEntry* entry) {
  move_cursor(row, kNameBlankCol);
  write_text(kNameBlank);
  move_cursor(row, kDescriptionBlankCol);
  write_text(kDescriptionBlank);
  if (entry == nullptr) return;
  move_cursor(row, kNameCol);
  write_text(std::string_view(entry->name, strnlen(entry->name, sizeof entry->name)));
  move_cursor(row, kDescriptionCol);
  write_text(description_text(*entry));  // its line feed only moves the cursor down
}

// Ten rows, the selected entry on row 17; rows past either end of the list stay blank.
void draw_list(const MenuList& list, int selection) {
  set_colour(kListColour);
  for (int k = 0; k < kListRows; ++k) {
    int i = selection - (kBarRow - kFirstListRow) + k;
    draw_row(kFirstListRow + k, i >= 0 && i < list.count ? &list.entries[i] : nullptr);
  }
  uint8_t* bar = screen_cells() + (kBarRow - 1) * kRowBytes;
  for (const Columns& box : kBarBoxes) {
    for (int col = box.first; col <= box.last; ++col) bar[(col - 1) * 2 + 1] = kBarColour;
  }
}

// Acts on one code of a key; true for the key that leaves the menu. A key without a
// character takes two passes, as when keys were read a code at a time: its zero matches
// nothing and only rebuilds the screen, its scan code then acts like the character of
// the same value.
OrEnd<bool> act_on_key(ViewerState& st, uint8_t code, const MenuList& list, int& selection) {
  switch (code) {
    case pckey::kEsc:
      return true;
    case pckey::scan_of(pckey::Down):  // and the letter P
      if (selection < list.count - 1) ++selection;
      break;
    case pckey::scan_of(pckey::Up):  // and the letter H
      if (selection > 0) --selection;
      break;
    case pckey::kEnter:
      if (list.count == 0) break;
      if (Ended end = view_file(st, list.opens[selection].c_str())) return *end;
      break;
    default:
      break;
  }
  return false;
}

ConsoleEnd usage_and_end(std::string_view note = {}) {
  show_usage();
  hold_closing_screen();
  return ConsoleEnd(0, std::string(note));
}

void copy_text(char* to, size_t room, const std::string& text) {
  const size_t n = std::min(text.size(), room - 1);
  std::memcpy(to, text.data(), n);
  to[n] = '\0';
}

}  // namespace

void menu_list_of(const PlaceMenu& place, MenuList& list) {
  list.count = 0;
  for (const PlaceEntry& e : place.entries) {
    if (list.count == kMenuMaxEntries) break;
    MenuEntry& slot = list.entries[list.count];
    copy_text(slot.name, sizeof slot.name, e.name);
    std::string description(1, ' ');
    description.append(e.description, 0, kMenuDescriptionChars - 2);
    description += '\n';
    copy_text(slot.description, sizeof slot.description, description);
    list.opens[list.count++] = e.path;
  }
}

std::unique_ptr<MenuList> read_menu_list() {
  auto list = std::make_unique<MenuList>();
  list->count = load_menu(kListFile, list->entries, &list->opens);
  if (list->count < 0) return nullptr;
  // The names shown: the first 14 characters of each whole word, in code page 437.
  for (int i = 0; i < list->count; ++i)
    copy_text(list->entries[i].name, sizeof list->entries[i].name,
              page_name(list->opens[i]).substr(0, sizeof list->entries[i].name - 1));
  return list;
}

ConsoleEnd run_menu(ViewerState& st) {
  const std::unique_ptr<MenuList> list = read_menu_list();
  if (!list) return usage_and_end();  // gone since the probe: as if never there
  return run_menu(st, *list, {});
}

ConsoleEnd run_menu(ViewerState& st, const MenuList& list, std::string_view note) {
  copy_background();  // into whichever mode is current
  int selection = 0;
  bool leave = false;
  PcKey key;
  bool zero_passed = false;  // the key has no character and its zero had its pass
  while (!leave) {
    draw_list(list, selection);
    if (!zero_passed) {
      const OrEnd<PcKey> read = read_key();
      if (!read) return read.end();
      key = *read;
    }
    zero_passed = key.ch == 0 && !zero_passed;
    const OrEnd<bool> acted = act_on_key(st, zero_passed ? 0 : key.code(), list, selection);
    if (!acted) return acted.end();
    leave = *acted;
    st.mode = DisplayMode::Text80x25;
    set_display_mode(st.mode);
    copy_background();
  }
  set_display_mode(DisplayMode::Text80x25);
  clear_screen();
  return usage_and_end(std::string(note) + note_lines(st.notes));  // and what pictures lacked
}
