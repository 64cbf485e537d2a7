// A picture menu made from a place instead of from mv.dat: the pictures of a folder, of
// a pack, or of a pattern on disk or in a pack, in the order of find_first's matches.
// Each entry is the picture's name, cut as the menu cuts names, and a description made
// from its SAUCE record: the title, " by " and the author (or the group when there is no
// author), cut to the 31 characters that the menu's description box shows, at a word
// where one ends near that width; empty without a record.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "picture/sauce.h"
#include "sources/pack_shelf.h"
#include "sources/targets.h"

inline constexpr size_t kPlaceMenuEntries = 99;  // the menu's entries
inline constexpr size_t kPlaceNameChars = 14;
inline constexpr size_t kPlaceDescriptionChars = 31;
// A description is cut at the last blank when that leaves at most this many
// characters of the box unused; else in the middle of its word.
inline constexpr size_t kPlaceWordSlack = 10;

struct PlaceEntry {
  std::string path;         // the picture to open: "DIR/LOGO.ANS", "PACK.ZIP/LOGO.ANS"
  std::string name;         // its file name, at most 14 characters, in code page 437
  std::string description;  // at most 31 characters, no control bytes
};

struct PlaceMenu {
  std::vector<PlaceEntry> entries;  // at most kPlaceMenuEntries
  size_t left_out = 0;              // pictures found beyond them
  std::vector<std::string> problems;  // "PATH: reason" for what could not be read
};

// A file by its device and inode, whatever name reaches it.
struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
};

// Builds the menu of `place`; false when it is neither a folder, nor a pack, nor a
// pattern with a match, nor a FIFO or a device, or is a folder that cannot be read or a
// FIFO that cannot be opened (`problems` then holds why). The loose file `skip`, when
// given, is no entry: --make-menu's own output, which the shell has made before the
// program starts. A pack is listed and read through `packs` when given, so that the
// menu's choices later find it listed. A FIFO or a device is one entry, described from
// its bytes in `streams` when they were read there already, else read here.
bool build_place_menu(const std::string& place, PlaceMenu& out,
                      std::optional<FileId> skip = std::nullopt, PackShelf* packs = nullptr,
                      const StreamBytes* streams = nullptr);

// The description of a picture with that record, in code page 437 (control bytes shown
// as blanks, an Amiga record's ISO-8859-1 letters as their nearest glyphs).
std::string place_description(const std::optional<SauceRecord>& rec);

// The menu as an mv.dat: one "NAME DESCRIPTION" line per entry, NAME the entry's
// path, then the closing line "*"; every line ended by CR LF. An entry whose path holds
// whitespace or a control byte, or begins with '*', cannot stand as the first word of a
// line: its path goes to `left_out`.
std::string place_menu_file(const PlaceMenu& menu, std::vector<std::string>& left_out);
