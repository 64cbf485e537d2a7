// Art packs read through libarchive: members listed and read into memory, every read bounded.
#include "sources/pack.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pc/cp437.h"
#include "sources/archive_calls.h"
#include "sources/pack_problem.h"
#include "sources/unzip_member.h"
#include "sources/zip_directory.h"

namespace {

constexpr size_t kBlockBytes = 16384;
constexpr size_t kMaxNameBytes = 255;
constexpr size_t kChunkBytes = 65536;

// The compressions a tar may come in, and the pack formats; all of them are read by
// libarchive itself, none through an outside program.
using Support = int (*)(archive*);
constexpr Support kFilters[] = {
    archive_read_support_filter_gzip, archive_read_support_filter_bzip2,
    archive_read_support_filter_xz,   archive_read_support_filter_lzma,
    archive_read_support_filter_lzip, archive_read_support_filter_zstd,
    archive_read_support_filter_compress,
};
constexpr Support kFormats[] = {
    archive_read_support_format_zip,  archive_read_support_format_lha,
    archive_read_support_format_rar,  archive_read_support_format_rar5,
    archive_read_support_format_7zip, archive_read_support_format_tar,
};

// Text never starts like a pack: a pack's first block holds a zero byte (the headers of
// tar, ZIP, RAR, 7z, LHA, xz and lzma all do) or begins with a signature of its own
// (member_kind.h). A file whose first block has neither, or that starts with the header
// of a picture (an XBin's holds zero bytes), is not handed to libarchive, which costs
// far more to set up than this look (may_be_pack).
// `signed_pack` tells whether the first bytes begin with a pack's or a compression's
// signature.
bool might_be_pack(int fd, bool& signed_pack) {
  uint8_t head[kPackLeadBytes];
  ssize_t n;
  do n = pread(fd, head, sizeof head, 0); while (n < 0 && errno == EINTR);
  signed_pack = n > 0 && starts_like_pack(head, size_t(n));
  if (n < 0) return true;  // a read error is libarchive's to tell
  return may_be_pack(head, size_t(n));
}

struct ReaderFree {
  void operator()(archive* a) const { archive_read_free(a); }
};

// Names flagged UTF-8 (ZIP, pax, 7z) are converted by libarchive into the locale's codeset,
// which in the C locale that the viewer runs in fails for every letter beyond ASCII and
// leaves the member nameless. While a pack is read, this thread's codeset is UTF-8; names
// without the flag come through as their bytes either way.
struct Utf8Names {
  locale_t old = nullptr;
  Utf8Names() {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (utf8) old = uselocale(utf8);
  }
  ~Utf8Names() {
    if (old) uselocale(old);
  }
  Utf8Names(const Utf8Names&) = delete;
  Utf8Names& operator=(const Utf8Names&) = delete;
};

// An open pack: the reader over a descriptor that outlives it.
struct Pack {
  std::optional<Utf8Names> names;  // from when libarchive reads
  std::unique_ptr<archive, ReaderFree> reader;
  int fd = -1;
  bool no_library = false;  // it may be a pack, but libarchive cannot be loaded
  bool dos_names = false;   // an LHA pack's names are read as code page 437
  std::string stream_name;  // a compressed stream of one file: the name of that file
  ~Pack() {
    reader.reset();
    if (fd >= 0) close(fd);
  }
};

// A new reader of every filter and format over the pack's descriptor, from where it stands.
bool start_reader(Pack& pack, std::string& problem) {
  pack.reader.reset(archive_read_new());
  archive* a = pack.reader.get();
  if (!a) {
    problem = std::strerror(ENOMEM);
    return false;
  }
  for (Support s : kFilters) s(a);
  if (!pack.stream_name.empty()) archive_read_support_format_raw(a);
  else
    for (Support s : kFormats) s(a);
  if ((pack.dos_names &&
       archive_read_set_format_option(a, "lha", "hdrcharset", "CP437") != ARCHIVE_OK) ||
      archive_read_open_fd(a, pack.fd, kBlockBytes) != ARCHIVE_OK) {
    problem = "not a pack";
    return false;
  }
  return true;
}

// The name of the one file a compressed stream holds: the stream's own name without its
// suffix of compression (any case), or its whole name where it has none.
constexpr std::string_view kStreamSuffixes[] = {".gz", ".z", ".bz2", ".xz", ".lzma",
                                                 ".lz", ".zst"};
std::string stream_member_name(std::string_view path) {
  const size_t slash = path.rfind('/');
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return name;
  std::string suffix = name.substr(dot);
  for (char& c : suffix) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view s : kStreamSuffixes)
    if (suffix == s) return name.substr(0, dot);
  return name;
}

