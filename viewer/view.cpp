// The file viewer: loads one file, has the interpreter draw it, writes the status line on
// display row 1 and copies a window of the picture below it; the keys move the window,
// switch between the 25-line and the tall mode, or leave.
#include "viewer/view.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "image/page_painter.h"
#include "pc/visible_text.h"
#include "output/png_export.h"
#include "picture/draw.h"
#include "picture/picture.h"
#include "sources/pack_problem.h"
#include "viewer/playback.h"
#include "viewer/record_box.h"
#include "viewer/window.h"

namespace {

constexpr uint8_t kStatusColour = 113;  // blue on light grey

// A status text as runs: `text` written `times` times. 0xFA is the dot "·", 0xC4 the
// line "─".
struct Run {
  std::string_view text;
  int times = 1;
};
using Banner = std::span<const Run>;

// 82 characters: the last two go on to row 2, where the window covers them.
constexpr Run kEntryBanner[] = {{" ", 35}, {"[ZyRNoX]"}, {" ", 27}, {"-\\-"}, {" "},
                                {"ZyX'94"}, {" ", 2}};
constexpr Run kBanner77[] = {{" ", 24}, {"[- ZyRNoX -]"}, {" ", 24}, {"- Ze Ansi Viewer! - "}};
constexpr Run kBanner109[] = {{" ", 26},
                              {"\xFA \xC4 \xC4\xC4 ZyX '94 \xC4\xC4 \xC4 \xFA"},
                              {" ", 12},
                              {"[ZyRNoX Ansi Viewer] "}};

enum class Act : uint8_t { Scroll, Pan, Switch, Leave, Pixels, Record };

// A pan to the left or right edge of a wide page.
constexpr int kToEdge = 1000;

// What each key code does (PcKey::code: the character, else the scan code). Characters
// and scan codes share the table: the letter P acts as Down (80), H as Up (72), Q as
// Page Down (81), I as Page Up (73), M as Right (77), and Alt+F6 (109) as m.
// The pan keys move the window across a page wider than 80 columns; they are keys the
// viewer has no other use for, so on an 80-column page they do nothing. Tab, free too,
// switches a terminal that shows pixels between them and the glyphs (--pixels).
struct KeyRule {
  uint8_t code;
  Act act;
  int rows = 0;       // Scroll: how far the top row moves; Pan: the left column
  Banner banner = {};  // Switch: the banner written when it lands in 25-line mode
};
using pckey::scan_of;
constexpr KeyRule kKeyRules[] = {
    {scan_of(pckey::Down), Act::Scroll, +1},             // Down, P
    {scan_of(pckey::Up), Act::Scroll, -1},               // Up, H
    {scan_of(pckey::PgDn), Act::Scroll, +10},            // Page Down, Q
    {scan_of(pckey::PgUp), Act::Scroll, -10},            // Page Up, I
    {scan_of(pckey::Right), Act::Switch, 0, kBanner77},  // Right, M
    {'m', Act::Switch, 0, kBanner109},                   // m, Alt+F6
    {'\n', Act::Leave},                                  // Ctrl+Enter
    {pckey::kEnter, Act::Leave},                         // Enter
    {pckey::kEsc, Act::Leave},                           // Esc
    {' ', Act::Leave},                                   // Space
    {pckey::kCodes[pckey::Left].ctrl, Act::Pan, -10},    // Ctrl+Left, s
    {pckey::kCodes[pckey::Right].ctrl, Act::Pan, +10},   // Ctrl+Right, t
    {scan_of(pckey::F2), Act::Pan, -10},                 // F2, <
    {scan_of(pckey::F4), Act::Pan, +10},                 // F4, >
    {scan_of(pckey::Home), Act::Pan, -kToEdge},          // Home, G
    {scan_of(pckey::End), Act::Pan, +kToEdge},           // End, O
    {pckey::kTab, Act::Pixels},                          // Tab
    {scan_of(pckey::Del), Act::Record},                  // S, Delete: the SAUCE record
};

// The file on show: the state it is shown in, its name and the interpreter's result.
struct Viewing {
  ViewerState& st;
  const char* name;
  int32_t max_row;
  PageView page;  // the picture page on show
};

void write_runs(Banner banner) {
  for (const Run& r : banner) {
    for (int k = 0; k < r.times; ++k) write_text(r.text);
  }
}

constexpr char kCutMark = '\xAE';  // "«": the name went on to the left of it

// The figure `head` `name` `tail` within the 80 columns of row 1: a name that does not
// fit keeps its end (the file's own name and extension), after the cut mark. A UTF-8
// name shows its characters in code page 437.
std::string status_figure(std::string_view head, std::string_view utf8_name,
                          std::string_view tail) {
  const std::string shown = page_name(utf8_name);
  const std::string_view name = shown;
  const size_t room = kCols - head.size() - tail.size();
  std::string figure(head);
  if (name.size() <= room) {
    figure += name;
  } else {
    figure += kCutMark;
    figure += name.substr(name.size() - (room - 1));
  }
  return figure + std::string(tail);
}

// The banner, then the figure over its start; the cursor back on row 1, column 1. The
// figure's bytes go into the cells as they are, so a line feed in a name shows as its
// glyph instead of moving the rest of the line down.
void write_status(Banner banner, std::string_view figure) {
  set_colour(kStatusColour);
  move_cursor(1, 1);
  write_runs(banner);
  uint8_t* row = screen_cells();
  for (size_t i = 0; i < figure.size() && i < size_t(kCols); ++i) {
    row[2 * i] = static_cast<uint8_t>(figure[i]);
    row[2 * i + 1] = kStatusColour;
  }
  move_cursor(1, 1);
}

void switch_mode(const Viewing& v, Banner banner) {
  const bool to_tall = v.st.mode == DisplayMode::Text80x25;
  v.st.mode = to_tall ? DisplayMode::Tall : DisplayMode::Text80x25;
  set_display_mode(v.st.mode);
  if (to_tall) return;  // row 1 stays blank
  write_status(banner, status_figure(std::to_string(v.max_row - 24) + " Lines \"", v.name, "\""));
}

const KeyRule* rule_of(uint8_t code) {
  for (const KeyRule& r : kKeyRules) {
    if (r.code == code) return &r;
  }
  return nullptr;
}

// Applies one key; true for a leave key.
OrEnd<bool> act_on(Viewing& v, const KeyRule* rule) {
  if (rule == nullptr) return false;
  if (rule->act == Act::Scroll) v.st.window.top_row += rule->rows;
  if (rule->act == Act::Pan) v.st.window.left_col += rule->rows;
  if (rule->act == Act::Switch) switch_mode(v, rule->banner);
  if (rule->act == Act::Pixels) console_toggle_pixels();
  if (rule->act == Act::Record) {
    draw_record_box(record_box_lines(v.st.picture), v.st.window.code_page);
    // any key closes the box, and does nothing else
    if (const OrEnd<PcKey> key = read_key(); !key) return key.end();
  }
  return rule->act == Act::Leave;
}

// "Error!", one key, and the program ends with status 0.
ConsoleEnd cannot_open() {
  write_stdout_ansi("Error!");
  if (const OrEnd<PcKey> key = read_key(); !key) return key.end();
  return ConsoleEnd(0);
}

// The play clock of a display that draws pixels: each frame names the page being drawn
// as the window's, so that its rows are drawn in the picture's look.
PlayClock pixel_play_clock(const ViewerState& st, const PageView& page) {
  PlayClock clock = st.play_clock;
  if (!st.pixels) return clock;
  clock.wait = [&st, page, wait = st.play_clock.wait](int ms) {
    console_show_window({.cells = page.cells, .rows = page.rows, .columns = page.width,
                         .top_row = st.window.top_row, .left_col = st.window.left_col,
                         .attributes = shown_attributes(page), .colours = page.colours,
                         .arriving = true});
    return wait(ms);
  };
  return clock;
}

// --baud: the picture as it arrived, into a page of frames of its own, from the saved
// cursor it started with; the window follows the drawing.
// The session's end, where one came instead of the key that stops the playing.
Ended play(ViewerState& st, const Viewing& v, const DrawnPage& drawn, PageCursor saved) {
  const PictureShape& shape = drawn.shape;
  const PictureFormat f = st.picture.format.format;
  PageStore frames;
  if (f == PictureFormat::Tundra) {  // a stream of cells: in the order of its bytes
    frames.reset(v.page.width, v.page.rows);
    if (v.page.colours) frames.add_colours();  // before the clock takes the frames' view
    play_tundra(st.picture.content(), st.baud, frames, st.window,
                pixel_play_clock(st, frames.view()));
    return console_ended();
  }
  if (is_cell_format(f)) {
    play_rows(v.page, st.baud, st.window, pixel_play_clock(st, v.page));
    return console_ended();
  }
  frames.reset(shape.width, v.page.rows);
  if (v.page.colours) frames.add_colours();
  Playback p;
  p.text = st.picture.ansi_text();
  p.baud = st.baud;
  p.wide_cursor = shape.long_rows;
  p.saved = {saved.col, saved.row};
  p.clears = f == PictureFormat::PcBoard || f == PictureFormat::Avatar;
  p.avatar_file = f == PictureFormat::Avatar;  // its codes read from the file itself
  p.pcboard = f == PictureFormat::PcBoard;
  p.length = drawn.text_end;  // a Ctrl-Z or a cut-off code ends what is paced, as it ends the reading
  p.extended = v.page.colours != nullptr || p.clears;
  show_cursor(false);  // the frames of the drawing would otherwise trail the cursor
  play_picture(p, frames.view(), st.window, pixel_play_clock(st, frames.view()));
  show_cursor(true);
  return console_ended();
}

// The window on the display, and where it stands in the picture for a display that
// draws the picture's pixels.
void show_window(const Viewing& v, uint64_t picture) {
  hold_window(v.st.window, v.page);
  copy_window(v.st.window, v.page);
  if (v.st.pixels)
    console_show_window({.cells = v.page.cells, .rows = v.page.rows, .columns = v.page.width,
                         .picture = picture, .top_row = v.st.window.top_row,
                         .left_col = v.st.window.left_col,
                         .attributes = shown_attributes(v.page), .colours = v.page.colours});
}

}  // namespace

