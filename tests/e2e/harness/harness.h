// End-to-end harness: runs a built program in a pseudo-terminal, types keys as a
// terminal sends them, feeds everything the program writes into libvterm, and lets a
// test read the terminal's screen back. Every wait is bounded; the child is killed when
// the harness goes away.
//
// The screen only changes inside the harness's own calls (the waits, send, resize), so
// a test reads a stable picture between them. Rows and columns count from 1, row first.
#pragma once
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/palette.h"

class VtScreen;

namespace e2e {

inline constexpr int kTimeoutMs = 10000;  // the bound of every wait

// Where one of the child's standard streams goes.
enum class Stream : uint8_t {
  Pty,   // the pseudo-terminal (with no_tty: a pipe, as Pipe)
  Pipe,  // a pipe to the harness: send() feeds stdin, out_bytes()/err_bytes() capture
  File,  // the file named in in_file / out_file / err_file
  Null,  // /dev/null
};

// The child gets a fresh environment: PATH, HOME=/tmp, LANG and LC_ALL C.UTF-8, TERM,
// COLORTERM, the sanitizer options of the test run, then `env`.
struct Options {
  std::string program;             // path of the program
  std::vector<std::string> args;   // arguments after the program name
  std::string cwd;                 // working directory; empty: the harness's own
  int rows = 25, cols = 80;        // size of the terminal
  int xpixel = 0, ypixel = 0;      // its window's pixels as the pty tells them (0: unknown)
  std::string term = "xterm-256color";  // TERM; empty leaves it unset
  std::optional<std::string> colorterm;  // COLORTERM; nullopt leaves it unset
  std::vector<std::string> env;    // further "NAME=value" entries, overriding the above
  Stream in = Stream::Pty, out = Stream::Pty, err = Stream::Pty;
  std::string in_file, out_file, err_file;  // for Stream::File
  // No terminal at all: a new session without a controlling tty, every Pty stream
  // becomes a pipe. The screen then stays empty.
  bool no_tty = false;
  // The terminal is a code page 437 client (a BBS caller's): what the program writes is
  // read as code page 437 bytes, bold makes colours 30-37 bright (tests/support/vt_screen.h).
  bool cp437 = false;
  // The terminal answers nothing (no cursor reports, no device attributes): a test that
  // plays a terminal of its own sends the answers itself.
  bool silent = false;
  // What the terminal shows before the program starts (a shell's prompt and command),
  // written to the screen before the program can ask where the cursor is.
  std::string shown_before;
};

// A colour as the terminal holds it, and its RGB value.
struct Colour {
  bool is_default = false;  // the terminal's default colour (SGR 39 / 49 or none sent)
  bool indexed = false;     // a palette index (SGR 30-37, 90-97, 38;5;n), else RGB
  int index = -1;           // the palette index when indexed
  Rgb rgb{0, 0, 0};         // indexed colours resolved through the xterm table
};

struct Cell {
  std::string glyph;   // UTF-8; an erased cell reads as " "
  bool erased = false; // nothing was written there since it was cleared
  int width = 1;
  Colour fg, bg;
  bool blink = false, bold = false, reverse = false, underline = false;
};

struct Cursor {
  int row = 1, col = 1;  // 1-based
  bool visible = true;
};

// The RGB value of xterm palette entry `index`: 0-15 xterm's standard colours, 16-231
// the 6x6x6 cube, 232-255 the grey ramp.
Rgb xterm_palette(int index);

// Same flags and control characters.
bool same_tty_mode(const termios& a, const termios& b);

// Bytes of the named keys, as an xterm sends them.
namespace key {
inline constexpr std::string_view Up = "\x1b[A", Down = "\x1b[B", Right = "\x1b[C",
                                  Left = "\x1b[D", Home = "\x1b[H", End = "\x1b[F",
                                  PageUp = "\x1b[5~", PageDown = "\x1b[6~",
                                  Insert = "\x1b[2~", Delete = "\x1b[3~", Enter = "\r",
                                  Backspace = "\x7f", Tab = "\t", CtrlC = "\x03",
                                  F1 = "\x1bOP", F2 = "\x1bOQ", F3 = "\x1bOR",
                                  F4 = "\x1bOS", F5 = "\x1b[15~", F10 = "\x1b[21~",
                                  F11 = "\x1b[23~", F12 = "\x1b[24~";
}  // namespace key

class Harness {
 public:
  explicit Harness(const Options& opt);
  ~Harness();  // kills the child if it still runs
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // False when the program could not be started (the reason is in error()).
  bool started() const { return pid_ > 0; }
  const std::string& error() const { return error_; }
  int pid() const { return pid_; }

