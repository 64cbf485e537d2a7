// ZIP members in the old methods, each copied into a ZIP of its own in memory and
// unpacked from there by Info-ZIP's unzip into a pipe.
#include "sources/unzip_member.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace {

constexpr int kTimeLimitMs = 5000;
constexpr size_t kChunkBytes = 65536;
constexpr int kZipFd = 3;       // the one-member ZIP, in the child
constexpr int kFirstSpare = 10;  // the memfd is kept above the child's own descriptors
// The stored data copied at most, for a member read `budget` bytes deep: these methods
// unpack to no less than about a quarter of their data's size, so more is never needed.
constexpr size_t kStoredPerBudget = 4;
// Implode keeps its dictionary size and its number of trees in flag bits 1 and 2.
constexpr uint16_t kMethodFlags = 0x0006;

long now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

void put_le(std::string& s, uint64_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) s += char((v >> (8 * k)) & 0xFF);
}

uint32_t u32(uint64_t v) { return uint32_t(std::min<uint64_t>(v, 0xFFFFFFFE)); }

bool read_at(int fd, uint64_t at, size_t n, std::string& out) {
  out.resize(n);
  return read_exactly(fd, at, out.data(), n);
}

// A ZIP of the one member at `place`, named "A", its data `stored` (PKWARE's layout:
// local header, data, central directory entry, end record).
std::string one_member_zip(const ZipPlace& place, const std::string& stored) {
  std::string common;  // version needed ... extra length, shared by both headers
  put_le(common, 20, 2);
  put_le(common, place.flags & kMethodFlags, 2);
  put_le(common, place.method, 2);
  put_le(common, 0x00001C21, 4);  // 1994-01-01 00:00
  put_le(common, place.crc, 4);
  put_le(common, stored.size(), 4);
  put_le(common, u32(place.size), 4);
  put_le(common, 1, 2);  // the name "A"
  put_le(common, 0, 2);
  std::string zip = std::string("PK\x03\x04", 4) + common + "A" + stored;
  const size_t central_at = zip.size();
  zip += std::string("PK\x01\x02", 4);
  put_le(zip, 20, 2);  // made by
  zip += common;
  put_le(zip, 0, 2);  // comment
  put_le(zip, 0, 8);  // disk, internal and external attributes
  put_le(zip, 0, 4);  // the local header's offset
  zip += "A";
  const size_t central_size = zip.size() - central_at;
  zip += std::string("PK\x05\x06", 4);
  put_le(zip, 0, 4);
  put_le(zip, 1, 2);
  put_le(zip, 1, 2);
  put_le(zip, central_size, 4);
  put_le(zip, central_at, 4);
  put_le(zip, 0, 2);
  return zip;
}

// The member's ZIP in a memfd above the low descriptors, or -1.
int member_file(int pack_fd, const ZipPlace& place, size_t budget) {
  std::string local;
  if (!read_at(pack_fd, place.header, 30, local) || local.compare(0, 4, "PK\x03\x04") != 0)
    return -1;
  const uint64_t data_at = place.header + 30 + (uint8_t(local[26]) | uint8_t(local[27]) << 8) +
                           (uint8_t(local[28]) | uint8_t(local[29]) << 8);
  const size_t cap = kStoredPerBudget * budget + kChunkBytes;
  std::string stored;
  if (!read_at(pack_fd, data_at, size_t(std::min<uint64_t>(place.compressed, cap)), stored))
    return -1;
  const std::string zip = one_member_zip(place, stored);
  const int mem = memfd_create("zyrnox-member", MFD_CLOEXEC);
  if (mem < 0) return -1;
  const int fd = fcntl(mem, F_DUPFD_CLOEXEC, kFirstSpare);
  close(mem);
  if (fd < 0) return -1;
  size_t put = 0;
  while (put < zip.size()) {
    ssize_t w = write(fd, zip.data() + put, zip.size() - put);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      close(fd);
      return -1;
    }
    put += size_t(w);
  }
  return fd;
}

// Starts `program` (unzip) on the ZIP at `zip_fd` with its output on `out_fd`; the child's
// pid, or -1.
pid_t start(const char* program, int zip_fd, int out_fd) {
  posix_spawn_file_actions_t files;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&files);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&files, out_fd, 1);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&files, zip_fd, kZipFd);
  posix_spawn_file_actions_addclosefrom_np(&files, kZipFd + 1);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF |
                                      POSIX_SPAWN_SETSIGMASK);
  char* argv[] = {const_cast<char*>("unzip"), const_cast<char*>("-p"), const_cast<char*>("-qq"),
                  const_cast<char*>("/dev/fd/3"), nullptr};
  char* envp[] = {const_cast<char*>("PATH=/usr/bin:/bin"), const_cast<char*>("LC_ALL=C"),
                  nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, program, &files, &attr, argv, envp) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  return pid;
}

// Reads the child's output into `bytes`, at most `budget` + 1 bytes and within the time
// limit; true when the output ended by itself.
bool drain(int fd, size_t budget, std::vector<uint8_t>& bytes) {
  const long deadline = now_ms() + kTimeLimitMs;
  std::vector<uint8_t> chunk(kChunkBytes);
  while (bytes.size() <= budget) {
    const long left = deadline - now_ms();
    pollfd p{fd, POLLIN, 0};
    const int ready = left > 0 ? poll(&p, 1, int(left)) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    ssize_t n = read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
  }
  return false;  // beyond the budget
}

}  // namespace

bool unzip_member(int pack_fd, const ZipPlace& place, size_t budget, MemberData& out,
                  const char* program) {
  const int zip_fd = member_file(pack_fd, place, budget);
  if (zip_fd < 0) return false;
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    close(zip_fd);
    return false;
  }
  const pid_t pid = start(program, zip_fd, pipe_fds[1]);
  close(pipe_fds[1]);
  close(zip_fd);
  if (pid < 0) {
    close(pipe_fds[0]);
    return false;
  }
  std::vector<uint8_t> bytes;
  const bool ended = drain(pipe_fds[0], budget, bytes);
  close(pipe_fds[0]);
  if (!ended) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const bool beyond = bytes.size() > budget;
  // 0, or 1 for warnings only; a member beyond the budget was stopped on purpose.
  const bool ok = beyond || (ended && WIFEXITED(status) && WEXITSTATUS(status) <= 1);
  if (!ok) return false;
  if (beyond) bytes.resize(budget);
  out.bytes = std::move(bytes);
  out.whole = !beyond;
  out.problem.clear();
  return true;
}
