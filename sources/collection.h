// The pictures of whole places, walked one at a time: a folder and every folder below
// it, the packs found there and their members, or what a pattern or a pack name stands
// for. Nothing is gathered first, so that a walk over a hundred thousand pictures holds
// one folder's names and one pack's listing at a time.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "picture/picture_source.h"
#include "sources/targets.h"

// One picture met on a walk. `group` is what it is shown with: the pack it is a member
// of, else the folder of the loose file ("." for the current one). `source` is null when
// its bytes cannot be read, `problem` then says why.
struct CollectionItem {
  const Target& target;
  std::string_view group;
  PictureSource* source;
  const std::string& problem;
};
using CollectionVisit = std::function<void(const CollectionItem&)>;

// Walks `places` in order and hands every picture to `visit`. A folder is walked with its
// names in byte order, each folder's files before the folders in it; names that start
// with '.' are left out, and so are links to folders (a link may lead back up). A pack
// found there stands for its shown members, in the pack's order; a loose file is taken
// when it is shown (see member_kind.h). Any other place is taken as targets_of takes it.
// Members are read `budget` bytes deep at most, each pack in one pass. What cannot be
// listed ("PLACE: reason") goes to `notes`, in order with the walk through `note`.
void walk_collection(const std::vector<std::string>& places, size_t budget,
                     const CollectionVisit& visit,
                     const std::function<void(const std::string&)>& note);

// True for a loose file that is shown: by its name's extension, else by its first bytes.
bool is_shown_file(const std::string& path);
