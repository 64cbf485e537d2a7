// The closing screen drawn after the application file is written.
#include "appform/closing.h"

#include "console/console.h"

// The board's dial-up numbers, set by the build (CMake option ZRX_DIALUP).
#ifndef ZRX_DIALUP
#define ZRX_DIALUP "ZyRNoX WHQ +1 555 0142 / +1 555 0143  14.4k-28.8k  24h"
#endif

const std::string_view kClosingRows[13] = {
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
    ZRX_DIALUP,
};

const std::string_view kClosingCredit = "Application by Grimlark";

void show_closing_screen() {
  clear_screen();
  for (std::string_view text : kClosingRows) write_line(text);
  move_cursor(15, 5);
  write_line(kClosingCredit);
}
