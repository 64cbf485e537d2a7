// Stands in for unzip in the tests: writes to standard output a line for each descriptor
// it was started with, the descriptor and what it is (pipes and sockets by their kind
// alone, " (deleted)" left off), and for descriptor 3 its first four bytes too.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main() {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return 2;
  std::vector<int> fds;
  while (const dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    const int fd = std::atoi(e->d_name);
    if (fd != dirfd(dir)) fds.push_back(fd);
  }
  closedir(dir);
  std::sort(fds.begin(), fds.end());
  std::string out;
  for (const int fd : fds) {
    char target[512];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    std::string what = n > 0 ? std::string(target, size_t(n)) : "?";
    if (const size_t colon = what.find(":["); colon != std::string::npos) what.resize(colon);
    if (what.ends_with(" (deleted)")) what.resize(what.size() - 10);
    out += std::to_string(fd) + " " + what;
    if (fd == 3) {
      char head[4] = {};
      if (pread(fd, head, sizeof head, 0) == ssize_t(sizeof head)) out += " " + std::string(head, 4);
    }
    out += "\n";
  }
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 2;
}
