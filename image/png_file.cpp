// write_page_png_file: the image goes to a temporary file in the same directory, so that
// the rename that puts it in place is atomic and a failure leaves no partial PNG.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>

#include "image/png_page.h"
#include "image/temp_files.h"

namespace {

constexpr int kNameTries = 100;
constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Opens a new file beside `path` under a name of this process that nothing else uses,
// registered in `held` before it is made so that a signal never leaves it behind; -1
// with errno on failure. O_EXCL refuses any name that is taken, a link planted there too.
int open_temporary(const std::string& path, std::string& temp, std::optional<TempFileName>& held) {
  static std::atomic<unsigned> serial{0};
  for (int i = 0; i < kNameTries; ++i) {
    temp = directory_of(path) + ".zyrnox-" + std::to_string(getpid()) + "-" +
           std::to_string(serial++) + ".png.tmp";
    held.emplace(temp);
    if (!held->held()) {
      held.reset();
      errno = ENAMETOOLONG;
      return -1;
    }
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd >= 0) return fd;
    held.reset();
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Writes the file `path` through `write` into a temporary beside it and a rename.
template <class Write>
bool write_whole(const std::string& path, std::string& error, Write write) {
  std::string temp;
  std::optional<TempFileName> held;
  const int fd = open_temporary(path, temp, held);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  std::FILE* out = fdopen(fd, "wb");
  if (!out) {
    error = std::strerror(errno);
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  bool ok = write(out);
  if (std::fclose(out) != 0 && ok) {
    error = std::strerror(errno);
    ok = false;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
    ok = false;
  }
  if (!ok) unlink(temp.c_str());
  return ok;
}

}  // namespace

bool write_page_png_file(const std::string& path, const uint8_t* cells, int rows,
                         const ImageOptions& opt, std::string& error) {
  return write_whole(path, error,
                     [&](std::FILE* out) { return write_page_png(out, cells, rows, opt, error); });
}

bool write_rgb_png_file(const std::string& path, int width, int height, const uint8_t* rgb,
                        std::string& error) {
  return write_whole(path, error,
                     [&](std::FILE* out) { return write_rgb_png(out, width, height, rgb, error); });
}
