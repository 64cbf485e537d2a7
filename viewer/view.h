// The file viewer: one ANSI art file as a scrollable picture.
#pragma once

// Shows the file `name` (opened as given) and returns when the user presses a leave key,
// in the display mode the user chose (tall_mode matches). A file that cannot be opened
// ends the program: "Error!", one key, exit status 0.
void view_file(const char* name);
