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
  for (const std::string& problem : listing_problems(*ref.listing))
    notes.push_back(ref.pack + ": " + problem);
  std::vector<PackMember> members = select_members(*ref.listing, ref.inner);
  // Only a whole pack gets this note; a name or pattern inside a pack that selects nothing adds no
  // target and no note here.
  if (members.empty() && ref.inner.empty())
    notes.push_back(ref.pack + ": no pictures or text files in it");
  // A braced list is evaluated from left to right, so member_path reads the name before the move
  // takes it.
  for (PackMember& m : members) out.push_back({member_path(ref, m), ref.pack, std::move(m)});
}

// The bytes of a source without a known end, at most `budget`; false, with errno, when a
// read fails.
bool read_stream(PictureSource& src, size_t budget, MemberData& data) {
  uint8_t buf[1 << 16];
  // Reading goes on to one byte past the budget, which tells a stream that just fits from a longer
  // one. With a budget of 100, a stream of 100 bytes gets another read, which returns 0 and sets
  // `whole`; one of 101 bytes ends the loop with `whole` false and is cut to 100 below.
  while (data.bytes.size() <= budget) {
    const ssize_t n = src.read(buf, sizeof buf);
    if (n < 0) return false;
    if (n == 0) {
      data.whole = true;
      break;
    }
    // The loop condition keeps the room left at 1 or more, so the subtraction cannot wrap round.
    data.bytes.insert(data.bytes.end(), buf, buf + std::min(size_t(n), budget + 1 - data.bytes.size()));
  }
  data.bytes.resize(std::min(data.bytes.size(), budget));
  return true;
}

}  // namespace

void add_pack_members(const std::string& pack, const std::shared_ptr<const PackListing>& listing,
                      std::vector<Target>& out, std::vector<std::string>& notes) {
  add_members({pack, "", listing}, out, notes);
}

std::vector<Target> targets_of(const std::string& arg, std::vector<std::string>& notes,
                               FolderNames* folders, PackShelf* shelf, bool later) {
  std::vector<Target> out;
  bool regular = false;
  // Once the name reaches into a pack the answer is final, even when no member is selected:
  // find_first is not tried. Otherwise `regular` carries what was learnt about the file on to
  // find_first.
  if (std::optional<PackRef> ref = pack_ref_of(arg, shelf, &regular, later)) {
    add_members(*ref, out, notes);
    return out;
  }
  FindRecord found;
  for (bool ok = find_first(arg, kOrdinaryFiles, found, folders, regular); ok;
       ok = find_next(found)) {
    // The name itself, a regular file, has just been found to be no pack (or is left
    // for the reading to look at).
    if (later) {
      // The file is not opened here. The last field marks it unexamined, and TargetReader::examine
      // later decides whether it is a pack.
      out.push_back({found.path, "", {}, true});
      continue;
    }
    std::string problem;
    std::shared_ptr<const PackListing> listing;
    // A path equal to `arg` has already been tried by pack_ref_of, so only files found under
    // another spelling, as through a pattern, are listed. A failed listing is no error: the file
    // becomes a plain target and `problem` is dropped.
    if (found.path != arg) listing = pack_listing(found.path, problem, shelf);
    if (listing) add_members({found.path, "", std::move(listing)}, out, notes);
    else out.push_back({found.path, "", {}});
  }
  // A FIFO or a device named as it is (`zyrnox <(cat pic.ans)`) is read like a file.
  if (out.empty() && arg.find_first_of("*?") == std::string::npos && is_stream_file(arg.c_str()))
    out.push_back({arg, "", {}});
  return out;
}

Target target_named(const std::string& name, PackShelf* shelf) {
  std::optional<PackRef> ref = pack_ref_of(name, shelf);
  // A loose file and a whole pack both become a plain target with an empty `pack`, which
  // open_target opens as a file.
  if (!ref || ref->inner.empty()) return {name, "", {}};
  Target t{name, ref->pack, {}};
  t.member.name = ref->inner;
  t.member.index = SIZE_MAX;  // not in the pack, unless the listing finds it
  for (const PackMember& m : select_members(*ref->listing, ref->inner)) {
    // For a folder name select_members returns the members below it. With "ART" it may give
    // "ART/LOGO.ANS", whose name differs, so the target keeps SIZE_MAX and opens as missing.
    if (!find_names_same(m.name, ref->inner)) continue;  // a folder's members
    t.member = m;
    break;
  }
  return t;
}

std::optional<MemberData> read_stream_file(const std::string& path, size_t budget,
                                           std::string& problem) {
  FileSource file(path.c_str());
  MemberData data;
  if (file.error() == 0 && read_stream(file, budget, data)) return data;
  // A failed open is told by file.error(); when that is 0 the read failed, and errno holds the
  // reason.
  problem = std::strerror(file.error() != 0 ? file.error() : errno);
  return std::nullopt;
}

StreamBytes read_streams(const std::vector<std::string>& names, size_t budget) {
  StreamBytes out;
  for (const std::string& name : names) {
    // Each name is read once, since the bytes taken from a FIFO cannot be read again. A failed
    // read keeps its entry too, with its problem, and is not repeated.
    if (out.contains(name) || !is_stream_file(name.c_str())) continue;
    StreamRead& read = out[name];
    read.data = read_stream_file(name, budget, read.problem);
  }
  return out;
}

bool stream_source(const StreamBytes& streams, const Target& target,
                   std::unique_ptr<PictureSource>& source, std::string& problem) {
  const auto it = target.pack.empty() ? streams.find(target.name) : streams.end();
  if (it == streams.end()) return false;
  // The bytes are copied, not moved, so the same stream can be opened again. After a failed read
  // `source` is left as it was, yet the result is still true: the caller has to look at `problem`.
  if (it->second.data) source = std::make_unique<MemberSource>(*it->second.data);
  problem = it->second.problem;
  return true;
}

size_t member_budget(size_t text_cap) {
  // The larger value wins: a text cap of 1 MiB asks for 2 MiB plus the SAUCE tail, which is more
  // than kMemberBudget.
  return std::max(kMemberBudget, 2 * text_cap + kSauceTailBytes);
}

std::unique_ptr<PictureSource> open_target(const Target& target, std::string& problem,
                                           size_t budget, PackShelf* shelf) {
  if (target.pack.empty()) {
    auto file = std::make_unique<FileSource>(target.name.c_str());
    if (file->error() != 0) {
      problem = std::strerror(file->error());
      return nullptr;
    }
    // A file of known size is returned still open, and `budget` plays no part. One without a size
    // is read into memory up to the budget.
    if (file->size()) return file;
    MemberData data;
    if (!read_stream(*file, budget, data)) {
      problem = std::strerror(errno);
      return nullptr;
    }
    return std::make_unique<MemberSource>(std::move(data));
  }
  // SIZE_MAX is target_named's mark for a member that was not found, so it must be caught before
  // it is used as an entry index.
  if (target.member.index == SIZE_MAX) {
    problem = missing_problem();
    return nullptr;
  }
  MemberData data;
  auto take = [&](const PackMember&, MemberData& d) { data = std::move(d); };
  // The shelf goes on with its open walk, so calls in the pack's order share one pass; without it
  // each call makes a pass of its own.
  if (shelf) shelf->read(target.pack, std::span(&target.member, 1), budget, take);
  else read_pack_members(target.pack.c_str(), std::span(&target.member, 1), budget, take);
  if (!data.problem.empty()) {
    problem = data.problem;
    return nullptr;
  }
  return std::make_unique<MemberSource>(std::move(data));
}
