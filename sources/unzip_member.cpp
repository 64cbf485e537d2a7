// ZIP members in the old methods, unpacked by Info-ZIP's unzip into a pipe.
#include "sources/unzip_member.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

constexpr const char* kUnzip = "/usr/bin/unzip";
constexpr int kTimeLimitMs = 5000;
constexpr size_t kChunkBytes = 65536;

// unzip takes member names as wildcard patterns: each of its wildcard characters is
// wrapped in a set of its own, so that the name matches only itself.
std::string literal_pattern(const std::string& name) {
  std::string s;
  for (char c : name) {
    if (c == '*' || c == '?' || c == '[') s += std::string("[") + c + "]";
    else s += c;
  }
  return s;
}

long now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// Starts unzip with its output on `out_fd`; the child's pid, or -1.
pid_t start(const char* pack, const std::string& pattern, int out_fd) {
  posix_spawn_file_actions_t files;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&files);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&files, out_fd, 1);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF |
                                      POSIX_SPAWN_SETSIGMASK);
  // A path that begins with a dash would read as options.
  std::string pack_arg = pack[0] == '-' ? std::string("./") + pack : std::string(pack);
  char* argv[] = {const_cast<char*>("unzip"), const_cast<char*>("-p"), const_cast<char*>("-qq"),
                  pack_arg.data(), const_cast<char*>(pattern.c_str()), nullptr};
  char* envp[] = {const_cast<char*>("PATH=/usr/bin:/bin"), const_cast<char*>("LC_ALL=C"),
                  nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, kUnzip, &files, &attr, argv, envp) != 0) pid = -1;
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

bool unzip_member(const char* pack, const std::string& raw_name, size_t budget, MemberData& out) {
  if (raw_name.empty() || raw_name[0] == '-') return false;  // it would read as an option
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
  const pid_t pid = start(pack, literal_pattern(raw_name), pipe_fds[1]);
  close(pipe_fds[1]);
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
