// The directory search: find-first / find-next over a wildcard pattern, with the DOS
// rules for the plain cases on a Unix file system.
//
// A pattern is an optional directory part (everything up to and including the last '/',
// without wildcards) and a file part. '*' stands for any run of characters and '?' for
// exactly one, or for none at the end, where a DOS name has its blank padding
// ("????.ans" matches "a.ans", "*.an?" matches "c.an"); letters are compared without
// regard to case. A file part without a dot is
// matched against the whole name. A file part with a dot is split at its last dot into a
// name and an extension, and so is every file name (a name without a dot has an empty
// extension); each half is matched on its own, so '*' never runs across that dot:
// "*.*" matches every name, "*.ans" only names ending in ".ans", "readme." only "readme".
//
// A file part without wildcards costs one stat when the directory holds it as spelt: it
// then stands for that file alone. Only a name spelt otherwise ("PIC.ANS" for "pic.ans",
// "readme." for "readme") is looked up, without case, in the directory's listing.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Attribute bits of the search mask. With 0 only ordinary files match (read-only ones
// included); each bit lets one more kind of entry match as well.
inline constexpr int kFindHidden = 0x02;     // names starting with a dot
inline constexpr int kFindSystem = 0x04;     // devices, FIFOs, sockets
inline constexpr int kFindDirectory = 0x10;  // directories ("." and ".." never)

struct FindRecord {
  std::string name;  // the current match, spelt as the directory holds it
  std::string path;  // the pattern's directory part joined to `name`: the file to open
  // The search: its directory part and its matches, sorted by name.
  std::string dir_part;
  std::vector<std::string> matches;
  size_t next = 0;
};

// The listings of the directories searched, each read once and kept while this lives, so
// that a run over many names in one directory reads it once: searches given the same
// FolderNames see the directory as it was when it was first listed.
class FolderNames {
 public:
  struct Listing {
    std::vector<std::string> names;  // every entry but "." and ".."
    // The places in `names` of each name as its letters folded to small ones
    // (name_letters); made on the first look-up of a name without wildcards.
    std::unordered_map<std::u32string, std::vector<size_t>> folded;
  };
  // The listing of the directory part `dir` ("" for the current directory); empty when
  // the directory is missing or unreadable.
  Listing& of(const std::string& dir);

 private:
  std::unordered_map<std::string, Listing> listings_;
};

// Starts a search; false when nothing matches, the directory is missing or unreadable,
// or the pattern is malformed (empty file part, a wildcard in the directory part). With
// `folders`, the directory's listing is taken from it (and kept there); without, it is
// read afresh. `regular`: the caller has just found `pattern` to be a regular file, so
// it is not asked again.
bool find_first(std::string_view pattern, int attributes, FindRecord& rec,
                FolderNames* folders = nullptr, bool regular = false);
// The next match of the same search; false when there is none.
bool find_next(FindRecord& rec);

// True when the file name `name` matches the file part `pattern` (rules above). Names
// are compared as the letters they show (name_letters): a name typed in UTF-8 matches
// a DOS name's code page 437 bytes ("Ä.ANS" and "ä.ans" match "\x8e.ANS"), and '?' is
// one such letter.
bool find_name_matches(std::string_view pattern, std::string_view name);
// True when the two names are the same without case, as the letters they show.
bool find_names_same(std::string_view a, std::string_view b);

// The order of the matches: names compared without case, as byte values, and names that
// differ only in case by their bytes.
bool find_name_before(std::string_view a, std::string_view b);
