// tinfo is opened on the first look-up of a terminal type, so that a run that never
// asks terminfo (--version, --print with --colors) does not load it.
#pragma once
#include <string>

// Opens tinfo; false, with `problem` set to one line saying why, when it cannot be. The
// terminal database is read only after this has said true.
bool tinfo_library_opens(std::string& problem);
