// libarchive is opened on the first call into it, so that a run without packs never
// loads it (nor ICU, libxml2, nettle and the compressors it pulls in).
#pragma once
#include <string>

// Opens libarchive; false, with `problem` set to one line saying why, when it cannot be.
// A pack is read only after this has said true.
bool archive_library_opens(std::string& problem);
