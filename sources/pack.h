// Art packs: ZIP, LHA/LZH, RAR, 7z and tar archives, plain or compressed, read through
// libarchive. Members are listed and read into memory only; nothing is ever extracted or
// written anywhere. Every read is bounded: a member is read at most as far as a budget,
// a listing stops after kMaxPackMembers entries, and a damaged pack ends its listing or
// read with a reason instead of an error.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sources/member_kind.h"

// The bytes of one member read at most: far beyond any picture with its SAUCE record,
// and a stop for members that inflate to gigabytes.
inline constexpr size_t kMemberBudget = size_t(1) << 20;
// The bytes one pass over a compressed stream (.tar.gz) or a solid pack (7z, RAR)
// unpacks at most, in the members it reads and in those it must unpack to pass them.
inline constexpr size_t kPackPassBudget = size_t(64) << 20;
// The entries of one pack looked at, at most.
inline constexpr size_t kMaxPackEntries = 10000;
// The longest name of an entry that is listed: no path on this system is longer. An
// entry with a longer name is left out, and counted.
inline constexpr size_t kMaxEntryNameBytes = 4096;

struct PackMember {
  std::string name;  // its path in the pack, as clean_member_name gives it
  size_t index = 0;  // its place among the pack's entries, counted from 0
  int64_t size = -1;  // as its header gives it; -1 when not known
  MemberKind kind = MemberKind::Unknown;  // by name, else by its first bytes
  bool encrypted = false;
};

struct PackListing {
  std::vector<PackMember> members;  // the files, folders left out, in the pack's order
  std::string problem;              // why the listing ended early; "" when it is whole
  size_t long_names = 0;            // entries left out for a name over kMaxEntryNameBytes
};

struct MemberData {
  std::vector<uint8_t> bytes;  // the member's first bytes, at most the budget
  bool whole = false;          // `bytes` holds the whole member
  std::string problem;         // why it could not be read; "" when it could
};

// A member's name as the viewer shows and matches it: '\' as '/', leading '/' and "./"
// removed, each control byte as '_', at most 255 bytes.
std::string clean_member_name(std::string_view raw);

// True when `path` is a regular file that libarchive recognises as a pack, by content.
bool is_pack(const char* path);

// The first bytes of a pack fit here (they are read at most): a file whose first bytes
// do not may be taken for no pack without asking libarchive.
inline constexpr size_t kPackLeadBytes = 512;
// False when the first bytes of a file (all of them, or its first kPackLeadBytes) show
// that it is no pack.
bool may_be_pack(const uint8_t* head, size_t n);

// Lists the members of the pack at `path`. False when it cannot be opened or is not a
// pack (`problem` says why); true otherwise, with `problem` set when the pack is damaged
// or too large and the listing holds the members before that point.
bool list_pack(const char* path, PackListing& out);

// What is to be said about a listing: why it ended early, and the entries left out.
std::vector<std::string> listing_problems(const PackListing& listing);

// Reads the members `wanted` (taken from one listing of `path`, in ascending index
// order) in one pass, each at most `budget` bytes, and hands each to `take`. A ZIP member
// in a PKZIP 1 method or in Deflate64 is unpacked by unzip where it can be
// (unzip_member.h). A member that cannot be read, or is not reached because the pack
// ends or is damaged, is handed over with its `problem` set.
using MemberSink = std::function<void(const PackMember&, MemberData&)>;
void read_pack_members(const char* path, std::span<const PackMember> wanted, size_t budget,
                       const MemberSink& take);

// A pack kept open between reads, its walk going on from where it stopped: members asked
// for in the pack's order, in one call or in many, cost one pass; one that lies behind
// the walk opens the pack again.
class PackReader {
 public:
  PackReader();
  ~PackReader();
  PackReader(PackReader&&) noexcept;
  PackReader& operator=(PackReader&&) noexcept;

  // As read_pack_members.
  void read(const std::string& path, std::span<const PackMember> wanted, size_t budget,
            const MemberSink& take);

 private:
  struct Open;
  // Walks to entry `index` of `path`; false when the pack ends (or cannot be opened)
  // before it.
  bool walk_to(const std::string& path, size_t index);
  void unzip(const PackMember& m, size_t budget, MemberData& data);
  std::unique_ptr<Open> open_;
};

// One member, as above.
MemberData read_pack_member(const char* path, const PackMember& member, size_t budget);
