// ZIP members in the methods that libarchive cannot unpack (PKZIP 1's Shrink and Implode,
// PKZIP 4's Deflate64), unpacked by Info-ZIP's unzip instead. unzip gets neither the
// pack's path nor the member's name: the member's stored data is copied, from where the
// central directory places it (zip_directory.h), into a ZIP of that one member held in
// memory (a memfd), and `unzip -p` writes it to a pipe, so that nothing reaches the disk,
// no name needs to match and no directory of thousands of entries is read again. The
// child runs in a session of its own (it can never reach the terminal), with a bare
// environment and no descriptor but its three and that ZIP, and is stopped once `budget`
// bytes have come or after a few seconds.
#pragma once
#include <cstddef>

#include "sources/pack.h"
#include "sources/zip_directory.h"

// Info-ZIP's unzip, by its full path: PATH is not searched.
inline constexpr const char* kUnzipProgram = "/usr/bin/unzip";

// The member at `place` of the ZIP open at `pack_fd`, into `out` as read_pack_members
// gives it. False when unzip is missing, refuses it or fails; `out` is then left as it
// was. `program` is run as unzip would be (the tests hand one of their own).
bool unzip_member(int pack_fd, const ZipPlace& place, size_t budget, MemberData& out,
                  const char* program = kUnzipProgram);