Ended view_file(ViewerState& st, const char* name) {
  return view_target(st, target_named(name, &st.packs));
}

Ended view_target(ViewerState& st, const Target& target) {
  std::string problem;
  std::unique_ptr<PictureSource> source;
  if (!stream_source(st.streams, target, source, problem))
    source = open_target(target, problem, member_budget(text_cap(st.shape)), &st.packs);
  return view_opened(st, target, std::move(source), problem);
}

// --pixels: the picture's look as --png draws it (its font and palette too), for as long
// as it is on show.
PixelLook::PixelLook(const ViewerState& st, const PageView& page) : on(st.pixels) {
  if (!on) return;
  ImageOptions opt = image_options_for(st.look, st.shape.dos ? std::nullopt : st.picture.sauce);
  opt.ice = ice_of(st.ice, st.shape, st.picture);
  if (const PageLook* look = page.look) {
    opt.own_font = look->font;
    opt.palette = look->palette;
    opt.ice = opt.ice || look->ice;
  }
  console_set_painter(make_page_painter(opt));
}

PixelLook::~PixelLook() {
  if (!on) return;
  console_show_window({});
  console_set_painter(nullptr);
}

DrawnPage draw_target(ViewerState& st, const Target& target, std::unique_ptr<PictureSource> source,
                      const std::string& problem, PageCursor& before) {
  // A member that cannot be read shows why, as a picture of one line.
  const std::string reason = (target.pack.empty() ? target.name : target.member.name) + ": " +
                             problem + "\r\n";
  MemorySource reason_source(reinterpret_cast<const uint8_t*>(reason.data()), reason.size());
  before = st.saved;
  const bool cut_short = source && source->cut_short();
  DrawnPage drawn = load_and_draw(source ? *source : reason_source, st.shape, st.picture,
                                  st.page, st.saved, target.name);
  if (!drawn.refused.empty()) {  // a picture past the widest page shows why, in one line
    const std::string why = target.name + ": " + drawn.refused + "\r\n";
    MemorySource why_source(reinterpret_cast<const uint8_t*>(why.data()), why.size());
    drawn = load_and_draw(why_source, st.shape, st.picture, st.page, st.saved);
  }
  // A picture made for iCE colours (its SAUCE record or its format says so) gets them
  // without --ice.
  set_ice_colours(ice_of(st.ice, st.shape, st.picture) || (drawn.page.look && drawn.page.look->ice));
  // Said once however often the picture comes round (a slideshow, the menu).
  auto note = [&](const std::string& text) {
    if (std::find(st.notes.begin(), st.notes.end(), text) == st.notes.end()) st.notes.push_back(text);
  };
  if (cut_short) note(target.name + ": " + cut_short_problem(member_budget(text_cap(st.shape))));
  if (!drawn.missing.empty()) note(target.name + ": shown without " + drawn.missing);
  repaint_display();  // a screen damaged on the last picture is whole again on this one
  st.window = {};
  st.window.code_page = code_page_of(st.shape, st.picture);
  return drawn;
}

