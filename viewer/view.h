// The file viewer: one ANSI art file as a scrollable picture.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "picture/draw.h"
#include "sources/targets.h"
#include "viewer/viewer_state.h"

// Shows the file `name` (opened as given) in the state's page and display mode, and
// returns when the user presses a leave key, with the mode the user chose in `st.mode`.
// A file that cannot be opened ends the program: "Error!", one key, exit status 0.
// A name of the form "PACK/MEMBER" shows that member of the pack. Returns the session's
// end where the program is to end, else nothing.
[[nodiscard]] Ended view_file(ViewerState& st, const char* name);

// The same for a target already found: a loose file that cannot be opened, or a member
// that is not in its pack, ends the program as above; a member that cannot be read (an
// unknown method, encrypted, damaged) shows a picture of one line that says why.
[[nodiscard]] Ended view_target(ViewerState& st, const Target& target);

// The same for a target already opened: `source`, or none with the `problem` that
// open_target gave. What a picture of cells lacked is added to `st.notes` (by draw_target).
[[nodiscard]] Ended view_opened(ViewerState& st, const Target& target,
                                std::unique_ptr<PictureSource> source, const std::string& problem);

// The pieces of view_opened that the slideshow shows pictures with.
//
// The picture of `target` (`source`, or none with `problem`) drawn into the state's pages
// as the viewer draws it: a member that cannot be read, or a picture past the widest
// page, as a line saying why; its colours set, the window at its top. `before` gets the
// saved cursor it started from. What a cut or damaged picture lacked, and a member read
// only as far as the budget, are added to `st.notes`, once however often it is drawn.
DrawnPage draw_target(ViewerState& st, const Target& target, std::unique_ptr<PictureSource> source,
                      const std::string& problem, PageCursor& before);
// Notes for standard error, a line each: "zyrnox: " and the note, shown only as glyphs.
std::string note_lines(const std::vector<std::string>& notes);
// --baud: the drawn picture played as it arrived, from `before`; a key ends it, and so
// does the session's end, which it returns.
[[nodiscard]] Ended play_drawn(ViewerState& st, const DrawnPage& drawn, PageCursor before);
// The window onto the display (and where it stands, for pixels); `picture` numbers it.
void show_drawn(ViewerState& st, const PageView& page, uint64_t picture);
// --pixels: the picture's look as --png draws it (its font and palette too), for as long
// as this lives.
struct PixelLook {
  PixelLook(const ViewerState& st, const PageView& page);
  ~PixelLook();
  PixelLook(const PixelLook&) = delete;
  PixelLook& operator=(const PixelLook&) = delete;
  bool on;
};
