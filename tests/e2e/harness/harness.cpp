// The pseudo-terminal, the child process and the libvterm screen behind Harness.
#include "tests/e2e/harness/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <utmp.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "console/keys.h"
#include "tests/support/utf8.h"
#include "tests/support/vt_screen.h"

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Stops at 0 because poll() takes a negative timeout as waiting without end. Less than a
// millisecond also counts as 0.
int ms_left(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return int(std::max<long long>(0, left.count()));
}

Clock::time_point after_ms(int ms) { return Clock::now() + std::chrono::milliseconds(ms); }

// After the child ended, how long to wait for the last of its output before giving up
// (a descendant may still hold the pty open).
constexpr int kDrainMs = 1000;

constexpr Rgb kXterm16[16] = {
    {0x00, 0x00, 0x00}, {0xcd, 0x00, 0x00}, {0x00, 0xcd, 0x00}, {0xcd, 0xcd, 0x00},
    {0x00, 0x00, 0xee}, {0xcd, 0x00, 0xcd}, {0x00, 0xcd, 0xcd}, {0xe5, 0xe5, 0xe5},
    {0x7f, 0x7f, 0x7f}, {0xff, 0x00, 0x00}, {0x00, 0xff, 0x00}, {0xff, 0xff, 0x00},
    {0x5c, 0x5c, 0xff}, {0xff, 0x00, 0xff}, {0x00, 0xff, 0xff}, {0xff, 0xff, 0xff},
};

// `default_flag` selects the foreground or background bit, so one function serves both sides. An
// indexed colour gets its palette RGB as well, so tests can compare either form.
Colour convert(const VTermColor& c, uint8_t default_flag) {
  Colour out;
  out.is_default = (c.type & default_flag) != 0;
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    out.indexed = true;
    out.index = c.indexed.idx;
    out.rgb = xterm_palette(c.indexed.idx);
  } else {
    out.rgb = {c.rgb.red, c.rgb.green, c.rgb.blue};
  }
  return out;
}

