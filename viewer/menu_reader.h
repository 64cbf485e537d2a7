// The list of pictures in mv.dat: one entry per line, a file name and a description,
// ended by a line whose first word begins with '*'.
#pragma once
#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

inline constexpr int kMenuSlots = 100;     // the end marker takes the slot after the last entry
inline constexpr int kMenuMaxEntries = 99;
inline constexpr int kMenuNameChars = 14;
inline constexpr int kMenuDescriptionChars = 39;  // whitespace, 37 of text, line feed
// The bytes read at most: 99 lines of more than 600 bytes, far beyond any real list.
inline constexpr size_t kMenuByteBudget = 64 * 1024;

inline constexpr size_t kMenuWordBytes = 4096;  // the most of a whole first word kept

struct MenuEntry {
  char name[15];         // the first word of the line, zero-terminated
  char description[40];  // the rest: the whitespace after the name ... the line feed, zero
};

// Reads the list from `file` as DOS text (carriage returns dropped, Ctrl-Z ends it) into
// table[0..]; returns the number of entries. Whatever the input, every entry's fields are
// terminated and every description ends with exactly one line feed:
//  - the list ends at the end marker, at the end of the file, after 99 entries, or
//    after kMenuByteBudget bytes, where the file counts as ended;
//  - a name keeps its first 14 characters;
//  - a description keeps the whitespace after the name and at most 37 characters of text.
// With `words`, each entry's whole first word (at most kMenuWordBytes) lands there too:
// the name the entry opens, which may be longer than the 14 characters shown (a path,
// "PACK.ZIP/MEMBER").
using MenuWords = std::array<std::string, kMenuSlots>;
int read_menu(std::FILE* file, MenuEntry (&table)[kMenuSlots], MenuWords* words = nullptr);

// Opens `path` and reads it as above; -1 when it cannot be opened.
int load_menu(const char* path, MenuEntry (&table)[kMenuSlots], MenuWords* words = nullptr);
