#include "sources/target_reader.h"

#include <algorithm>

#include "sources/member_source.h"

namespace {

size_t read_cost(const PackMember& m, size_t budget) {
  if (m.index == SIZE_MAX) return 0;
  return m.size < 0 ? budget : std::min(size_t(m.size), budget);
}

}  // namespace

TargetReader::TargetReader(std::vector<Target> targets, size_t budget, size_t read_ahead)
    : targets_(std::move(targets)), budget_(budget), read_ahead_(read_ahead) {}

std::unique_ptr<PictureSource> TargetReader::open(size_t i, std::string& problem) {
  const Target& t = targets_.at(i);
  if (t.pack.empty() || t.member.index == SIZE_MAX) return open_target(t, problem, budget_);
  if (i < first_ || i - first_ >= ahead_.size() || taken_[i - first_]) read_ahead(i);
  MemberData& data = ahead_[i - first_];
  taken_[i - first_] = true;
  if (!data.problem.empty()) {
    problem = data.problem;
    return nullptr;
  }
  return std::make_unique<MemberSource>(std::move(data));
}

// Targets i, i + 1, ... of the same pack while their reading fits the read-ahead, read in
// one pass in the pack's order; a member named twice is read once and handed to both.
void TargetReader::read_ahead(size_t i) {
  const std::string& pack = targets_[i].pack;
  size_t end = i, bytes = 0;
  while (end < targets_.size() && targets_[end].pack == pack) {
    const size_t cost = read_cost(targets_[end].member, budget_);
    if (end > i && bytes + cost > read_ahead_) break;
    bytes += cost;
    ++end;
  }
  std::vector<PackMember> wanted;  // a name not in the pack is open()'s, not read here
  for (size_t k = i; k < end; ++k)
    if (targets_[k].member.index != SIZE_MAX) wanted.push_back(targets_[k].member);
  auto by_index = [](const PackMember& a, const PackMember& b) { return a.index < b.index; };
  auto same_index = [](const PackMember& a, const PackMember& b) { return a.index == b.index; };
  std::sort(wanted.begin(), wanted.end(), by_index);
  wanted.erase(std::unique(wanted.begin(), wanted.end(), same_index), wanted.end());

  first_ = i;
  ahead_.assign(end - i, MemberData{});
  taken_.assign(end - i, false);
  read_pack_members(pack.c_str(), wanted, budget_, [&](const PackMember& m, MemberData& d) {
    for (size_t k = i; k < end; ++k)
      if (targets_[k].member.index == m.index) ahead_[k - i] = d;
  });
}
