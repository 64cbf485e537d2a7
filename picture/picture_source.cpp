// Picture sources: the bytes of a file on disk.
#include "picture/picture_source.h"

#include <fcntl.h>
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

FileSource::FileSource(const char* path) {
  struct stat st;
  fd_ = open_and_stat(path, st);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  if (S_ISREG(st.st_mode)) size_ = uint64_t(st.st_size);
}

FileSource::~FileSource() {
  if (fd_ >= 0) close(fd_);
}

ssize_t FileSource::read(uint8_t* buf, size_t n) {
  if (fd_ < 0) return -1;
  while (true) {
    ssize_t got = ::read(fd_, buf, n);
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool FileSource::seek(uint64_t offset) {
  return fd_ >= 0 && size_ && lseek(fd_, off_t(offset), SEEK_SET) == off_t(offset);
}

ssize_t MemorySource::read(uint8_t* buf, size_t n) {
  const size_t got = std::min(n, size_ - at_);
  if (got > 0) std::memcpy(buf, data_ + at_, got);
  at_ += got;
  return ssize_t(got);
}

bool MemorySource::seek(uint64_t offset) {
  if (offset > size_) return false;
  at_ = size_t(offset);
  return true;
}
