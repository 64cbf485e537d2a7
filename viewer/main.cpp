// zyrnox: shows every file that matches the patterns on the command line, then the exit
// screen. Without a pattern it offers the menu of mv.dat, or writes the usage screen.
//
// Every argument that is not an option is a pattern, taken in order: a Unix shell has
// already expanded `zyrnox *.ans` into many names, and a quoted pattern is expanded by
// find_first. A match is opened where it was found, under the pattern's directory part
// joined to its name. A pack (a ZIP, LHA, RAR, 7z or tar file, known by its content)
// stands for its pictures and text files, "PACK/PATTERN" for the members that match.
// --menu PLACE offers the menu of a folder's or a pack's pictures, --make-menu PLACE
// writes an mv.dat for them.
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <random>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/console.h"
#include "console/terminal.h"
#include "console/console_options.h"
#include "door/door.h"
#include "image/page_painter.h"
#include "pc/visible_text.h"
#include "viewer/command_line.h"
#include "output/extras.h"
#include "output/index.h"
#include "output/sheet.h"
#include "sources/collection.h"
#include "sources/find.h"
#include "viewer/menu.h"
#include "output/pace.h"
#include "picture/picture_source.h"
#include "picture/shape.h"
#include "output/png_export.h"
#include "viewer/place_menu.h"
#include "sources/pack_problem.h"
#include "sources/target_reader.h"
#include "sources/targets.h"
#include "viewer/slideshow.h"
#include "viewer/usage.h"
#include "viewer/view.h"
#include "viewer/viewer_state.h"

namespace {

constexpr const char* kVersionLine = "zyrnox 1.0 - ZyRNoX ANSi Viewer\n";
constexpr const char* kListFile = "mv.dat";
constexpr std::string_view kExitLine = "ZyRNoX ANSi Viewer - [\xEA\xE5]/[ZyRNoX]  ";
constexpr int kUnknownOptionStatus = 2;
constexpr int kFailedStatus = 1;
constexpr int kKeptHeapBytes = 64 << 20;  // free heap kept at its top before it is trimmed

// How a run ends: a status for main to return as it is (the outputs that need no
// console), or the session's end, which main closes the console with.
using RunEnd = std::variant<int, ConsoleEnd>;

ConsoleEnd usage_and_end() {
  show_usage();
  hold_closing_screen();
  return ConsoleEnd(0);
}

// On a terminal the usage screen in its colours; into a pipe or a file plain UTF-8 text.
ConsoleEnd help_and_end() {
  if (isatty(STDOUT_FILENO)) {
    console_init(Flavor::Viewer);
    show_usage();
    write_stdout_ansi(options_text());
  } else {
    std::fputs((usage_plain_text() + std::string(options_text())).c_str(), stdout);
  }
  return ConsoleEnd(0);
}

// An unknown option, or an option's value it does not take, with the values it does.
ConsoleEnd bad_option(std::string_view arg, const std::string& takes) {
  if (takes.empty())
    std::fprintf(stderr, "zyrnox: unknown option '%s' (zyrnox --help shows the usage)\n",
                 visible_text(arg).c_str());
  else
    std::fprintf(stderr, "zyrnox: %s: %s (zyrnox --help shows the usage)\n",
                 visible_text(arg).c_str(), takes.c_str());
  return ConsoleEnd(kUnknownOptionStatus);
}

ConsoleEnd missing_place(std::string_view option) {
  std::fprintf(stderr, "zyrnox: %s needs a folder or a pack\n", std::string(option).c_str());
  return ConsoleEnd(kUnknownOptionStatus);
}

// The request of the command line; --help, --version and a refused option end the program.
OrEnd<Request> request_of(int argc, char** argv) {
  const CommandLine cl = read_command_line(argc, argv);
  switch (cl.outcome) {
    case CommandLine::Outcome::Run: break;
    case CommandLine::Outcome::Help: return help_and_end();
    case CommandLine::Outcome::Version:
      std::fputs(kVersionLine, stdout);
      return ConsoleEnd{0};
    case CommandLine::Outcome::Refused: return bad_option(cl.arg, cl.takes);
    case CommandLine::Outcome::NoPlace: return missing_place(cl.arg);
  }
  return cl.req;
}

// --print, --info and --png: every match of every pattern; a pattern without a match is passed
// on as a name, so that it is reported as a file that cannot be opened.
int run_without_terminal(const Request& req) {
  if (req.patterns.empty()) {
    std::fputs("zyrnox: --print, --info and --png need a file name\n", stderr);
    return kUnknownOptionStatus;
  }
  // Packs named among the files are listed and read in turn, each through readers of
  // some hundred KB: the heap keeps its top rather than giving it back between them.
  mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes);
  std::vector<Target> targets;
  std::vector<std::string> notes;
  FolderNames folders;
  PackShelf packs;
  // --print and --info open each file once, and see there whether it is a pack.
  const bool later = req.mode != Request::Mode::Png;
  for (const char* pattern : req.patterns) {
    const size_t noted = notes.size();
    std::vector<Target> found = targets_of(pattern, notes, &folders, &packs, later);
    // Reported as a file that cannot be opened, unless a pack has already said why.
    if (found.empty() && notes.size() == noted) found.push_back(target_named(pattern, &packs));
    targets.insert(targets.end(), found.begin(), found.end());
  }
  std::fputs(note_lines(notes).c_str(), stderr);
  int status = 0;
  switch (req.mode) {
    case Request::Mode::Print: {
      PrintOptions print = req.print;
      print.charset = req.console.charset;
      if (req.pixels) {
        const PixelProtocol protocol = print_protocol_of(
            *req.pixels, std::getenv("TERM"), std::getenv("KITTY_WINDOW_ID"),
            std::getenv("TERM_PROGRAM"));
        status = print_pixel_targets(targets, print, req.png, protocol, stdout, stderr);
      } else {
        status = print_targets(targets, print, stdout, stderr);
      }
      break;
    }
    case Request::Mode::Png: {
      PngRequest png = req.png;
      png.ice = req.print.ice;
      png.shape = req.print.shape;
      status = run_png(png_inputs_of_targets(targets), png, stderr);
      break;
    }
    default: status = info_targets(targets, stdout, stderr, req.print.shape); break;
  }
  return notes.empty() ? status : kFailedStatus;
}

