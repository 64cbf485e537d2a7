// Names that reach into a pack: the whole pack, one member, or a pattern of members.
#include "sources/pack_path.h"

#include <sys/stat.h>

#include <algorithm>

#include "sources/find.h"

namespace {

bool has_wildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

bool is_regular_file(const std::string& path, struct stat& st) {
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

struct Split {
  std::string_view folder, file;  // folder with its final '/', or ""
};

Split split_folder(std::string_view path) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {{}, path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

bool selected(const PackMember& m, std::string_view inner) {
  if (inner.empty()) return is_shown_kind(m.kind);
  Split want = split_folder(inner), have = split_folder(m.name);
  if (!find_names_same(want.folder, have.folder)) return false;
  if (!has_wildcard(want.file)) return find_names_same(want.file, have.file);
  return is_shown_kind(m.kind) && find_name_matches(want.file, have.file);
}

// A name without wildcards that is no member but a folder of the pack: its shown
// members, in its subfolders too.
bool in_folder(const PackMember& m, std::string_view folder) {
  while (folder.ends_with('/')) folder.remove_suffix(1);
  if (folder.empty() || !is_shown_kind(m.kind)) return false;
  for (size_t slash = m.name.find('/'); slash != std::string::npos;
       slash = m.name.find('/', slash + 1))
    if (find_names_same(folder, std::string_view(m.name).substr(0, slash))) return true;
  return false;
}

}  // namespace

std::optional<PackRef> pack_ref_of(std::string_view name, PackShelf* shelf, bool* regular,
                                   bool later) {
  for (size_t from = 0;;) {
    size_t end = name.find('/', from);
    std::string part(name.substr(0, end));
    struct stat st;
    if (!part.empty() && is_regular_file(part, st)) {
      if (later && end == std::string_view::npos) {
        if (regular) *regular = true;
        return std::nullopt;
      }
      std::string problem;
      std::shared_ptr<const PackListing> listing = pack_listing(part, problem, shelf, &st);
      if (!listing) {
        if (regular) *regular = end == std::string_view::npos;
        return std::nullopt;
      }
      std::string inner = end == std::string_view::npos ? "" : std::string(name.substr(end + 1));
      return PackRef{std::move(part), std::move(inner), std::move(listing)};
    }
    if (end == std::string_view::npos) return std::nullopt;
    from = end + 1;
  }
}

namespace {

// The one member that a name without wildcards opens, when the pack holds it: the first
// spelt as the name is, else the first whose letters match without case. A pack may hold
// a name twice (a member added again); the name still opens one picture.
const PackMember* member_named(const PackListing& listing, std::string_view inner) {
  const PackMember* folded = nullptr;
  for (const PackMember& m : listing.members) {
    if (m.name == inner) return &m;
    if (!folded && selected(m, inner)) folded = &m;
  }
  return folded;
}

}  // namespace

std::vector<PackMember> select_members(const PackListing& listing, std::string_view inner) {
  if (!inner.empty() && !has_wildcard(inner)) {
    if (const PackMember* m = member_named(listing, inner)) return {*m};
  }
  std::vector<PackMember> found;
  for (const PackMember& m : listing.members)
    if (selected(m, inner)) found.push_back(m);
  if (found.empty() && !has_wildcard(inner)) {
    for (const PackMember& m : listing.members)
      if (in_folder(m, inner)) found.push_back(m);
  }
  std::stable_sort(found.begin(), found.end(), [](const PackMember& a, const PackMember& b) {
    return find_name_before(a.name, b.name);
  });
  return found;
}

std::string member_path(const PackRef& ref, const PackMember& member) {
  return ref.pack + "/" + member.name;
}
