// The viewer's non-interactive modes: --print (pictures as UTF-8 text with SGR colours
// on standard output) and --info (the SAUCE record of each file). Neither needs a
// terminal; both take file names already matched from the command line.
#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/palette.h"
#include "picture/sauce.h"
#include "sources/targets.h"
#include "picture/shape.h"

struct PrintOptions {
  std::optional<ColorMode> colors;  // --colors=...; none: from COLORTERM and TERM
  bool ice = false;                 // --ice; a file whose SAUCE sets iCE gets it anyway
  ShapeOptions shape;               // --columns, --long, --dos
  int baud = 0;                     // --baud=N: the output paced at N/10 characters a second
};

// The colour form named by the value of --colors: "24bit", "256", "16" or "none".
std::optional<ColorMode> color_mode_named(std::string_view name);

// Renders every target in its shape (see shape.h) and writes its picture to `out`,
// paced with --baud. One that cannot be opened or read gives "zyrnox: NAME: <reason>" on
// `err` and the others are still written. Returns 0, or 1 when one failed or `out` could
// not be written.
int print_targets(const std::vector<Target>& targets, const PrintOptions& opt, std::FILE* out,
                  std::FILE* err);
// The same for names, each a file or "PACK/MEMBER" (see target_named).
int run_print(const std::vector<std::string>& files, const PrintOptions& opt,
              std::FILE* out, std::FILE* err);
int run_print(const std::vector<std::string>& files, const PrintOptions& opt);  // stdout

// Writes for every target its name and its SAUCE fields, one labelled line each, or
// "no SAUCE record"; targets are separated by an empty line. Errors and status as
// print_targets.
int info_targets(const std::vector<Target>& targets, std::FILE* out, std::FILE* err);
int run_info(const std::vector<std::string>& files, std::FILE* out, std::FILE* err);
int run_info(const std::vector<std::string>& files);  // stdout, stderr

// The --info text of one record (texts shown as UTF-8, control bytes as their glyphs).
std::string sauce_info_text(const SauceRecord& rec);
