// The system calls of the application file writer behind one interface: the program
// passes the host's, and a test derives from it to watch a call or make one fail.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

class FileCalls {
 public:
  virtual ~FileCalls() = default;
  virtual int open(const char* path, int flags, mode_t mode);
  virtual int lstat(const char* path, struct stat* st);
  virtual int stat(const char* path, struct stat* st);
  virtual int fstat(int fd, struct stat* st);
  virtual int flock(int fd, int operation);
  virtual ssize_t pread(int fd, void* buf, size_t count, off_t offset);
  virtual ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset);
  virtual int fsync(int fd);
  virtual int close(int fd);
};
