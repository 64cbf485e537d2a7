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

// A name from outside as a UTF-8 terminal shows it, in the letters the viewer's page
// shows for it: as visible_text, except that a byte that is no part of a UTF-8
// character (a DOS name's own code page 437 byte) is its glyph in UTF-8 ("\x8e" shows
// as "Ä"). The C0 and DEL bytes and C1 characters stay escaped.
std::string visible_name(std::string_view name);

// A name from outside (a file's, a pack member's, an mv.dat entry's) as code page 437
// bytes for the page: each well-formed UTF-8 character beyond ASCII becomes the byte
// whose glyph it is, or '?' where code page 437 has none above 0x7F (the glyphs of the
// control bytes included); ASCII and every byte that is no part of a UTF-8 character (a
// DOS name's own code page 437 bytes) stay as they are.
std::string page_name(std::string_view name);

// A name as the letters a UTF-8 terminal shows for it (visible_name's reading), for
// matching the name a user types against the one a disk or a pack holds: every character
// that code page 437 has beyond ASCII (a DOS name's own byte, or a well-formed UTF-8
// character with that glyph) is that byte, ASCII is itself, any other character 0x100
// plus its code point; capitals are folded to small letters, ASCII's and those of
// cp437::kCapitals. So "\x8e.ANS", "Ä.ANS" in UTF-8 and "ä.ans" read alike.
std::u32string name_letters(std::string_view name);