// A file in a compression that holds no pack (a picture gzipped alone) is a pack of that
// one file. libarchive reads any bytes as such a stream, so it is one only when a
// compression was found around them.
bool open_stream(const char* path, Pack& pack, std::string& problem) {
  pack.stream_name = stream_member_name(path);
  std::string again;
  if (lseek(pack.fd, 0, SEEK_SET) == 0 && start_reader(pack, again) &&
      archive_filter_code(pack.reader.get(), 0) != ARCHIVE_FILTER_NONE) {
    problem.clear();
    return true;
  }
  pack.stream_name.clear();
  pack.reader.reset();
  problem = "not a pack";
  return false;
}

// Opens `path` as a pack: a regular file (a FIFO or device is refused before anything
// waits on it) whose content one of the formats takes. `problem` says why not.
bool open_pack(const char* path, Pack& pack, std::string& problem) {
  pack.fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st;
  if (pack.fd < 0 || fstat(pack.fd, &st) != 0) {
    problem = std::strerror(errno);
    return false;
  }
  bool signed_pack = false;
  if (!S_ISREG(st.st_mode) || !might_be_pack(pack.fd, signed_pack)) {
    problem = "not a pack";
    return false;
  }
  if (!archive_library_opens(problem)) {
    pack.no_library = true;
    return false;
  }
  pack.names.emplace();
  if (start_reader(pack, problem)) return true;
  return signed_pack && open_stream(path, pack, problem);
}

// Folders, links and devices hold no text of their own; every other entry is a member. A
// tar's hard link is an empty entry that names an earlier one.
constexpr unsigned kNoContent[] = {AE_IFDIR, AE_IFLNK, AE_IFCHR, AE_IFBLK, AE_IFIFO, AE_IFSOCK};
bool has_content(archive_entry* e) {
  const unsigned type = archive_entry_filetype(e);
  if (archive_entry_hardlink(e) != nullptr && archive_entry_size(e) <= 0) return false;
  return std::find(std::begin(kNoContent), std::end(kNoContent), type) == std::end(kNoContent);
}

size_t name_bytes(archive_entry* e) {
  const char* raw = archive_entry_pathname(e);
  return raw ? std::strlen(raw) : 0;
}

// A walk over the entries of an open pack. libarchive skips the rest of a member by
// seeking where it can; in a compressed stream (a .tar.gz) or a solid pack (7z, RAR) it
// must unpack it instead, so there the walk unpacks the rest itself and stops once the
// pass has unpacked kPackPassBudget bytes: a member that inflates to gigabytes costs a
// bounded time, not minutes.
class Walk {
 public:
  explicit Walk(archive* a) : a_(a) {}

  // The next entry, or false at the end of the pack, with `problem` set when the pack
  // is damaged or too large there.
  bool next(archive_entry*& e, std::string& problem) {
    if (rest_unread_ && costly() && !unpack_rest(problem)) return false;
    if (costly() && passed() > kPackPassBudget) {
      problem = too_large_problem(kPackPassBudget);
      return false;
    }
    int r = archive_read_next_header(a_, &e);
    if (r == ARCHIVE_EOF) return false;
    if (r < ARCHIVE_WARN) {
      problem = header_problem(archive_error_string(a_));
      return false;
    }
    rest_unread_ = true;
    return true;
  }

  // The current member's data, at most `limit` bytes; `whole` tells whether its end
  // came within them.
  void read(size_t limit, MemberData& out) {
    out.bytes.clear();
    out.whole = false;
    old_method_ = false;
    const size_t want = std::min(kChunkBytes, limit + 1);
    while (true) {
      la_ssize_t n = archive_read_data(a_, chunk_.data(), want);
      if (n < 0) {
        out.problem = data_problem(archive_error_string(a_));
        old_method_ = unzip_may_read(archive_error_string(a_));
        out.bytes.clear();
        return;
      }
      unpacked_ += size_t(n);
      if (n == 0) {
        out.whole = true;
        rest_unread_ = false;
        return;
      }
      size_t room = limit - out.bytes.size();
      out.bytes.insert(out.bytes.end(), chunk_.data(), chunk_.data() + std::min(size_t(n), room));
      if (size_t(n) > room) return;
    }
  }

  // The last read failed on a method that unzip may read.
  bool old_method() const { return old_method_; }

