// Opens the targets of one walk (the viewer's, --print's, --info's, --png's) in their
// order. The members of a pack are read through one walk kept open (PackReader): a member
// that lies ahead of the walk is read when it is asked for, and the later targets of the
// same pack that the walk passes on its way to it (those before it in the pack, and those
// that name it too) are read on that pass and kept, kReadAheadBytes of them at most, so
// that a list in another order than the pack's costs no pass more while they fit.
#pragma once
#include <cstddef>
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
};
