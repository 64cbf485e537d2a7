// The packs of one run: listings kept, and one walk kept open for the reads.
#include "sources/pack_shelf.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

bool same_time(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

std::shared_ptr<const PackListing> PackShelf::listing(const std::string& path,
                                                      std::string& problem,
                                                      const struct stat* known) {
  struct stat st;
  if (known) {
    st = *known;
  } else if (stat(path.c_str(), &st) != 0) {
    problem = std::strerror(errno);
    return nullptr;
  }
  // A kept listing is used only while path, device, inode, size and modification time all agree,
  // so a pack rewritten or replaced under the same name is listed again.
  auto same = [&](const Kept& k) {
    return k.path == path && k.dev == st.st_dev && k.ino == st.st_ino &&
           k.size == st.st_size && same_time(k.mtime, st.st_mtim);
  };
  auto it = std::find_if(kept_.begin(), kept_.end(), same);
  if (it != kept_.end()) {
    std::rotate(it, it + 1, kept_.end());  // now the most recent
    return kept_.back().listing;
  }
  // The null shelf makes pack_listing read the pack itself; with this shelf it would call back
  // here without end.
  std::shared_ptr<const PackListing> found = pack_listing(path, problem, nullptr);
  if (!found) return nullptr;
  // The outdated listing of this path goes first, so that it does not cost another pack its place
  // when the shelf is full.
  std::erase_if(kept_, [&](const Kept& k) { return k.path == path; });
  // Hits are rotated to the back, so the front is the one unused for longest. Callers that still
  // hold its shared_ptr keep the listing alive.
  if (kept_.size() == kKeptListings) kept_.erase(kept_.begin());
  kept_.push_back({path, st.st_dev, st.st_ino, st.st_size, st.st_mtim, found});
  return found;
}

std::shared_ptr<const PackListing> pack_listing(const std::string& path, std::string& problem,
                                                PackShelf* shelf, const struct stat* known) {
  if (shelf) return shelf->listing(path, problem, known);
  auto listing = std::make_shared<PackListing>();
  if (!list_pack(path.c_str(), *listing)) {
    problem = listing->problem;
    return nullptr;
  }
  return listing;
}
