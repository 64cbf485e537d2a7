// The user's tty: raw mode and its restore, the size, timed reads, writes.
#include "console/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/start_path.h"

namespace {

int display_fd = -1;       // where frames go
int input_fd = 0;          // where keys come from
bool fixed_line = false;   // a door's line: the display is never looked for elsewhere
bool line_socket = false;  // the display is a socket: written without blocking
int line_stall_ms = -1;    // a line that takes nothing for this long is lost (-1: never)
volatile sig_atomic_t line_hung_up = 0;  // a door's line got SIGHUP: the caller is gone
bool display_lost = false;  // a write failed or stalled, or the tty read nothing
int tty_fd = -1;           // the terminal in raw mode
bool raw_on = false;
struct termios saved_mode;
struct termios raw_mode;
volatile sig_atomic_t repaint_flag = 0;
int wake_pipe[2] = {-1, -1};  // the handlers write a byte here so a wait in poll() wakes

void wake_up() {
  repaint_flag = 1;
  if (wake_pipe[1] >= 0) {
    ssize_t r = write(wake_pipe[1], "", 1);
    (void)r;
  }
}

// Prepared bytes that end synchronized output, reset the scroll region (inside a cursor
// save and restore, since the reset homes the cursor) and colours, and show the cursor;
// the signal handlers write only these.
const char kRestoreBytes[] = "\x1b[?2026l\x1b" "7\x1b[r\x1b" "8\x1b[0m\x1b[?25h";
constexpr size_t kMaxRestore = 32;
char restore_bytes[kMaxRestore];
size_t restore_length = 0;
bool restore_set = false;

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT,
                                 SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction old_actions[32];

// The kitty keyboard protocol's disambiguate mode, pushed onto the terminal's stack of
// modes while the terminal is raw and popped whenever it is given back. `keys_wanted`:
// the terminal answered the query; `keys_pushed`: the mode is on the terminal now.
constexpr char kQueryKeys[] = "\x1b[?u";
constexpr char kPushKeys[] = "\x1b[>1u";
constexpr char kPopKeys[] = "\x1b[<u";
volatile sig_atomic_t keys_wanted = 0;
volatile sig_atomic_t keys_pushed = 0;

// One write to the display; on a door's line it never blocks, so that a caller who
// stopped reading cannot hold a write (a signal handler's included).
ssize_t write_some(const char* bytes, size_t n) {
  return line_socket ? send(display_fd, bytes, n, MSG_DONTWAIT) : write(display_fd, bytes, n);
}

// The door's output as a file description of its own that never blocks: the board's
// pseudo-terminal or pipe keeps its own flags. Where it cannot be opened again the
// line stays as it was.
int nonblocking_copy(int fd) {
  if (isatty(fd) == 0) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return fd;
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  const int copy = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  return copy >= 0 ? copy : fd;
}

void write_display(const char* bytes, size_t n) {
  if (display_fd >= 0) {
    ssize_t r = write_some(bytes, n);
    (void)r;
  }
}

void push_keys() {
  if (!keys_wanted || keys_pushed) return;
  keys_pushed = 1;
  write_display(kPushKeys, sizeof kPushKeys - 1);
}

// What takes a pixel display's images off the screen (kitty graphics' delete, or an erase
// for sixel and iTerm2 images), written before the rest whenever the terminal is given back.
constexpr size_t kMaxTeardown = 64;
char teardown_bytes[kMaxTeardown];
volatile sig_atomic_t teardown_length = 0;

void write_restore_bytes() {
  if (line_hung_up || display_lost) return;
  if (teardown_length > 0) write_display(teardown_bytes, size_t(teardown_length));
  if (keys_pushed) {
    keys_pushed = 0;
    write_display(kPopKeys, sizeof kPopKeys - 1);
  }
  if (!restore_set) write_display(kRestoreBytes, sizeof kRestoreBytes - 1);
  else if (restore_length > 0) write_display(restore_bytes, restore_length);
}

// A hang-up on a door's line is the caller's carrier lost: nothing more goes out, and
// the next read reports the end of the input.
void on_line_hangup(int) {
  int saved_errno = errno;
  line_hung_up = 1;
  wake_up();
  errno = saved_errno;
}

// Termination and crash signals: restore, then let the previous action run.
void on_fatal_signal(int sig) {
  if (raw_on) {
    write_restore_bytes();
    tcsetattr(tty_fd, TCSAFLUSH, &saved_mode);
  }
  sigaction(sig, &old_actions[sig], nullptr);
  raise(sig);
}

// Ctrl+Z (typed, or kill -TSTP): restore, stop, and take the terminal back on resume.
void on_stop_signal(int) {
  int saved_errno = errno;
  if (raw_on) {
    write_restore_bytes();
    tcsetattr(tty_fd, TCSAFLUSH, &saved_mode);
  }
  signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  // Resumed here (or not stopped at all, in an orphaned process group): raw mode again.
  if (raw_on) {
    tcsetattr(tty_fd, TCSAFLUSH, &raw_mode);
    push_keys();
  }
  wake_up();
  struct sigaction sa {};
  sa.sa_handler = on_stop_signal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTSTP, &sa, nullptr);
  errno = saved_errno;
}