 private:
  // The bytes this pass has unpacked: of a compressed stream all that came out of it,
  // headers and names included; of a solid pack the members' data.
  size_t passed() const {
    if (archive_filter_code(a_, 0) == ARCHIVE_FILTER_NONE) return unpacked_;
    return std::max(unpacked_, size_t(std::max<la_int64_t>(0, archive_filter_bytes(a_, 0))));
  }

  bool costly() const {
    int format = archive_format(a_) & ARCHIVE_FORMAT_BASE_MASK;
    return archive_filter_code(a_, 0) != ARCHIVE_FILTER_NONE || format == ARCHIVE_FORMAT_7ZIP ||
           format == ARCHIVE_FORMAT_RAR || format == ARCHIVE_FORMAT_RAR_V5;
  }

  bool unpack_rest(std::string& problem) {
    while (passed() <= kPackPassBudget) {
      la_ssize_t n = archive_read_data(a_, chunk_.data(), chunk_.size());
      if (n <= 0) return true;  // the end, or damage that the next header reports
      unpacked_ += size_t(n);
    }
    problem = too_large_problem(kPackPassBudget);
    return false;
  }

  archive* a_;
  // Room for what each read unpacks, made once for the walk rather than for each member.
  std::vector<uint8_t> chunk_ = std::vector<uint8_t>(kChunkBytes);
  size_t unpacked_ = 0;
  bool rest_unread_ = false;
  bool old_method_ = false;
};

// libarchive reads an LHA pack's names in the locale's codeset unless told their
// charset, and refuses the header of a DOS name whose code page 437 letters are no UTF-8.
// Such a pack is read again from its start with every name taken as code page 437, on to
// the entry that was refused; one refused there as well is damaged, for the first reason.
bool next_entry(Pack& pack, Walk& walk, size_t index, archive_entry*& e, std::string& problem) {
  if (!pack.stream_name.empty() && index > 0) return false;  // a stream holds one file
  if (walk.next(e, problem)) return true;
  const int format = archive_format(pack.reader.get()) & ARCHIVE_FORMAT_BASE_MASK;
  if (problem.empty() || pack.dos_names || format != ARCHIVE_FORMAT_LHA) return false;
  std::string again;
  pack.dos_names = true;
  if (lseek(pack.fd, 0, SEEK_SET) != 0 || !start_reader(pack, again)) return false;
  walk = Walk(pack.reader.get());
  for (size_t k = 0; k <= index; ++k)
    if (!walk.next(e, again)) return false;
  problem.clear();
  return true;
}

// A name libarchive read as code page 437 into UTF-8, back in its own bytes: a DOS name
// comes from an LHA pack as it comes from the other packs, as the bytes its header holds.
std::string dos_bytes(std::string_view utf8) {
  std::string s;
  for (size_t i = 0; i < utf8.size();) {
    const size_t at = i;
    const int32_t cp = cp437::utf8_next(utf8, i);
    const int b = cp < 0x80 ? cp : cp437_from_unicode(uint32_t(cp));
    if (b >= 0) s += char(b);
    else s.append(utf8.substr(at, i - at));
  }
  return s;
}

PackMember member_of(Walk& walk, archive_entry* e, size_t index, const Pack& pack) {
  PackMember m;
  const char* raw = archive_entry_pathname(e);
  m.name = clean_member_name(!pack.stream_name.empty() ? pack.stream_name
                             : pack.dos_names      ? dos_bytes(raw ? raw : "")
                             : raw                 ? raw
                                                   : "");
  m.index = index;
  m.size = archive_entry_size_is_set(e) ? archive_entry_size(e) : -1;
  m.encrypted = archive_entry_is_encrypted(e) != 0;
  m.kind = kind_by_name(m.name);
  if (m.kind == MemberKind::Unknown && !m.encrypted) {
    MemberData head;
    walk.read(kSniffBytes, head);
    m.kind = head.problem.empty() ? kind_by_content(head.bytes.data(), head.bytes.size())
                                  : MemberKind::Binary;
  }
  return m;
}

}  // namespace

std::string clean_member_name(std::string_view raw) {
  std::string s;
  for (char c : raw) {
    if (s.size() == kMaxNameBytes) break;
    uint8_t b = uint8_t(c);
    s += c == '\\' ? '/' : b < 32 || b == 127 ? '_' : c;
  }
  size_t start = 0;
  while (start < s.size()) {
    if (s[start] == '/') ++start;
    else if (s.compare(start, 2, "./") == 0) start += 2;
    else break;
  }
  return s.substr(start);
}

