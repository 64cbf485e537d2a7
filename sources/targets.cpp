// What the names on the command line and in menus stand for: files and pack members.
#include "sources/targets.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "sources/find.h"
#include "sources/member_source.h"
#include "sources/pack_path.h"
#include "sources/pack_problem.h"
#include "picture/sauce.h"

namespace {

constexpr int kOrdinaryFiles = 0;

void add_members(const PackRef& ref, std::vector<Target>& out, std::vector<std::string>& notes) {
  PackListing listing;
  if (!list_pack(ref.pack.c_str(), listing)) {
    notes.push_back(ref.pack + ": " + listing.problem);
    return;
  }
  for (const std::string& problem : listing_problems(listing))
    notes.push_back(ref.pack + ": " + problem);
  std::vector<PackMember> members = select_members(listing, ref.inner);
  if (members.empty() && ref.inner.empty())
    notes.push_back(ref.pack + ": no pictures or text files in it");
  for (PackMember& m : members) out.push_back({member_path(ref, m), ref.pack, std::move(m)});
}

}  // namespace

std::vector<Target> targets_of(const std::string& arg, std::vector<std::string>& notes,
                               FolderNames* folders) {
  std::vector<Target> out;
  if (std::optional<PackRef> ref = pack_ref_of(arg)) {
    add_members(*ref, out, notes);
    return out;
  }
  FindRecord found;
  for (bool ok = find_first(arg, kOrdinaryFiles, found, folders); ok; ok = find_next(found)) {
    // The name itself, a regular file, has just been found to be no pack.
    if (found.path != arg && is_pack(found.path.c_str())) add_members({found.path, ""}, out, notes);
    else out.push_back({found.path, "", {}});
  }
  return out;
}

Target target_named(const std::string& name) {
  std::optional<PackRef> ref = pack_ref_of(name);
  if (!ref || ref->inner.empty()) return {name, "", {}};
  Target t{name, ref->pack, {}};
  t.member.name = ref->inner;
  t.member.index = SIZE_MAX;  // not in the pack, unless the listing finds it
  PackListing listing;
  if (list_pack(ref->pack.c_str(), listing)) {
    for (const PackMember& m : select_members(listing, ref->inner)) {
      if (m.name.size() != ref->inner.size()) continue;  // a folder's members
      t.member = m;
      break;
    }
  }
  return t;
}

size_t member_budget(size_t text_cap) {
  return std::max(kMemberBudget, 2 * text_cap + kSauceTailBytes);
}

std::unique_ptr<PictureSource> open_target(const Target& target, std::string& problem,
                                           size_t budget) {
  if (target.pack.empty()) {
    auto file = std::make_unique<FileSource>(target.name.c_str());
    if (file->error() == 0) return file;
    problem = std::strerror(file->error());
    return nullptr;
  }
  if (target.member.index == SIZE_MAX) {
    problem = missing_problem();
    return nullptr;
  }
  MemberData data = read_pack_member(target.pack.c_str(), target.member, budget);
  if (!data.problem.empty()) {
    problem = data.problem;
    return nullptr;
  }
  return std::make_unique<MemberSource>(std::move(data));
}
