// Opens the targets of one walk (the viewer's, --print's, --info's, --png's) in their
// order. The members of a pack are read through one walk kept open (PackReader): a member
// that lies ahead of the walk is read when it is asked for, and the later targets of the
// same pack that the walk passes on its way to it (those before it in the pack, and those
// that name it too) are read on that pass and kept, kReadAheadBytes of them at most, so
// that a list in another order than the pack's costs no pass more while they fit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sources/pack_shelf.h"
#include "sources/targets.h"

// The member bytes kept ahead at most (by their sizes in the pack, each counted up to
// the budget); the member asked for is always read.
inline constexpr size_t kReadAheadBytes = size_t(64) << 20;

class TargetReader {
 public:
  // Reads through `shelf`'s walk when there is one, else through a walk of its own.
  TargetReader(std::vector<Target> targets, size_t budget = kMemberBudget,
               size_t read_ahead = kReadAheadBytes, PackShelf* shelf = nullptr);

  size_t size() const { return targets_.size(); }
  const Target& target(size_t i) const { return targets_.at(i); }

  // Looks at an unexamined target `i` (targets_of's `later`): the file is opened and
  // read ahead once, and when its first bytes are those of a pack that lists, true is
  // returned with the pack's shown members in `members` (none, when it shows nothing;
  // they are read through shelf()) and what is to be said of the pack added to `notes`.
  // Otherwise the file stays open for open(i).
  bool examine(size_t i, std::vector<Target>& members, std::vector<std::string>& notes);
  // The packs this reader reads through.
  PackShelf* shelf() const { return shelf_; }

  // Target `i`'s bytes, as open_target gives them. Asked for in ascending order, the
  // members of a pack in the pack's order cost one pass.
  std::unique_ptr<PictureSource> open(size_t i, std::string& problem);

 private:
  void read_for(size_t i);

  std::vector<Target> targets_;
  size_t budget_;
  size_t read_ahead_;
  PackShelf own_;
  PackShelf* shelf_;
  // The lowest member index among targets k, k + 1, ... of the same pack as k.
  std::vector<size_t> lowest_after_;
  std::map<size_t, MemberData> ahead_;  // read for later targets, by target
  size_t ahead_bytes_ = 0;
  std::unique_ptr<FileSource> examined_;  // the file examine looked at, still open
  size_t examined_at_ = SIZE_MAX;           // its target
};
