// Rows 1-12 of the form's closing screen, written out for the tests independently of
// the program's own table (row 13, the dial-up numbers, is a build setting).
#pragma once

namespace test_support {

inline const char* const kClosingScreenRows[12] = {
    "",
    "Hi everyone...",
    "",
    "This program let you make an .APP Application form that you can upload",
    "on my BBS, zipped with the desired files in.  Please set the name of the",
    "ZipFile the same as your alias... :)",
    "",
    "L8r, dudes!!!",
    "",
    " -[Tarnwolf]-",
    "ZyRNoX Leader",
    "Sysop ZyRNoX BBS",
};

}  // namespace test_support
