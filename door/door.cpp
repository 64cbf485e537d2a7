// Starts the console as the command line asks: the user's terminal or a BBS door's line.
#include "door/door.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/console.h"
#include "door/cp437_backend.h"
#include "door/drop_file.h"
#include "console/terminal.h"
#include "console/terminal_backend.h"
#include "pc/visible_text.h"

namespace {

constexpr int kDoorIdleMinutes = 5;
constexpr int64_t kMinuteMs = 60000;
constexpr size_t kMaxDropFile = 64 * 1024;  // the longest layout has 52 short lines
constexpr int kDoorFailed = 1;
constexpr std::string_view kNoAnsiLine =
    "Sorry, this program needs ANSI: switch your terminal to ANSI and call again.\r\n";

int64_t minute_ms() {
  const char* v = std::getenv("ZRX_MINUTE_MS");
  if (!v || !*v) return kMinuteMs;
  char* end = nullptr;
  const long long n = std::strtoll(v, &end, 10);
  return *end == '\0' && n > 0 && n <= kMinuteMs ? n : kMinuteMs;
}

[[noreturn]] void refuse(const std::string& file, const std::string& why) {
  std::fprintf(stderr, "%s: %s: %s\n", visible_text(program_invocation_short_name).c_str(),
               visible_text(file).c_str(), visible_text(why).c_str());
  std::exit(kDoorFailed);
}

std::string read_drop_file(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) refuse(path, std::strerror(errno));
  std::string text(kMaxDropFile, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), f));
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) refuse(path, "cannot be read");
  return text;
}

bool is_socket(int fd) {
  struct stat st {};
  return fd >= 0 && fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void start_door(Flavor flavor, const ConsoleOptions& o) {
  const DropResult r = drop_parse(o.door_file, read_drop_file(o.door_file));
  if (!r.ok) refuse(o.door_file, r.error);
  if (r.file.comm == DropComm::Serial)
    refuse(o.door_file, "the caller is on a serial line, which a door here cannot open; "
                        "set the door up for standard I/O or a socket");
  const bool socket = r.file.comm == DropComm::Socket && is_socket(r.file.handle);
  const int in = socket ? r.file.handle : 0, out = socket ? r.file.handle : 1;
  if (!r.file.ansi) {
    write_all(out, kNoAnsiLine);
    std::exit(0);
  }
  // A caller whose socket takes no output for the idle limit is as gone as one who types
  // nothing for that long.
  const int idle = o.idle_minutes.value_or(kDoorIdleMinutes);
  term_use_line(in, out, socket && idle > 0 ? static_cast<int>(idle * minute_ms()) : -1);
  console_init(flavor, make_cp437_backend(Cp437Line{socket, Cp437Display::BbsClient}));
  console_set_limits(idle, r.file.minutes_left, minute_ms());
}

}  // namespace

void console_start(Flavor flavor, const ConsoleOptions& o) {
  if (!o.door_file.empty()) return start_door(flavor, o);
  if (o.charset == Charset::Cp437)
    console_init(flavor, make_cp437_backend(Cp437Line{false, Cp437Display::LocalTerminal}));
  else if (o.charset == Charset::Ascii) console_init(flavor, make_terminal_backend(ascii_glyph_set()));
  else if (o.charset == Charset::Utf8) console_init(flavor, make_terminal_backend(utf8_glyph_set()));
  else console_init(flavor);
  if (o.idle_minutes.value_or(0) > 0) console_set_limits(*o.idle_minutes, -1, minute_ms());
}
