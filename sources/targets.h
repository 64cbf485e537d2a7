// What the names on the command line, in mv.dat and in a made menu stand for: loose
// files, and members of packs. A pack is recognised by its content; a name that is a
// pack stands for its shown members, "PACK/PATTERN" for the members that match (see
// pack_path.h), in the order of find_first's matches.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sources/find.h"
#include "sources/pack.h"
#include "sources/pack_shelf.h"
#include "picture/picture_source.h"

struct Target {
  std::string name;  // as shown and reported: the path, or "PACK/MEMBER"
  std::string pack;  // the pack file; "" for a loose file
  PackMember member;  // the member, when `pack` is set
  // A file named or matched whose bytes are yet to be looked at: read, it may turn out to
  // be a pack (TargetReader::examine).
  bool unexamined = false;
};

// The targets of one argument: the matches of a pattern on disk (a match that is a pack
// gives its shown members), or the members of a pack that the name reaches into. What
// went wrong in a pack ("NAME: reason"), and a pack with nothing to show, is added to
// `notes`. With `folders`, the directories' listings are read once for all arguments;
// with `shelf`, each pack is listed once for them (see pack_shelf.h). With `later`, a
// regular file the name or a match stands for is not opened to see whether it is a pack:
// it is an unexamined target, for the reading to decide.
std::vector<Target> targets_of(const std::string& arg, std::vector<std::string>& notes,
                               FolderNames* folders = nullptr, PackShelf* shelf = nullptr,
                               bool later = false);

// The targets of a pack: its shown members, and what is to be said of it added to
// `notes` (why its listing ended early; that it shows nothing).
void add_pack_members(const std::string& pack, const std::shared_ptr<const PackListing>& listing,
                      std::vector<Target>& out, std::vector<std::string>& notes);

// What a single name stands for, without wildcards: a loose file, or the member named
// "PACK/MEMBER" (one member, as select_members picks it), the pack listed by `shelf`
// when there is one.
Target target_named(const std::string& name, PackShelf* shelf = nullptr);

// The bytes of a member read at most for a text of `text_cap` characters: the usual
// budget, or for a longer text room for it with a carriage return a line and its SAUCE
// record.
size_t member_budget(size_t text_cap);

// A FIFO or a device (is_stream_file) read to its end, at most `budget` bytes, as a member
// is: known to its end as a file is (its SAUCE record read), or kept as its first bytes.
// None, with `problem` set, when it cannot be opened or read.
std::optional<MemberData> read_stream_file(const std::string& path, size_t budget,
                                           std::string& problem);

// A FIFO or a device read once, before the terminal is taken over: its bytes, or why not.
struct StreamRead {
  std::optional<MemberData> data;
  std::string problem;
};
// The FIFOs and devices of a run, read once each, by the name they were read by.
using StreamBytes = std::map<std::string, StreamRead>;

// Those of `names` that are FIFOs or devices (is_stream_file), each read once as
// read_stream_file reads it.
StreamBytes read_streams(const std::vector<std::string>& names, size_t budget);

// The target's bytes when it is one of `streams`, as a source of their own (none, with
// `problem` set, for one that could not be read); false when it is none of them.
bool stream_source(const StreamBytes& streams, const Target& target,
                   std::unique_ptr<PictureSource>& source, std::string& problem);

// The target's bytes as a source; none, with `problem` set (the errno text or the pack's
// reason), when it cannot be read. A member is read at most `budget` bytes deep, through
// the walk that `shelf` keeps open when there is one; a FIFO or a device as
// read_stream_file reads it.
std::unique_ptr<PictureSource> open_target(const Target& target, std::string& problem,
                                           size_t budget = kMemberBudget,
                                           PackShelf* shelf = nullptr);
