// Starts the console as the command line asks: the user's terminal or a BBS door's line.
#include "door/door.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "door/cp437_backend.h"
#include "door/drop_file.h"
#include "console/terminal.h"
#include "console/terminal_backend.h"

namespace {

constexpr int kDoorIdleMinutes = 5;
constexpr int64_t kMinuteMs = 60000;
constexpr size_t kMaxDropFile = 64 * 1024;  // the longest layout has 52 short lines
constexpr int kDoorFailed = 1;
// The closing screen stays for the caller 10 seconds, a sixth of a minute, unless a key
// ends it sooner.
constexpr int64_t kClosingWaitsPerMinute = 6;
constexpr std::string_view kNoAnsiLine =
    "Sorry, this program needs ANSI: switch your terminal to ANSI and call again.\r\n";

int64_t minute_ms() {
  const char* v = std::getenv("ZRX_MINUTE_MS");
  if (!v || !*v) return kMinuteMs;
  char* end = nullptr;
  const long long n = std::strtoll(v, &end, 10);
  return *end == '\0' && n > 0 && n <= kMinuteMs ? n : kMinuteMs;
}

ConsoleStart refused(const std::string& file, const std::string& why) {
  return {kDoorFailed, file + ": " + why};
}

// The drop file's text, or why it cannot be had. It is opened without waiting, so a
// FIFO or a device in its place is refused instead of holding the door in open().
std::optional<std::string> read_drop_file(const std::string& path, std::string& why) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    why = "is not a regular file";
    return std::nullopt;
  }
  std::string text(kMaxDropFile, '\0');
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      why = "cannot be read";
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  text.resize(got);
  return text;
}

bool is_socket(int fd) {
  struct stat st {};
  return fd >= 0 && fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

// Why a socket cannot be a caller's line (one listening for calls, or not a stream), or
// empty.
std::string socket_problem(int fd) {
  int type = 0, listening = 0;
  socklen_t len = sizeof type;
  if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) != 0 || type != SOCK_STREAM)
    return "the socket " + std::to_string(fd) + " is not a stream (TCP) connection";
  len = sizeof listening;
  if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &len) == 0 && listening)
    return "the socket " + std::to_string(fd) +
           " is one that listens for calls, not a caller's connection";
  return "";
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

ConsoleStart start_door(Flavor flavor, const ConsoleOptions& o) {
  std::string why;
  const std::optional<std::string> text = read_drop_file(o.door_file, why);
  if (!text) return refused(o.door_file, why);
  const DropResult r = drop_parse(o.door_file, *text);
  if (!r.ok) return refused(o.door_file, r.error);
  if (r.file.comm == DropComm::Serial)
    return refused(o.door_file, "the caller is on a serial line, which a door here cannot open; "
                                "set the door up for standard I/O or a socket");
  const bool socket = r.file.comm == DropComm::Socket && is_socket(r.file.handle);
  if (socket) {
    const std::string problem = socket_problem(r.file.handle);
    if (!problem.empty()) return refused(o.door_file, problem);
  }
  const int in = socket ? r.file.handle : 0, out = socket ? r.file.handle : 1;
  if (!r.file.ansi) {
    write_all(out, kNoAnsiLine);
    return {0, ""};
  }
  // A caller whose line takes no output for the idle limit is as gone as one who types
  // nothing for that long.
  const int idle = o.idle_minutes.value_or(kDoorIdleMinutes);
  term_use_line(in, out, idle > 0 ? static_cast<int>(idle * minute_ms()) : -1);
  const int closing_wait_ms = static_cast<int>(minute_ms() / kClosingWaitsPerMinute);
  console_init(flavor,
               make_cp437_backend(Cp437Line{socket, Cp437Display::BbsClient, closing_wait_ms}));
  console_set_limits(idle, r.file.minutes_left, minute_ms());
  return {};
}

}  // namespace

ConsoleStart console_start(Flavor flavor, const ConsoleOptions& o) {
  if (!o.door_file.empty()) return start_door(flavor, o);
  if (o.charset == Charset::Cp437)
    console_init(flavor, make_cp437_backend(Cp437Line{false, Cp437Display::LocalTerminal}));
  else if (o.charset == Charset::Ascii) console_init(flavor, make_terminal_backend(ascii_glyph_set()));
  else if (o.charset == Charset::Utf8) console_init(flavor, make_terminal_backend(utf8_glyph_set()));
  else console_init(flavor);
  if (o.idle_minutes.value_or(0) > 0) console_set_limits(*o.idle_minutes, -1, minute_ms());
  return {};
}
