// What the viewer's usage screen shows, written out by hand: its rows from the one it
// starts on down to the one the cursor ends on, in code page 437, trailing blanks cut.
// Read against the headless page and against a real terminal.
#pragma once
#include <string>

namespace test_support {

inline const std::string kUsageRows[] = {
    "ZyRNoX",
    std::string(41, '\xC4') + " \xC4\xC4 \xC4 \xF9",
    "",
    "Usage:",
    " ZyRNoX [File_Name] -> Where File_Name is the ANSi you wanna view.",
    "",
    "",
    "Notes:",
    " By pressing the \"M\" Key, you'll be thrown in da mode 50/43 Lines...",
    " Pressing It Again Will Take You Out.",
    "",
    std::string(58, '\xC4') + " \xC4\xC4 \xC4 \xF9",
    "ZyRNoX",
    "",
    "",  // where the cursor ends
};

}  // namespace test_support
