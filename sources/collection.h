// The pictures of whole places, walked one at a time: a folder and every folder below
// it, the packs found there and their members, or what a pattern or a pack name stands
// for. Nothing is gathered first, so that a walk over a hundred thousand pictures holds
// one folder's names, one pack's listing and one picture's bytes at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "picture/picture_source.h"
#include "sources/targets.h"

// One picture met on a walk, its bytes read. `group` is what it is shown with: the pack
// it is a member of, else the folder of the loose file ("." for the current one).
struct CollectionItem {
  const Target& target;
  std::string_view group;
  bool read;                       // false: it cannot be read, `problem` says why
  const std::string& problem;
  std::span<const uint8_t> bytes;  // its bytes, as far as the budget
  bool whole;                      // `bytes` are all of it
  uint64_t size;                   // its size in bytes, as far as it is known
};
using CollectionVisit = std::function<void(const CollectionItem&)>;

// Walks `places` in order and hands every picture to `visit`. A folder is walked with its
// names in byte order: its loose files, then its packs, then the folders in it, so that
// the pictures of a group come together; names that start with '.' are left out, and so
// are links to folders (a link may lead back up). A pack stands for its shown members,
// in the pack's order, read in one pass; a loose file is taken when it is shown (see
// member_kind.h). Any other place is taken as targets_of takes it, its loose files before
// its packs' members. A picture is read `budget` bytes deep at most. What cannot be
// listed ("PLACE: reason") goes to `note`, in order with the walk.
void walk_collection(const std::vector<std::string>& places, size_t budget,
                     const CollectionVisit& visit,
                     const std::function<void(const std::string&)>& note);

// The targets the same walk meets, in its order, none of them read.
std::vector<Target> collection_targets(const std::vector<std::string>& places,
                                       const std::function<void(const std::string&)>& note);

// A source over an item's bytes: its end known only when they are whole, so that no
// SAUCE record is looked for where a member was cut.
std::unique_ptr<PictureSource> bytes_source(std::span<const uint8_t> bytes, bool whole);

// True for a loose file that is shown: by its name's extension, else by its first bytes.
bool is_shown_file(const std::string& path);
