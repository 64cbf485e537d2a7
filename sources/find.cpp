// find-first / find-next over a DOS wildcard pattern on a Unix file system.
#include "sources/find.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "pc/visible_text.h"

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char32_t lower(char32_t c) { return c; }  // name_letters has folded it

// '*' and '?' over one half of a name, without case. Iterative: on a mismatch the last
// '*' takes one more character, so no input can make it slow down exponentially. Once
// the name is used up, a '?' stands for the blank padding of a DOS name, like a '*'.
template <class Ch>
bool glob_match(std::basic_string_view<Ch> pat, std::basic_string_view<Ch> s) {
  constexpr size_t npos = std::basic_string_view<Ch>::npos;
  size_t p = 0, i = 0;
  size_t star = npos, resume = 0;
  while (i < s.size()) {
    if (p < pat.size() && pat[p] == '*') {
      star = p++;
      resume = i;
    } else if (p < pat.size() && (pat[p] == '?' || lower(pat[p]) == lower(s[i]))) {
      ++p;
      ++i;
    } else if (star != npos) {
      p = star + 1;
      i = ++resume;
    } else {
      return false;
    }
  }
  while (p < pat.size() && (pat[p] == '*' || pat[p] == '?')) ++p;
  return p == pat.size();
}

template <class Ch>
struct Halves {
  std::basic_string_view<Ch> base, ext;
};

template <class Ch>
Halves<Ch> split_at_last_dot(std::basic_string_view<Ch> s) {
  size_t dot = s.rfind('.');
  if (dot == std::basic_string_view<Ch>::npos) return {s, {}};
  return {s.substr(0, dot), s.substr(dot + 1)};
}

template <class Ch>
bool name_matches(std::basic_string_view<Ch> pattern, std::basic_string_view<Ch> name) {
  if (pattern.find('.') == std::basic_string_view<Ch>::npos) return glob_match(pattern, name);
  Halves<Ch> p = split_at_last_dot(pattern), n = split_at_last_dot(name);
  return glob_match(p.base, n.base) && glob_match(p.ext, n.ext);
}

bool is_ascii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool has_wildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

std::u32string folded(std::string_view s) { return name_letters(s); }

// Whether the name is one the mask lets through, whatever its kind.
bool name_allowed(std::string_view name, int attributes) {
  if (name == "." || name == "..") return false;
  return name[0] != '.' || (attributes & kFindHidden);
}

// Whether the entry `name` of the directory `dir_part` is of a kind the mask lets through.
bool kind_allowed(const std::string& dir_part, std::string_view name, int attributes) {
  if (!name_allowed(name, attributes)) return false;
  struct stat st;
  const std::string path = dir_part + std::string(name);
  if (stat(path.c_str(), &st) != 0) return false;  // gone, or a dangling link
  if (S_ISREG(st.st_mode)) return true;
  if (S_ISDIR(st.st_mode)) return (attributes & kFindDirectory) != 0;
  return (attributes & kFindSystem) != 0;
}

FolderNames::Listing list_folder(const std::string& dir) {
  FolderNames::Listing listing;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return listing;
  while (const dirent* e = readdir(d)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") listing.names.emplace_back(name);
  }
  closedir(d);
  return listing;
}

// The names of `listing` that a file part without wildcards can match: those equal to it
// without case, and for "NAME." (no other dot) those equal to "NAME", which have the
// empty extension it asks for.
std::vector<std::string> spelt_otherwise(FolderNames::Listing& listing, std::string_view file) {
  if (listing.folded.empty()) {
    for (size_t i = 0; i < listing.names.size(); ++i)
      listing.folded[folded(listing.names[i])].push_back(i);
  }
  std::vector<std::string> found;
  auto take = [&](std::string_view key) {
    auto it = listing.folded.find(folded(key));
    if (it == listing.folded.end()) return;
    for (size_t i : it->second) found.push_back(listing.names[i]);
  };
  take(file);
  if (file.size() > 1 && file.back() == '.' && file.find('.') == file.size() - 1)
    take(file.substr(0, file.size() - 1));
  return found;
}

std::vector<std::string> list_matches(FolderNames::Listing& listing, const std::string& dir_part,
                                      std::string_view file_part, int attributes) {
  std::vector<std::string> found;
  if (has_wildcard(file_part)) {
    for (const std::string& name : listing.names)
      if (find_name_matches(file_part, name)) found.push_back(name);
  } else {
    found = spelt_otherwise(listing, file_part);
  }
  std::erase_if(found, [&](const std::string& name) {
    return !find_name_matches(file_part, name) || !kind_allowed(dir_part, name, attributes);
  });
  std::sort(found.begin(), found.end(), find_name_before);
  return found;
}

}  // namespace

bool find_name_before(std::string_view a, std::string_view b) {
  // As byte values, so that a DOS name's own letters (0x80 and up) come after ASCII.
  auto folded = [](char x, char y) {
    return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded)) return false;
  return a < b;
}

bool find_name_matches(std::string_view pattern, std::string_view name) {
  if (is_ascii(pattern) && is_ascii(name)) return name_matches(pattern, name);
  const std::u32string p = name_letters(pattern), n = name_letters(name);
  return name_matches(std::u32string_view(p), std::u32string_view(n));
}

bool find_names_same(std::string_view a, std::string_view b) {
  if (is_ascii(a) && is_ascii(b))
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
  return name_letters(a) == name_letters(b);
}

FolderNames::Listing& FolderNames::of(const std::string& dir) {
  auto it = listings_.find(dir);
  if (it == listings_.end()) it = listings_.emplace(dir, list_folder(dir)).first;
  return it->second;
}

bool find_first(std::string_view pattern, int attributes, FindRecord& rec, FolderNames* folders,
                bool regular) {
  rec = FindRecord{};
  size_t slash = pattern.rfind('/');
  size_t file_at = slash == std::string_view::npos ? 0 : slash + 1;
  std::string_view dir_part = pattern.substr(0, file_at), file_part = pattern.substr(file_at);
  if (file_part.empty() || has_wildcard(dir_part)) return false;
  rec.dir_part = dir_part;
  if (!has_wildcard(file_part) && (regular ? name_allowed(file_part, attributes)
                                            : kind_allowed(rec.dir_part, file_part, attributes))) {
    rec.matches.emplace_back(file_part);  // the directory holds it as spelt
  } else if (folders) {
    rec.matches = list_matches(folders->of(rec.dir_part), rec.dir_part, file_part, attributes);
  } else {
    FolderNames::Listing listing = list_folder(rec.dir_part);
    rec.matches = list_matches(listing, rec.dir_part, file_part, attributes);
  }
  return find_next(rec);
}

bool find_next(FindRecord& rec) {
  if (rec.next >= rec.matches.size()) return false;
  rec.name = rec.matches[rec.next++];
  rec.path = rec.dir_part + rec.name;
  return true;
}
