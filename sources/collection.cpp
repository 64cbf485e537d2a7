// The pictures of whole places, walked one folder and one pack at a time.
#include "sources/collection.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "sources/member_kind.h"
#include "sources/pack_path.h"
#include "sources/target_reader.h"

namespace {

using Note = std::function<void(const std::string&)>;

// The first bytes of a loose file, for the content test.
std::string head_of(const std::string& path) {
  std::string head(kSniffBytes, '\0');
  int fd = open_for_reading(path.c_str());
  ssize_t n = fd < 0 ? -1 : read(fd, head.data(), head.size());
  if (fd >= 0) close(fd);
  head.resize(n < 0 ? 0 : size_t(n));
  return head;
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

class Walk {
 public:
  Walk(size_t budget, const CollectionVisit& visit, const Note& note)
      : budget_(budget), visit_(visit), note_(note) {}

  void place(const std::string& place) {
    struct stat st{};
    if (stat(place.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      folder(place);
      return;
    }
    std::vector<std::string> notes;
    std::vector<Target> targets = targets_of(place, notes, &folders_, &shelf_);
    for (const std::string& n : notes) note_(n);
    if (targets.empty() && notes.empty()) note_(place + ": no folder, pack or picture of that name");
    read(std::move(targets));
  }

 private:
  // The targets read in order, each pack through one pass.
  void read(std::vector<Target> targets) {
    TargetReader reader(targets, budget_, kReadAheadBytes, &shelf_);
    for (size_t i = 0; i < targets.size(); ++i) {
      std::string problem;
      std::unique_ptr<PictureSource> source = reader.open(i, problem);
      const std::string group = targets[i].pack.empty() ? folder_of(targets[i].name) : targets[i].pack;
      visit_({targets[i], group, source.get(), problem});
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
    closedir(d);
    std::sort(names.begin(), names.end());
    const std::string prefix = dir == "." ? "" : dir.ends_with('/') ? dir : dir + "/";
    std::vector<std::string> folders;
    for (const std::string& name : names) {
      const std::string path = prefix + name;
      struct stat st{};
      if (lstat(path.c_str(), &st) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        folders.push_back(path);
        continue;
      }
      if (S_ISLNK(st.st_mode) && (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))) continue;
      if (!S_ISREG(st.st_mode)) continue;
      file(path);
    }
    for (const std::string& f : folders) folder(f);
  }

  void file(const std::string& path) {
    std::string problem;
    if (std::shared_ptr<const PackListing> listing = pack_listing(path, problem, &shelf_)) {
      std::vector<Target> targets;
      const PackRef ref{path, "", listing};
      for (const std::string& p : listing_problems(*listing)) note_(path + ": " + p);
      for (PackMember& m : select_members(*listing, ""))
        targets.push_back({member_path(ref, m), path, std::move(m)});
      read(std::move(targets));
    } else if (is_shown_file(path)) {
      read({Target{path, "", {}}});
    }
  }

  size_t budget_;
  const CollectionVisit& visit_;
  const Note& note_;
  FolderNames folders_;
  PackShelf shelf_;
};

}  // namespace

bool is_shown_file(const std::string& path) {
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