// read_fd() reads until the descriptor would block, so a blocking one would hang it. Close-on-exec
// keeps these ends out of children started later, which could otherwise hold a pipe open.
void set_nonblocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// The fresh environment: only what makes a run repeatable, then the caller's entries.
std::vector<std::string> make_env(const Options& opt) {
  std::vector<std::string> env = {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=/tmp",
                                  "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  if (!opt.term.empty()) env.push_back("TERM=" + opt.term);
  if (opt.colorterm) env.push_back("COLORTERM=" + *opt.colorterm);
  // The sanitizers' settings of the test run reach the programs under test.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
  for (const std::string& extra : opt.env) {
    // The name keeps its `=`, so an entry for TERM= replaces TERM and leaves TERMINFO alone.
    std::string name = extra.substr(0, extra.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
    env.push_back(extra);
  }
  return env;
}

// The pointers lead into the strings of `v`, which must outlive the result and stay unchanged.
// execve() needs the closing null.
std::vector<char*> c_strings(std::vector<std::string>& v) {
  std::vector<char*> out;
  for (std::string& s : v) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// In the child: puts one standard stream in place. `pipe_end` is the child's end of the
// stream's pipe (or -1).
void child_stream(int target, Stream s, int pipe_end, const std::string& file) {
  int fd = -1;
  if (s == Stream::Pipe) fd = pipe_end;
  if (s == Stream::File)
    fd = target == 0 ? open(file.c_str(), O_RDONLY)
                     : open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (s == Stream::Null) fd = open("/dev/null", target == 0 ? O_RDONLY : O_WRONLY);
  // dup2() gives a copy without close-on-exec, so it survives execve() while the pipe ends
  // themselves do not. A Pty stream is left as login_tty() set it.
  if (s != Stream::Pty && fd >= 0) dup2(fd, target);
}

}  // namespace

// Indexes 16 to 231 form a 6x6x6 cube and 232 to 255 a grey ramp. Index 208 gives i = 192, levels
// 5, 2 and 0, so {255, 135, 0}; the greys run from 8 to 238.
Rgb xterm_palette(int index) {
  index &= 255;
  if (index < 16) return kXterm16[index];
  if (index < 232) {
    static constexpr uint8_t kLevels[6] = {0, 95, 135, 175, 215, 255};
    int i = index - 16;
    return {kLevels[i / 36], kLevels[i / 6 % 6], kLevels[i % 6]};
  }
  auto grey = uint8_t(8 + 10 * (index - 232));
  return {grey, grey, grey};
}

Harness::Harness(const Options& opt)
    : vt_(std::make_unique<VtScreen>(opt.rows, opt.cols,
                                     opt.cp437 ? test_support::Cp437Client::Bbs
                                               : test_support::Cp437Client::None)),
      rows_(opt.rows),
      cols_(opt.cols),
      cp437_(opt.cp437) {
  signal(SIGPIPE, SIG_IGN);  // a child that ended must not kill the test with a write
  // What the terminal answers (cursor reports and the like) goes back to the program.
  vt_->on_reply([this, silent = opt.silent](std::string_view s) {
    if (master_.fd >= 0 && !silent) {
      ssize_t r = write(master_.fd, s.data(), s.size());
      (void)r;
    }
  });
  // Fed before the child exists, so this content is on the screen ahead of the program's first
  // byte.
  vt_->feed(opt.shown_before);
  start(opt);
}

Harness::~Harness() {
  // A child already reaped is left alone, as its number may belong to another process by now. One
  // still running is killed and then waited for, so no zombie stays behind.
  if (pid_ > 0 && !exited_) {
    kill(-pid_, SIGKILL);  // the child leads its own process group
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  for (int fd : {master_.fd, out_pipe_.fd, err_pipe_.fd, in_pipe_})
    if (fd >= 0) close(fd);
}

// Prepares pipes, arguments and pty, forks, and leaves the parent with its own ends. Each setup
// failure lands in error_ and prevents the fork.
void Harness::start(const Options& opt) {
  // Without a terminal, streams meant for the pty become pipes; File and Null stay as asked.
  auto mode = [&](Stream s) { return opt.no_tty && s == Stream::Pty ? Stream::Pipe : s; };
  Stream in = mode(opt.in), out = mode(opt.out), err = mode(opt.err);
  int in_p[2] = {-1, -1}, out_p[2] = {-1, -1}, err_p[2] = {-1, -1};
  // Without close-on-exec the child would keep the write end of its own input pipe and could not
  // see end of file after close_input().
  if (in == Stream::Pipe && pipe2(in_p, O_CLOEXEC) != 0) error_ = "pipe failed";
  if (out == Stream::Pipe && pipe2(out_p, O_CLOEXEC) != 0) error_ = "pipe failed";
  if (err == Stream::Pipe && pipe2(err_p, O_CLOEXEC) != 0) error_ = "pipe failed";

  std::vector<std::string> args = {opt.program};
  args.insert(args.end(), opt.args.begin(), opt.args.end());
  std::vector<std::string> env = make_env(opt);
  // Built before the fork, so the child has its argument arrays ready and need not allocate them.
  std::vector<char*> argv = c_strings(args), envp = c_strings(env);

  int master = -1, slave = -1;
  struct winsize ws {};
  ws.ws_row = uint16_t(opt.rows);
  ws.ws_col = uint16_t(opt.cols);
  ws.ws_xpixel = uint16_t(opt.xpixel);
  ws.ws_ypixel = uint16_t(opt.ypixel);
  if (!opt.no_tty && error_.empty()) {
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) error_ = "openpty failed";
    // Taken before the program runs, so the settings it leaves behind can be compared with these.
    if (slave >= 0) tcgetattr(slave, &initial_mode_);
  }
  pid_t pid = -1;
  if (error_.empty()) pid = fork();
  if (pid == 0) {
    // The new session also makes the child a group leader, which the destructor's kill(-pid_)
    // relies on.
    if (opt.no_tty) setsid();
    if (!opt.no_tty) {
      close(master);
      login_tty(slave);  // a new session with the pty as its controlling terminal
    }
    // Comes before the streams are opened, so relative file names are resolved in `cwd`. _exit()
    // skips the exit handlers and buffered output copied from the test process.
    if (!opt.cwd.empty() && chdir(opt.cwd.c_str()) != 0) _exit(126);
    // Has to follow login_tty(), which points all three standard streams at the pty; this then
    // redirects those that go elsewhere.
    child_stream(0, in, in_p[0], opt.in_file);
    child_stream(1, out, out_p[1], opt.out_file);
    child_stream(2, err, err_p[1], opt.err_file);
    execve(argv[0], argv.data(), envp.data());
    const char msg[] = "e2e harness: exec failed\n";
    ssize_t r = write(2, msg, sizeof msg - 1);
    (void)r;
    _exit(127);
  }
  // The parent must drop the child's ends: while it held a write end itself, reading would not
  // reach end of file.
  for (int fd : {in_p[0], out_p[1], err_p[1], slave})
    if (fd >= 0) close(fd);
  // Also reached when an earlier step failed and nothing was forked; that first message is then
  // kept.
  if (pid < 0) {
    if (error_.empty()) error_ = std::string("fork failed: ") + std::strerror(errno);
    for (int fd : {in_p[1], out_p[0], err_p[0], master})
      if (fd >= 0) close(fd);
    return;
  }
  pid_ = pid;
  // A stream that does not exist starts at end of file, so pump_once() skips it and finished()
  // does not wait for it.
  master_ = {master, master < 0};
  out_pipe_ = {out_p[0], out_p[0] < 0};
  err_pipe_ = {err_p[0], err_p[0] < 0};
  in_pipe_ = in_p[1];
  for (int fd : {master_.fd, out_pipe_.fd, err_pipe_.fd, in_pipe_})
    if (fd >= 0) set_nonblocking(fd);
}

// --- Reading the child's output -------------------------------------------------------

void Harness::read_fd(Fd& f, std::string& into, bool to_vterm) {
  // Drains the descriptor until it would block, so one call may take in many buffers.
  char buf[4096];
  for (;;) {
    ssize_t n = read(f.fd, buf, sizeof buf);
    if (n > 0) {
      into.append(buf, size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    f.eof = true;  // end of file, or EIO once the pty's other side is closed
    break;
  }
  if (!to_vterm) return;
  // libvterm 0.1.4 shows a character whose bytes arrive in two writes as replacement
  // characters, one a byte, which shifts the rest of the row: a cut-off tail waits.
  size_t end = f.eof || cp437_ ? pty_bytes_.size() : test_support::utf8_whole(pty_bytes_, vt_fed_);
  // vt_fed_ counts the bytes already shown. With an `A` and two bytes of a three-byte glyph at
  // hand, only the `A` is fed; the glyph follows once its last byte is in.
  vt_->feed(std::string_view(pty_bytes_).substr(vt_fed_, end - vt_fed_));
  vt_fed_ = end;
}

// Does one round of waiting, reading and reaping, and tells whether any stream brought new bytes.
// The waiting methods are built on it.
bool Harness::pump_once(int wait_ms) {
  struct Source {
    Fd* f;
    std::string* into;
    bool to_vterm;
  } sources[] = {{&master_, &pty_bytes_, true},
                 {&out_pipe_, &out_bytes_, false},
                 {&err_pipe_, &err_bytes_, false}};
  pollfd fds[3];
  Source* which[3];
  nfds_t n = 0;
  for (Source& s : sources) {
    if (s.f->eof) continue;
    fds[n] = {s.f->fd, POLLIN, 0};
    which[n++] = &s;
  }
  size_t before = pty_bytes_.size() + out_bytes_.size() + err_bytes_.size();
  // With all streams at their end n is 0 and poll() merely sleeps, which keeps the loops that wait
  // for the exit from spinning.
  if (poll(fds, n, wait_ms) > 0) {
    // Any event leads to a read, not just POLLIN: a hang-up may come alone, and it is the read
    // that sets eof.
    for (nfds_t i = 0; i < n; ++i)
      if (fds[i].revents) read_fd(*which[i]->f, *which[i]->into, which[i]->to_vterm);
  }
  reap();
  return pty_bytes_.size() + out_bytes_.size() + err_bytes_.size() != before;
}

// Collects the exit status without blocking, and once only, since the pid is no longer ours
// afterwards. exit_time_ starts the kDrainMs limit used by finished().
void Harness::reap() {
  if (pid_ <= 0 || exited_) return;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return;
  exited_ = true;
  exit_time_ = Clock::now();
  if (WIFEXITED(status)) exit_code_ = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) exit_signal_ = WTERMSIG(status);
}

// The child's exit is not enough, because its last output may still be unread. A program that was
// not started counts as finished.
bool Harness::finished() const {
  if (pid_ <= 0) return true;
  if (!exited_) return false;
  bool drained = master_.eof && out_pipe_.eof && err_pipe_.eof;
  return drained || Clock::now() - exit_time_ > std::chrono::milliseconds(kDrainMs);
}

// --- Waiting ----------------------------------------------------------------------------

bool Harness::wait_until(const std::function<bool()>& pred, int timeout_ms) {
  // The condition is tested at least once, after a read that does not wait, even with a timeout of
  // 0.
  auto deadline = after_ms(timeout_ms);
  for (;;) {
    pump_once(0);
    if (pred()) return true;
    // Comes after the test of the condition, so the last screen of an ended program can still
    // satisfy it.
    if (finished() || ms_left(deadline) == 0) return false;
    // Short slices, because the condition may depend on something that does not wake poll().
    pump_once(std::min(ms_left(deadline), 20));
  }
}

bool Harness::wait_text(std::string_view text, int timeout_ms) {
  return wait_until([&] { return contains(text); }, timeout_ms);
}

// Bytes on any stream restart the quiet period. An ended program counts as quiet; false means
// output kept coming until the timeout.
bool Harness::wait_quiet(int quiet_ms, int timeout_ms) {
  auto deadline = after_ms(timeout_ms);
  auto quiet_since = Clock::now();
  for (;;) {
    if (pump_once(std::min({ms_left(deadline), quiet_ms, 20}))) quiet_since = Clock::now();
    if (Clock::now() - quiet_since >= std::chrono::milliseconds(quiet_ms)) return true;
    if (finished()) return true;  // nothing more will come
    if (ms_left(deadline) == 0) return false;
  }
}

// Goes on reading while it waits, as a child blocked on a full pipe would not end. The result is
// the exit itself, even if the output was cut off by the drain limit.
bool Harness::wait_exit(int timeout_ms) {
  auto deadline = after_ms(timeout_ms);
  while (!finished() && ms_left(deadline) > 0) pump_once(std::min(ms_left(deadline), 20));
  return exited_;
}

// --- Input ------------------------------------------------------------------------------

bool Harness::write_all(int fd, std::string_view bytes) {
  auto deadline = after_ms(kTimeoutMs);
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(size_t(n));
      continue;
    }
    // A full buffer or an interrupted call is tried again until the deadline; other errors end the
    // write.
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    if (ms_left(deadline) == 0) return false;
    pump_once(5);  // the program may be waiting for its own output to be read
  }
  return true;
}

void Harness::send(std::string_view bytes) {
  // An input pipe takes precedence over the pty. When neither is open the bytes are dropped.
  int fd = in_pipe_ >= 0 ? in_pipe_ : master_.fd;
  if (fd >= 0) write_all(fd, bytes);
  pump_once(0);
}

void Harness::send_esc() {
  send("\x1b");
  // Waits past the program's ESC timeout, so that a key sent next is not joined with this ESC into
  // one sequence.
  auto until = after_ms(3 * kEscTimeoutMs + 30);
  while (ms_left(until) > 0) pump_once(std::min(ms_left(until), 20));
}

void Harness::hang_up() {
  if (master_.fd >= 0) close(master_.fd);
  // Marked as ended, so finished() does not wait for the pty, and -1 keeps the destructor from
  // closing the number again.
  master_ = {-1, true};
}

void Harness::close_input() {
  if (in_pipe_ >= 0) close(in_pipe_);
  // The reset prevents a second close and stops send() from using the old number.
  in_pipe_ = -1;
}

// --- The terminal -----------------------------------------------------------------------

Cell Harness::cell(int row, int col) const {
  Cell out;
  // A position outside the screen yields a default Cell instead of a libvterm read out of range.
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return out;
  const VTermScreenCell c = vt_->full_cell(row, col);
  // An erased cell reads as a space in the text, with `erased` telling it from a written one.
  if (c.chars[0] == 0) {
    out.glyph = " ";
    out.erased = true;
  }
  // libvterm marks the right half of a double-width character with -1. It adds nothing to the
  // glyph, so row_text() holds the character once.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i)
    if (c.chars[i] != uint32_t(-1)) test_support::append_utf8(out.glyph, c.chars[i]);
  out.width = c.width;
  out.fg = convert(c.fg, VTERM_COLOR_DEFAULT_FG);
  out.bg = convert(c.bg, VTERM_COLOR_DEFAULT_BG);
  out.blink = c.attrs.blink;
  out.bold = c.attrs.bold;
  out.reverse = c.attrs.reverse;
  out.underline = c.attrs.underline != 0;
  return out;
}

std::string Harness::row_text(int row) const {
  std::string s;
  for (int col = 1; col <= cols_; ++col) s += cell(row, col).glyph;
  return s;
}

std::string Harness::screen_text() const {
  std::string s;
  for (int row = 1; row <= rows_; ++row) s += row_text(row) + "\n";
  return s;
}

// Looks at one row at a time, so text that wraps onto the next row is not found.
bool Harness::contains(std::string_view text) const {
  for (int row = 1; row <= rows_; ++row)
    if (row_text(row).find(text) != std::string::npos) return true;
  return false;
}

Cursor Harness::cursor() const {
  return {vt_->cursor_row(), vt_->cursor_col(), vt_->cursor_visible()};
}

bool Harness::altscreen() const { return vt_->altscreen(); }
int Harness::bells() const { return vt_->bells(); }

void Harness::resize(int rows, int cols, int xpixel, int ypixel) {
  pump_once(0);  // what was sent for the old size lands on the old size
  rows_ = rows;
  cols_ = cols;
  vt_->resize(rows, cols);
  // The screen has its new size before the ioctl signals the program, so the redraw lands on the
  // right size.
  if (master_.fd >= 0) {
    struct winsize ws {};
    ws.ws_row = uint16_t(rows);
    ws.ws_col = uint16_t(cols);
    ws.ws_xpixel = uint16_t(xpixel);
    ws.ws_ypixel = uint16_t(ypixel);
    ioctl(master_.fd, TIOCSWINSZ, &ws);
  }
}

void Harness::feed_terminal(std::string_view bytes) {
  // Output already waiting goes first, to keep the order. The bytes fed here bypass pty_bytes_ and
  // do not count as the program's output.
  pump_once(0);
  vt_->feed(bytes);
}

termios Harness::tty_mode() const {
  // Stays all zero once the pty is closed or if there was none.
  termios t{};
  if (master_.fd >= 0) tcgetattr(master_.fd, &t);  // Linux: the settings of the pair
  return t;
}

// Compares the flags and control characters; line speeds do not count as a difference.
bool same_tty_mode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace e2e