bool may_be_pack(const uint8_t* head, size_t n) {
  n = std::min(n, kPackLeadBytes);  // an empty file is no pack
  return n > 0 && !starts_like_picture(head, n) &&
         (std::memchr(head, 0, n) != nullptr || starts_like_pack(head, n));
}

bool is_pack(const char* path) {
  Pack pack;
  std::string problem;
  // Without libarchive a file that may be a pack is taken for one, so that reading it
  // says why it cannot be read.
  return open_pack(path, pack, problem) || pack.no_library;
}

bool list_pack(const char* path, PackListing& out) {
  out = PackListing{};
  Pack pack;
  if (!open_pack(path, pack, out.problem)) return false;
  Walk walk(pack.reader.get());
  archive_entry* e = nullptr;
  for (size_t index = 0; next_entry(pack, walk, index, e, out.problem); ++index) {
    if (index == kMaxPackEntries) {
      out.problem = too_many_problem(kMaxPackEntries);
      break;
    }
    if (!has_content(e)) continue;
    if (name_bytes(e) > kMaxEntryNameBytes) ++out.long_names;
    else out.members.push_back(member_of(walk, e, index, pack));
  }
  return true;
}

std::vector<std::string> listing_problems(const PackListing& listing) {
  std::vector<std::string> problems;
  if (listing.long_names > 0)
    problems.push_back(long_names_problem(listing.long_names, kMaxEntryNameBytes));
  if (!listing.problem.empty()) problems.push_back(listing.problem);
  return problems;
}

// An open pack and the place of its walk.
struct PackReader::Open {
  std::string path;
  Pack pack;
  std::unique_ptr<Walk> walk;
  size_t next_index = 0;  // the index of the entry the walk comes to next
  bool ended = false;     // the walk has come to the end of the pack
  std::string problem;    // why it ended early; "" at the pack's true end
  // Where a ZIP's members keep their data, read once a walk for the first member that
  // goes to unzip.
  std::optional<std::vector<ZipPlace>> places;
};

PackReader::PackReader() = default;
PackReader::~PackReader() = default;
PackReader::PackReader(PackReader&&) noexcept = default;
PackReader& PackReader::operator=(PackReader&&) noexcept = default;

bool PackReader::walk_to(const std::string& path, size_t index) {
  if (!open_ || open_->path != path || index < open_->next_index) {
    open_ = std::make_unique<Open>();
    open_->path = path;
    if (!open_pack(path.c_str(), open_->pack, open_->problem)) {
      open_->ended = true;
      return false;
    }
    open_->walk = std::make_unique<Walk>(open_->pack.reader.get());
  }
  archive_entry* e = nullptr;
  while (!open_->ended && open_->next_index <= index) {
    if (!next_entry(open_->pack, *open_->walk, open_->next_index, e, open_->problem))
      open_->ended = true;
    else if (open_->next_index++ == index) return true;
  }
  return false;
}

// The member's data from the central directory's place for the walk's entry: the entry
// of that rank by the order of the local headers, when it is in an old method and of the
// size the walk's header gave.
void PackReader::unzip(const PackMember& m, size_t budget, MemberData& data) {
  if (!open_->places) {
    open_->places.emplace();
    if (!zip_places(open_->pack.fd, kMaxPackEntries, *open_->places)) open_->places->clear();
  }
  if (m.index >= open_->places->size()) return;
  const ZipPlace& place = (*open_->places)[m.index];
  const bool old = (place.method >= 1 && place.method <= 6) || place.method == 9;
  if (old && (m.size < 0 || place.size == uint64_t(m.size)))
    unzip_member(open_->pack.fd, place, budget, data);
}

void PackReader::read(const std::string& path, std::span<const PackMember> wanted,
                      size_t budget, const MemberSink& take) {
  for (const PackMember& m : wanted) {
    MemberData data;
    if (!walk_to(path, m.index)) {
      data.problem = open_->problem.empty() ? missing_problem() : open_->problem;
    } else if (m.encrypted) {
      data.problem = encrypted_problem();
    } else {
      open_->walk->read(budget, data);
      if (open_->walk->old_method()) unzip(m, budget, data);
    }
    take(m, data);
  }
}

void read_pack_members(const char* path, std::span<const PackMember> wanted, size_t budget,
                       const MemberSink& take) {
  PackReader().read(path, wanted, budget, take);
}

MemberData read_pack_member(const char* path, const PackMember& member, size_t budget) {
  MemberData out;
  read_pack_members(path, std::span(&member, 1), budget,
                    [&](const PackMember&, MemberData& d) { out = std::move(d); });
  return out;
}
