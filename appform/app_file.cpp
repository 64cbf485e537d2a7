// The append of one record to the application file.
#include "appform/app_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "appform/record.h"

namespace {

constexpr int kOpenFlags = O_RDWR | O_NOCTTY | O_CLOEXEC;
constexpr mode_t kNewFileMode = 0600;  // the record holds a password: owner only
constexpr off_t kMarkWindow = 128;     // where an end-of-file mark is looked for
constexpr char kEofMark = '\x1A';
constexpr int kLockPollMs = 100;       // between two tries of a held lock

constexpr AppendOutcome kGoOn{};

AppendOutcome failed(FileStep step, int err) { return {Appended::Failed, step, err}; }
bool going(const AppendOutcome& o) { return o.result == Appended::Done; }

// The folder that holds `path`.
std::string folder_of(const char* path) {
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return ".";
  if (slash == path) return "/";
  return std::string(path, static_cast<size_t>(slash - path));
}

// The rule of the kernel's protected_symlinks, kept whatever the kernel is set to: in
// a sticky, world-writable folder a link is followed only when the user or the
// folder's owner owns it, so no other user can send the record elsewhere.
bool may_follow_link(FileCalls& sys, const char* path) {
  struct stat link {}, folder {};
  if (sys.lstat(path, &link) < 0 || sys.stat(folder_of(path).c_str(), &folder) < 0)
    return false;
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

// A file without any write bit is read-only, whoever runs the program.
AppendOutcome check_writable(FileCalls& sys, int fd) {
  struct stat st {};
  if (sys.fstat(fd, &st) < 0) return failed(FileStep::Open, errno);
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return failed(FileStep::Open, EACCES);
  return kGoOn;
}

AppendOutcome open_through_link(FileCalls& sys, const char* path, int& fd) {
  if (!may_follow_link(sys, path)) return failed(FileStep::Open, EACCES);
  fd = sys.open(path, kOpenFlags, 0);
  if (fd >= 0) return check_writable(sys, fd);
  // A dangling link: the file is never made through it.
  if (errno == ENOENT) return failed(FileStep::Create, ELOOP);
  return failed(FileStep::Open, errno);
}

// The existing file for reading and writing, or a new one made in its place. A second
// try covers another run that made the file meanwhile.
AppendOutcome open_app_file(FileCalls& sys, const char* path, int& fd) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    fd = sys.open(path, kOpenFlags | O_NOFOLLOW, 0);
    if (fd >= 0) return check_writable(sys, fd);
    if (errno == ELOOP) return open_through_link(sys, path, fd);
    if (errno != ENOENT) return failed(FileStep::Open, errno);
    fd = sys.open(path, kOpenFlags | O_CREAT | O_EXCL | O_NOFOLLOW, kNewFileMode);
    if (fd >= 0) return kGoOn;
    if (errno != EEXIST) return failed(FileStep::Create, errno);
  }
  return failed(FileStep::Create, EEXIST);
}

int ms_until(std::chrono::steady_clock::time_point end, const LockWait& wait) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - wait.now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

// The exclusive lock, waited for in short pauses while another run holds it.
AppendOutcome lock_app_file(FileCalls& sys, int fd, LockWait& wait) {
  const auto end = wait.now() + std::chrono::milliseconds(wait.limit_ms);
  bool told = false;
  while (sys.flock(fd, LOCK_EX | LOCK_NB) < 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return failed(FileStep::Lock, errno);
    if (!told) wait.held();
    told = true;
    const int left = ms_until(end, wait);
    if (left == 0) return failed(FileStep::Lock, EWOULDBLOCK);
    if (!wait.pause(std::min(left, kLockPollMs))) return {Appended::BrokenOff};
  }
  return kGoOn;
}

// The first end-of-file mark among the last 128 bytes, else the end of the file.
AppendOutcome write_position(FileCalls& sys, int fd, off_t& pos) {
  struct stat st {};
  if (sys.fstat(fd, &st) < 0) return failed(FileStep::Position, errno);
  pos = 0;
  if (st.st_size <= 0) return kGoOn;
  const off_t start = st.st_size > kMarkWindow ? st.st_size - kMarkWindow : 0;
  char tail[kMarkWindow];
  const size_t want = static_cast<size_t>(st.st_size - start);
  size_t got = 0;
  while (got < want) {
    ssize_t n = sys.pread(fd, tail + got, want - got, start + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(FileStep::Position, errno);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  const void* mark = std::memchr(tail, kEofMark, got);
  pos = start + (mark == nullptr ? static_cast<off_t>(got)
                                 : static_cast<const char*>(mark) - tail);
  return kGoOn;
}

// The whole record from `pos` on; a write that takes fewer bytes is continued, and the
// one that then takes none or fails ends the append.
AppendOutcome write_record(FileCalls& sys, int fd, const std::string& record, off_t pos) {
  size_t done = 0;
  while (done < record.size()) {
    ssize_t n = sys.pwrite(fd, record.data() + done, record.size() - done,
                           pos + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(FileStep::Write, errno);
    if (n == 0) return failed(FileStep::Write, ENOSPC);
    done += static_cast<size_t>(n);
  }
  return kGoOn;
}

// Hands the record to the disk; a file that cannot be synced (a device) has nothing
// more to hand over.
AppendOutcome flush(FileCalls& sys, int fd) {
  if (sys.fsync(fd) < 0 && errno != EINVAL) return failed(FileStep::Flush, errno);
  return kGoOn;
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

AppendOutcome append_record_to(const char* path, const ApplicationAnswers& a,
                               FileCalls& sys, LockWait& wait) {
  const std::string record = build_record(a);
  FileSizeSignalIgnored no_size_signal;
  int fd = -1;
  off_t pos = 0;
  AppendOutcome out = open_app_file(sys, path, fd);
  if (going(out)) out = lock_app_file(sys, fd, wait);
  if (going(out)) out = write_position(sys, fd, pos);
  if (going(out)) out = write_record(sys, fd, record, pos);
  if (going(out)) out = flush(sys, fd);
  // Closed on every way out, so that what was handed to the disk stays in the file.
  if (fd >= 0 && sys.close(fd) < 0 && errno != EINTR && going(out))
    out = failed(FileStep::Close, errno);
  return out;
}
