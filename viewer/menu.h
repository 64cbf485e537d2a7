// The picture menu, of mv.dat or of the pictures of a place.
#pragma once
#include <memory>
#include <string_view>

#include "console/console.h"

#include "viewer/menu_reader.h"
#include "viewer/place_menu.h"
#include "viewer/viewer_state.h"

// The entries as the menu shows them, and the name each one opens: its whole first word
// in mv.dat, the picture's path in a made menu.
struct MenuList {
  MenuEntry entries[kMenuSlots] = {};
  MenuWords opens;
  int count = 0;
};

// The entries of a made menu: the name cut at 14 characters, the description after one
// blank and ended by a line feed, as mv.dat's reader would have read them.
void menu_list_of(const PlaceMenu& place, MenuList& list);

// mv.dat's list as the menu shows it, read (once: the menu does not look at the file
// again); none when it cannot be opened.
std::unique_ptr<MenuList> read_menu_list();

// Reads mv.dat, shows the menu, views the chosen pictures in `st`, and returns how the
// program ends: Esc leaves through the usage screen with status 0, unless the session
// ended before. When mv.dat cannot be opened, the usage screen.
ConsoleEnd run_menu(ViewerState& st);

// The same over `list`; `note`, then what the pictures shown lacked, go to standard
// error once the program has left the display.
ConsoleEnd run_menu(ViewerState& st, const MenuList& list, std::string_view note);
