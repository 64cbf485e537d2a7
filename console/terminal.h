// The user's terminal: which file descriptors to use, raw mode and its restore on every
// way out, the size, reading bytes with a timeout, and writing standard output. The
// only place that touches the tty (the terminal backend is its one user).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/presenter.h"

// A door's line instead of the terminal: keys come from `in_fd`, frames go to `out_fd`
// (the standard streams, a pseudo-terminal or pipes, or both the same socket), and no
// other terminal is looked for. The signal handlers are set up at once: a hang-up ends
// the program, and a write to a closed line fails instead of raising SIGPIPE. A socket
// that takes no byte for `stall_ms` (-1: no bound) is a lost caller too: one who stopped
// reading would otherwise hold the program in a write past every session limit.
void term_use_line(int in_fd, int out_fd, int stall_ms = -1);

// What restoring the display writes (at most 32 bytes; empty: nothing), for a display
// that does not know the default's synchronized output, scroll region and cursor save.
void term_set_restore_bytes(std::string_view bytes);

// Bytes that take a pixel display's images off the screen, written first whenever the
// terminal is given back (every way out, a stop included); at most 64, empty for none.
void term_set_teardown_bytes(std::string_view bytes);

// Finds the terminal to draw on: standard output when it is one, else /dev/tty.
// False when there is none.
bool term_open_display();

// Raw mode (termios) on the terminal keys come from (standard input when it is a
// terminal, else the display), with signal handlers that restore it. Idempotent.
void term_enter_raw();

// Asks the terminal whether it has the kitty keyboard protocol (CSI ? u), when its answer
// comes back with the keys (the display is the keyboard's terminal).
void term_query_keyboard_protocol();
// The terminal answered: its disambiguate mode (Esc and the Ctrl and Alt keys as CSI u)
// is pushed now and whenever raw mode is taken again, and popped on every way out of it
// (restore, stop, a fatal signal).
void term_use_keyboard_protocol();

// Restores the terminal: cooked mode, default colours, cursor visible. Idempotent.
void term_restore();

// Ctrl+Z typed on the user's own terminal: the program stops as a shell's job does, the
// terminal given back until the shell resumes it (then raw again and repainted). False,
// and nothing done, on a door's line or without raw mode: there it stays a key.
bool term_stop();

// Restores the terminal, flushes standard output and writes `note` to standard error
// once the display is back: the end of the session.
void term_end(std::string_view note);

TermSize term_size();

// The terminal window's pixels as TIOCGWINSZ gives them (0 where the terminal leaves them
// out).
struct TermPixels {
  int width = 0, height = 0;
};
TermPixels term_pixels();

// Writes all bytes to the display. A terminal that goes away meanwhile is lost.
void term_write(const char* data, size_t len);
// The terminal went away (a write failed, a door's caller took nothing for the stall
// limit, the tty read nothing): nothing more is written or read.
bool term_lost();

// Reads keyboard bytes (standard input): >0 bytes read, 0 on timeout or an interrupting
// signal, -1 at the end of the input. timeout_ms -1 waits without limit.
int term_read(uint8_t* buf, int cap, int timeout_ms);

// Signal flags: the terminal was resized / the program was resumed after a stop.
bool term_take_repaint();

// Writes all bytes to standard output, after what stdio holds for it; a failing write
// drops the rest.
void term_write_stdout(const std::string& bytes);

// Standard output flushed at the end of a run: "" when everything stdio was given went
// out, else why it did not (a full disk, a closed descriptor), for the program to say.
std::string term_stdout_problem();

bool term_stdin_is_tty();
bool term_stdout_is_tty();
