// The host's system calls for the application file writer.
#include "appform/file_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Each method hands its arguments unchanged to the host call and returns its result, with errno
// left as that call set it for the caller to read. The leading :: is essential: without it each
// method would call itself.
int FileCalls::open(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}
// Reports on the link itself, where stat follows it to its target.
int FileCalls::lstat(const char* path, struct stat* st) { return ::lstat(path, st); }
int FileCalls::stat(const char* path, struct stat* st) { return ::stat(path, st); }
int FileCalls::fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int FileCalls::flock(int fd, int operation) { return ::flock(fd, operation); }
ssize_t FileCalls::pread(int fd, void* buf, size_t count, off_t offset) {
  return ::pread(fd, buf, count, offset);
}
ssize_t FileCalls::pwrite(int fd, const void* buf, size_t count, off_t offset) {
  return ::pwrite(fd, buf, count, offset);
}
int FileCalls::fsync(int fd) { return ::fsync(fd); }
int FileCalls::close(int fd) { return ::close(fd); }
