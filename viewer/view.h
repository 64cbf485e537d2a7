// The file viewer: one ANSI art file as a scrollable picture.
#pragma once
#include "viewer/viewer_state.h"

// Shows the file `name` (opened as given) in the state's page and display mode, and
// returns when the user presses a leave key, with the mode the user chose in `st.mode`.
// A file that cannot be opened ends the program: "Error!", one key, exit status 0.
void view_file(ViewerState& st, const char* name);
