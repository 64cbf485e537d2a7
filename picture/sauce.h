// The SAUCE record: 128 bytes of metadata that art tools append to a file after a
// Ctrl-Z, optionally preceded by a comment block ("COMNT" and lines of 64 bytes).
// Reading is defensive: anything that is not a whole record with its id reads as none.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr size_t kSauceBytes = 128;
inline constexpr size_t kSauceCommentBytes = 64;   // one comment line
inline constexpr uint8_t kSauceIceFlag = 0x01;     // TFlags bit 0: no blink, iCE colours

// The fields as the record holds them; texts in code page 437 with the padding (blanks
// or zeros, and anything after a first zero) removed from both ends.
struct SauceRecord {
  std::string title, author, group;
  std::string date;  // normally CCYYMMDD
  uint32_t file_size = 0;
  uint8_t data_type = 0, file_type = 0;
  uint16_t tinfo1 = 0, tinfo2 = 0, tinfo3 = 0, tinfo4 = 0;  // 1 width, 2 height
  uint8_t comment_count = 0;          // as stored, even when the block is not there
  std::vector<std::string> comments;  // the lines found; empty when the block is missing
  uint8_t flags = 0;
  std::string font;  // TInfoS, e.g. "IBM VGA"

  bool ice() const { return (flags & kSauceIceFlag) != 0; }
};

// The record at the end of the `size` bytes at `data`, or none when the bytes are too
// few or the last 128 of them do not start with "SAUCE00". A comment count that points
// before the start of the data or at bytes without "COMNT" leaves `comments` empty.
std::optional<SauceRecord> parse_sauce(const uint8_t* data, size_t size);

// The bytes a reader needs from the end of a file: the record and the largest comment
// block (255 lines).
inline constexpr size_t kSauceTailBytes = kSauceBytes + 5 + 255 * kSauceCommentBytes;

