// The small ANSI interpreter of a console that shows standard output on its page: what
// the programs write with write_stdout_ansi once the page is on the display.
#pragma once
#include <string_view>

#include "console/text_page.h"

// Acts on the page as the PC console does: line feeds as CR LF, CSI cursor moves (A B C
// D, H and f), erase display (J) and colours (m); other CSI finals are ignored, every
// other byte is a glyph.
void interpret_stdout_ansi(TextPage& page, std::string_view text);
