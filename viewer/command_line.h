// zyrnox's command line: what it asks for, read through one table of options that also
// writes the option list of --help, so that no option can be taken and not listed.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console_options.h"
#include "console/pixel_setup.h"
#include "output/index.h"
#include "output/png_request.h"
#include "output/print_options.h"

// What the command line asks for besides its patterns.
struct Request {
  enum class Mode : uint8_t { View, Print, Info, Png, Menu, MakeMenu, Index, Find, Sheet, Slideshow } mode = Mode::View;
  PrintOptions print;
  PngRequest png;
  IndexRequest index;
  int slide_seconds = 5;  // --slideshow[=SECONDS]
  bool shuffle = false;   // --shuffle  // --index[=FORM], --find=FIELD=VALUE (each one more term)
  std::string place;  // --menu, --make-menu
  ConsoleOptions console;
  std::optional<PixelWish> pixels;  // --pixels[=HOW]
  std::vector<const char*> patterns;
};

struct BoundOption;  // an option that goes only with some modes (command_line.cpp)

// The command line read up to what ends it: all of it, or --help, --version, or the first
// argument refused.
struct CommandLine {
  enum class Outcome : uint8_t {
    Run,      // req holds it all
    Help,     // -h, --help
    Version,  // --version
    Refused,  // `arg` is no option, or its value is refused
    NoPlace,  // `arg` (--menu, --make-menu) is the last argument
  } outcome = Outcome::Run;
  std::string arg;
  // Refused: what the option takes, as "N must be 1 to 8", or the mode it cannot be
  // combined with, as "cannot be combined with --print"; "" when `arg` is no option.
  std::string takes;
  std::string_view mode_option;  // the option that chose req.mode, as "--print"
  // The options given that go only with some modes, each with its argument, in order.
  std::vector<std::pair<const BoundOption*, std::string_view>> bound;
  Request req;
};

// The options act as they are met; every other argument is a pattern, in order, and so
// is every argument after "--". Two options that choose different modes (--print and
// --png, --index and --find...) refuse the second; one given again is taken again. An
// option that acts in some modes only (--shuffle, --output...) given without any of them
// is refused once the whole line is read.
CommandLine read_command_line(int argc, const char* const* argv);

// One option of the table. Its value, when it has one, is written "--name=VALUE" when
// `value` starts with '=', "--name VALUE" (the next argument) when with a blank, and
// may be left out ("--name" or "--name=VALUE") when with "[=".
struct ViewerOption {
  std::string_view name;                                            // "" for a line of `help` alone
  std::string_view value;                                           // "=FONT", " PLACE" or ""
  std::string_view help;                                            // one line
  bool (*take)(std::string_view value, CommandLine& cl) = nullptr;  // false: refused
  std::string_view example;                                         // a value it takes
  bool under = false;      // an option of the option above it (--png's)
  std::string_view alias;  // another name, as "-h"
  std::string_view takes;  // the values it takes, as "1 to 8", for the line refusing another
};

// The table, in the order --help lists it.
std::span<const ViewerOption> viewer_options();

// The list of options that --help writes after the usage screen: the table's, then the
// console's, each line ended by a line feed.
std::string_view options_text();
