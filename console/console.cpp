// The console operations of both programs over the emulated page. Drawing goes into the
// page; the page is sent to the terminal (only what changed) before every wait for a
// key and at exit. Until something is drawn the terminal is left as the shell left it,
// so text written to standard output first appears at the shell's cursor.
#include "console/console.h"

#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>

#include "console/cp437.h"
#include "console/keys.h"
#include "console/palette.h"
#include "console/presenter.h"
#include "console/terminal.h"

namespace {

struct Console {
  TextPage page;
  bool headless = false;
  bool active = false;         // the page has been put on the terminal
  bool input_ready = false;    // raw mode set for key input
  bool input_ended = false;
  int tall_rows = 50;          // headless tall height
  PresenterState shown;
  ColorMode mode = ColorMode::Colors16;
  std::string out;             // one frame's bytes
  KeyDecoder decoder;
  std::deque<uint8_t> keys;    // decoded PC codes waiting to be read
  bool ice = false;
  int beeps_pending = 0;
  int beeps = 0;
  std::string stdout_log;      // headless: what went to standard output
  Frame frame;
};

Console C;

const char* program_name() { return program_invocation_short_name; }

void reset(Flavor flavor) {
  C.page = TextPage{};
  C.page.flavor = flavor;
  page_set_mode(C.page, 25);
  C.active = C.input_ready = C.input_ended = false;
  C.shown = PresenterState{};
  C.decoder = KeyDecoder{};
  C.keys.clear();
  C.beeps_pending = 0;
  C.beeps = 0;
  C.stdout_log.clear();
}

// Sends the page to the terminal: only what differs from the last frame, one write.
void present() {
  if (C.headless || !C.active) return;
  if (term_take_repaint()) presenter_invalidate(C.shown);
  if (C.shown.ice_colours != C.ice) {  // every blinking cell changes its look
    C.shown.ice_colours = C.ice;
    presenter_invalidate(C.shown);
  }
  Frame& f = C.frame;
  std::memcpy(f.cells, C.page.cells, sizeof f.cells);
  f.rows = C.page.rows;
  f.cursor_row = C.page.row;
  f.cursor_col = C.page.col;
  f.cursor_visible = C.page.cursor_visible;
  C.out.clear();
  present_frame(C.out, C.shown, f, C.mode, term_size());
  C.out.append(static_cast<size_t>(C.beeps_pending), '\a');
  C.beeps_pending = 0;
  if (!C.out.empty()) term_write(C.out.data(), C.out.size());
}

// Takes over the terminal for the page: raw mode, and a full paint at the next frame.
void activate() {
  if (C.active) return;
  if (!C.headless) {
    if (!term_open_display()) {
      std::fprintf(stderr, "%s: no terminal to draw on\n", program_name());
      std::exit(1);
    }
    C.mode = color_mode_from_env();
    // Terminals that erase in the current background let blank runs be erased.
    C.shown.back_color_erase = term_has_back_color_erase(std::getenv("TERM"));
    term_enter_raw();
    C.input_ready = true;
  }
  C.active = true;
}

void prepare_input() {
  if (C.input_ready || C.headless) return;
  term_enter_raw();
  C.input_ready = true;
}

// Reads what the keyboard sends within timeout_ms (-1: until something comes) and
// decodes it; a half-read sequence waits the Esc timeout for the rest.
void pump_input(int timeout_ms) {
  if (C.input_ended) return;
  uint8_t buf[256];
  std::string codes;
  int n = term_read(buf, sizeof buf, timeout_ms);
  while (true) {
    if (n < 0) {
      C.input_ended = true;
      key_timeout(C.decoder, codes);
      break;
    }
    for (int i = 0; i < n; ++i) key_feed(C.decoder, buf[i], codes);
    if (!key_pending(C.decoder)) break;
    n = term_read(buf, sizeof buf, kEscTimeoutMs);
    if (n == 0) {
      key_timeout(C.decoder, codes);
      break;
    }
  }
  for (char ch : codes) C.keys.push_back(static_cast<uint8_t>(ch));
}

// Waits for the next PC code; no more input ends the program.
uint8_t next_code() {
  prepare_input();
  while (C.keys.empty()) {
    if (C.headless || C.input_ended) console_exit(1);
    present();
    pump_input(-1);
  }
  uint8_t code = C.keys.front();
  C.keys.pop_front();
  return code;
}

// Standard output on a console that interprets ANSI: cursor moves and colours act on
// the page, line feeds arrive as CR LF.
void interpret_ansi(std::string_view text) {
  TextPage& p = C.page;
  size_t i = 0;
  while (i < text.size()) {
    uint8_t b = static_cast<uint8_t>(text[i++]);
    if (b == '\n') {
      page_newline(p);
      continue;
    }
    if (b == '\r') {
      p.col = 1;
      p.pending = false;
      continue;
    }
    if (b != 27 || i >= text.size() || text[i] != '[') {
      char ch = static_cast<char>(b);
      page_write(p, std::string_view(&ch, 1));
      continue;
    }
    ++i;
    int params[16] = {};
    int count = 0;
    bool have_digit = false;
    while (i < text.size()) {
      char c = text[i];
      if (c >= '0' && c <= '9') {
        if (count < 16 && params[count] < 10000) params[count] = params[count] * 10 + (c - '0');
        have_digit = true;
      } else if (c == ';') {
        if (count < 15) ++count;
      } else {
        break;
      }
      ++i;
    }
    if (have_digit || count > 0) ++count;
    if (i >= text.size()) break;
    char final = text[i++];
    int n = (count > 0 && params[0] > 0) ? params[0] : 1;
    switch (final) {
      case 'A': page_move(p, p.row - n, p.col); break;
      case 'B': page_move(p, p.row + n, p.col); break;
      case 'C': page_move(p, p.row, p.col + n); break;
      case 'D': page_move(p, p.row, p.col - n); break;
      case 'H':
      case 'f': page_move(p, n, count > 1 && params[1] > 0 ? params[1] : 1); break;
      case 'J': page_clear(p); break;
      case 'm': {
        if (count == 0) count = 1;
        uint8_t fg = p.colour & 15, bg = (p.colour >> 4) & 7, blink = p.colour & 128;
        for (int k = 0; k < count; ++k) {
          int v = params[k];
          if (v == 0) {
            fg = 7;
            bg = 0;
            blink = 0;
          } else if (v == 1) {
            fg |= 8;
          } else if (v == 5) {
            blink = 128;
          } else if (v >= 30 && v <= 37) {
            fg = static_cast<uint8_t>((fg & 8) | pc_of_ansi(v - 30));
          } else if (v >= 40 && v <= 47) {
            bg = pc_of_ansi(v - 40);
          }
        }
        p.colour = static_cast<uint8_t>(fg | bg << 4 | blink);
        break;
      }
      default: break;
    }
  }
}

// Code page 437 text for a terminal: glyphs as UTF-8, control bytes (the escape
// sequences) unchanged, line feeds as CR LF.
std::string to_terminal_text(std::string_view text) {
  std::string s;
  s.reserve(text.size() * 2);
  for (char ch : text) {
    uint8_t b = static_cast<uint8_t>(ch);
    if (b == '\n') {
      s += "\r\n";
    } else if (b < 32) {
      s += ch;
    } else {
      s += cp437_glyph(b);
    }
  }
  return s;
}

void write_fd(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = write(fd, s.data() + done, s.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

void console_init(Flavor flavor) {
  C.headless = false;
  reset(flavor);
}

void console_init_headless(Flavor flavor, std::vector<std::string> key_chunks,
                           int tall_rows) {
  C.headless = true;
  reset(flavor);
  C.tall_rows = tall_rows;
  std::string codes;
  for (const std::string& chunk : key_chunks) {
    for (char ch : chunk) key_feed(C.decoder, static_cast<uint8_t>(ch), codes);
    key_timeout(C.decoder, codes);
  }
  for (char ch : codes) C.keys.push_back(static_cast<uint8_t>(ch));
}

void set_display_mode(DisplayMode mode) {
  activate();
  int rows = 25;
  if (mode == DisplayMode::Tall) {
    if (C.headless) {
      rows = C.tall_rows;
    } else {
      int have = term_size().rows;
      rows = have >= 50 ? 50 : have >= 43 ? 43 : (have > 25 ? have : 25);
    }
  }
  page_set_mode(C.page, rows);
}

void clear_screen() {
  activate();
  page_clear(C.page);
}

void set_colour(uint8_t attr) { C.page.colour = attr; }

void set_colour_fg(int fg) {
  uint8_t bg = C.page.colour & 0x70;
  uint8_t f = static_cast<uint8_t>(fg & 15);
  uint8_t blink = (fg & 16) ? 0x80 : 0;
  C.page.colour = static_cast<uint8_t>(f | bg | blink);
}

void set_colour_fg_bg(int fg, int bg) {
  set_colour_fg(fg);
  C.page.colour = static_cast<uint8_t>((C.page.colour & 0x8F) | (bg & 7) << 4);
}

void move_cursor(int row, int col) { page_move(C.page, row, col); }

void write_text(std::string_view text) {
  activate();
  page_write(C.page, text);
}

void write_line(std::string_view text) {
  activate();
  page_write(C.page, text);
  page_newline(C.page);
}

std::string read_line(bool masked) {
  activate();
  TextPage& p = C.page;
  const int start_row = p.row, start_col = p.col;
  const uint32_t start_scrolls = p.scrolls;
  std::string line;
  p.cursor_visible = true;
  while (true) {
    uint8_t code = next_code();
    if (code == 0) {  // a key without a character: its scan code is not for the line
      next_code();
      continue;
    }
    if (code == 13) break;
    if (code == 3) {  // Ctrl+C
      p.cursor_visible = false;
      write_line("*Break*");
      console_exit(0);
    }
    if (code == 8) {
      if (line.empty()) continue;
      line.pop_back();
      // The cell of the removed character, following the text if rows scrolled since.
      int offset = (start_row - 1 - static_cast<int>(p.scrolls - start_scrolls)) * kCols +
                   (start_col - 1) + static_cast<int>(line.size());
      if (offset < 0) continue;
      int row = offset / kCols + 1, col = offset % kCols + 1;
      if (row > p.rows) continue;
      page_move(p, row, col);
      uint8_t* cell = p.cells + (row - 1) * kRowBytes + (col - 1) * 2;
      cell[0] = ' ';
      cell[1] = p.colour;
      continue;
    }
    if (code < 32) continue;
    if (line.size() >= 255) {
      beep();
      continue;
    }
    line += static_cast<char>(code);
    char echo = masked ? '*' : static_cast<char>(code);
    page_write(p, std::string_view(&echo, 1));
  }
  p.cursor_visible = false;
  page_newline(p);
  return line;
}

int read_key() { return next_code(); }

std::string poll_key() {
  prepare_input();
  if (C.keys.empty() && !C.headless) {
    present();
    pump_input(0);
  }
  if (C.keys.empty()) return "";
  std::string key(1, static_cast<char>(C.keys.front()));
  C.keys.pop_front();
  if (key[0] == 0 && !C.keys.empty()) {
    key += static_cast<char>(C.keys.front());
    C.keys.pop_front();
  }
  return key;
}

void wait_for_key(int timeout_ms) {
  prepare_input();
  if (!C.keys.empty()) return;
  if (C.headless || C.input_ended) console_exit(1);
  present();
  pump_input(timeout_ms);
}

void discard_keys() {
  prepare_input();
  if (!C.headless) {
    for (int i = 0; i < 64 && !C.input_ended; ++i) {
      size_t before = C.keys.size();
      pump_input(0);
      if (C.keys.size() == before) break;
    }
  }
  C.keys.clear();
}

uint8_t* screen_cells() {
  activate();
  return C.page.cells;
}

int screen_rows() { return C.page.rows; }

void write_stdout_ansi(std::string_view text) {
  if (C.headless) {
    C.stdout_log.append(text);
    if (C.active) interpret_ansi(text);
    return;
  }
  if (!term_stdout_is_tty()) {
    std::string s;
    for (char ch : text) {
      if (ch == '\n') s += '\r';
      s += ch;
    }
    std::fflush(stdout);
    write_fd(1, s);
    return;
  }
  if (C.active) {
    interpret_ansi(text);
    present();
    return;
  }
  std::fflush(stdout);
  write_fd(1, to_terminal_text(text));
}

void set_ice_colours(bool on) { C.ice = on; }

void beep() {
  ++C.beeps_pending;
  ++C.beeps;
}

bool console_redirected() {
  if (C.headless) return true;
  return !term_stdin_is_tty() || !term_stdout_is_tty();
}

void console_exit(int status) {
  if (C.headless) throw ConsoleExit{status};
  if (C.active) {
    C.page.cursor_visible = true;
    present();
  }
  term_restore();
  std::fflush(stdout);
  std::exit(status);
}

const TextPage& console_page() { return C.page; }
const std::string& console_stdout() { return C.stdout_log; }
int console_beep_count() { return C.beeps; }
