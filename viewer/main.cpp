// zyrnox: shows every file that matches the patterns on the command line, then the exit
// screen. Without a pattern it offers the menu of mv.dat, or writes the usage screen.
//
// Every argument that is not an option is a pattern, taken in order: a Unix shell has
// already expanded `zyrnox *.ans` into many names, and a quoted pattern is expanded by
// find_first. A match is opened where it was found, under the pattern's directory part
// joined to its name.
#include <cstdio>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "viewer/dos_text.h"
#include "viewer/find.h"
#include "viewer/menu.h"
#include "viewer/usage.h"
#include "viewer/view.h"

namespace {

constexpr const char* kVersionLine = "zyrnox 1.0 - ZyRNoX ANSi Viewer\n";
constexpr const char* kListFile = "mv.dat";
constexpr std::string_view kExitLine = "ZyRNoX ANSi Viewer - [\xEA\xE5]/[ZyRNoX]  ";
constexpr int kSearchOrdinaryFiles = 0;
constexpr int kUnknownOptionStatus = 2;

enum class Option : uint8_t { Help, Version, EndOfOptions };
struct OptionName {
  std::string_view text;
  Option option;
};
constexpr OptionName kOptions[] = {
    {"-h", Option::Help},
    {"--help", Option::Help},
    {"--version", Option::Version},
    {"--", Option::EndOfOptions},
};

[[noreturn]] void usage_and_end() {
  show_usage();
  console_exit(0);
}

[[noreturn]] void unknown_option(std::string_view arg) {
  std::fprintf(stderr, "zyrnox: unknown option '%.*s' (zyrnox --help shows the usage)\n",
               static_cast<int>(arg.size()), arg.data());
  console_exit(kUnknownOptionStatus);
}

// Acts on an option that ends the program at once; true for "--".
bool take_option(std::string_view arg) {
  for (const OptionName& o : kOptions) {
    if (o.text != arg) continue;
    if (o.option == Option::Help) usage_and_end();
    if (o.option == Option::Version) {
      std::fputs(kVersionLine, stdout);
      console_exit(0);
    }
    return true;
  }
  unknown_option(arg);
}

// The patterns, in order; the options act as they are met.
std::vector<const char*> patterns_of(int argc, char** argv) {
  std::vector<const char*> patterns;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!options_ended && arg.starts_with('-')) {
      options_ended = take_option(arg);
    } else {
      patterns.push_back(argv[i]);
    }
  }
  return patterns;
}

[[noreturn]] void exit_screen() {
  set_display_mode(DisplayMode::Text80x25);  // the colour is the start-up colour again
  clear_screen();
  move_cursor(1, 1);
  write_text(kExitLine);
  console_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  console_init(Flavor::Viewer);
  std::vector<const char*> patterns = patterns_of(argc, argv);
  if (patterns.empty()) {
    if (dos_text_opens(kListFile)) run_menu();
    usage_and_end();
  }
  for (const char* pattern : patterns) {
    FindRecord found;
    for (bool ok = find_first(pattern, kSearchOrdinaryFiles, found); ok; ok = find_next(found)) {
      view_file(found.path.c_str());
    }
  }
  exit_screen();
}
