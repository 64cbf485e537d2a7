#include "viewer/sauce.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Offsets of the fields inside the 128-byte record.
struct Field {
  size_t at, len;
};
constexpr Field kTitle{7, 35}, kAuthor{42, 20}, kGroup{62, 20}, kDate{82, 8}, kFont{106, 22};
constexpr size_t kFileSize = 90, kDataType = 94, kFileType = 95, kTInfo1 = 96,
                 kComments = 104, kFlags = 105;
constexpr char kSauceId[] = "SAUCE00";
constexpr char kCommentId[] = "COMNT";
constexpr size_t kCommentIdBytes = 5;

bool is_padding(char c) { return c == ' ' || c == '\0'; }

// The text of `len` bytes: up to the first zero, blanks trimmed from both ends.
std::string text_of(const uint8_t* p, size_t len) {
  const char* s = reinterpret_cast<const char*>(p);
  size_t end = 0;
  while (end < len && s[end] != '\0') ++end;
  size_t begin = 0;
  while (begin < end && is_padding(s[begin])) ++begin;
  while (end > begin && is_padding(s[end - 1])) --end;
  return std::string(s + begin, end - begin);
}

std::string field(const uint8_t* rec, Field f) { return text_of(rec + f.at, f.len); }

uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) { return uint32_t(u16(p)) | uint32_t(u16(p + 2)) << 16; }

// The comment lines in front of the record at `rec`, when the block is whole and has its
// id; `before` is the number of bytes that precede the record.
std::vector<std::string> comments_of(const uint8_t* rec, size_t before, uint8_t count) {
  size_t block = kCommentIdBytes + size_t(count) * kSauceCommentBytes;
  if (count == 0 || block > before) return {};
  const uint8_t* start = rec - block;
  if (std::memcmp(start, kCommentId, kCommentIdBytes) != 0) return {};
  std::vector<std::string> lines;
  for (size_t i = 0; i < count; ++i)
    lines.push_back(text_of(start + kCommentIdBytes + i * kSauceCommentBytes, kSauceCommentBytes));
  return lines;
}

// Reads up to `len` bytes at `offset`; the number read (short at the end of the file),
// or -1 with errno.
ssize_t read_at(int fd, uint8_t* buf, size_t len, off_t offset) {
  size_t got = 0;
  while (got < len) {
    ssize_t n = pread(fd, buf + got, len - got, offset + off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += size_t(n);
  }
  return ssize_t(got);
}

}  // namespace

std::optional<SauceRecord> parse_sauce(const uint8_t* data, size_t size) {
  if (data == nullptr || size < kSauceBytes) return std::nullopt;
  const uint8_t* rec = data + size - kSauceBytes;
  if (std::memcmp(rec, kSauceId, sizeof kSauceId - 1) != 0) return std::nullopt;
  SauceRecord r;
  r.title = field(rec, kTitle);
  r.author = field(rec, kAuthor);
  r.group = field(rec, kGroup);
  r.date = field(rec, kDate);
  r.file_size = u32(rec + kFileSize);
  r.data_type = rec[kDataType];
  r.file_type = rec[kFileType];
  r.tinfo1 = u16(rec + kTInfo1);
  r.tinfo2 = u16(rec + kTInfo1 + 2);
  r.tinfo3 = u16(rec + kTInfo1 + 4);
  r.tinfo4 = u16(rec + kTInfo1 + 6);
  r.comment_count = rec[kComments];
  r.comments = comments_of(rec, size - kSauceBytes, r.comment_count);
  r.flags = rec[kFlags];
  r.font = field(rec, kFont);
  return r;
}

int read_sauce_file(const char* path, std::optional<SauceRecord>& out) {
  out.reset();
  // Non-blocking, so that opening a FIFO without a writer does not hang.
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st;
  int error = 0;
  if (fstat(fd, &st) != 0) {
    error = errno;
  } else if (S_ISDIR(st.st_mode)) {
    error = EISDIR;
  } else if (S_ISREG(st.st_mode)) {
    size_t size = size_t(st.st_size);
    size_t want = std::min(size, kSauceTailBytes);
    std::vector<uint8_t> tail(want);
    ssize_t got = read_at(fd, tail.data(), want, off_t(size - want));
    if (got < 0)
      error = errno;
    else
      out = parse_sauce(tail.data(), size_t(got));
  }
  close(fd);
  return error;
}
