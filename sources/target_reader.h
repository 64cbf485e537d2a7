// Opens the targets of one walk (--print, --info, --png) in their order. Read alone, each
// member of a pack costs a pass over the pack from its first entry, so that a walk over
// a pack of thousands of members took minutes; here the members of one pack that follow
// each other in the list are read together in one pass, kReadAheadBytes of them at most
// at a time, and handed out in the list's order.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "sources/targets.h"

// The member bytes read ahead at most (by their sizes in the pack, each counted up to the
// budget); a walk always reads at least the member asked for.
inline constexpr size_t kReadAheadBytes = size_t(64) << 20;

class TargetReader {
 public:
  TargetReader(std::vector<Target> targets, size_t budget = kMemberBudget,
               size_t read_ahead = kReadAheadBytes);

  // Target `i`'s bytes, as open_target gives them. Asked for in ascending order, the
  // members of a pack are read in as few passes as the read-ahead allows.
  std::unique_ptr<PictureSource> open(size_t i, std::string& problem);

 private:
  void read_ahead(size_t i);

  std::vector<Target> targets_;
  size_t budget_;
  size_t read_ahead_;
  size_t first_ = 0;               // the target that ahead_[0] belongs to
  std::vector<MemberData> ahead_;  // read for targets first_, first_ + 1, ...
  std::vector<bool> taken_;        // handed out already
};
