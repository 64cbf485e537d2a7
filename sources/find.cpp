// find-first / find-next over a DOS wildcard pattern on a Unix file system.
#include "sources/find.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// '*' and '?' over one half of a name, without case. Iterative: on a mismatch the last
// '*' takes one more character, so no input can make it slow down exponentially. Once
// the name is used up, a '?' stands for the blank padding of a DOS name, like a '*'.
bool glob_match(std::string_view pat, std::string_view s) {
  size_t p = 0, i = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (i < s.size()) {
    if (p < pat.size() && pat[p] == '*') {
      star = p++;
      resume = i;
    } else if (p < pat.size() && (pat[p] == '?' || lower(pat[p]) == lower(s[i]))) {
      ++p;
      ++i;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      i = ++resume;
    } else {
      return false;
    }
  }
  while (p < pat.size() && (pat[p] == '*' || pat[p] == '?')) ++p;
  return p == pat.size();
}

struct Halves {
  std::string_view base, ext;
};

Halves split_at_last_dot(std::string_view s) {
  size_t dot = s.rfind('.');
  if (dot == std::string_view::npos) return {s, {}};
  return {s.substr(0, dot), s.substr(dot + 1)};
}

bool has_wildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// Whether the entry `name` of the open directory is of a kind the mask lets through.
bool kind_allowed(int dir_fd, const std::string& name, int attributes) {
  if (name == "." || name == "..") return false;
  if (name[0] == '.' && !(attributes & kFindHidden)) return false;
  struct stat st;
  if (fstatat(dir_fd, name.c_str(), &st, 0) != 0) return false;  // a dangling link
  if (S_ISREG(st.st_mode)) return true;
  if (S_ISDIR(st.st_mode)) return (attributes & kFindDirectory) != 0;
  return (attributes & kFindSystem) != 0;
}

std::vector<std::string> list_matches(const std::string& dir, std::string_view file_part,
                                      int attributes) {
  std::vector<std::string> found;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return found;
  while (const dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (find_name_matches(file_part, name) && kind_allowed(dirfd(d), name, attributes)) {
      found.push_back(std::move(name));
    }
  }
  closedir(d);
  std::sort(found.begin(), found.end(), find_name_before);
  return found;
}

}  // namespace

bool find_name_before(std::string_view a, std::string_view b) {
  auto folded = [](char x, char y) { return lower(x) < lower(y); };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded)) return false;
  return a < b;
}

bool find_name_matches(std::string_view pattern, std::string_view name) {
  if (pattern.find('.') == std::string_view::npos) return glob_match(pattern, name);
  Halves p = split_at_last_dot(pattern), n = split_at_last_dot(name);
  return glob_match(p.base, n.base) && glob_match(p.ext, n.ext);
}

bool find_first(std::string_view pattern, int attributes, FindRecord& rec) {
  rec = FindRecord{};
  size_t slash = pattern.rfind('/');
  size_t file_at = slash == std::string_view::npos ? 0 : slash + 1;
  std::string_view dir_part = pattern.substr(0, file_at), file_part = pattern.substr(file_at);
  if (file_part.empty() || has_wildcard(dir_part)) return false;
  rec.dir_part = dir_part;
  rec.matches = list_matches(rec.dir_part, file_part, attributes);
  return find_next(rec);
}

bool find_next(FindRecord& rec) {
  if (rec.next >= rec.matches.size()) return false;
  rec.name = rec.matches[rec.next++];
  rec.path = rec.dir_part + rec.name;
  return true;
}
