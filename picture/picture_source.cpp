// Picture sources: the bytes of a file on disk.
#include "picture/picture_source.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// open_for_reading, with what fstat told of the file.
int open_and_stat(const char* path, struct stat& st) {
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  int error = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (error == 0) return fd;
  close(fd);
  errno = error;
  return -1;
}

// How long a FIFO's writer is waited for: one started with the program, or one that
// waited in its open for a reader and has yet to finish it, comes well within it.
constexpr int kWriterWaitMs = 500;

// A FIFO or a device is read as `cat` reads it: a FIFO's writer is waited for (a read
// before it came would end at once; without one it reads as empty, never hangs), and
// every read waits for its bytes. False, with errno, when that fails.
bool read_as_a_stream(int fd, bool fifo) {
  if (fifo) {
    // Until a writer opens it, a FIFO opened without blocking polls as not ready.
    pollfd p{fd, POLLIN, 0};
    int r;
    do r = poll(&p, 1, kWriterWaitMs); while (r < 0 && errno == EINTR);
    if (r < 0) return false;
  }
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

int open_for_reading(const char* path) {
  struct stat st;
  return open_and_stat(path, st);
}

bool file_opens(const char* path) {
  int fd = open_for_reading(path);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool is_stream_file(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
}

FileSource::FileSource(const char* path) {
  struct stat st;
  fd_ = open_and_stat(path, st);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  if (S_ISREG(st.st_mode)) size_ = uint64_t(st.st_size);
  else if (!read_as_a_stream(fd_, S_ISFIFO(st.st_mode))) error_ = errno;
}

FileSource::~FileSource() {
  if (fd_ >= 0) close(fd_);
}

std::span<const uint8_t> FileSource::read_ahead(size_t n) {
  ahead_.reset(n > 0 ? new uint8_t[n] : nullptr);  // left unset: the read fills it
  ssize_t got = -1;
  if (fd_ >= 0 && n > 0) {
    do got = ::read(fd_, ahead_.get(), n); while (got < 0 && errno == EINTR);
  }
  ahead_size_ = got < 0 ? 0 : size_t(got);
  ahead_at_ = 0;
  return {ahead_.get(), ahead_size_};
}

ssize_t FileSource::read(uint8_t* buf, size_t n) {
  if (fd_ < 0) return -1;
  if (const std::span<const uint8_t> held = read_in_place(n); !held.empty()) {
    std::memcpy(buf, held.data(), held.size());
    return ssize_t(held.size());
  }
  while (true) {
    ssize_t got = ::read(fd_, buf, n);
    if (got >= 0 || errno != EINTR) return got;
  }
}

std::span<const uint8_t> FileSource::read_in_place(size_t n) {
  if (fd_ < 0 || ahead_at_ >= ahead_size_) return {};
  const size_t got = std::min(n, ahead_size_ - ahead_at_);
  ahead_at_ += got;
  return {ahead_.get() + ahead_at_ - got, got};
}

bool FileSource::seek(uint64_t offset) {
  if (fd_ < 0 || !size_) return false;
  ahead_.reset();  // the descriptor stands after it
  ahead_size_ = ahead_at_ = 0;
  return lseek(fd_, off_t(offset), SEEK_SET) == off_t(offset);
}

ssize_t MemorySource::read(uint8_t* buf, size_t n) {
  const size_t got = std::min(n, size_ - at_);
  if (got > 0) std::memcpy(buf, data_ + at_, got);
  at_ += got;
  return ssize_t(got);
}

std::span<const uint8_t> MemorySource::read_in_place(size_t n) {
  const size_t got = std::min(n, size_ - at_);
  at_ += got;
  return {data_ + at_ - got, got};
}

bool MemorySource::seek(uint64_t offset) {
  if (offset > size_) return false;
  at_ = size_t(offset);
  return true;
}