  // --- Input -----------------------------------------------------------------------
  // Raw bytes to the program's standard input (the pty or the stdin pipe).
  void send(std::string_view bytes);
  // A lone Esc, then a pause longer than the key decoder's Esc timeout, so that it is
  // not taken as the start of a sequence.
  void send_esc();
  // Ends the stdin pipe (end of input).
  void close_input();
  // Closes the pseudo-terminal's master side, as a modem line hanging up: the program's
  // reads and writes on it then fail.
  void hang_up();

  // --- Waiting: each returns false when the bound passed first -----------------------
  // Until pred() holds, checked after every chunk of output. Gives up early once the
  // child has ended and everything it wrote has been read.
  bool wait_until(const std::function<bool()>& pred, int timeout_ms = kTimeoutMs);
  // Until the screen shows `text` somewhere (within one row).
  bool wait_text(std::string_view text, int timeout_ms = kTimeoutMs);
  // Until no output came for quiet_ms.
  bool wait_quiet(int quiet_ms = 200, int timeout_ms = kTimeoutMs);
  // Until the child has ended and all its output is read.
  bool wait_exit(int timeout_ms = kTimeoutMs);
  // Reads what is there without waiting.
  void pump() { pump_once(0); }

  // --- The terminal ------------------------------------------------------------------
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  Cell cell(int row, int col) const;
  std::string row_text(int row) const;  // every glyph of the row, trailing blanks kept
  std::string screen_text() const;      // all rows, each ended by '\n'
  bool contains(std::string_view text) const;
  Cursor cursor() const;
  bool altscreen() const;
  int bells() const;
  // Resizes the terminal (libvterm) and the pty, its window now xpixel x ypixel pixels
  // (0: unknown); the kernel sends SIGWINCH.
  void resize(int rows, int cols, int xpixel = 0, int ypixel = 0);
  // Bytes into the terminal as if something else had written them (a shell's message,
  // a clear), so a test can see whether the program repaints.
  void feed_terminal(std::string_view bytes);
  // The pty's line settings now (as the program set or left them), and as they were
  // before the program started.
  termios tty_mode() const;
  const termios& tty_initial() const { return initial_mode_; }

  // --- Bytes -------------------------------------------------------------------------
  const std::string& output() const { return pty_bytes_; }  // all the pty received
  const std::string& out_bytes() const { return out_bytes_; }  // stdout pipe
  const std::string& err_bytes() const { return err_bytes_; }  // stderr pipe

  // --- Exit status -------------------------------------------------------------------
  bool exited() const { return exited_; }
  int exit_code() const { return exit_code_; }      // -1 unless it ended by exit
  int exit_signal() const { return exit_signal_; }  // 0 unless a signal ended it

 private:
  struct Fd {
    int fd = -1;
    bool eof = false;
  };
  void start(const Options& opt);
  bool pump_once(int wait_ms);  // true when any byte came
  void read_fd(Fd& f, std::string& into, bool to_vterm);
  void reap();
  bool finished() const;  // ended, and its output read (or the drain bound passed)
  bool write_all(int fd, std::string_view bytes);

  int pid_ = -1;
  std::string error_;
  Fd master_, out_pipe_, err_pipe_;
  int in_pipe_ = -1;  // write end
  std::unique_ptr<VtScreen> vt_;
  int rows_ = 25, cols_ = 80;
  bool cp437_ = false;
  termios initial_mode_{};
  std::string pty_bytes_, out_bytes_, err_bytes_;
  size_t vt_fed_ = 0;  // bytes of pty_bytes_ that libvterm has been given
  bool exited_ = false;
  int exit_code_ = -1, exit_signal_ = 0;
  std::chrono::steady_clock::time_point exit_time_;
};

}  // namespace e2e
