// The record of labelled lines and its append to the application file.
#include "appform/app_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "appform/fatal.h"
#include "appform/file_error.h"

namespace {

// What decides whether a line of the record is written.
enum class When {
  Always,
  GroupYes,             // group_key
  SysopYes,             // sysop_key
  Programmer,           // rank_programming
  ProgrammerAnimation,  // rank_programming and animation_key
  Ansi,                 // rank_ansi
  Vga,                  // rank_vga
  Music,                // rank_music
  Distro,               // rank_distro
  DistroFileArea,       // rank_distro and file_area_key
  Extra,                // extra_enabled
};

using Field = std::string ApplicationAnswers::*;

struct RecordLine {
  const char* label;   // code page 437; each glyph byte ends its own literal
  When when;
  Field value;         // nullptr: a heading line
  const char* after = "";
};

// The record in its order. Glyphs: \xC3 "├", \xB3 "│", \xC0 "└".
const RecordLine kRecord[] = {
    {"Real Name : ", When::Always, &ApplicationAnswers::real_name},
    {"Handle : ", When::Always, &ApplicationAnswers::handle},
    {"Phone Number : (", When::Always, &ApplicationAnswers::phone},
    {"Date of Birth : ", When::Always, &ApplicationAnswers::birth_date},
    {"City : ", When::Always, &ApplicationAnswers::city},
    {"Previous Group and Orientation : ", When::GroupYes, &ApplicationAnswers::previous_group},
    {"Board Name : ", When::SysopYes, &ApplicationAnswers::board_name},
    {"     \xC3" "Board Number : (", When::SysopYes, &ApplicationAnswers::board_phone},
    {"     \xC3" "Board NUP : ", When::SysopYes, &ApplicationAnswers::board_nup},
    {"     \xC3" "Board Orientation : ", When::SysopYes, &ApplicationAnswers::board_orientation},
    {"     \xC3" "Board Groups Affiliations : ", When::SysopYes, &ApplicationAnswers::board_groups},
    {"     \xC3" "Board Distro : ", When::SysopYes, &ApplicationAnswers::board_distro},
    {"     \xC3" "Board Dayz of Warez : ", When::SysopYes, &ApplicationAnswers::board_days},
    {"     \xC3" "Board Capacity of Disk Drive : ", When::SysopYes, &ApplicationAnswers::board_disk},
    {"     \xC0" "Board Other : ", When::SysopYes, &ApplicationAnswers::board_other},
    {"Programmer", When::Programmer, nullptr},
    {"     \xC3" " Languages : ", When::Programmer, &ApplicationAnswers::language_count},
    {"     \xB3" "       \xC3" " First One : ", When::Programmer, &ApplicationAnswers::language1},
    {"     \xB3" "       \xC3" " Second One : ", When::Programmer, &ApplicationAnswers::language2},
    {"     \xB3" "       \xC0" " Third One : ", When::Programmer, &ApplicationAnswers::language3},
    {"     \xC3" " How he can help in ZyRNoX : ", When::Programmer, &ApplicationAnswers::help_offer},
    {"     \xC3" " He can code animations", When::ProgrammerAnimation, nullptr},
    {"     \xC0" " How long he have been coding : ", When::Programmer, &ApplicationAnswers::coding_years, " years"},
    {"Ansi Artist", When::Ansi, nullptr},
    {"     \xC3" " How many ansi / month : ", When::Ansi, &ApplicationAnswers::ansi_per_month},
    {"     \xC3" " Kind of ansi : ", When::Ansi, &ApplicationAnswers::ansi_kind},
    {"     \xC0" " How long they are majorly : ", When::Ansi, &ApplicationAnswers::ansi_lines},
    {"VGA Artist", When::Vga, nullptr},
    {"     \xC3" " How many VGA Gfx / month : ", When::Vga, &ApplicationAnswers::vga_per_month},
    {"     \xC3" " Kind of Gfx : ", When::Vga, &ApplicationAnswers::vga_kind},
    {"     \xC0" " Screen Mode : ", When::Vga, &ApplicationAnswers::vga_mode},
    {"Musician", When::Music, nullptr},
    {"     \xC3" " How many Songs / month : ", When::Music, &ApplicationAnswers::songs_per_month},
    {"     \xC3" " Kind of Songs : ", When::Music, &ApplicationAnswers::songs_kind},
    {"     \xC0" " What if the Format : ", When::Music, &ApplicationAnswers::songs_format},
    {"DistroSite", When::Distro, nullptr},
    {"     \xC3" " How many users : ", When::Distro, &ApplicationAnswers::board_users},
    {"     \xC3" " How many month : ", When::Distro, &ApplicationAnswers::board_months},
    {"     \xC3" " How many nodes : ", When::Distro, &ApplicationAnswers::board_nodes},
    {"     \xC3" " Why it is good : ", When::Distro, &ApplicationAnswers::board_quality},
    {"     \xC3" " He will do a File Area for us", When::DistroFileArea, nullptr},
    {"     \xC0" " Times/month he can call Zyrnox : ", When::Distro, &ApplicationAnswers::calls_per_month},
    {"Question configurable : ", When::Extra, nullptr},
    {"     \xC3" " First one : ", When::Extra, nullptr},
    {"     \xB3" "       \xC3" " Question : ", When::Extra, &ApplicationAnswers::extra_question1},
    {"     \xB3" "       \xC0" " Reponse : ", When::Extra, &ApplicationAnswers::extra_answer1},
    {"     \xC3" " Second one : ", When::Extra, nullptr},
    {"     \xB3" "       \xC3" " Question : ", When::Extra, &ApplicationAnswers::extra_question2},
    {"     \xB3" "       \xC0" " Reponse : ", When::Extra, &ApplicationAnswers::extra_answer2},
    {"     \xC0" " Third one : ", When::Extra, nullptr},
    {"             \xC3" " Question : ", When::Extra, &ApplicationAnswers::extra_question3},
    {"             \xC0" " Reponse : ", When::Extra, &ApplicationAnswers::extra_answer3},
};

constexpr int kSeparatorBytes = 80;
constexpr char kSeparator = '\xC4';  // "─"

// A key answer counts as yes unless it is "N" or "n" (an unasked, empty one too).
bool said_yes(const std::string& key) { return key != "N" && key != "n"; }

bool holds(When when, const ApplicationAnswers& a) {
  switch (when) {
    case When::Always: return true;
    case When::GroupYes: return said_yes(a.group_key);
    case When::SysopYes: return said_yes(a.sysop_key);
    case When::Programmer: return a.rank_programming != 0;
    case When::ProgrammerAnimation:
      return a.rank_programming != 0 && said_yes(a.animation_key);
    case When::Ansi: return a.rank_ansi != 0;
    case When::Vga: return a.rank_vga != 0;
    case When::Music: return a.rank_music != 0;
    case When::Distro: return a.rank_distro != 0;
    case When::DistroFileArea: return a.rank_distro != 0 && said_yes(a.file_area_key);
    case When::Extra: return a.extra_enabled != "N";
  }
  return false;
}

// --- The file -----------------------------------------------------------------------

constexpr mode_t kNewFileMode = 0600;  // the record holds a password: owner only
constexpr off_t kMarkWindow = 128;     // where an end-of-file mark is looked for
constexpr char kEofMark = '\x1A';

[[noreturn]] void fail(FileStep step, int err) {
  FileFailure f = file_failure(step, err);
  fatal_stop(f.message, f.location);
}

// The existing file for reading and writing, or a new one. A file without any write
// bit is read-only, whoever runs the program.
int open_app_file(const char* path) {
  int fd = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno != ENOENT) fail(FileStep::Open, errno);
  if (fd < 0) {
    fd = open(path, O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC, kNewFileMode);
    if (fd < 0) fail(FileStep::Create, errno);
    fatal_watch_file(fd);
    return fd;
  }
  fatal_watch_file(fd);
  struct stat st;
  if (fstat(fd, &st) < 0) fail(FileStep::Open, errno);
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) fail(FileStep::Open, EACCES);
  return fd;
}