void on_continue_signal(int) {
  int saved_errno = errno;
  if (raw_on) {
    tcsetattr(tty_fd, TCSAFLUSH, &raw_mode);
    push_keys();
  }
  wake_up();
  errno = saved_errno;
}

void on_resize_signal(int) {
  int saved_errno = errno;
  wake_up();
  errno = saved_errno;
}

// Sets `handler` for `sig`, keeping the old action in `old` when asked, unless the
// signal was ignored at start (nohup, trap '', a script's background job): the program
// then goes on ignoring it, rather than handling it by restoring the terminal and
// re-raising a signal that does nothing.
void take_signal(int sig, void (*handler)(int), struct sigaction* old = nullptr) {
  struct sigaction scratch {};
  struct sigaction* was = old ? old : &scratch;
  if (sigaction(sig, nullptr, was) != 0 || was->sa_handler == SIG_IGN) return;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = handler;  // no SA_RESTART: a wait in poll() wakes up
  sigaction(sig, &sa, nullptr);
}

// Once: a second call would take the program's own handlers for the old actions.
void install_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    wake_pipe[0] = wake_pipe[1] = -1;
  }
  for (int sig : kFatalSignals) take_signal(sig, on_fatal_signal, &old_actions[sig]);
  if (fixed_line) take_signal(SIGHUP, on_line_hangup);
  take_signal(SIGTSTP, on_stop_signal);
  take_signal(SIGCONT, on_continue_signal);
  take_signal(SIGWINCH, on_resize_signal);
  signal(SIGPIPE, SIG_IGN);
}

// The terminal is gone (hang-up, closed pty, a caller who takes nothing): its mode put
// back at once, without waiting for output that will not drain, and nothing more sent
// or read. The console ends the session once it sees it (term_lost).
void terminal_lost() {
  if (raw_on) tcsetattr(tty_fd, TCSANOW, &saved_mode);
  raw_on = false;
  display_lost = true;
}

}  // namespace

bool term_stdin_is_tty() { return isatty(0) == 1; }
bool term_stdout_is_tty() { return isatty(1) == 1; }

void term_use_line(int in_fd, int out_fd, int stall_ms) {
  input_fd = in_fd;
  fixed_line = true;
  struct stat st {};
  line_socket = fstat(out_fd, &st) == 0 && S_ISSOCK(st.st_mode);
  display_fd = line_socket ? out_fd : nonblocking_copy(out_fd);
  line_stall_ms = stall_ms;
  install_handlers();
}

void term_set_restore_bytes(std::string_view bytes) {
  restore_length = std::min(bytes.size(), kMaxRestore);
  std::memcpy(restore_bytes, bytes.data(), restore_length);
  restore_set = true;
}

void term_set_teardown_bytes(std::string_view bytes) {
  teardown_length = 0;
  const size_t n = std::min(bytes.size(), kMaxTeardown);
  if (n > 0) std::memcpy(teardown_bytes, bytes.data(), n);
  teardown_length = sig_atomic_t(n);
}

bool term_open_display() {
  if (display_fd >= 0) return true;
  if (fixed_line) return false;
  if (isatty(1)) {
    display_fd = 1;
  } else {
    display_fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  }
  return display_fd >= 0;
}

