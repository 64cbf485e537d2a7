// libpng is opened on the first call into it, so that a run that writes no PNG never
// loads it (nor zlib).
#pragma once
#include <string>

// Opens libpng; false, with `problem` set to one line saying why, when it cannot be. A
// PNG is written only after this has said true.
bool png_library_opens(std::string& problem);
