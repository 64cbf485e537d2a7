// The file viewer: one ANSI art file as a scrollable picture.
#pragma once
#include <memory>
#include <string>

#include "sources/targets.h"
#include "viewer/viewer_state.h"

// Shows the file `name` (opened as given) in the state's page and display mode, and
// returns when the user presses a leave key, with the mode the user chose in `st.mode`.
// A file that cannot be opened ends the program: "Error!", one key, exit status 0.
// A name of the form "PACK/MEMBER" shows that member of the pack.
void view_file(ViewerState& st, const char* name);

// The same for a target already found: a loose file that cannot be opened, or a member
// that is not in its pack, ends the program as above; a member that cannot be read (an
// unknown method, encrypted, damaged) shows a picture of one line that says why.
void view_target(ViewerState& st, const Target& target);

// The same for a target already opened: `source`, or none with the `problem` that
// open_target gave.
void view_opened(ViewerState& st, const Target& target, std::unique_ptr<PictureSource> source,
                 const std::string& problem);
