// A walk's targets opened together give what each opened alone gives: the same bytes, the
// same problems, in the list's order, whatever the pack's own order of its members, with
// one pass or with the read-ahead cut after every member.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/in_temp_dir.h"
#include "tests/support/pack_fixture.h"
#include "sources/pack_shelf.h"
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

// Counts the times a file is opened, as the kernel reports them. The kernel folds an
// event into the one before it while that is unread and the same, so closes are watched
// too and the count is taken after each step.
class OpenCounter {
 public:
  explicit OpenCounter(const std::string& path)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
        watch_(inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE_NOWRITE)) {}
  ~OpenCounter() { close(fd_); }
  bool ok() const { return fd_ >= 0 && watch_ >= 0; }
  size_t opens() {
    alignas(inotify_event) char buf[4096];
    for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;)
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        opens_ += (e->mask & IN_OPEN) != 0;
        at += ssize_t(sizeof(inotify_event) + e->len);
      }
    return opens_;
  }

 private:
  int fd_, watch_;
  size_t opens_ = 0;
};

// Three members viewed one after the other, as the viewer and the menu of mv.dat open
// them, cost one listing and one pass whatever the pack: two opens of a ZIP and of a
// solid 7z, also when the names' order is not the pack's.
TEST_F(TargetReaderDir, ThreeMembersCostOneListingAndOnePass) {
  const std::vector<test_support::PackFile> files = {
      {"C.ANS", "c"}, {"A.ANS", "a"}, {"B.ANS", "b"}, {"D.ANS", "d"}};
  for (PackForm form : {PackForm::ZipDeflated, PackForm::SevenZip}) {
    SCOPED_TRACE(test_support::form_name(form));
    test_support::write_file("p.bin", build_pack(form, files));
    {  // the viewer's walk over a pattern: A, B, C in the order of the names
      OpenCounter counter("p.bin");
      ASSERT_TRUE(counter.ok());
      PackShelf shelf;
      std::vector<std::string> notes;
      std::vector<Target> targets = targets_of("p.bin/A.ANS", notes, nullptr, &shelf);
      targets = targets_of("p.bin/?.ANS", notes, nullptr, &shelf);
      targets.resize(3);
      TargetReader reader(targets, kMemberBudget, kReadAheadBytes, &shelf);
      std::string seen;
      for (size_t i = 0; i < targets.size(); ++i) {
        std::string problem;
        seen += opened(reader.open(i, problem), problem).bytes;
        counter.opens();
      }
      EXPECT_EQ(seen, "abc");
      EXPECT_EQ(counter.opens(), 2u);
    }
    {  // the menu's choices, each a name of its own, in the pack's order
      OpenCounter counter("p.bin");
      PackShelf shelf;
      std::string seen;
      for (const char* name : {"p.bin/C.ANS", "p.bin/A.ANS", "p.bin/D.ANS"}) {
        std::string problem;
        seen += opened(open_target(target_named(name, &shelf), problem, kMemberBudget, &shelf),
                       problem).bytes;
        counter.opens();
      }
      EXPECT_EQ(seen, "cad");
      EXPECT_EQ(counter.opens(), 2u);
    }
  }
}

}  // namespace
