// The pictures of whole places, walked one folder and one pack at a time.
#include "sources/collection.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sources/member_kind.h"
#include "sources/pack_path.h"
#include "sources/target_reader.h"

namespace {

using Note = std::function<void(const std::string&)>;

// The first bytes of a loose file, for the content test.
std::string head_of(const std::string& path) {
  // Made at full size for read() to fill, then cut to what arrived. A file that cannot be opened
  // or read gives an empty head, not an error.
  std::string head(kSniffBytes, '\0');
  int fd = open_for_reading(path.c_str());
  ssize_t n = fd < 0 ? -1 : read(fd, head.data(), head.size());
  if (fd >= 0) close(fd);
  head.resize(n < 0 ? 0 : size_t(n));
  return head;
}

// "art/a.ans" gives "art", "/a.ans" gives "/" and "a.ans" gives ".".
std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A source over bytes whose end is not known.
class CutSource : public PictureSource {
 public:
  explicit CutSource(std::span<const uint8_t> bytes) : memory_(bytes.data(), bytes.size()) {}
  ssize_t read(uint8_t* buf, size_t n) override { return memory_.read(buf, n); }
  // The length of the bytes is only where reading stopped, so it is not given out as the size.
  std::optional<uint64_t> size() const override { return std::nullopt; }
  bool cut_short() const override { return true; }

 private:
  MemorySource memory_;
};

// Reads `src` to its end, at most `cap` bytes; true when that was all of it.
bool read_all(PictureSource& src, std::vector<uint8_t>& bytes, size_t cap) {
  // True needs both the end of the source and a known size equal to the bytes read; a source that
  // cannot tell its size gives false even when it was read to its end.
  bytes.clear();
  uint8_t buf[1 << 16];
  while (bytes.size() < cap) {
    // Never asks for more than the cap leaves: with a cap of 100000, at most 65536 bytes and then
    // 34464.
    const ssize_t n = src.read(buf, std::min(sizeof buf, cap - bytes.size()));
    if (n < 0) return false;
    if (n == 0) return src.size() && *src.size() == bytes.size();
    bytes.insert(bytes.end(), buf, buf + n);
  }
  // The cap was reached, perhaps exactly at the end. One byte more tells the two apart, and it is
  // not kept.
  uint8_t probe;
  return src.read(&probe, 1) == 0 && src.size() && *src.size() == bytes.size();
}

// Turns each place into lists of targets, all of which end in read(): there they are opened and
// visited, or only gathered when `list_` is set. The folder names and the pack shelf are shared by
// all places of one walk. The visit and note functions are held by reference and must outlive it.
class Walk {
 public:
  Walk(size_t budget, const CollectionVisit& visit, const Note& note,
       std::vector<Target>* list = nullptr)
      : budget_(budget), visit_(visit), note_(note), list_(list) {}

