// The SAUCE record in a box over the picture: what the viewer shows while the record key
// is held up (S, and Delete, whose scan code is the letter's), until any key.
#pragma once
#include <string>
#include <vector>

#include "pc/code_page_list.h"
#include "picture/picture.h"

// The lines of the box for `pic`, the record's texts as they stand, so in the picture's
// own code page as its rows are: title, author, group, date, size, format, font, flags
// and every comment line; one line saying so for a picture without a record.
std::vector<std::string> record_box_lines(const Picture& pic);

// Draws the lines in a framed box on the display from row 3 down, centred, in white on
// blue; lines too long for the screen are cut, and lines past the screen's last row but
// one are left out. The frame's lines are those of `page` where it has them, else ASCII.
void draw_record_box(const std::vector<std::string>& lines, CodePage page);