std::string note_lines(const std::vector<std::string>& notes) {
  std::string text;
  for (const std::string& n : notes) text += "zyrnox: " + visible_text(n) + "\n";
  return text;
}

Ended play_drawn(ViewerState& st, const DrawnPage& drawn, PageCursor before) {
  const Viewing v{st, "", drawn.max_row, drawn.page};
  return play(st, v, drawn, before);
}

void show_drawn(ViewerState& st, const PageView& page, uint64_t picture) {
  show_window({st, "", 0, page}, picture);
}

Ended view_opened(ViewerState& st, const Target& target, std::unique_ptr<PictureSource> source,
                  const std::string& problem) {
  // A loose file that does not open, or a member that is not in its pack, is not there.
  const bool not_there = target.pack.empty() || target.member.index == SIZE_MAX;
  if (!source && not_there) return cannot_open();
  PageCursor saved;
  const DrawnPage drawn = draw_target(st, target, std::move(source), problem, saved);
  const char* name = target.name.c_str();
  Viewing v{st, name, drawn.max_row, drawn.page};
  write_status(kEntryBanner, status_figure(std::to_string(v.max_row) + " LiNES [", name, "]"));
  const PixelLook look(st, drawn.page);
  const uint64_t picture = ++st.pictures;
  if (st.baud != 0) {
    if (Ended end = play(st, v, drawn, saved)) return end;
  }
  show_window(v, picture);
  while (true) {
    const OrEnd<PcKey> key = read_key();
    if (!key) return key.end();
    const OrEnd<bool> leave = act_on(v, rule_of(key->code()));
    if (!leave) return leave.end();
    show_window(v, picture);
    if (*leave) return std::nullopt;
  }
}
