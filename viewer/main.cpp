// zyrnox: shows every file that matches the patterns on the command line, then the exit
// screen. Without a pattern it offers the menu of mv.dat, or writes the usage screen.
//
// Every argument that is not an option is a pattern, taken in order: a Unix shell has
// already expanded `zyrnox *.ans` into many names, and a quoted pattern is expanded by
// find_first. A match is opened where it was found, under the pattern's directory part
// joined to its name.
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/visible_text.h"
#include "viewer/extras.h"
#include "viewer/find.h"
#include "viewer/menu.h"
#include "viewer/picture_source.h"
#include "viewer/png_export.h"
#include "viewer/usage.h"
#include "viewer/view.h"
#include "viewer/viewer_state.h"

namespace {

constexpr const char* kVersionLine = "zyrnox 1.0 - ZyRNoX ANSi Viewer\n";
constexpr const char* kListFile = "mv.dat";
constexpr std::string_view kExitLine = "ZyRNoX ANSi Viewer - [\xEA\xE5]/[ZyRNoX]  ";
constexpr int kSearchOrdinaryFiles = 0;
constexpr int kUnknownOptionStatus = 2;

// What the command line asks for besides its patterns.
struct Request {
  enum class Mode : uint8_t { View, Print, Info, Png } mode = Mode::View;
  PrintOptions print;
  PngRequest png;
  std::vector<const char*> patterns;
};

[[noreturn]] void usage_and_end() {
  show_usage();
  console_exit(0);
}

[[noreturn]] void help_and_end() {
  show_usage();
  write_stdout_ansi(options_text());
  console_exit(0);
}

[[noreturn]] void bad_option(std::string_view arg) {
  std::fprintf(stderr, "zyrnox: unknown option '%s' (zyrnox --help shows the usage)\n",
               visible_text(arg).c_str());
  console_exit(kUnknownOptionStatus);
}

constexpr std::string_view kColorsOption = "--colors=";
constexpr std::string_view kOutputOption = "--output=";
constexpr std::string_view kFontOption = "--font=";
constexpr std::string_view kScaleOption = "--scale=";

// The N of --scale=N: a whole number from 1 to kMaxScale.
std::optional<int> scale_named(std::string_view text) {
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != text.npos)
    return std::nullopt;
  const int n = std::stoi(std::string(text));
  if (n < 1 || n > kMaxScale) return std::nullopt;
  return n;
}

// The options of --png; false for any other argument.
bool take_png_option(std::string_view arg, Request& req) {
  if (arg == "--png") {
    req.mode = Request::Mode::Png;
  } else if (arg == "--9px") {
    req.png.nine_dots = true;
  } else if (arg == "--aspect") {
    req.png.aspect = true;
  } else if (arg.starts_with(kOutputOption) && arg.size() > kOutputOption.size()) {
    req.png.output_dir = arg.substr(kOutputOption.size());
  } else if (arg.starts_with(kFontOption)) {
    req.png.font = pc_font_named(arg.substr(kFontOption.size()));
    if (!req.png.font) bad_option(arg);
  } else if (arg.starts_with(kScaleOption)) {
    const std::optional<int> n = scale_named(arg.substr(kScaleOption.size()));
    if (!n) bad_option(arg);
    req.png.scale = *n;
  } else {
    return false;
  }
  return true;
}

// Acts on one option; true for "--", which ends the options.
bool take_option(std::string_view arg, Request& req) {
  if (arg == "-h" || arg == "--help") help_and_end();
  if (arg == "--version") {
    std::fputs(kVersionLine, stdout);
    console_exit(0);
  }
  if (arg == "--") return true;
  if (arg == "--print") {
    req.mode = Request::Mode::Print;
  } else if (arg == "--info") {
    req.mode = Request::Mode::Info;
  } else if (arg == "--ice") {
    req.print.ice = true;
  } else if (arg.starts_with(kColorsOption)) {
    req.print.colors = color_mode_named(arg.substr(kColorsOption.size()));
    if (!req.print.colors) bad_option(arg);
  } else if (!take_png_option(arg, req)) {
    bad_option(arg);
  }
  return false;
}

// The options act as they are met; every other argument is a pattern, in order.
Request request_of(int argc, char** argv) {
  Request req;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!options_ended && arg.starts_with('-')) {
      options_ended = take_option(arg, req);
    } else {
      req.patterns.push_back(argv[i]);
    }
  }
  return req;
}

// --print, --info and --png: every match of every pattern; a pattern without a match is passed
// on as a name, so that it is reported as a file that cannot be opened.
int run_without_terminal(const Request& req) {
  if (req.patterns.empty()) {
    std::fputs("zyrnox: --print, --info and --png need a file name\n", stderr);
    return kUnknownOptionStatus;
  }
  std::vector<std::string> files;
  for (const char* pattern : req.patterns) {
    FindRecord found;
    bool any = false;
    for (bool ok = find_first(pattern, kSearchOrdinaryFiles, found); ok; ok = find_next(found)) {
      files.push_back(found.path);
      any = true;
    }
    if (!any) files.emplace_back(pattern);
  }
  switch (req.mode) {
    case Request::Mode::Print: return run_print(files, req.print);
    case Request::Mode::Png: {
      PngRequest png = req.png;
      png.ice = req.print.ice;
      return run_png(png_inputs_of_files(files), png, stderr);
    }
    default: return run_info(files);
  }
}

[[noreturn]] void exit_screen() {
  set_display_mode(DisplayMode::Text80x25);  // the colour is the start-up colour again
  clear_screen();
  move_cursor(1, 1);
  write_text(kExitLine);
  console_exit(0);
}

// Views what the command line asks for; ends the program (an int for --print, --info).
int run(int argc, char** argv) {
  const Request req = request_of(argc, argv);
  if (req.mode != Request::Mode::View) return run_without_terminal(req);
  ViewerState st;
  st.ice = req.print.ice;
  if (req.patterns.empty()) {
    if (file_opens(kListFile)) run_menu(st);
    usage_and_end();
  }
  for (const char* pattern : req.patterns) {
    FindRecord found;
    for (bool ok = find_first(pattern, kSearchOrdinaryFiles, found); ok; ok = find_next(found)) {
      view_file(st, found.path.c_str());
    }
  }
  exit_screen();
}

}  // namespace

// Without a display the console stops at the first thing drawn: say so, status 1.
int main(int argc, char** argv) {
  console_init(Flavor::Viewer);
  try {
    return run(argc, argv);
  } catch (const ConsoleFailure& failure) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name,
                 console_fault_text(failure.fault));
    console_exit(1);
  }
}
