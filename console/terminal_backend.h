// The console's backend for the user's terminal: frames through the presenter as UTF-8
// and SGR colours, keys from standard input, standard output as the shell expects it.
#pragma once
#include <memory>

#include "console/backend.h"
#include "console/glyph_set.h"

// Over the user's terminal, sending the page's glyphs as `glyphs` has them.
std::unique_ptr<ConsoleBackend> make_terminal_backend(GlyphSet glyphs);
