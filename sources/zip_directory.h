// Where the members of a ZIP keep their data, from its central directory, for the members
// that go to unzip (unzip_member.h): libarchive lists a ZIP's entries in the order of
// their local headers in the file, so the n-th entry by that order is libarchive's n-th.
// The layout is PKWARE's (APPNOTE.TXT 4.3.12, 4.3.16, 4.5.3): the end record within the
// last 64 KiB, its ZIP64 form where a field is all ones, and the offsets counted from
// where the ZIP begins inside the file (a self-extracting program before it moves them).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct ZipPlace {
  uint64_t header = 0;      // the local header's offset in the file
  uint64_t compressed = 0;  // the bytes of the stored data
  uint64_t size = 0;        // the bytes it unpacks to
  uint32_t crc = 0;
  uint16_t method = 0;
  uint16_t flags = 0;
};

// The first `limit` entries of the ZIP open at `fd`, in the order of their local headers
// (one entry for each header). False when no central directory can be read.
bool zip_places(int fd, size_t limit, std::vector<ZipPlace>& out);

// Reads `n` bytes at `at` of the file open at `fd` into `buf`; false when it ends before.
bool read_exactly(int fd, uint64_t at, void* buf, size_t n);