// Waits for any other run that holds the file.
void lock_app_file(int fd) {
  while (flock(fd, LOCK_EX) < 0) {
    if (errno != EINTR) fail(FileStep::Lock, errno);
  }
}

// The first end-of-file mark among the last 128 bytes, else the end of the file.
off_t write_position(int fd) {
  struct stat st;
  if (fstat(fd, &st) < 0) fail(FileStep::Position, errno);
  if (st.st_size <= 0) return 0;
  const off_t start = st.st_size > kMarkWindow ? st.st_size - kMarkWindow : 0;
  char tail[kMarkWindow];
  const size_t want = static_cast<size_t>(st.st_size - start);
  size_t got = 0;
  while (got < want) {
    ssize_t n = pread(fd, tail + got, want - got, start + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(FileStep::Position, errno);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  const void* mark = std::memchr(tail, kEofMark, got);
  if (mark == nullptr) return start + static_cast<off_t>(got);
  return start + (static_cast<const char*>(mark) - tail);
}

// The whole record from `pos` on; a write that takes fewer bytes is continued, and the
// one that then takes none or fails ends the run.
void write_record(int fd, const std::string& record, off_t pos) {
  size_t done = 0;
  while (done < record.size()) {
    ssize_t n = pwrite(fd, record.data() + done, record.size() - done,
                       pos + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(FileStep::Write, errno);
    if (n == 0) fail(FileStep::Write, ENOSPC);
    done += static_cast<size_t>(n);
  }
}

// A file-size limit makes a write fail with EFBIG instead of killing the program.
struct FileSizeSignalIgnored {
  struct sigaction old {};
  FileSizeSignalIgnored() {
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    sigaction(SIGXFSZ, &ign, &old);
  }
  ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &old, nullptr); }
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;
};

}  // namespace

std::string build_record(const ApplicationAnswers& a) {
  std::string out;
  for (const RecordLine& line : kRecord) {
    if (!holds(line.when, a)) continue;
    out += line.label;
    if (line.value != nullptr) out += a.*line.value;
    out += line.after;
    out += "\r\n";
  }
  out.append(kSeparatorBytes, kSeparator);
  return out;
}

void append_record_to(const char* path, const ApplicationAnswers& a) {
  const std::string record = build_record(a);
  FileSizeSignalIgnored no_size_signal;
  int fd = open_app_file(path);
  lock_app_file(fd);
  write_record(fd, record, write_position(fd));
  // A file that cannot be synced (a device) has nothing more to hand over.
  if (fsync(fd) < 0 && errno != EINVAL) fail(FileStep::Flush, errno);
  fatal_watch_file(-1);
  if (close(fd) < 0 && errno != EINTR) fail(FileStep::Close, errno);
}

void write_application_file(const ApplicationAnswers& a) {
  append_record_to("ZYRNOX.APP", a);
}
