// The packs of one run: each pack listed once while it stays as it was, and its members
// read through one walk kept open, so that viewing, printing or a menu's choices in the
// pack's order cost one listing and one pass, whatever the number of members.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sources/pack.h"

// The listings kept at most; an older one is listed again when it is asked for.
inline constexpr size_t kKeptListings = 8;

class PackShelf {
 public:
  // The listing of the pack at `path`, as list_pack gives it; none when it is no pack,
  // with `problem` saying why. A pack changed on disk since its listing is listed again.
  // `known`: what stat has just told of `path`, so that it is not asked again.
  std::shared_ptr<const PackListing> listing(const std::string& path, std::string& problem,
                                             const struct stat* known = nullptr);

  // As read_pack_members, through the walk kept open (see PackReader).
  void read(const std::string& path, std::span<const PackMember> wanted, size_t budget,
            const MemberSink& take) {
    reader_.read(path, wanted, budget, take);
  }

 private:
  struct Kept {
    std::string path;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    std::shared_ptr<const PackListing> listing;
  };
  std::vector<Kept> kept_;  // the most recent last
  PackReader reader_;
};

// The listing of `path` from `shelf` when there is one, else listed afresh.
std::shared_ptr<const PackListing> pack_listing(const std::string& path, std::string& problem,
                                                PackShelf* shelf,
                                                const struct stat* known = nullptr);
