// The compiled terminfo entry read from its file: header, names, booleans, numbers,
// string offsets and table, and the extended part after them.
#include "console/terminfo_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The layout's constants (term(5)); the capabilities' places are their order in <term.h>.
constexpr int kLegacyMagic = 0432;      // numbers as 16-bit integers
constexpr int kWideNumbersMagic = 01036;  // numbers as 32-bit integers
constexpr int kHeaderShorts = 6, kExtendedHeaderShorts = 5;
constexpr int kGenericTypeFlag = 6;  // gn
constexpr int kHardCopyFlag = 7;     // hc
constexpr int kMaxColorsNumber = 13; // colors
constexpr int kCursorAddressString = 10;  // cup
constexpr std::string_view kDirectColourFlag = "RGB";
constexpr size_t kMostEntryBytes = 32768;  // tic writes none larger

// The folders tinfo searches when no variable of the environment adds its own, in its
// order, as the build found them (infocmp -D).
constexpr const char* kSystemDirs[] = {ZRX_TERMINFO_DIRS nullptr};

// A reader over the file's bytes that says when it runs past them.
class Bytes {
 public:
  explicit Bytes(std::span<const uint8_t> b) : b_(b) {}
  bool has(size_t at, size_t n) const { return at <= b_.size() && n <= b_.size() - at; }
  int s16(size_t at) const { return int16_t(uint16_t(b_[at] | b_[at + 1] << 8)); }
  int32_t s32(size_t at) const {
    return int32_t(uint32_t(b_[at]) | uint32_t(b_[at + 1]) << 8 | uint32_t(b_[at + 2]) << 16 |
                   uint32_t(b_[at + 3]) << 24);
  }
  uint8_t u8(size_t at) const { return b_[at]; }
  std::span<const uint8_t> span(size_t at, size_t n) const { return b_.subspan(at, n); }
  size_t size() const { return b_.size(); }

 private:
  std::span<const uint8_t> b_;
};

size_t even(size_t n) { return n + (n & 1); }

// Whether the extended part's booleans hold RGB set; none when that part is damaged.
std::optional<bool> extended_rgb(const Bytes& f, size_t at, size_t number_bytes) {
  at = even(at);
  if (at >= f.size()) return false;  // no extended part
  if (!f.has(at, kExtendedHeaderShorts * 2)) return std::nullopt;
  const int bools = f.s16(at), numbers = f.s16(at + 2), strings = f.s16(at + 4);
  const int table_bytes = f.s16(at + 8);
  if (bools < 0 || numbers < 0 || strings < 0 || table_bytes < 0) return std::nullopt;
  at += kExtendedHeaderShorts * 2;
  const size_t flags_at = at;
  at = even(at + size_t(bools)) + size_t(numbers) * number_bytes;
  at += 2 * size_t(strings) + 2 * size_t(bools + numbers + strings);  // values, then names
  if (!f.has(flags_at, size_t(bools)) || !f.has(at, size_t(table_bytes))) return std::nullopt;
  // The table ends with the names, booleans' first, each ending in NUL: the last
  // bools + numbers + strings of its strings.
  const char* p = reinterpret_cast<const char*>(f.span(at, size_t(table_bytes)).data());
  const char* const end = p + table_bytes;
  const size_t names = size_t(bools + numbers + strings);
  const size_t parts = size_t(std::count(p, end, '\0'));
  if (parts < names) return std::nullopt;
  for (size_t skip = parts - names; skip > 0; --skip) p = std::find(p, end, '\0') + 1;
  for (int i = 0; i < bools; ++i) {
    const char* const name_end = std::find(p, end, '\0');
    if (std::string_view(p, size_t(name_end - p)) == kDirectColourFlag)
      return f.u8(flags_at + size_t(i)) == 1;
    p = name_end + 1;
  }
  return false;
}

// Whether tinfo would look for `term` as a file name at all: a plain name, no folder.
bool plain_name(const char* term) {
  const size_t n = std::strlen(term);
  return n > 0 && n < 256 && term[0] != '.' && std::strchr(term, '/') == nullptr;
}

std::optional<std::vector<uint8_t>> read_small_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  std::optional<std::vector<uint8_t>> bytes;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= off_t(kMostEntryBytes)) {
    bytes.emplace(size_t(st.st_size));
    size_t got = 0;
    ssize_t n = 1;
    while (got < bytes->size() && (n = ::read(fd, bytes->data() + got, bytes->size() - got)) > 0)
      got += size_t(n);
    if (n < 0) bytes.reset();
    else bytes->resize(got);
  }
  ::close(fd);
  return bytes;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::optional<TermInfo> term_info_of_entry(std::span<const uint8_t> file) {
  const Bytes f(file);
  if (!f.has(0, kHeaderShorts * 2)) return std::nullopt;
  const int magic = f.s16(0);
  if (magic != kLegacyMagic && magic != kWideNumbersMagic) return std::nullopt;
  const size_t number_bytes = magic == kWideNumbersMagic ? 4 : 2;
  const int names = f.s16(2), bools = f.s16(4), numbers = f.s16(6), strings = f.s16(8);
  const int table_bytes = f.s16(10);
  if (names < 0 || bools < 0 || numbers < 0 || strings < 0 || table_bytes < 0)
    return std::nullopt;
  const size_t bools_at = kHeaderShorts * 2 + size_t(names);
  const size_t numbers_at = even(bools_at + size_t(bools));
  const size_t strings_at = numbers_at + size_t(numbers) * number_bytes;
  const size_t table_at = strings_at + 2 * size_t(strings);
  if (!f.has(table_at, size_t(table_bytes))) return std::nullopt;
  auto flag = [&](int i) { return i < bools && f.u8(bools_at + size_t(i)) == 1; };
  TermInfo info;
  // A generic or hard-copy type is one tinfo refuses to set up: unknown, as one missing.
  if (flag(kGenericTypeFlag) || flag(kHardCopyFlag)) return info;
  info.known = true;
  if (kMaxColorsNumber < numbers) {
    const size_t at = numbers_at + size_t(kMaxColorsNumber) * number_bytes;
    info.colors = number_bytes == 4 ? f.s32(at) : f.s16(at);
    if (info.colors < 0) info.colors = -1;
  }
  info.cursor_addressing =
      kCursorAddressString < strings && f.s16(strings_at + 2 * kCursorAddressString) >= 0;
  const std::optional<bool> rgb = extended_rgb(f, table_at + size_t(table_bytes), number_bytes);
  if (!rgb) return std::nullopt;
  info.rgb = *rgb;
  return info;
}

std::optional<TermInfo> term_info_by_file(const char* term) {
  if (term == nullptr || !plain_name(term)) return std::nullopt;
  if (std::getenv("TERMINFO") || std::getenv("TERMINFO_DIRS")) return std::nullopt;
  if (const char* home = std::getenv("HOME"); home && *home && exists(std::string(home) + "/.terminfo"))
    return std::nullopt;
  for (const char* const* dir = kSystemDirs; *dir; ++dir) {
    const std::string path = std::string(*dir) + "/" + term[0] + "/" + term;
    if (const std::optional<std::vector<uint8_t>> bytes = read_small_file(path))
      return term_info_of_entry(*bytes);
  }
  return std::nullopt;
}
