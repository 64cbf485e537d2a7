// Helpers of the door tests: a program run as a BBS door in a folder of its own, with a
// drop file there and its terminal a code page 437 client; a scripted telnet client on
// the other end of a socket; and the comparison of two screens cell for cell.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness/harness.h"
#include "tests/e2e/pc_cells.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf8.h"
#include "tests/support/vt_screen.h"

namespace door_e2e {

// A DOOR32.SYS: comm type, handle, minutes left, emulation (0 ASCII, 1 ANSI).
inline std::string door32(int comm, int handle, int minutes, int emulation) {
  return std::to_string(comm) + "\r\n" + std::to_string(handle) +
         "\r\n38400\r\nSynchronet 3.19\r\n7\r\nJean Tremblay\r\nTarnwolf\r\n20\r\n" +
         std::to_string(minutes) + "\r\n" + std::to_string(emulation) + "\r\n2\r\n";
}

struct DoorOptions {
  const char* program = "zrx_app";
  std::string drop = door32(0, 0, 60, 1);  // the drop file's text
  std::string drop_name = "DOOR32.SYS";
  std::vector<std::string> args;           // after --door FILE
  std::vector<std::string> env;
  std::string app_file;                    // ZYRNOX.APP before the run; "": none
  e2e::Stream stream = e2e::Stream::Pty;   // standard input and output
};

// One door run in its own folder: the drop file there, the program started with
// --door on it, its pseudo-terminal read as a code page 437 client.
class DoorRun {
 public:
  explicit DoorRun(const DoorOptions& o) : h(options(dir_, o)) {}
  std::string app_file() const { return test_support::read_file(dir_.file("ZYRNOX.APP")); }
  bool app_file_exists() const { return std::filesystem::exists(dir_.file("ZYRNOX.APP")); }

 private:
  static e2e::Options options(const test_support::TempDir& dir, const DoorOptions& o) {
    test_support::write_file(dir.file(o.drop_name), o.drop);
    if (!o.app_file.empty()) test_support::write_file(dir.file("ZYRNOX.APP"), o.app_file);
    e2e::Options opt;
    opt.program = std::string(ZRX_BINARY_DIR "/") + o.program;
    opt.args = {"--door", dir.file(o.drop_name)};
    opt.args.insert(opt.args.end(), o.args.begin(), o.args.end());
    opt.cwd = dir.path();
    opt.cp437 = true;
    opt.term = "ansi-bbs";  // whatever the board says: the door sends code page 437
    opt.env = o.env;
    opt.in = opt.out = o.stream;
    return opt;
  }
  test_support::TempDir dir_{"zrx-door"};

 public:
  e2e::Harness h;
};

// Empty when the door's code page 437 screen shows what the local UTF-8 run shows, cell
// for cell (glyph and PC colours) and cursor; else the first difference.
inline std::string screen_difference(const e2e::Harness& local, const e2e::Harness& door) {
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const e2e::Cell a = local.cell(r, c), b = door.cell(r, c);
      const std::string at = "row " + std::to_string(r) + " col " + std::to_string(c);
      if (a.glyph != b.glyph) return at + ": '" + a.glyph + "' locally, '" + b.glyph + "' in the door";
      if (e2e::pc_attr(a) != e2e::bbs_attr(b))
        return at + ": colour " + std::to_string(e2e::pc_attr(a)) + " locally, " +
               std::to_string(e2e::bbs_attr(b)) + " in the door";
    }
  const e2e::Cursor a = local.cursor(), b = door.cursor();
  if (a.row != b.row || a.col != b.col || a.visible != b.visible) return "the cursor differs";
  return "";
}

// A socket pair: the door's end is inherited by the program (its number goes into the
// drop file), the test's end is closed on exec.
struct SocketPair {
  int door = -1, peer = -1;
  SocketPair() {
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) return;
    door = sv[0];
    peer = sv[1];
    fcntl(peer, F_SETFD, FD_CLOEXEC);
  }
  ~SocketPair() {
    for (int fd : {door, peer})
      if (fd >= 0) close(fd);
  }
  void close_door_end() {
    if (door >= 0) close(door);
    door = -1;
  }
};

// The caller's telnet client, scripted: what the door sends is split into telnet
// commands and data, and the data is shown on a code page 437 client's screen.
class TelnetPeer {
 public:
  explicit TelnetPeer(int fd) : fd_(fd) {}

  void send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = write(fd_, bytes.data(), bytes.size());
      if (n <= 0) return;
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  }

  // Reads what came within wait_ms; false at the end of the stream.
  bool pump(int wait_ms) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, wait_ms) <= 0) return !ended_;
    char buf[4096];
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n <= 0) {
      ended_ = true;
      return false;
    }
    raw_.append(buf, static_cast<size_t>(n));
    std::string data;
    for (ssize_t i = 0; i < n; ++i) take(static_cast<uint8_t>(buf[i]), data);
    screen.feed(data);
    data_ += data;
    return true;
  }

  bool wait_until(const std::function<bool()>& pred, int timeout_ms = e2e::kTimeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end || !pump(20)) return pred();
    }
    return true;
  }

  std::string row_text(int row) const {
    std::string s;
    for (int c = 1; c <= 80; ++c) {
      const uint32_t ch = screen.cell(row, c).ch;
      test_support::append_utf8(s, ch ? ch : ' ');
    }
    return s;
  }
  bool shows(std::string_view text) const {
    for (int r = 1; r <= 25; ++r)
      if (row_text(r).find(text) != std::string::npos) return true;
    return false;
  }

  const std::string& raw() const { return raw_; }          // every byte, commands too
  const std::string& data() const { return data_; }        // the data, 255 undoubled
  const std::vector<std::string>& commands() const { return commands_; }  // IAC x y
  bool ended() const { return ended_; }
  VtScreen screen{25, 80, test_support::Cp437Client::Bbs};

 private:
  // IAC IAC is a data 255; IAC and a verb with its option, or a lone command, is a command.
  void take(uint8_t b, std::string& data) {
    if (pending_.empty()) {
      if (b == 255) pending_ += static_cast<char>(b);
      else data += static_cast<char>(b);
      return;
    }
    pending_ += static_cast<char>(b);
    const auto verb = static_cast<uint8_t>(pending_[1]);
    if (pending_.size() == 2 && verb == 255) {
      data += '\xff';
      pending_.clear();
    } else if (pending_.size() == 3 || (pending_.size() == 2 && verb < 251)) {
      commands_.push_back(pending_);
      pending_.clear();
    }
  }

  int fd_;
  bool ended_ = false;
  std::string raw_, data_, pending_;
  std::vector<std::string> commands_;
};

}  // namespace door_e2e