void term_enter_raw() {
  if (raw_on) return;
  if (isatty(input_fd)) {
    tty_fd = input_fd;
  } else if (term_open_display()) {
    tty_fd = display_fd;
  } else {
    return;  // keys from a pipe and nothing to draw on: no terminal mode to set
  }
  if (tcgetattr(tty_fd, &saved_mode) != 0) return;
  raw_mode = saved_mode;
  raw_mode.c_iflag &= ~(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  raw_mode.c_oflag &= ~(OPOST);
  raw_mode.c_cflag |= CS8;
  raw_mode.c_lflag &= ~(ECHO | ICANON | IEXTEN | ISIG);
  raw_mode.c_cc[VMIN] = 1;
  raw_mode.c_cc[VTIME] = 0;
  install_handlers();
  if (tcsetattr(tty_fd, TCSAFLUSH, &raw_mode) != 0) return;
  raw_on = true;
  push_keys();
}

void term_query_keyboard_protocol() {
  // Only where the answer comes back with the keys: otherwise it would be left for the
  // shell to read.
  if (raw_on && tty_fd == 0) write_display(kQueryKeys, sizeof kQueryKeys - 1);
}

void term_use_keyboard_protocol() {
  keys_wanted = 1;
  if (raw_on) push_keys();
}

void term_restore() {
  if (!raw_on) return;
  write_restore_bytes();
  tcsetattr(tty_fd, TCSAFLUSH, &saved_mode);
  raw_on = false;
}

bool term_stop() {
  if (fixed_line || !raw_on) return false;
  raise(SIGTSTP);
  return true;
}

ZRX_START_PATH void term_end(std::string_view note) {
  term_restore();
  std::fflush(stdout);
  if (!note.empty()) std::fwrite(note.data(), 1, note.size(), stderr);
}

TermSize term_size() {
  TermSize s;
  struct winsize ws {};
  if (display_fd >= 0 && ioctl(display_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 &&
      ws.ws_col > 0) {
    s.rows = ws.ws_row;
    s.cols = ws.ws_col;
  }
  return s;
}

TermPixels term_pixels() {
  TermPixels p;
  struct winsize ws {};
  if (display_fd >= 0 && ioctl(display_fd, TIOCGWINSZ, &ws) == 0) {
    p.width = ws.ws_xpixel;
    p.height = ws.ws_ypixel;
  }
  return p;
}

ZRX_START_PATH bool term_lost() { return display_lost; }

void term_write(const char* data, size_t len) {
  if (display_fd < 0 || line_hung_up || display_lost) return;
  while (len > 0) {
    ssize_t n = write_some(data, len);
    if (n > 0) {
      data += n;
      len -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      if (line_hung_up) return;
    } else if (n < 0 && errno == EAGAIN) {
      // A door's caller who takes nothing for the stall limit is gone; the user's own
      // terminal is waited for.
      struct pollfd p {display_fd, POLLOUT, 0};
      const int wait_ms = fixed_line ? line_stall_ms : 100;
      if (poll(&p, 1, wait_ms) == 0 && fixed_line) return terminal_lost();
    } else {
      return terminal_lost();
    }
  }
}

int term_read(uint8_t* buf, int cap, int timeout_ms) {
  if (line_hung_up || display_lost) return -1;
  struct pollfd p[2] = {{input_fd, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
  int r = poll(p, wake_pipe[0] >= 0 ? 2 : 1, timeout_ms);
  if (line_hung_up) return -1;
  if (r < 0) return errno == EINTR ? 0 : -1;
  if (r == 0) return 0;
  if (wake_pipe[0] >= 0 && (p[1].revents & POLLIN)) {
    char drain[64];
    while (read(wake_pipe[0], drain, sizeof drain) > 0) {
    }
    return 0;  // a signal asked for a repaint
  }
  ssize_t n = read(input_fd, buf, static_cast<size_t>(cap));
  if (n > 0) return static_cast<int>(n);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  if (isatty(input_fd)) terminal_lost();  // a terminal that reads nothing has hung up
  return -1;
}

void term_write_stdout(const std::string& bytes) {
  std::fflush(stdout);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(1, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

ZRX_START_PATH std::string term_stdout_problem() {
  const bool failed_before = std::ferror(stdout) != 0;
  errno = 0;
  if (std::fflush(stdout) == 0 && !failed_before) return {};
  // A write that failed earlier keeps no reason; the flush gives one when it fails too.
  return errno != 0 ? std::strerror(errno) : "a write failed";
}

bool term_take_repaint() {
  if (!repaint_flag) return false;
  repaint_flag = 0;
  return true;
}