  void place(const std::string& place) {
    struct stat st{};
    // stat follows links, so a link to a folder is walked when it is named as a place, though not
    // when it is met inside a folder.
    if (stat(place.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      folder(place);
      return;
    }
    std::vector<std::string> notes;
    std::vector<Target> targets = targets_of(place, notes, &folders_, &shelf_);
    for (const std::string& n : notes) note_(n);
    if (targets.empty() && notes.empty()) note_(place + ": no folder, pack or picture of that name");
    // Stable, so that the members of a pack keep their order: member 1, loose a, member 2, loose b
    // becomes a, b, 1, 2.
    std::stable_partition(targets.begin(), targets.end(), [](const Target& t) { return t.pack.empty(); });
    read(std::move(targets));
  }

 private:
  // The targets read in order, each pack through one pass.
  void read(std::vector<Target> targets) {
    // Leaves before the reader is made, so that listing opens no picture.
    if (list_) {
      list_->insert(list_->end(), std::make_move_iterator(targets.begin()),
                    std::make_move_iterator(targets.end()));
      return;
    }
    TargetReader reader(targets, budget_, kReadAheadBytes, &shelf_);
    for (size_t i = 0; i < targets.size(); ++i) {
      std::string problem;
      std::unique_ptr<PictureSource> source = reader.open(i, problem);
      const std::string group = targets[i].pack.empty() ? folder_of(targets[i].name) : targets[i].pack;
      bool whole = false;
      uint64_t size = 0;
      if (source) {
        whole = read_all(*source, bytes_, budget_);
        const int64_t listed = targets[i].member.size;
        // The source's own size comes first, then the listed one unless it is negative, then the
        // count of bytes read: no size, -1 listed and 300 bytes read give 300.
        size = source->size().value_or(listed >= 0 ? uint64_t(listed) : bytes_.size());
      } else {
        // The buffer is reused and would otherwise still hold the picture before.
        bytes_.clear();
      }
      // Called for unreadable pictures too. The item refers to locals and to the reused buffer, so
      // it holds only during the call.
      visit_({targets[i], group, source != nullptr, problem, bytes_, whole, size});
    }
  }

  void folder(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (!d) {
      note_(dir + ": the folder cannot be read (" + std::strerror(errno) + ")");
      return;
    }
    std::vector<std::string> names;
    while (const dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    // Closed before going down, so that deep folders do not pile up open descriptors.
    closedir(d);
    std::sort(names.begin(), names.end());
    // "." adds nothing, so its files keep bare names, for which folder_of gives "." again.
    const std::string prefix = dir == "." ? "" : dir.ends_with('/') ? dir : dir + "/";
    std::vector<std::string> folders, packs;
    std::vector<Target> loose;
    for (const std::string& name : names) {
      const std::string path = prefix + name;
      struct stat st{};
      // lstat shows a link as a link, so one to a folder is not taken as a folder here. The stat
      // below follows it, and only a link to a regular file stays.
      if (lstat(path.c_str(), &st) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        folders.push_back(path);
        continue;
      }
      if (S_ISLNK(st.st_mode) && stat(path.c_str(), &st) != 0) continue;
      if (!S_ISREG(st.st_mode)) continue;
      if (is_pack(path.c_str())) packs.push_back(path);
      else if (is_shown_file(path)) loose.push_back({path, "", {}});
    }
    read(std::move(loose));
    for (const std::string& p : packs) pack(p);
    for (const std::string& f : folders) folder(f);
  }

  void pack(const std::string& path) {
    std::string problem;
    std::shared_ptr<const PackListing> listing = pack_listing(path, problem, &shelf_);
    if (!listing) {
      note_(path + ": " + problem);
      return;
    }
    std::vector<Target> targets;
    const PackRef ref{path, "", listing};
    // These do not stop the pack: the members that were listed are still read.
    for (const std::string& p : listing_problems(*listing)) note_(path + ": " + p);
    // The path is made from `m` before it is moved from, as a braced list is evaluated left to
    // right.
    for (PackMember& m : select_members(*listing, ""))
      targets.push_back({member_path(ref, m), path, std::move(m)});
    read(std::move(targets));
  }

  size_t budget_;
  const CollectionVisit& visit_;
  const Note& note_;
  std::vector<Target>* list_;  // listing only: the targets go here, unread
  FolderNames folders_;
  PackShelf shelf_;
  std::vector<uint8_t> bytes_;
};

}  // namespace

std::unique_ptr<PictureSource> bytes_source(std::span<const uint8_t> bytes, bool whole) {
  if (whole) return std::make_unique<MemorySource>(bytes.data(), bytes.size());
  return std::make_unique<CutSource>(bytes);
}

bool is_shown_file(const std::string& path) {
  // The file is opened only when its name does not settle the kind.
  MemberKind kind = kind_by_name(path);
  if (kind != MemberKind::Unknown) return is_shown_kind(kind);
  std::string head = head_of(path);
  return is_shown_kind(kind_by_content(reinterpret_cast<const uint8_t*>(head.data()), head.size()));
}

void walk_collection(const std::vector<std::string>& places, size_t budget,
                     const CollectionVisit& visit, const Note& note) {
  Walk walk(budget, visit, note);
  for (const std::string& p : places) walk.place(p);
}

std::vector<Target> collection_targets(const std::vector<std::string>& places, const Note& note) {
  std::vector<Target> list;
  // Named because Walk keeps a reference to it; it is never called, and the budget of 0 is never
  // used, since read() returns early.
  const CollectionVisit none = [](const CollectionItem&) {};
  Walk walk(0, none, note, &list);
  for (const std::string& p : places) walk.place(p);
  return list;
}
