// A picture menu made from a folder, a pack or a pattern, and the mv.dat written for it.
#include "viewer/place_menu.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "pc/visible_text.h"
#include "sources/collection.h"
#include "sources/find.h"
#include "sources/member_kind.h"
#include "sources/pack_path.h"
#include "pc/code_pages.h"
#include "picture/art_font.h"
#include "picture/picture.h"
#include "picture/picture_source.h"

namespace {

constexpr int kOrdinaryFiles = 0;

std::string base_name(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

PlaceEntry entry_of(std::string path, const std::optional<SauceRecord>& rec) {
  std::string name = page_name(base_name(path)).substr(0, kPlaceNameChars);
  return {std::move(path), std::move(name), place_description(rec)};
}

bool is_file(const std::string& path, std::optional<FileId> id) {
  struct stat st{};
  return id && stat(path.c_str(), &st) == 0 && st.st_dev == id->dev && st.st_ino == id->ino;
}

// The loose pictures that `pattern` matches on disk, packs and the file `skip` among
// them left out.
std::vector<std::string> loose_pictures(const std::string& pattern, std::optional<FileId> skip) {
  std::vector<std::string> paths;
  FindRecord found;
  for (bool ok = find_first(pattern, kOrdinaryFiles, found); ok; ok = find_next(found)) {
    if (is_file(found.path, skip)) continue;
    if (is_shown_file(found.path) && !is_pack(found.path.c_str())) paths.push_back(found.path);
  }
  return paths;
}

// Why the folder's names cannot be listed, or nothing when they can.
std::optional<std::string> unreadable_folder(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return std::string(std::strerror(errno));
  closedir(dir);
  return std::nullopt;
}

void add_loose(const std::vector<std::string>& paths, PlaceMenu& out) {
  auto picture = std::make_unique<Picture>();
  for (const std::string& path : paths) {
    if (out.entries.size() == kPlaceMenuEntries) {
      ++out.left_out;
      continue;
    }
    FileSource source(path.c_str());
    picture->sauce.reset();  // one that cannot be read gets no description
    if (source.error() == 0) load_picture(source, *picture);
    out.entries.push_back(entry_of(path, picture->sauce));
  }
}

bool index_before(const PackMember& a, const PackMember& b) { return a.index < b.index; }

bool add_pack(const PackRef& ref, PlaceMenu& out, PackShelf* packs) {
  for (const std::string& problem : listing_problems(*ref.listing))
    out.problems.push_back(ref.pack + ": " + problem);
  std::vector<PackMember> members = select_members(*ref.listing, ref.inner);
  if (members.size() > kPlaceMenuEntries) {
    out.left_out += members.size() - kPlaceMenuEntries;
    members.resize(kPlaceMenuEntries);
  }
  // One pass over the pack in its own order; the entries keep the menu's order.
  std::vector<PackMember> by_index = members;
  std::sort(by_index.begin(), by_index.end(), index_before);
  std::vector<std::optional<SauceRecord>> sauce(by_index.size());
  auto slot = [&](const PackMember& m) {
    return size_t(std::lower_bound(by_index.begin(), by_index.end(), m, index_before) -
                  by_index.begin());
  };
  auto take = [&](const PackMember& m, MemberData& d) {
    if (!d.problem.empty())
      out.problems.push_back(member_path(ref, m) + ": " + d.problem);
    else if (d.whole)
      sauce[slot(m)] = parse_sauce(d.bytes.data(), d.bytes.size());
  };
  if (packs) packs->read(ref.pack, by_index, kMemberBudget, take);
  else read_pack_members(ref.pack.c_str(), by_index, kMemberBudget, take);
  for (const PackMember& m : members)
    out.entries.push_back(entry_of(member_path(ref, m), sauce[slot(m)]));
  return true;
}

// A FIFO or a device as the place: one entry, described from its bytes.
bool add_stream(const std::string& place, PlaceMenu& out, const StreamBytes* streams) {
  StreamRead here;
  const StreamRead* read = &here;
  const auto it = streams ? streams->find(place) : StreamBytes::const_iterator{};
  if (streams && it != streams->end()) read = &it->second;
  else here.data = read_stream_file(place, kMemberBudget, here.problem);
  if (!read->data) {
    out.problems.push_back(place + ": " + read->problem);
    return false;
  }
  std::optional<SauceRecord> sauce;
  if (read->data->whole) sauce = parse_sauce(read->data->bytes.data(), read->data->bytes.size());
  out.entries.push_back(entry_of(place, sauce));
  return true;
}

bool is_folder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "DIR/*" for a folder; "*" for the current one, so that its entries are bare names.
std::string folder_pattern(std::string folder) {
  if (folder == "." || folder == "./") return "*";
  if (!folder.ends_with('/')) folder += '/';
  return folder + "*";
}

// `text` cut to kPlaceDescriptionChars: at the last blank that fits when it is near the
// end of the box, else at the box's width; blanks at the cut are dropped.
std::string cut_description(std::string text) {
  if (text.size() > kPlaceDescriptionChars) {
    const size_t blank = text.rfind(' ', kPlaceDescriptionChars);
    const bool near = blank != std::string::npos &&
                      blank + kPlaceWordSlack >= kPlaceDescriptionChars;
    text.resize(near ? blank : kPlaceDescriptionChars);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string place_description(const std::optional<SauceRecord>& rec) {
  if (!rec) return "";
  std::string who = rec->author.empty() ? rec->group : rec->author;
  std::string text = rec->title;
  if (!who.empty()) text += (text.empty() ? "by " : " by ") + who;
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  // The menu is code page 437: an Amiga record's ISO-8859-1 letters come nearest there.
  if (art_font_named(rec->font).code_page == CodePage::Latin1)
    for (char& c : text) c = char(code_page_437_byte(CodePage::Latin1, uint8_t(c)));
  return cut_description(std::move(text));
}

bool build_place_menu(const std::string& place, PlaceMenu& out, std::optional<FileId> skip,
                      PackShelf* packs, const StreamBytes* streams) {
  out = PlaceMenu{};
  if (is_folder(place)) {
    if (const auto why = unreadable_folder(place)) {
      out.problems.push_back(place + ": the folder cannot be read (" + *why + ")");
      return false;
    }
    add_loose(loose_pictures(folder_pattern(place), skip), out);
    return true;
  }
  if (std::optional<PackRef> ref = pack_ref_of(place, packs)) return add_pack(*ref, out, packs);
  if (is_stream_file(place.c_str())) return add_stream(place, out, streams);
  std::vector<std::string> paths = loose_pictures(place, skip);
  if (paths.empty()) {
    out.problems.push_back(place + ": no folder, pack or picture of that name");
    return false;
  }
  add_loose(paths, out);
  return true;
}

namespace {

// A path that the menu's reader takes back as one whole entry name: no blank, no control
// byte (a line end, the Ctrl-Z that ends the file, an escape that would reach a terminal
// when the file is written to one, C1 in UTF-8 included), and not a leading '*', which
// reads as the closing line.
bool stands_in_menu_file(const std::string& path) {
  if (path.empty() || path[0] == '*') return false;
  for (size_t i = 0; i < path.size(); ++i) {
    const auto b = static_cast<unsigned char>(path[i]);
    if (b <= ' ' || b == 127) return false;
    const auto next = static_cast<unsigned char>(i + 1 < path.size() ? path[i + 1] : 0);
    if (b == 0xC2 && next >= 0x80 && next <= 0x9F) return false;
  }
  return true;
}

}  // namespace

std::string place_menu_file(const PlaceMenu& menu, std::vector<std::string>& left_out) {
  std::string s;
  for (const PlaceEntry& e : menu.entries) {
    if (!stands_in_menu_file(e.path)) {
      left_out.push_back(e.path);
      continue;
    }
    s += e.path + " " + e.description + "\r\n";
  }
  return s + "*\r\n";
}
