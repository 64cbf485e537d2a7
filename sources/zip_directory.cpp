// A ZIP's central directory read for the places of its members' data.
#include "sources/zip_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

// Finds a ZIP's end record by searching the file's tail backwards, works out from it where the
// central directory lies, then walks that directory entry by entry through a refillable buffer.
// Places are collected in directory order and sorted by header offset at the end, with trims on
// the way to bound memory. Reads go through read_exactly, which uses pread, so the descriptor's
// own position neither matters nor moves.
constexpr std::string_view kEndSig{"PK\x05\x06", 4};
constexpr std::string_view kEnd64LocatorSig{"PK\x06\x07", 4};
constexpr std::string_view kEnd64Sig{"PK\x06\x06", 4};
constexpr std::string_view kEntrySig{"PK\x01\x02", 4};
constexpr size_t kEndBytes = 22, kEnd64LocatorBytes = 20, kEnd64Bytes = 56, kEntryBytes = 46;
constexpr size_t kMaxComment = 65535;
constexpr uint16_t kZip64Extra = 0x0001;
constexpr size_t kReadBytes = 1 << 16;

// Little-endian, taken from the highest byte down: 34 12 gives 0x1234. Holds up to 8 bytes.
uint64_t le(const uint8_t* p, int bytes) {
  uint64_t v = 0;
  for (int k = bytes - 1; k >= 0; --k) v = v << 8 | p[k];
  return v;
}

bool read_at(int fd, uint64_t at, size_t n, std::vector<uint8_t>& out) {
  out.resize(n);
  return read_exactly(fd, at, out.data(), n);
}

struct Directory {
  uint64_t offset = 0, size = 0, entries = 0;
  uint64_t base = 0;  // where the ZIP begins in the file
};

// The end record, and its ZIP64 form when one of its fields is all ones.
bool find_directory(int fd, uint64_t file_size, Directory& dir) {
  const size_t tail = size_t(std::min<uint64_t>(file_size, kEndBytes + kMaxComment));
  std::vector<uint8_t> buf;
  if (tail < kEndBytes || !read_at(fd, file_size - tail, tail, buf)) return false;
  // One past the last place a whole record fits, as the loop steps back before it looks. A 22-byte
  // tail starts at 1 and tests only 0.
  size_t at = tail - kEndBytes + 1;
  do {
    --at;
    if (std::memcmp(buf.data() + at, kEndSig.data(), 4) == 0) break;
  } while (at > 0);
  // The loop also ends at 0 without a match, so the signature is tested again.
  if (std::memcmp(buf.data() + at, kEndSig.data(), 4) != 0) return false;
  const uint8_t* e = buf.data() + at;
  uint64_t end_at = file_size - tail + at;
  dir.entries = le(e + 10, 2);
  dir.size = le(e + 12, 4);
  dir.offset = le(e + 16, 4);
  if ((dir.entries == 0xFFFF || dir.size == 0xFFFFFFFF || dir.offset == 0xFFFFFFFF) &&
      end_at >= kEnd64LocatorBytes) {
    std::vector<uint8_t> loc, end64;
    if (read_at(fd, end_at - kEnd64LocatorBytes, kEnd64LocatorBytes, loc) &&
        std::memcmp(loc.data(), kEnd64LocatorSig.data(), 4) == 0) {
      const uint64_t end64_at = le(loc.data() + 8, 8);
      if (end64_at < end_at && read_at(fd, end64_at, kEnd64Bytes, end64) &&
          std::memcmp(end64.data(), kEnd64Sig.data(), 4) == 0) {
        dir.entries = le(end64.data() + 32, 8);
        dir.size = le(end64.data() + 40, 8);
        dir.offset = le(end64.data() + 48, 8);
        // The directory is measured back from the record that follows it, which is now the ZIP64
        // one.
        end_at = end64_at;
      }
    }
  }
  if (dir.size > end_at) return false;
  const uint64_t start = end_at - dir.size;  // where the directory really is
  // With the end record at 1500, size 200 and a stated offset of 300, the directory starts at 1300
  // and the ZIP at 1000. Offsets that already count from the file's start give 0.
  dir.base = start >= dir.offset ? start - dir.offset : 0;
  dir.offset = start;
  return true;
}

