#include "viewer/dos_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kCtrlZ = 26;

// A descriptor for reading, or -1. Non-blocking, so that a FIFO without a writer reads
// as empty instead of hanging; directories are refused.
int open_for_reading(const char* path) {
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

// Passes one chunk through the DOS text rules; false once the text has ended (Ctrl-Z or
// a full buffer).
bool take_chunk(const uint8_t* in, ssize_t n, uint8_t* buf, size_t cap, size_t& length) {
  for (ssize_t i = 0; i < n; ++i) {
    if (in[i] == kCarriageReturn) continue;
    if (in[i] == kCtrlZ || length >= cap) return false;
    buf[length++] = in[i];
  }
  return true;
}

}  // namespace

bool dos_text_opens(const char* path) {
  int fd = open_for_reading(path);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool read_dos_text(const char* path, uint8_t* buf, size_t cap, size_t& length) {
  length = 0;
  int fd = open_for_reading(path);
  if (fd < 0) return false;
  uint8_t chunk[4096];
  while (true) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || !take_chunk(chunk, n, buf, cap, length)) break;
  }
  close(fd);
  return true;
}
