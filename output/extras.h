// The viewer's non-interactive modes: --print (pictures as UTF-8 text with SGR colours
// on standard output) and --info (the SAUCE record of each file). Neither needs a
// terminal; both take file names already matched from the command line.
#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/pixel_setup.h"
#include "output/png_request.h"
#include "output/print_options.h"
#include "picture/sauce.h"
#include "sources/targets.h"

// Renders every target in its shape (see shape.h) and writes its picture to `out`,
// paced with --baud. One that cannot be opened or read gives "zyrnox: NAME: <reason>" on
// `err` and the others are still written. Returns 0, or 1 when one failed or `out` could
// not be written.
int print_targets(const std::vector<Target>& targets, const PrintOptions& opt, std::FILE* out,
                  std::FILE* err);

// --print --pixels: every target as one image in `protocol` (kitty graphics, sixel or
// iTerm2's), drawn as --png draws it with `look`, a line break after each. Errors and
// status as print_targets.
int print_pixel_targets(const std::vector<Target>& targets, const PrintOptions& opt,
                        const PngRequest& look, PixelProtocol protocol, std::FILE* out,
                        std::FILE* err);
// The protocol --print --pixels=`wish` writes in: the one named; for auto, kitty graphics
// in kitty (TERM xterm-kitty, or KITTY_WINDOW_ID set), iTerm2's images where
// TERM_PROGRAM names iTerm2 or WezTerm, else sixel. Null for any variable unset.
PixelProtocol print_protocol_of(PixelWish wish, const char* term, const char* kitty_window,
                                const char* term_program);

// Writes for every target its name and its SAUCE fields, one labelled line each, or
// "no SAUCE record"; targets are separated by an empty line. The texts are read in the
// picture's code page (--codepage, --font=topaz, the record's font; see
// picture_code_page). Errors and status as print_targets. Each target's lines
// also name the format it was read in and why, its size in cells, and whether its font
// and palette are its own; `opt` also gives --format.
int info_targets(const std::vector<Target>& targets, std::FILE* out, std::FILE* err,
                 const ShapeOptions& opt = {});

// The --info text of one record: its texts shown as UTF-8 in the picture's code page
// (control bytes as glyphs or blanks), a "Text" line when that is not plain code page 437
// (another code page, the Amiga's ISO-8859-1, or 437 for a font that cannot be shown),
// and every comment line, escaped as names are.
std::string sauce_info_text(const SauceRecord& rec, const TextOptions& text = {},
                            bool dos = false);
