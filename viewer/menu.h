// The picture menu, of mv.dat or of the pictures of a place.
#pragma once
#include <string>
#include <string_view>
#include <vector>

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

// The names mv.dat's entries open, when it is a regular file (one that a FIFO or a
// device would give only once is not read for them); none otherwise.
std::vector<std::string> menu_file_names();

// Reads mv.dat, shows the menu, views the chosen pictures in `st`, and returns how the
// program ends: Esc leaves through the usage screen with status 0, unless the session
// ended before.
ConsoleEnd run_menu(ViewerState& st);

// The same over `list`; `note`, then what the pictures shown lacked, go to standard
// error once the program has left the display.
ConsoleEnd run_menu(ViewerState& st, const MenuList& list, std::string_view note);
