// Loads a picture: its text under the DOS rules, cut to its cap, and its SAUCE record.
#include "picture/picture.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "picture/dos_text.h"
#include "picture/stream_formats.h"

namespace {

constexpr size_t kChunkBytes = 4096;

// The last bytes of a source, where the record stands: those at offsets [start, end).
struct Tail {
  uint64_t start = 0, end = 0;
  std::vector<uint8_t> bytes;

  bool full() const { return bytes.size() >= end - start; }
  // Keeps what of the `n` bytes read at offset `at` falls inside the tail.
  void take(const uint8_t* p, size_t n, uint64_t at) {
    const uint64_t from = std::max(at, start), to = std::min(at + n, end);
    if (from < to) bytes.insert(bytes.end(), p + (from - at), p + (to - at));
  }
};

// Keeps what of a chunk fits in the raw bytes; false once they are full.
bool take_raw(const uint8_t* chunk, size_t n, std::vector<uint8_t>& raw) {
  raw.insert(raw.end(), chunk, chunk + std::min(n, kRawBytes - raw.size()));
  return raw.size() < kRawBytes;
}

// Reads the source from its start into `raw`, `n` bytes or as far as it goes; false
// when a read fails.
bool read_raw(PictureSource& src, std::vector<uint8_t>& raw, size_t n) {
  raw.resize(n);
  size_t got = 0;
  while (got < n) {
    const ssize_t r = src.read(raw.data() + got, n - got);
    if (r <= 0) {
      raw.resize(got);
      return r == 0;
    }
    got += size_t(r);
  }
  return true;
}

// The bytes before the record, its comment block and the Ctrl-Z in front of them.
size_t content_size_of(const std::vector<uint8_t>& raw, const std::optional<SauceRecord>& rec) {
  size_t end = raw.size();
  if (rec) {
    end -= kSauceBytes;
    if (!rec->comments.empty()) end -= 5 + rec->comments.size() * kSauceCommentBytes;
  }
  if (end > 0 && raw[end - 1] == 0x1A) --end;
  return end;
}

// Takes a chunk onto the text, which grows as far as `cap` as the text comes: only the
// room a chunk may fill is made, so a short picture clears no more than its own size.
bool take_text(const uint8_t* chunk, size_t n, std::vector<uint8_t>& text, size_t cap,
               size_t& length) {
  text.resize(std::min(cap, length + n));
  return take_dos_text(chunk, n, text.data(), text.size(), length);
}

}  // namespace

void load_picture(PictureSource& src, Picture& pic, size_t cap, bool whole) {
  pic.text.clear();
  pic.sauce.reset();
  pic.raw.clear();
  pic.format = {};
  pic.text_pending = whole;
  pic.text_cap = cap;
  const std::optional<uint64_t> size = src.size();
  Tail tail;
  if (size) {
    tail.end = *size;
    tail.start = *size - std::min<uint64_t>(*size, kSauceTailBytes);
    tail.bytes.reserve(tail.end - tail.start);
    pic.text.reserve(size_t(std::min<uint64_t>(*size, cap)));
    pic.raw.reserve(size_t(std::min<uint64_t>(*size, kRawBytes)));
  }
  // A source of a known size is read in reads as large as its text and more, so that a
  // picture comes in one read; the bytes kept do not depend on the size of the reads.
  const size_t chunk_bytes =
      size ? size_t(std::clamp<uint64_t>(*size, 1, cap + kChunkBytes)) : kChunkBytes;
  std::unique_ptr<uint8_t[]> room;  // made only for a source that holds no bytes in memory
  size_t length = 0;
  uint64_t at = 0;  // the offset of the next byte read
  bool in_text = !whole, in_raw = true, failed = false;
  while ((in_text || in_raw || (size && !tail.full())) && !(size && at >= *size)) {
    if (!in_text && !in_raw && at < tail.start && src.seek(tail.start)) at = tail.start;
    // Bytes the source holds in memory are taken where they lie, not copied first.
    const std::span<const uint8_t> held = src.read_in_place(chunk_bytes);
    const uint8_t* chunk = held.data();
    ssize_t n = ssize_t(held.size());
    if (held.empty()) {
      if (!room) room.reset(new uint8_t[chunk_bytes]);
      chunk = room.get();
      n = src.read(room.get(), chunk_bytes);
    }
    failed = n < 0;
    if (n <= 0) break;
    if (in_text) in_text = take_text(chunk, size_t(n), pic.text, cap, length);
    // The bytes as they are go as far as the text, and at least as far as a header may
    // reach, so that whether they are read whole does not depend on where reads end.
    if (in_raw)
      in_raw = take_raw(chunk, size_t(n), pic.raw) &&
               (in_text || whole || pic.raw.size() < kFormatHeaderBytes ||
                reads_raw_bytes(pic.raw, {}, std::nullopt));
    tail.take(chunk, size_t(n), at);
    at += uint64_t(n);
  }
  pic.text.resize(length);
  if (size && !failed) pic.sauce = parse_sauce(tail.bytes.data(), tail.bytes.size());
  // A record that names a format read from the bytes as they are asks for all of them,
  // wherever the text ended.
  if (size && pic.sauce && pic.raw.size() < std::min<uint64_t>(*size, kRawBytes) &&
      reads_raw_bytes({}, {}, sauce_format(*pic.sauce)) && src.seek(0))
    failed = !read_raw(src, pic.raw, size_t(std::min<uint64_t>(*size, kRawBytes)));
  const bool all_read = size && !failed && pic.raw.size() == *size;
  pic.content_size = content_size_of(pic.raw, all_read ? pic.sauce : std::nullopt);
}

void choose_picture_format(Picture& pic, std::string_view name,
                           std::optional<PictureFormat> forced, bool dos) {
  pic.format = choose_format(pic.content(), dos ? std::nullopt : pic.sauce, name, forced);
  const PictureFormat f = pic.format.format;
  if (pic.text_pending && (f == PictureFormat::Ansi || f == PictureFormat::PcBoard)) {
    size_t length = 0;  // the text the reading left out: the same rules over the same bytes
    take_text(pic.raw.data(), pic.raw.size(), pic.text, pic.text_cap, length);
    pic.text.resize(length);
  }
  pic.text_pending = false;
}
