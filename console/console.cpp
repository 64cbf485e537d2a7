// The console operations of both programs over the emulated page. Drawing goes into the
// page; the backend is handed the page as a frame before every wait for a key and at
// exit. Until something is drawn the display is left as it was found, so text written
// to standard output first appears at the shell's cursor.
#include "console/console.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <utility>

#include "console/backend.h"
#include "console/door_clock.h"
#include "console/glyph_set.h"
#include "console/keys.h"
#include "console/pixel_backend.h"
#include "console/start_path.h"
#include "console/stdout_ansi.h"
#include "console/terminal.h"
#include "console/terminal_backend.h"
#include "pc/visible_text.h"

namespace {

constexpr int kMaxLine = 255;
constexpr int kDiscardReads = 64;  // reads of typed-ahead keys before giving up
constexpr int kLostStatus = 1;     // how the program ends when its display went away
constexpr int kInputEndStatus = 1;  // and when its input ended while a key was awaited
constexpr int kFaultStatus = 1;     // and when the display could not be had
constexpr int kBreakStatus = 0;     // and after a Break in read_line

// The session limits' notices on the bottom row, and how the program ends after the last.
constexpr uint8_t kNoticeColour = 0x4F;  // bright white on red
constexpr int kLimitEndStatus = 0;
struct Notice {
  DoorEvent event;
  std::string_view text;
};
constexpr Notice kNotices[] = {
    {DoorEvent::IdleWarning, "No key for a while: the session ends in a minute unless you press one."},
    {DoorEvent::IdleEnd, "No key for too long: the session has ended."},
    {DoorEvent::TimeWarning, "Two minutes of your time are left."},
    {DoorEvent::TimeEnd, "Your time is up: the session has ended."},
};

struct Console {
  TextPage page;
  std::unique_ptr<ConsoleBackend> backend;
  bool active = false;       // the page has been put on the display
  bool input_ready = false;  // the backend reads keys
  bool input_ended = false;
  bool ice = false;
  KeyDecoder decoder;
  int esc_ms = kEscTimeoutMs;  // the wait for the rest of a sequence after a lone Esc
  std::deque<PcKey> keys;    // decoded keys waiting to be read
  Frame frame;
  bool limited = false;      // the session has limits (console_set_limits)
  DoorClock clock;
  std::string_view notice;   // shown on the bottom row over the page, or empty
  Ended ended;               // the session's end, once it came
  uint8_t scratch[kPageBytes];  // what screen_cells hands out once the session has ended
};

// Made on first use and never taken apart: a run that never draws (--version, --print)
// neither builds it at start nor tears it down at exit.
Console* state = nullptr;

Console& C() {
  if (!state) state = new Console;
  return *state;
}

void reset(Flavor flavor, std::unique_ptr<ConsoleBackend> backend) {
  C().page = TextPage{};
  C().page.flavor = flavor;
  page_set_mode(C().page, 25);
  C().backend = std::move(backend);
  C().esc_ms = C().backend->esc_delay_ms();
  C().active = C().input_ready = C().input_ended = false;
  C().decoder = KeyDecoder{};
  C().decoder.eight_bit = C().backend->eight_bit_keys();
  C().decoder.high_keys = C().backend->high_keys();
  C().keys.clear();
  C().limited = false;
  C().notice = {};
  C().ended.reset();
}

// The session ends here: the first end is kept, and from then on nothing more is drawn,
// shown or read.
void end_session(ConsoleEnd end) {
  if (!C().ended) C().ended = std::move(end);
}

int64_t now_ms() { return C().backend->now_ms(); }

// The notice over the last row the display shows, centred in its colour.
void overlay_notice(Frame& f) {
  if (C().notice.empty()) return;
  const int row = std::max(1, std::min(f.rows, C().backend->display_rows()));
  const int start = std::max(0, (kCols - static_cast<int>(C().notice.size())) / 2);
  for (int c = 0; c < kCols; ++c) {
    const int i = c - start;
    const bool in_text = i >= 0 && i < static_cast<int>(C().notice.size());
    uint8_t* cell = f.cells + cell_offset(row - 1, c);
    cell[0] = in_text ? static_cast<uint8_t>(C().notice[static_cast<size_t>(i)]) : ' ';
    cell[1] = kNoticeColour;
    if (!f.colours.empty()) f.colours[static_cast<size_t>((row - 1) * kCols + c)] = {};
  }
}

Frame& frame_of_page() {
  Frame& f = C().frame;
  std::memcpy(f.cells, C().page.cells, sizeof f.cells);
  f.colours = C().page.colours;
  std::copy(std::begin(C().page.row_pages), std::end(C().page.row_pages), f.row_pages);
  f.rows = C().page.rows;
  f.cursor_row = C().page.row;
  f.cursor_col = C().page.col;
  f.cursor_visible = C().page.cursor_visible;
  overlay_notice(f);
  return f;
}

// Hands the page to the display once it shows the page. A display lost meanwhile ends
// the session.
void present() {
  if (!C().active || C().ended) return;
  C().backend->present(frame_of_page(), C().ice);
  if (C().backend->lost()) end_session(ConsoleEnd(kLostStatus));
}

// Takes over the display for the page; a display that cannot be had ends the session
// with its fault. False once the session has ended: there is nothing more to draw.
bool activate() {
  if (C().ended) return false;
  if (C().active) return true;
  if (const std::optional<ConsoleFault> fault = C().backend->take_over()) {
    end_session(ConsoleEnd(kFaultStatus, "", fault));
    return false;
  }
  C().active = C().input_ready = true;
  return true;
}

// Readies the keys, unless the session has ended: then the terminal is left as it is.
void prepare_input() {
  if (C().input_ready || C().ended) return;
  C().backend->start_keys();
  C().input_ready = true;
}

// A wait of timeout_ms (-1: without end) cut short where a session limit falls due.
int limited_wait(int timeout_ms) {
  if (!C().limited) return timeout_ms;
  const int64_t due = door_clock_wait(C().clock, now_ms());
  if (due < 0 || (timeout_ms >= 0 && due >= timeout_ms)) return timeout_ms;
  return static_cast<int>(due);
}

// A session limit that fell due: its notice, and after the last one the end.
void act_on_limits(bool key_came) {
  if (!C().limited) return;
  const int64_t now = now_ms();
  if (key_came) {
    door_clock_key(C().clock, now);
    if (!C().notice.empty()) {
      C().notice = {};
      present();
      if (C().ended) return;
    }
  }
  const DoorEvent e = door_clock_check(C().clock, now);
  if (e == DoorEvent::None) return;
  for (const Notice& n : kNotices)
    if (n.event == e) C().notice = n.text;
  present();
  if (e == DoorEvent::IdleEnd || e == DoorEvent::TimeEnd) end_session(ConsoleEnd(kLimitEndStatus));
}

// Reads what the keyboard sends within timeout_ms (-1: until something comes) and
// decodes it; a half-read sequence waits the Esc timeout for the rest. Session limits
// that fall due meanwhile are acted on, and one that ends the session drops what came.
void pump_input(int timeout_ms) {
  if (C().input_ended || C().ended) return;
  uint8_t buf[256];
  KeyList codes;
  int n = C().backend->read_keys(buf, sizeof buf, limited_wait(timeout_ms));
  act_on_limits(n > 0);
  if (C().ended) return;
  while (true) {
    if (n < 0) {
      C().input_ended = true;
      key_timeout(C().decoder, codes);
      break;
    }
    for (int i = 0; i < n; ++i) key_feed(C().decoder, buf[i], codes);
    if (C().decoder.keyboard_protocol_reply) {
      C().decoder.keyboard_protocol_reply = false;
      C().backend->keyboard_protocol_answered();
    }
    if (!key_pending(C().decoder)) break;
    n = C().backend->read_keys(buf, sizeof buf, C().esc_ms);
    if (n == 0) {
      key_timeout(C().decoder, codes);
      break;
    }
  }
  // Ctrl+Z on the user's own terminal stops the program for the shell; elsewhere it is
  // a key.
  std::erase_if(codes, [](PcKey k) {
    return k == PcKey::of_char(pckey::kCtrlZ) && C().backend->stop_for_shell();
  });
  C().keys.insert(C().keys.end(), codes.begin(), codes.end());
}

// Waits for the next key; no more input ends the session.
OrEnd<PcKey> next_key() {
  prepare_input();
  while (!C().ended && C().keys.empty()) {
    if (C().input_ended) end_session(ConsoleEnd(kInputEndStatus));
    present();
    pump_input(-1);
  }
  if (C().ended) return *C().ended;
  const PcKey key = C().keys.front();
  C().keys.pop_front();
  return key;
}

// Line editor: Backspace blanks the cell of the removed character, following the text
// if rows scrolled since the line began.
void erase_last(TextPage& p, int start_row, int start_col, uint32_t start_scrolls,
                size_t length) {
  int offset = (start_row - 1 - static_cast<int>(p.scrolls - start_scrolls)) * kCols +
               (start_col - 1) + static_cast<int>(length);
  if (offset < 0) return;
  int row = offset / kCols + 1, col = offset % kCols + 1;
  if (row > p.rows) return;
  page_move(p, row, col);
  uint8_t* cell = p.cells + cell_offset(row - 1, col - 1);
  cell[0] = ' ';
  cell[1] = p.colour;
  if (!p.colours.empty()) p.colours[static_cast<size_t>((row - 1) * kCols + col - 1)] = {};
}

}  // namespace

