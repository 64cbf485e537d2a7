// What every page of the form uses: the title line, the line field with its answer
// rules, and the yes/no key prompt.
#pragma once
#include <string>
#include <string_view>

#include "console/console.h"

// One title line: lead-in colour 8, first part 7, second part 15, "ation" 7, "]-" 8, and
// a line break.
void write_banner(std::string_view lead_in, std::string_view first, std::string_view second);

// The answer rules of a typed line. Leading blanks are skipped. A line that then starts
// with a double quote answers what stands up to the next quote (or to the end of the line),
// and only blanks may follow that quote. Otherwise the answer is the line up to the end,
// trailing blanks removed, and a comma refuses it. False when the line is refused
// (`answer` is then left as it was).
bool parse_answer(std::string_view line, std::string& answer);

// A line field at row, column, echoed in colour 15 (an asterisk per character when
// masked). A refused line gets "Redo from start" on the row after the next and is typed
// again at column 1 of the row below it, until one is accepted into `field`. Returns the
// session's end where it came instead.
[[nodiscard]] Ended read_field(int row, int col, std::string& field, bool masked);

// A key prompt at row, column: a blinking "_" until Y, y, N or n comes; that key is kept
// in `key` and "Yeah" or "Nope" replaces the mark. True for yes; or the session's end.
OrEnd<bool> ask_yes_no(int row, int col, std::string& key);
