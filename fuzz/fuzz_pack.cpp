// Packs built from the input and then damaged by it: the first byte picks the format
// (ZIP stored or deflated, tar, tar.gz, LHA, RAR), the next four where the pack is cut and
// where eight of its bytes are changed, the rest is split at every 0xFF into members
// whose names come from their first bytes. The pack is listed and every member read
// through a memory file, and what comes back must keep its promises: reads within the
// budget, no bytes with a problem, names without control bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "tests/support/pack_builder.h"
#include "sources/pack.h"
#include "sources/pack_path.h"

namespace {

constexpr size_t kBudget = 4096;

using fuzz::check;

constexpr test_support::PackForm kForms[] = {
    test_support::PackForm::ZipStored, test_support::PackForm::ZipDeflated,
    test_support::PackForm::Tar, test_support::PackForm::TarGzip, test_support::PackForm::Lha,
    test_support::PackForm::Rar};

std::vector<test_support::PackFile> members_of(const uint8_t* p, size_t n) {
  std::vector<test_support::PackFile> files;
  std::string bytes;
  auto flush = [&] {
    std::string name = bytes.substr(0, std::min<size_t>(bytes.size(), 12));
    if (name.empty() || name.back() == '/') name += "x";
    files.push_back({name, bytes});
    bytes.clear();
  };
  for (size_t i = 0; i < n && files.size() < 8; ++i) {
    if (p[i] == 0xFF) flush();
    else bytes += char(p[i]);
  }
  flush();
  return files;
}

}  // namespace

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5 || size > 20000) return 0;
  std::string pack = test_support::build_pack(kForms[data[0] % std::size(kForms)],
                                              members_of(data + 5, size - 5));
  if (pack.empty()) return 0;
  const size_t cut = pack.size() - (size_t(data[1]) * pack.size()) / 512;  // half at most
  pack.resize(cut);
  for (size_t k = 0, at = (size_t(data[2] | data[3] << 8)) % (pack.size() + 1);
       k < 8 && at + k < pack.size(); ++k)
    pack[at + k] = char(pack[at + k] ^ data[4]);

  int fd = memfd_create("pack", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (write(fd, pack.data(), pack.size()) == ssize_t(pack.size())) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    PackListing listing;
    if (list_pack(path.c_str(), listing)) {
      check(listing.members.size() <= kMaxPackEntries, "listing within its bound");
      for (const PackMember& m : listing.members)
        for (char c : m.name) check(static_cast<unsigned char>(c) >= 32 && c != 127, "clean name");
      check(select_members(listing, "").size() <= listing.members.size(), "shown among them");
      auto take = [](const PackMember&, MemberData& d) {
        check(d.bytes.size() <= kBudget, "read within the budget");
        check(d.problem.empty() || d.bytes.empty(), "no bytes with a problem");
      };
      read_pack_members(path.c_str(), listing.members, kBudget, take);
    }
  }
  close(fd);
  return 0;
}