void console_init(Flavor flavor) { reset(flavor, make_terminal_backend(locale_glyph_set())); }

void console_init(Flavor flavor, std::unique_ptr<ConsoleBackend> backend) {
  reset(flavor, std::move(backend));
}

void console_set_limits(int idle_minutes, int time_minutes, int64_t minute_ms) {
  C().clock = DoorClock{};
  C().clock.minute_ms = minute_ms;
  C().clock.idle_minutes = idle_minutes;
  C().clock.time_minutes = time_minutes;
  door_clock_start(C().clock, now_ms());
  C().limited = idle_minutes > 0 || time_minutes >= 0;
}

void console_keep_awake(bool awake) {
  if (!C().limited || C().ended) return;
  door_clock_hold(C().clock, awake, now_ms());
  if (!awake || C().notice.empty()) return;
  C().notice = {};
  present();
}

const char* console_fault_text(ConsoleFault fault) {
  switch (fault) {
    case ConsoleFault::NoDisplay: return "no terminal to draw on";
    case ConsoleFault::NoCursor:
      return "this terminal cannot place the cursor (TERM has no cursor addressing)";
  }
  return "console failure";
}

void set_display_mode(DisplayMode mode) {
  if (!activate()) return;
  int rows = 25;
  if (mode == DisplayMode::Tall) {
    int have = C().backend->display_rows();
    rows = have >= 50 ? 50 : have >= 43 ? 43 : (have > 25 ? have : 25);
  }
  page_set_mode(C().page, rows);
}

