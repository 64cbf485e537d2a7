// File helpers shared by the test programs: a fresh directory removed with everything in
// it at the end, a working directory entered for a test and left again, whole files
// read and written in one call, and the names a folder holds.
#pragma once
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace test_support {

// The whole file; "" when it cannot be read.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// `bytes` as the whole file; false when it cannot be written.
inline bool write_file(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

// The same, then the file's permission bits set to `mode`.
inline bool write_file(const std::string& path, std::string_view bytes, mode_t mode) {
  const bool written = write_file(path, bytes);
  return chmod(path.c_str(), mode) == 0 && written;
}

// The names of the entries of the folder `dir`, sorted; none when it cannot be read.
inline std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh directory <temporary folder>/<prefix>-XXXXXX, removed with everything in it
// at the end. path() is "" when it could not be made.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix) {
    std::string tmpl =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Writes the file `name` in the directory and gives its path; a file that cannot be
  // written fails the test.
  std::string write(std::string_view name, std::string_view bytes) const {
    const std::string p = file(name);
    if (path_.empty() || !write_file(p, bytes)) ADD_FAILURE() << "cannot write " << p;
    return p;
  }

 private:
  std::string path_;
};

// Enters a directory as the working one and goes back to the one before on leave() or
// at the end, for code that works on names relative to the working directory.
class WorkingDir {
 public:
  WorkingDir() = default;
  ~WorkingDir() { leave(); }
  WorkingDir(const WorkingDir&) = delete;
  WorkingDir& operator=(const WorkingDir&) = delete;

  // False when the current directory cannot be read or `dir` cannot be entered.
  bool enter(const std::string& dir) {
    std::error_code ec;
    std::filesystem::path before = std::filesystem::current_path(ec);
    if (ec || chdir(dir.c_str()) != 0) return false;
    before_ = before.string();
    return true;
  }
  // False when the directory before cannot be entered again.
  bool leave() {
    if (before_.empty()) return true;
    const bool ok = chdir(before_.c_str()) == 0;
    before_.clear();
    return ok;
  }

 private:
  std::string before_;
};

}  // namespace test_support
