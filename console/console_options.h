// The command-line options both programs take for their console, parsed in one place so
// that a new one is a new row: --charset=NAME, --door FILE (or --door=FILE) and
// --idle=MINUTES. Pure: what the options mean is console/door.h's.
#pragma once
#include <optional>
#include <string>
#include <string_view>

enum class Charset : unsigned char { Utf8, Cp437, Ascii };

struct ConsoleOptions {
  std::optional<Charset> charset;  // unset: the terminal's own
  std::string door_file;           // empty: not a door
  std::optional<int> idle_minutes;
};

enum class OptionTaken : unsigned char {
  No,         // not a console option
  Yes,        // taken
  WithValue,  // taken, with `next` as its value: skip that argument
  Bad,        // a console option with a bad or missing value
};

// `arg` is one argument, `next` the one after it (null when there is none).
OptionTaken console_take_option(std::string_view arg, const char* next, ConsoleOptions& o);

// What the console option `arg` takes, as "CS must be cp437, utf-8 or ascii", for the
// line that refuses its value; "" when `arg` is no console option.
std::string console_option_takes(std::string_view arg);

// The options' lines for a program's --help.
std::string_view console_options_help();