void clear_screen() {
  if (!activate()) return;
  page_clear(C().page);
}

void set_colour(uint8_t attr) {
  if (!C().ended) C().page.colour = attr;
}

void set_colour_fg(int fg) {
  if (C().ended) return;
  uint8_t bg = C().page.colour & 0x70;
  uint8_t f = static_cast<uint8_t>(fg & 15);
  uint8_t blink = (fg & 16) ? kBlinkBit : 0;
  C().page.colour = static_cast<uint8_t>(f | bg | blink);
}

void set_colour_fg_bg(int fg, int bg) {
  if (C().ended) return;
  set_colour_fg(fg);
  C().page.colour = static_cast<uint8_t>((C().page.colour & 0x8F) | (bg & 7) << 4);
}

void move_cursor(int row, int col) {
  if (!C().ended) page_move(C().page, row, col);
}

void show_cursor(bool shown) {
  if (!C().ended) C().page.cursor_visible = shown;
}

void write_text(std::string_view text) {
  if (activate()) page_write(C().page, text);
}

void write_line(std::string_view text) {
  if (!activate()) return;
  page_write(C().page, text);
  page_newline(C().page);
}

OrEnd<std::string> read_line(bool masked) {
  if (!activate()) return *C().ended;
  TextPage& p = C().page;
  const int start_row = p.row, start_col = p.col;
  const uint32_t start_scrolls = p.scrolls;
  std::string line;
  const bool cursor_was_shown = p.cursor_visible;
  p.cursor_visible = true;
  while (true) {
    const OrEnd<PcKey> key = next_key();
    if (!key) return key.end();
    const uint8_t code = key->ch;
    if (code == 0) continue;  // a key without a character is not for the line
    if (code == pckey::kEnter) break;
    if (code == pckey::kCtrlC) {
      p.cursor_visible = false;
      write_line("*Break*");
      end_session(ConsoleEnd(kBreakStatus));
      return *C().ended;
    }
    if (code == pckey::kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      erase_last(p, start_row, start_col, start_scrolls, line.size());
      continue;
    }
    if (code < 32) continue;
    if (line.size() >= kMaxLine) {
      beep();
      continue;
    }
    line += static_cast<char>(code);
    char echo = masked ? '*' : static_cast<char>(code);
    page_write(p, std::string_view(&echo, 1));
  }
  p.cursor_visible = cursor_was_shown;
  page_newline(p);
  return line;
}

OrEnd<PcKey> read_key() { return next_key(); }

