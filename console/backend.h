// What the console draws on and reads keys from. The console keeps the page, the keys
// waiting and the line editor; a backend shows the page's frames to the user, brings the
// user's key bytes back and carries what the program writes to standard output. One
// backend a kind of display, each in a file of its own: the user's terminal
// (terminal_backend.h) and the tests' headless one (tests/support).
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"
#include "console/presenter.h"
#include "console/row_painter.h"
#include "console/text_page.h"

// The pixel backend (pixel_backend.h) stands in front of another and hands on every call
// it does not act on itself: a call added here is to be handed on there too.
class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  // Takes the display over for the page (keys raw; the first frame paints everything).
  // Called once, before the first frame. What stands in the way, or none.
  virtual std::optional<ConsoleFault> take_over() = 0;
  // Readies key input without taking the display (raw keys). Idempotent.
  virtual void start_keys() = 0;
  // Shows `frame` (only after take_over). `ice_colours`: the blink bit shows as a
  // bright background.
  virtual void present(const Frame& frame, bool ice_colours) = 0;
  // What the display shows is taken as unknown: the next frame paints all of it.
  virtual void invalidate() = 0;
  // One beep, sounded with the next frame.
  virtual void beep() = 0;
  // Key bytes within timeout_ms (-1: until some come): the count read, 0 when none came
  // in time (or a repaint is due), -1 when the input has ended.
  virtual int read_keys(uint8_t* buf, int cap, int timeout_ms) = 0;
  // How long a lone Esc waits for the rest of a key sequence, in milliseconds.
  virtual int esc_delay_ms() { return kEscTimeoutMs; }
  // The time in milliseconds on a steady clock: a session's limits and the closing
  // screen's wait are measured on it. A display of the tests' own keeps its own time.
  virtual int64_t now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  // The display answered the query for the kitty keyboard protocol: it may be used.
  virtual void keyboard_protocol_answered() {}
  // A display that draws pixels: how rows are drawn from now on, and the picture whose
  // window the rows below the status line show (it may keep that picture's pixels).
  virtual void set_painter(std::shared_ptr<const RowPainter>) {}
  virtual void show_window(const PixelWindow&) {}
  // Switches between the page's glyphs and its pixels; false where there are no pixels.
  virtual bool toggle_pixels() { return false; }
  // How long the program's closing screen waits for a key before the program ends (0:
  // not at all): a door's caller needs the time to see it.
  virtual int closing_wait_ms() { return 0; }
  // Rows the display has; the tall mode's height comes from it.
  virtual int display_rows() = 0;
  // Text the program writes to standard output, in code page 437 with ANSI sequences.
  // `page_shown`: the display shows the page. False when the text belongs on the page
  // (the console then interprets it there and presents); true when it went out.
  virtual bool write_stdout(std::string_view text, bool page_shown) = 0;
  // Standard input or standard output is not the user's display.
  virtual bool redirected() = 0;
  // Key bytes from 128 up are code page 437 characters, not UTF-8.
  virtual bool eight_bit_keys() { return false; }
  // Key bytes from 128 up are characters of a single-byte codeset: the code page 437
  // byte of each (0: none), 128 entries; null for UTF-8.
  virtual const uint8_t* high_keys() { return nullptr; }
  // The display went away while the program ran: the session ends, with status 1.
  virtual bool lost() { return false; }
  // Ctrl+Z was typed: a display that is the user's own terminal stops the program as a
  // shell's job until it is resumed, and the key is used up. False where there is no such
  // stop (a door's caller, a test's display): the key is then a key like any other.
  virtual bool stop_for_shell() { return false; }
  // Puts the display back as it was found, at the end of the session.
  virtual void end() = 0;
  // The same, with `note` written to standard error. This form writes it first, which
  // suits a display that standard error does not share; a backend whose display is
  // where standard error goes writes it once the display is back.
  virtual void end_with_note(std::string_view note) {
    if (!note.empty()) std::fwrite(note.data(), 1, note.size(), stderr);
    end();
  }
};

// Start-up over a backend of the caller's choice (console_init takes the terminal's).
void console_init(Flavor flavor, std::unique_ptr<ConsoleBackend> backend);

// The page as it stands, for whoever owns the backend (the tests read it).
const TextPage& console_page();