// --index and --find over the places on the command line.
int index_places(const Request& req) {
  if (req.patterns.empty()) {
    std::fputs("zyrnox: --index and --find need a folder, a pack or a file name\n", stderr);
    return kUnknownOptionStatus;
  }
  const std::vector<std::string> places(req.patterns.begin(), req.patterns.end());
  IndexRequest index = req.index;
  index.shape = req.print.shape;
  auto now_ms = [] {
    return int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                       .count());
  };
  return run_index(places, index, stdout, stderr, now_ms);
}

// --sheet over the places on the command line.
int sheet_places(const Request& req) {
  if (req.patterns.empty()) {
    std::fputs("zyrnox: --sheet needs a folder, a pack or a file name\n", stderr);
    return kUnknownOptionStatus;
  }
  SheetRequest sheet;
  sheet.output_dir = req.png.output_dir;
  sheet.shape = req.print.shape;
  sheet.ice = req.print.ice;
  return run_sheets({req.patterns.begin(), req.patterns.end()}, sheet, stderr);
}

// The pictures of --menu's or --make-menu's place; false, with the reasons on standard
// error, when there are none.
bool place_pictures(const std::string& place, PlaceMenu& menu,
                    std::optional<FileId> skip = std::nullopt, PackShelf* packs = nullptr,
                    const StreamBytes* streams = nullptr) {
  bool ok = build_place_menu(place, menu, skip, packs, streams);
  if (ok && menu.entries.empty()) {
    menu.problems.push_back(place + ": no pictures there");
    ok = false;
  }
  if (!ok) std::fputs(note_lines(menu.problems).c_str(), stderr);
  return ok;
}

std::string left_out_note(const std::string& place, size_t count) {
  if (count == 0) return {};
  return place + ": " + std::to_string(count) + " more pictures left out (a menu holds " +
         std::to_string(kPlaceMenuEntries) + ")";
}

