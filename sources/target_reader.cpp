// Targets opened in their order, the members of a pack read in as few passes as can be.
#include "sources/target_reader.h"

#include <algorithm>
#include <cstring>

#include "sources/member_source.h"

namespace {

bool in_pack(const Target& t) { return !t.pack.empty() && t.member.index != SIZE_MAX; }

size_t read_cost(const PackMember& m, size_t budget) {
  return m.size < 0 ? budget : std::min(size_t(m.size), budget);
}

}  // namespace

TargetReader::TargetReader(std::vector<Target> targets, size_t budget, size_t read_ahead,
                           PackShelf* shelf)
    : targets_(std::move(targets)), budget_(budget), read_ahead_(read_ahead),
      shelf_(shelf ? shelf : &own_), lowest_after_(targets_.size() + 1, SIZE_MAX) {
  for (size_t k = targets_.size(); k-- > 0;) {
    const Target& t = targets_[k];
    const bool same = k + 1 < targets_.size() && targets_[k + 1].pack == t.pack;
    const size_t own = in_pack(t) ? t.member.index : SIZE_MAX;
    lowest_after_[k] = std::min(own, same ? lowest_after_[k + 1] : SIZE_MAX);
  }
}

bool TargetReader::examine(size_t i, std::vector<Target>& members,
                           std::vector<std::string>& notes) {
  Target& t = targets_.at(i);
  if (!t.unexamined) return false;
  t.unexamined = false;
  auto file = std::make_unique<FileSource>(t.name.c_str());
  // No longer a regular file: open() reads it as open_target reads a FIFO or a device.
  if (file->error() == 0 && !file->size()) return false;
  if (file->error() == 0) {
    const std::span<const uint8_t> head =
        file->read_ahead(size_t(std::min<uint64_t>(*file->size(), budget_)));
    std::string problem;
    std::shared_ptr<const PackListing> listing;
    if (may_be_pack(head.data(), head.size())) listing = pack_listing(t.name, problem, shelf_);
    if (listing) {
      add_pack_members(t.name, listing, members, notes);
      return true;
    }
  }
  examined_ = std::move(file);
  examined_at_ = i;
  return false;
}

std::unique_ptr<PictureSource> TargetReader::open(size_t i, std::string& problem) {
  const Target& t = targets_.at(i);
  if (examined_ && examined_at_ == i) {
    examined_at_ = SIZE_MAX;
    if (examined_->error() == 0) return std::move(examined_);
    problem = std::strerror(examined_->error());
    examined_.reset();
    return nullptr;
  }
  if (!in_pack(t)) return open_target(t, problem, budget_);
  auto it = ahead_.find(i);
  if (it == ahead_.end()) {
    read_for(i);
    it = ahead_.find(i);
  }
  MemberData data = std::move(it->second);
  ahead_.erase(it);
  ahead_bytes_ -= std::min(ahead_bytes_, data.bytes.size());
  if (!data.problem.empty()) {
    problem = data.problem;
    return nullptr;
  }
  return std::make_unique<MemberSource>(std::move(data));
}

// Target i's member, and on the same pass the later targets of its pack that the walk
// passes (at most up to i's member), while they fit the read-ahead.
void TargetReader::read_for(size_t i) {
  const Target& t = targets_[i];
  std::vector<size_t> taking{i};
  if (lowest_after_[i + 1] <= t.member.index && i + 1 < targets_.size() &&
      targets_[i + 1].pack == t.pack) {
    size_t bytes = ahead_bytes_;
    for (size_t k = i + 1; k < targets_.size() && targets_[k].pack == t.pack; ++k) {
      const Target& o = targets_[k];
      if (!in_pack(o) || o.member.index > t.member.index || ahead_.contains(k)) continue;
      const size_t cost = read_cost(o.member, budget_);
      if (bytes + cost > read_ahead_) continue;
      bytes += cost;
      taking.push_back(k);
    }
  }
  // The targets by their members' places in the pack, each member read once.
  auto by_index = [&](size_t a, size_t b) {
    return targets_[a].member.index < targets_[b].member.index;
  };
  std::sort(taking.begin(), taking.end(), by_index);
  std::vector<PackMember> wanted;
  for (size_t k : taking)
    if (wanted.empty() || wanted.back().index != targets_[k].member.index)
      wanted.push_back(targets_[k].member);
  size_t next = 0;
  shelf_->read(t.pack, wanted, budget_, [&](const PackMember& m, MemberData& d) {
    for (; next < taking.size() && targets_[taking[next]].member.index == m.index; ++next) {
      if (taking[next] != i) ahead_bytes_ += d.bytes.size();
      ahead_[taking[next]] = d;
    }
  });
}
