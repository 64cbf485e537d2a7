// Names and other text from outside (file names, arguments) as they may reach a terminal
// or standard error: only as glyphs. A stranger's file name must not be able to send
// escape sequences to the user's terminal.
#pragma once
#include <string>
#include <string_view>

// `bytes` with every well-formed UTF-8 character kept, except the controls: C0 and DEL
// become an octal escape ("\033"), C1 characters and every byte of malformed UTF-8
// (overlong forms, surrogates, stray or missing continuation bytes) a hex escape per byte
// ("\x9b", "\xc2\x9b"), and a backslash is doubled so that an escape is never ambiguous.
std::string visible_text(std::string_view bytes);