// The file standard output writes to, when it is one (`> mv.dat` has made it already).
std::optional<FileId> output_file() {
  struct stat st{};
  if (fstat(STDOUT_FILENO, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

int make_menu(const std::string& place) {
  PlaceMenu menu;
  if (!place_pictures(place, menu, output_file())) return kFailedStatus;
  std::vector<std::string> unfit;
  const std::string file = place_menu_file(menu, unfit);
  std::fwrite(file.data(), 1, file.size(), stdout);
  std::vector<std::string> notes = menu.problems;
  for (const std::string& name : unfit)
    notes.push_back(name + ": a name with blanks, control bytes or a leading * cannot stand in "
                           "mv.dat; left out");
  if (menu.left_out > 0) notes.push_back(left_out_note(place, menu.left_out));
  std::fputs(note_lines(notes).c_str(), stderr);
  return std::fflush(stdout) == 0 ? 0 : kFailedStatus;
}

// --menu: the menu of the place's pictures; ends the program.
RunEnd menu_of_place(ViewerState& st, const std::string& place) {
  PlaceMenu menu;
  if (!place_pictures(place, menu, std::nullopt, &st.packs, &st.streams)) return kFailedStatus;
  auto list = std::make_unique<MenuList>();
  menu_list_of(menu, *list);
  std::vector<std::string> notes = menu.problems;
  if (menu.left_out > 0) notes.push_back(left_out_note(place, menu.left_out));
  return run_menu(st, *list, note_lines(notes));
}

// `notes` go to standard error after the screen, on lines of their own.
ConsoleEnd exit_screen(const std::vector<std::string>& notes) {
  set_display_mode(DisplayMode::Text80x25);  // the colour is the start-up colour again
  clear_screen();
  move_cursor(1, 1);
  write_text(kExitLine);
  hold_closing_screen();
  return ConsoleEnd(0, notes.empty() ? "" : "\n" + note_lines(notes));
}

// --pixels: the display draws the pages' pixels where the terminal shows them, in the
// look --png gives them; a door's caller gets the glyphs.
void start_pixels(const Request& req, ViewerState& st) {
  if (!req.pixels) return;
  st.pixels = true;
  st.look = req.png;
  st.look.shape = req.print.shape;
  ImageOptions base = image_options_for(st.look, std::nullopt);
  base.ice = req.print.ice;
  console_use_pixels(*req.pixels, make_page_painter(base), "zyrnox",
                     req.console.door_file.empty() ? "" : "a door's caller gets the glyphs");
}

// --slideshow over the places on the command line, then the exit screen.
ConsoleEnd slideshow(const Request& req, ViewerState& st) {
  if (req.patterns.empty())
    return ConsoleEnd(kUnknownOptionStatus,
                      "zyrnox: --slideshow needs a folder, a pack or a file name\n");
  std::vector<std::string> notes;
  std::vector<Target> targets = collection_targets(
      {req.patterns.begin(), req.patterns.end()}, [&](const std::string& n) { notes.push_back(n); });
  // A FIFO or a device gives its bytes once, and the show comes back to every picture.
  std::erase_if(targets, [&](const Target& t) {
    if (!t.pack.empty() || !is_stream_file(t.name.c_str())) return false;
    notes.push_back(t.name + ": a FIFO or a device reads only once; left out of the slideshow");
    return true;
  });
  if (targets.empty()) {
    if (notes.empty()) notes.push_back("--slideshow: no pictures there");
    return ConsoleEnd(kFailedStatus, note_lines(notes));
  }
  SlideshowOptions opt;
  opt.seconds = req.slide_seconds;
  opt.shuffle = req.shuffle;
  opt.seed = std::random_device{}();
  const SlideClock clock{[] {
                           return int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
                         },
                         [](int64_t ms) {
                           // an end that comes here the show's next poll_key brings again
                           static_cast<void>(wait_for_key(int(std::min<int64_t>(ms, 1 << 30))));
                         }};
  if (Ended end = run_slideshow(st, targets, opt, clock)) return *end;
  notes.insert(notes.end(), st.notes.begin(), st.notes.end());
  return exit_screen(notes);
}

// The FIFOs and devices a run that draws will show: those named on the command line, the
// place of --menu, the entries of mv.dat's `list`. They are read before the terminal is
// taken over, so that a wait for a FIFO's writer can still be broken off with Ctrl+C, as
// cat's can; each is then shown from memory as often as it is named or chosen.
StreamBytes streams_of(const Request& req, const MenuList* list) {
  std::vector<std::string> names;
  if (req.mode == Request::Mode::Menu)
    names.push_back(req.place);
  else if (list)
    names.assign(list->opens.begin(), list->opens.begin() + list->count);
  else if (req.mode == Request::Mode::View)
    names.assign(req.patterns.begin(), req.patterns.end());
  return read_streams(names, member_budget(text_cap(req.print.shape)));
}

// Views what the command line asks for; ends the program (an int for --print, --info).
RunEnd run(int argc, char** argv) {
  const OrEnd<Request> request = request_of(argc, argv);
  if (!request) return request.end();
  // libarchive turns the DOS time of every ZIP entry into a time_t with mktime, and
  // glibc without TZ looks at /etc/localtime again on each call: four million stats for
  // a pack of two million entries. The same zone, named, is read once. (--version and
  // --help, which read nothing, have ended above.)
  if (std::getenv("TZ") == nullptr) setenv("TZ", ":/etc/localtime", 0);
  const Request& req = *request;
  if (req.mode == Request::Mode::MakeMenu) return make_menu(req.place);
  if (req.mode == Request::Mode::Index || req.mode == Request::Mode::Find)
    return index_places(req);
  if (req.mode == Request::Mode::Sheet) return sheet_places(req);
  if (req.mode != Request::Mode::View && req.mode != Request::Mode::Menu &&
      req.mode != Request::Mode::Slideshow)
    return run_without_terminal(req);
  // mv.dat's list, read with the FIFOs it names before the terminal is taken over.
  std::unique_ptr<MenuList> list;
  if (req.mode == Request::Mode::View && req.patterns.empty() && file_opens(kListFile))
    list = read_menu_list();
  StreamBytes streams = streams_of(req, list.get());
  const ConsoleStart start = console_start(Flavor::Viewer, req.console);
  if (!start.ready()) {
    if (!start.message.empty())
      std::fprintf(stderr, "%s: %s\n", visible_text(program_invocation_short_name).c_str(),
                   visible_text(start.message).c_str());
    return start.status;
  }
  show_cursor(true);  // the viewer and the menu leave it where their last write put it
  auto st = std::make_unique<ViewerState>();
  st->ice = req.print.ice;
  st->shape = req.print.shape;
  st->baud = req.print.baud;
  st->streams = std::move(streams);
  start_pixels(req, *st);
  if (req.mode == Request::Mode::Menu) return menu_of_place(*st, req.place);
  if (req.mode == Request::Mode::Slideshow) return slideshow(req, *st);
  if (req.patterns.empty()) return list ? run_menu(*st, *list, {}) : usage_and_end();
  std::vector<std::string> notes;
  FolderNames folders;
  const size_t budget = member_budget(text_cap(st->shape));
  for (const char* pattern : req.patterns) {
    const std::vector<Target> targets = targets_of(pattern, notes, &folders, &st->packs);
    TargetReader reader(targets, budget, kReadAheadBytes, &st->packs);
    for (size_t i = 0; i < targets.size(); ++i) {
      std::string problem;
      std::unique_ptr<PictureSource> source;
      if (!stream_source(st->streams, targets[i], source, problem))
        source = reader.open(i, problem);
      if (Ended end = view_opened(*st, targets[i], std::move(source), problem)) return *end;
      notes.insert(notes.end(), st->notes.begin(), st->notes.end());
      st->notes.clear();
    }
  }
  return exit_screen(notes);
}


// What standard output could not take (--print, --index, --help... into a full disk) is
// said once, at the end, and fails the run.
int output_checked(int status) {
  const std::string problem = term_stdout_problem();
  if (problem.empty()) return status;
  std::fprintf(stderr, "zyrnox: standard output: %s\n", problem.c_str());
  return status == 0 ? kFailedStatus : status;
}

}  // namespace

// Without a display the console stops at the first thing drawn: say so, status 1.
int main(int argc, char** argv) {
  // The console starts where a run needs it: --version, --print and the other outputs
  // never build it.
  const RunEnd end = run(argc, argv);
  const int* status = std::get_if<int>(&end);
  return output_checked(status ? *status
                               : console_close(std::get<ConsoleEnd>(end),
                                               program_invocation_short_name));
}
