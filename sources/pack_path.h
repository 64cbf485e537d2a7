// Names that reach into a pack. "DIR/PACK.ZIP" names the whole pack (its shown members),
// "DIR/PACK.ZIP/NAME" one member and "DIR/PACK.ZIP/FOLDER/*.ANS" the members that match,
// by the rules of find_first: the folder part is taken as it stands (letters compared
// without case inside a pack), the file part by the DOS wildcard rules. Inside a pack
// names are compared as the letters they show (find_name_matches), so a member stored in
// code page 437 is reached by its name typed in UTF-8 too.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sources/pack.h"
#include "sources/pack_shelf.h"

struct PackRef {
  std::string pack;   // the pack file, as the name spells it
  std::string inner;  // what follows it after its '/'; "" for the whole pack
  std::shared_ptr<const PackListing> listing;  // the pack's members
};

// The pack that `name` names or reaches into: its first leading part (ended by a '/' or
// by the end of the name) that is a regular file, when that file is a pack, with its
// listing (from `shelf` when there is one). None for a name of a loose file or a folder,
// or one that reaches into a file that is no pack. `regular`, when given, is set true
// when the whole name was found to be a regular file that is no pack, or with `later` a
// regular file at all (it is then not looked at).
std::optional<PackRef> pack_ref_of(std::string_view name, PackShelf* shelf = nullptr,
                                   bool* regular = nullptr, bool later = false);

// The members of `listing` that `inner` selects, in the order of find_first's matches
// (their paths compared without case):
//  - "" every shown member (see member_kind.h), in every folder of the pack;
//  - a file part with '*' or '?': the shown members of its folder whose name matches;
//  - a name without wildcards: the member of that path, whatever its kind (one member:
//    the first spelt as the name is, else the first without case, even when the pack
//    holds that name twice), or else, when it names a folder of the pack, the shown
//    members in and below it.
std::vector<PackMember> select_members(const PackListing& listing, std::string_view inner);

// The member's name with the pack in front of it: "PACK.ZIP/ART/LOGO.ANS".
std::string member_path(const PackRef& ref, const PackMember& member);
