// Reads the SAUCE record and its comment block from the end of a file, defensively.
#include "picture/sauce.h"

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
