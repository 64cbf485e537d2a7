// ZIP members in the methods that libarchive cannot unpack (PKZIP 1's Shrink and Implode,
// PKZIP 4's Deflate64), unpacked by Info-ZIP's unzip instead: `unzip -p` writes the member to a pipe, so
// nothing reaches the disk. The child runs in a session of its own (it can never reach
// the terminal), with a bare environment, and is stopped once `budget` bytes have come
// or after a few seconds.
#pragma once
#include <cstddef>
#include <string>

#include "sources/pack.h"

// The member `raw_name` (its name as the pack stores it) of the ZIP at `pack`, into
// `out` as read_pack_members gives it. False when unzip is missing, refuses it or fails;
// `out` is then left as it was.
bool unzip_member(const char* pack, const std::string& raw_name, size_t budget, MemberData& out);
