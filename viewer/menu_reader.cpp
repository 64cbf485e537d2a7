// Reads mv.dat into the menu's list of pictures and descriptions.
#include "viewer/menu_reader.h"

#include <unistd.h>

#include <cstring>

#include "picture/dos_text.h"
#include "picture/picture_source.h"

namespace {

constexpr int kEnd = -1;

// The file's characters as DOS text. The byte budget ends the file too, so a device,
// an endless FIFO or a huge file cannot hold the reader in a name, a line or a run of
// blanks.
struct DosText {
  std::FILE* file;
  bool ended = false;
  size_t taken = 0;

  int next() {
    while (!ended) {
      int c = taken < kMenuByteBudget ? std::getc(file) : EOF;
      ++taken;
      DosByte kind = c == EOF ? DosByte::End : dos_byte(static_cast<uint8_t>(c));
      if (kind == DosByte::End) ended = true;
      else if (kind == DosByte::Keep) return c;
    }
    return kEnd;
  }
};

// The whitespace of a word read: blank, tab, line feed, vertical tab, form feed.
bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\f'); }

// The first word, or false at the end of the file: its first 14 characters in `name`,
// as much as `word` holds of it there. `c` becomes the character after it.
bool read_name(DosText& in, char (&name)[15], std::string& word, int& c) {
  do c = in.next();
  while (is_space(c));
  if (c == kEnd) return false;
  int n = 0;
  word.clear();
  for (; c != kEnd && !is_space(c); c = in.next()) {
    if (n < kMenuNameChars) name[n++] = static_cast<char>(c);
    if (word.size() < kMenuWordBytes) word += static_cast<char>(c);
  }
  name[n] = '\0';
  return true;
}

// From `c` (the whitespace that ended the name) to the line feed; the text past the room
// is skipped, and a line cut off by the end of the file still gets its line feed.
void read_description(DosText& in, char (&description)[40], int c) {
  int n = 0;
  for (; c != kEnd && c != '\n'; c = in.next()) {
    if (n < kMenuDescriptionChars - 1) description[n++] = static_cast<char>(c);
  }
  description[n++] = '\n';
  description[n] = '\0';
}

}  // namespace

int read_menu(std::FILE* file, MenuEntry (&table)[kMenuSlots], MenuWords* words) {
  std::memset(table, 0, sizeof table);
  DosText in{file};
  int count = 0;
  std::string word;
  while (count < kMenuMaxEntries) {
    MenuEntry& slot = table[count];
    int c = 0;
    if (!read_name(in, slot.name, word, c)) break;
    if (words) (*words)[count] = word;
    read_description(in, slot.description, c);
    if (slot.name[0] == '*') break;
    ++count;
  }
  // The slot after the last entry took the marker's words; it is not an entry.
  table[count] = MenuEntry{};
  if (words) (*words)[count].clear();
  return count;
}

int load_menu(const char* path, MenuEntry (&table)[kMenuSlots], MenuWords* words) {
  // As the probe opens it: a FIFO without a writer reads as an empty list instead of
  // hanging in the open.
  int fd = open_for_reading(path);
  if (fd < 0) return -1;
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    close(fd);
    return -1;
  }
  int count = read_menu(file, table, words);
  std::fclose(file);
  return count;
}