// The ZIP64 fields of an entry's extra data, for those of its fixed fields that are all
// ones, in the order the note gives them.
void apply_zip64(const uint8_t* extra, size_t n, ZipPlace& p, bool size64, bool comp64,
                 bool header64) {
  for (size_t at = 0; at + 4 <= n;) {
    const uint16_t id = uint16_t(le(extra + at, 2));
    const size_t len = size_t(le(extra + at + 2, 2));
    if (at + 4 + len > n) return;
    if (id == kZip64Extra) {
      const uint8_t* f = extra + at + 4;
      size_t left = len;
      auto take = [&](uint64_t& v) {
        // A note too short for a field leaves its 32-bit value standing.
        if (left < 8) return;
        v = le(f, 8);
        f += 8;
        left -= 8;
      };
      // Fields that are not all ones are absent from the note, so taking one unasked would shift
      // those after it.
      if (size64) take(p.size);
      if (comp64) take(p.compressed);
      if (header64) take(p.header);
      return;
    }
    at += 4 + len;
  }
}

bool header_before(const ZipPlace& a, const ZipPlace& b) { return a.header < b.header; }

// Keeps the `limit` entries of the lowest offsets, in their order, one for each header.
void keep_first(std::vector<ZipPlace>& out, size_t limit) {
  std::sort(out.begin(), out.end(), header_before);
  auto same = [](const ZipPlace& a, const ZipPlace& b) { return a.header == b.header; };
  // Duplicates go before the cut, so that they use up none of the limit; unique needs the sorted
  // order.
  out.erase(std::unique(out.begin(), out.end(), same), out.end());
  if (out.size() > limit) out.resize(limit);
}

}  // namespace

bool read_exactly(int fd, uint64_t at, void* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = pread(fd, static_cast<char*>(buf) + got, n - got, off_t(at + got));
    if (r < 0 && errno == EINTR) continue;
    // End of file counts as failure, while a short read just continues.
    if (r <= 0) return false;
    got += size_t(r);
  }
  return true;
}

// A damaged or truncated entry ends the walk but still gives true, with the entries before it.
bool zip_places(int fd, size_t limit, std::vector<ZipPlace>& out) {
  out.clear();
  struct stat st;
  Directory dir;
  if (fstat(fd, &st) != 0 || !find_directory(fd, uint64_t(st.st_size), dir)) return false;
  std::vector<uint8_t> buf;
  uint64_t at = dir.offset;
  const uint64_t end = dir.offset + dir.size;
  size_t have = 0, used = 0;  // buf holds the bytes from at - used
  auto need = [&](size_t n) {
    if (have - used >= n) return true;
    const uint64_t from = at;
    // One entry can reach 46 + 3 * 65535 bytes, more than the usual read, hence the larger of the
    // two. An entry running past the directory's end fails.
    const size_t want = size_t(std::min<uint64_t>(std::max(n, kReadBytes), end - from));
    if (want < n || !read_at(fd, from, want, buf)) return false;
    have = want;
    used = 0;
    return true;
  };
  for (uint64_t k = 0; k < dir.entries && at < end; ++k) {
    if (!need(kEntryBytes)) break;
    const uint8_t* e = buf.data() + used;
    if (std::memcmp(e, kEntrySig.data(), 4) != 0) break;
    const size_t name = size_t(le(e + 28, 2)), extra = size_t(le(e + 30, 2)),
                 comment = size_t(le(e + 32, 2));
    const size_t whole = kEntryBytes + name + extra + comment;
    if (!need(whole)) break;
    // The second need may have refilled the buffer, leaving the old pointer stale.
    e = buf.data() + used;
    ZipPlace p;
    p.flags = uint16_t(le(e + 8, 2));
    p.method = uint16_t(le(e + 10, 2));
    p.crc = uint32_t(le(e + 16, 4));
    p.compressed = le(e + 20, 4);
    p.size = le(e + 24, 4);
    p.header = le(e + 42, 4);
    apply_zip64(e + kEntryBytes + name, extra, p, p.size == 0xFFFFFFFF,
                p.compressed == 0xFFFFFFFF, p.header == 0xFFFFFFFF);
    // Added only after the ZIP64 value is in, since that too counts from the ZIP's beginning.
    p.header += dir.base;
    out.push_back(p);
    // With a limit of 100, trims at 1224 entries. What is dropped has 100 lower headers before it,
    // so it could not return later.
    if (out.size() >= 2 * limit + 1024) keep_first(out, limit);
    used += whole;
    at += whole;
  }
  keep_first(out, limit);
  return true;
}
