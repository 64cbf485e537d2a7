// A terminal type's compiled terminfo entry read straight from its file, as term(5) lays
// it out, for the three things the programs ask of it: cursor addressing, the colours and
// direct colour. It answers only where the search is the system's plain one; everywhere
// else (TERMINFO or TERMINFO_DIRS set, a ~/.terminfo, an odd name, a file it cannot read
// whole) it gives none, and tinfo is asked instead.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "console/term_info.h"

// What the entry file's bytes say; none when they are not a whole compiled entry.
std::optional<TermInfo> term_info_of_entry(std::span<const uint8_t> file);

// The entry of `term` in the first of the system's folders that holds it, as tinfo finds
// it when the environment adds no folder of its own; none as above.
std::optional<TermInfo> term_info_by_file(const char* term);