OrEnd<std::optional<PcKey>> poll_key() {
  prepare_input();
  if (!C().ended && C().keys.empty()) {
    present();
    pump_input(0);
  }
  if (C().ended) return *C().ended;
  if (C().keys.empty()) return std::optional<PcKey>{};
  const PcKey key = C().keys.front();
  C().keys.pop_front();
  return std::optional<PcKey>{key};
}

Ended wait_for_key(int timeout_ms) {
  prepare_input();
  if (C().ended || !C().keys.empty()) return C().ended;
  if (C().input_ended) {
    end_session(ConsoleEnd(kInputEndStatus));
    return C().ended;
  }
  present();
  pump_input(timeout_ms);
  return C().ended;
}

void discard_keys() {
  prepare_input();
  for (int i = 0; i < kDiscardReads && !C().input_ended && !C().ended; ++i) {
    size_t before = C().keys.size();
    pump_input(0);
    if (C().keys.size() == before) break;
  }
  C().keys.clear();
}

void set_row_code_page(int row, CodePage page) {
  if (!C().ended && row >= 1 && row <= kMaxRows) C().page.row_pages[row - 1] = page;
}

uint8_t* screen_cells() {
  if (!activate()) return C().scratch;  // what is written there is shown nowhere
  return C().page.cells;
}

// Once the session has ended there are none to write to, as there are no cells.
CellColour* screen_colours() {
  return C().ended || C().page.colours.empty() ? nullptr : C().page.colours.data();
}

void use_screen_colours(bool on) {
  if (!C().ended) page_use_colours(C().page, on);
}

int screen_rows() { return C().page.rows; }

int shown_rows() { return std::max(1, std::min(C().page.rows, C().backend->display_rows())); }

void write_stdout_ansi(std::string_view text) {
  if (C().ended) return;
  if (C().backend->write_stdout(text, C().active)) return;
  interpret_stdout_ansi(C().page, text);
  present();
}

void set_ice_colours(bool on) {
  if (!C().ended) C().ice = on;
}

void beep() {
  if (!C().ended) C().backend->beep();
}

void repaint_display() {
  if (!C().ended) C().backend->invalidate();
}

void hold_closing_screen() {
  const int wait_ms = C().backend->closing_wait_ms();
  if (wait_ms <= 0 || C().ended) return;
  discard_keys();
  const int64_t until = now_ms() + wait_ms;
  uint8_t buf[64];
  for (int64_t left = wait_ms; left > 0 && !C().input_ended; left = until - now_ms()) {
    present();
    if (C().ended) return;
    const int n = C().backend->read_keys(buf, sizeof buf, static_cast<int>(left));
    if (n != 0) return;  // a key, or the end of the input
  }
}

bool console_redirected() { return C().backend->redirected(); }

void console_use_pixels(PixelWish wish, std::shared_ptr<const RowPainter> painter,
                        std::string_view program, std::string_view ruled_out) {
  C().backend = make_pixel_backend(std::move(C().backend),
                                 {wish, std::move(painter), std::string(program),
                                  std::string(ruled_out)});
}

// These two only say how the next frame is drawn: they hold after the end as well, for
// the last frame.
void console_set_painter(std::shared_ptr<const RowPainter> painter) {
  C().backend->set_painter(std::move(painter));
}

void console_show_window(const PixelWindow& window) { C().backend->show_window(window); }

bool console_toggle_pixels() {
  if (C().ended || !C().backend->toggle_pixels()) return false;
  present();
  return true;
}

const Ended& console_ended() { return C().ended; }

ConsoleEnd console_first_end(ConsoleEnd end) { return C().ended ? *C().ended : std::move(end); }

ZRX_START_PATH int console_close(const ConsoleEnd& program_end, std::string_view program) {
  const ConsoleEnd end = state ? console_first_end(program_end) : program_end;
  if (end.fault)
    std::fprintf(stderr, "%s: %s\n", visible_text(program).c_str(), console_fault_text(*end.fault));
  const std::string_view note = end.note;
  if (!state || !C().backend) {  // never started: the user's terminal as it was found
    term_end(note);
    return term_lost() ? kLostStatus : end.status;
  }
  if (C().active) {  // the last frame, with the cursor back for the shell
    Frame& f = frame_of_page();
    f.cursor_visible = true;
    C().backend->present(f, C().ice);
  }
  if (note.empty())
    C().backend->end();
  else
    C().backend->end_with_note(note);
  return C().backend->lost() ? kLostStatus : end.status;
}

const TextPage& console_page() { return C().page; }
