// A walk's targets opened together give what each opened alone gives: the same bytes, the
// same problems, in the list's order, whatever the pack's own order of its members, with
// one pass or with the read-ahead cut after every member.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/in_temp_dir.h"
#include "tests/support/pack_fixture.h"
#include "sources/target_reader.h"

namespace {

using test_support::build_pack;
using test_support::PackForm;

struct Opened {
  std::string bytes, problem;
  bool operator==(const Opened&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Opened& r) {
  return o << "{" << r.bytes.size() << " bytes | " << r.problem << "}";
}

Opened opened(std::unique_ptr<PictureSource> src, const std::string& problem) {
  Opened r{"", problem};
  if (!src) return r;
  uint8_t buf[4096];
  for (ssize_t n; (n = src->read(buf, sizeof buf)) > 0;)
    r.bytes.append(reinterpret_cast<const char*>(buf), size_t(n));
  return r;
}

class TargetReaderDir : public test_support::InTempDir {
 protected:
  TargetReaderDir() : InTempDir("zrx-target-reader") {}
};

TEST_F(TargetReaderDir, OpensWhatEachTargetOpenedAloneOpens) {
  // Stored in the reverse of the order the list asks for them.
  std::vector<test_support::PackFile> files = pack_test::art_files();
  std::reverse(files.begin(), files.end());
  test_support::write_file("art.zip", build_pack(PackForm::ZipDeflated, files));
  test_support::write_file("art.tgz", build_pack(PackForm::TarGzip, pack_test::art_files()));
  test_support::write_file("loose.ans", "loose\r\n");

  std::vector<std::string> notes;
  std::vector<Target> targets = targets_of("art.zip", notes);
  for (const char* name : {"loose.ans", "art.zip/nightsky.ans", "art.zip/NO-SUCH.ANS",
                           "art.zip/nightsky.ans", "art.zip/HELIX.ANS", "missing.ans",
                           "art.tgz/ART/colours.ans", "art.tgz/HELIX.ANS"})
    targets.push_back(target_named(name));
  ASSERT_GT(targets.size(), 12u);

  std::vector<Opened> alone;
  for (const Target& t : targets) {
    std::string problem;
    alone.push_back(opened(open_target(t, problem), problem));
  }
  for (size_t read_ahead : {kReadAheadBytes, size_t(1)}) {
    TargetReader reader(targets, kMemberBudget, read_ahead);
    for (size_t i = 0; i < targets.size(); ++i) {
      std::string problem;
      EXPECT_EQ(opened(reader.open(i, problem), problem), alone[i])
          << targets[i].name << ", read-ahead " << read_ahead;
    }
  }
}

}  // namespace
