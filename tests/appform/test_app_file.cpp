// The application file on disk: creation, the write position, failures that stop the
// program, a disk that fills up, and two runs at once. Each test has its own directory.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "appform/app_file.h"
#include "appform/fatal.h"
#include "appform/record.h"
#include "tests/appform/app_file_support.h"
#include "tests/support/temp_dir.h"

namespace {

using appfile_test::every_section;
using appfile_test::no_to_everything;
using appfile_test::page_row;
using test_support::read_file;
using test_support::write_file;

const std::string kSeparator(80, '\xC4');

mode_t mode_of(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Descriptors of this process open on `path`.
int descriptors_on(const std::string& path) {
  const std::string want = std::filesystem::canonical(path).string();
  int count = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (std::filesystem::read_symlink(e.path(), ec).string() == want) ++count;
  }
  return count;
}

// Every entry under `dir` with its mode and bytes, to show that nothing changed.
std::string snapshot(const std::string& dir) {
  std::vector<std::string> entries;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    std::string s = e.path().string() + " " + std::to_string(mode_of(e.path().string()));
    if (e.is_regular_file()) s += " " + read_file(e.path().string());
    entries.push_back(s);
  }
  std::sort(entries.begin(), entries.end());
  std::string all;
  for (const std::string& s : entries) all += s + "\n";
  return all;
}

bool is_location(const std::string& s) {
  if (s.size() != 9 || s[4] != ':') return false;
  for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) {
    char c = s[i];
    if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'A' || c > 'F')) return false;
  }
  return true;
}

struct Outcome {
  bool returned = false;  // the writer came back (no stop)
  bool stopped = false;   // the fatal-error stop ended the run, with status 0
  std::string line;       // the stop's line
};

// The writer on a headless console with `keys`, in this process, and what the program
// does after it.
Outcome run_writer(const std::string& path, const ApplicationAnswers& a, FileCalls& sys,
                   LockWait& wait, std::vector<std::string> keys = {}) {
  console_init_headless(Flavor::Form, std::move(keys));
  Outcome o;
  if (const Ended end = end_unless_appended(append_record_to(path.c_str(), a, sys, wait))) {
    o.stopped = end->status == 0;
    o.line = page_row(console_page().row - 1);
  } else {
    o.returned = true;
  }
  return o;
}

Outcome run_writer(const std::string& path, const ApplicationAnswers& a, FileCalls& sys) {
  ConsoleLockWait wait;
  return run_writer(path, a, sys, wait);
}

Outcome run_writer(const std::string& path, const ApplicationAnswers& a) {
  FileCalls host;
  return run_writer(path, a, host);
}

void expect_stop(const Outcome& o, const std::string& message) {
  ASSERT_TRUE(o.stopped) << o.line;
  const std::string head = message + " in module ZRX_APP  at address ";
  ASSERT_EQ(o.line.substr(0, head.size()), head);
  EXPECT_TRUE(is_location(o.line.substr(head.size()))) << o.line;
}

// The writer in a child process, after `before` ran there; its outcome comes back
// through a pipe. `release` (a pipe's read end, or -1) holds the child back until the
// parent closes the write end; `close_fds` are the parent's descriptors the child drops.
struct Child {
  pid_t pid = -1;
  int out = -1;
};

Child spawn(const std::string& path, const ApplicationAnswers& a,
            const std::function<void()>& before, int release = -1,
            std::vector<int> close_fds = {}) {
  int p[2];
  if (pipe(p) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(p[0]);
    for (int fd : close_fds) close(fd);
    if (release >= 0) {
      char c;
      while (read(release, &c, 1) > 0) {
      }
    }
    if (before) before();
    Outcome o = run_writer(path, a);
    std::string msg = (o.returned ? "R" : o.stopped ? "S" : "X") + o.line;
    if (write(p[1], msg.data(), msg.size()) < 0) _exit(3);
    _exit(0);
  }
  close(p[1]);
  return {pid, p[0]};
}

Outcome collect(Child c) {
  std::string msg;
  char buf[256];
  ssize_t n;
  while ((n = read(c.out, buf, sizeof buf)) > 0) msg.append(buf, static_cast<size_t>(n));
  close(c.out);
  int status = 0;
  waitpid(c.pid, &status, 0);
  Outcome o;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || msg.empty()) {
    o.line = "child ended with status " + std::to_string(status) +
             (WIFSIGNALED(status) ? " by signal " + std::to_string(WTERMSIG(status)) : "");
    return o;
  }
  o.returned = msg[0] == 'R';
  o.stopped = msg[0] == 'S';
  o.line = msg.substr(1);
  return o;
}

Outcome run_in_child(const std::string& path, const ApplicationAnswers& a,
                     const std::function<void()>& before) {
  return collect(spawn(path, a, before));
}

class AppFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    path_ = dir_.file("ZYRNOX.APP");
  }
  test_support::TempDir dir_{"zrx_appfile"};
  std::string path_;
};

TEST_F(AppFile, MissingFileIsCreatedOwnerOnlyWithOneRecordAndClosed) {
  const mode_t old_mask = umask(022);
  const ApplicationAnswers a = every_section();
  Outcome o = run_writer(path_, a);
  umask(old_mask);
  ASSERT_TRUE(o.returned) << o.line;
  EXPECT_EQ(read_file(path_), build_record(a));
  EXPECT_EQ(mode_of(path_), 0600u);
  EXPECT_EQ(descriptors_on(path_), 0);
}

TEST_F(AppFile, RecordFollowsTheLastSeparatorAndAnExistingFileKeepsItsMode) {
  const std::string old = build_record(every_section()) + build_record(no_to_everything());
  write_file(path_, old, 0644);
  ApplicationAnswers a = no_to_everything();
  a.real_name = "Cy";
  ASSERT_TRUE(run_writer(path_, a).returned);
  const std::string now = read_file(path_);
  EXPECT_EQ(now, old + build_record(a));
  EXPECT_EQ(now.substr(old.size() - 80, 80 + 14), kSeparator + "Real Name : Cy");
  EXPECT_EQ(mode_of(path_), 0644u);
  EXPECT_EQ(descriptors_on(path_), 0);
}

struct MarkCase {
  const char* name;
  size_t size;
  std::vector<size_t> marks;  // offsets of 0x1A bytes
  size_t position;            // where the record must start
};

const MarkCase kMarkCases[] = {
    {"first_of_last_128", 300, {172}, 172},
    {"just_before_last_128", 300, {171}, 300},
    {"outside_and_inside", 300, {171, 250}, 250},
    {"first_of_two_inside", 300, {200, 250}, 200},
    {"last_byte", 300, {299}, 299},
    {"short_file_first_byte", 40, {0}, 0},
    {"exactly_128_first_byte", 128, {0}, 0},
    {"129_first_byte", 129, {0}, 129},
    {"only_a_mark", 1, {0}, 0},
    {"no_mark", 1000, {}, 1000},
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class AppFileMark : public AppFile, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(AppFileMark, RecordStartsAtTheFirstMarkOfTheLast128BytesElseAtTheEnd) {
  const MarkCase& c = GetParam();
  std::string old(c.size, ' ');
  for (size_t i = 0; i < c.size; ++i) old[i] = static_cast<char>('a' + i % 26);
  for (size_t m : c.marks) old[m] = '\x1A';
  write_file(path_, old, 0644);
  const ApplicationAnswers a = no_to_everything();
  ASSERT_TRUE(run_writer(path_, a).returned);
  EXPECT_EQ(read_file(path_), old.substr(0, c.position) + build_record(a));
}

INSTANTIATE_TEST_SUITE_P(Cases, AppFileMark, ::testing::ValuesIn(kMarkCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct OpenFailCase {
  const char* name;
  // Prepares the directory; gives the path to write.
  std::string (*setup)(const std::string& dir);
  const char* message;
};

std::string read_only_file(const std::string& dir) {
  write_file(dir + "/ZYRNOX.APP", "old record", 0444);
  return dir + "/ZYRNOX.APP";
}
std::string no_mode_bits(const std::string& dir) {
  write_file(dir + "/ZYRNOX.APP", "old record", 0);
  return dir + "/ZYRNOX.APP";
}
std::string missing_directory(const std::string& dir) { return dir + "/gone/ZYRNOX.APP"; }
std::string directory_in_place(const std::string& dir) {
  mkdir((dir + "/ZYRNOX.APP").c_str(), 0755);
  return dir + "/ZYRNOX.APP";
}
std::string file_as_directory(const std::string& dir) {
  write_file(dir + "/plain", "x", 0644);
  return dir + "/plain/ZYRNOX.APP";
}

const OpenFailCase kOpenFailCases[] = {
    {"read_only", read_only_file, "Path/File access error"},
    {"no_mode_bits", no_mode_bits, "Path/File access error"},
    {"missing_directory", missing_directory, "Path not found"},
    {"directory_in_place", directory_in_place, "Path/File access error"},
    {"file_as_directory", file_as_directory, "Path not found"},
};

void PrintTo(const OpenFailCase& c, std::ostream* os) { *os << c.name; }

class AppFileOpenFail : public AppFile, public ::testing::WithParamInterface<OpenFailCase> {};

// Also as root, whom permission bits do not stop: a file without a write bit is
// read-only like the PC's attribute.
TEST_P(AppFileOpenFail, StopsWithItsMessageAndChangesNothing) {
  const std::string path = GetParam().setup(dir_.path());
  const std::string before = snapshot(dir_.path());
  expect_stop(run_writer(path, every_section()), GetParam().message);
  EXPECT_EQ(snapshot(dir_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, AppFileOpenFail, ::testing::ValuesIn(kOpenFailCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Links named ZYRNOX.APP. The file is never made through one, and a link is followed
// only as the kernel's protected_symlinks would: in a sticky, world-writable folder,
// only when the user or the folder's owner owns the link.
enum class LinkOwner { Me, FolderOwner, Stranger };

struct LinkCase {
  const char* name;
  mode_t folder_mode;   // of the folder that holds the link
  LinkOwner owner;
  bool target_exists;
  const char* message;  // nullptr: the link is followed and the record appended there
};

const LinkCase kLinkCases[] = {
    {"dangling", 0755, LinkOwner::Me, false, "Path/File access error"},
    {"dangling_in_a_shared_folder", 01777, LinkOwner::Me, false, "Path/File access error"},
    {"strangers_in_a_shared_sticky_folder", 01777, LinkOwner::Stranger, true,
     "Path/File access error"},
    {"own_in_a_shared_sticky_folder", 01777, LinkOwner::Me, true, nullptr},
    {"folder_owners_in_a_shared_sticky_folder", 01777, LinkOwner::FolderOwner, true, nullptr},
    {"strangers_in_a_folder_without_sticky_bit", 0777, LinkOwner::Stranger, true, nullptr},
    {"strangers_in_a_sticky_folder_others_cannot_write", 01775, LinkOwner::Stranger, true,
     nullptr},
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class AppFileLink : public AppFile, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(AppFileLink, IsFollowedOnlyToAnExistingFileAndNotIntoAStrangersTrap) {
  const LinkCase& c = GetParam();
  constexpr uid_t kFolderOwner = 4242, kStranger = 4243;
  const std::string folder = dir_.file("shared"), target = dir_.file("elsewhere");
  const std::string link = folder + "/ZYRNOX.APP";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  if (c.target_exists) write_file(target, "old record", 0644);
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  const uid_t owner = c.owner == LinkOwner::Me ? geteuid()
                      : c.owner == LinkOwner::FolderOwner ? kFolderOwner : kStranger;
  if (lchown(link.c_str(), owner, static_cast<gid_t>(-1)) != 0 ||
      (c.owner == LinkOwner::FolderOwner &&
       chown(folder.c_str(), kFolderOwner, static_cast<gid_t>(-1)) != 0))
    GTEST_SKIP() << "links of other users need root";
  ASSERT_EQ(chmod(folder.c_str(), c.folder_mode), 0);
  const ApplicationAnswers a = every_section();
  const Outcome o = run_writer(link, a);
  std::error_code ec;
  EXPECT_TRUE(std::filesystem::is_symlink(link, ec)) << "the link stays";
  if (c.message != nullptr) {
    expect_stop(o, c.message);
    if (c.target_exists) {
      EXPECT_EQ(read_file(target), "old record");
    } else {
      EXPECT_FALSE(std::filesystem::exists(target, ec)) << "made through the link";
    }
  } else {
    EXPECT_TRUE(o.returned) << o.line;
    EXPECT_EQ(read_file(target), "old record" + build_record(a));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AppFileLink, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppFile, NoFreeDescriptorIsAnAccessError) {
  write_file(path_, "old record", 0644);
  // The sanitizer checks the type behind a virtual call once, through a pipe of its own,
  // and the child has no descriptor left: the console's stop (its backend) runs here
  // first, and the file calls are checked in the child before the limit.
  ASSERT_TRUE(run_writer(dir_.file("none/ZYRNOX.APP"), every_section()).stopped);
  Outcome o = run_in_child(path_, every_section(), [] {
    {
      FileCalls host;
      FileCalls* volatile through = &host;
      struct stat st {};
      through->fstat(0, &st);
      ConsoleLockWait wait;  // and the lock wait's type, gone again before the limit
    }
    int lowest_free = dup(0);
    close(lowest_free);
    rlimit lim{};
    getrlimit(RLIMIT_NOFILE, &lim);
    lim.rlim_cur = static_cast<rlim_t>(lowest_free);
    setrlimit(RLIMIT_NOFILE, &lim);
  });
  expect_stop(o, "Path/File access error");
  EXPECT_EQ(read_file(path_), "old record");
}

// A file-size limit stands for the full disk: the bytes that fitted stay, the run stops,
// and a later run appends right after them.
TEST_F(AppFile, DiskFillingUpKeepsWhatFittedAndTheNextRunAppendsAfterIt) {
  const std::string old = build_record(no_to_everything());
  const ApplicationAnswers a = every_section();
  const std::string record = build_record(a);
  for (size_t room : {size_t{0}, size_t{1}, size_t{100}, record.size() - 1}) {
    SCOPED_TRACE(room);
    write_file(path_, old, 0644);
    const rlim_t limit = static_cast<rlim_t>(old.size() + room);
    Outcome o = run_in_child(path_, a, [limit] {
      rlimit lim{};
      getrlimit(RLIMIT_FSIZE, &lim);
      lim.rlim_cur = limit;
      setrlimit(RLIMIT_FSIZE, &lim);
    });
    expect_stop(o, "Disk full");
    const std::string kept = old + record.substr(0, room);
    EXPECT_EQ(read_file(path_), kept);
    ApplicationAnswers next = no_to_everything();
    ASSERT_TRUE(run_writer(path_, next).returned);
    EXPECT_EQ(read_file(path_), kept + build_record(next));
  }
}

ApplicationAnswers applicant(char tag) {
  ApplicationAnswers a = every_section();
  a.real_name = std::string(255, tag);
  a.board_other = std::string(255, tag);
  return a;
}

bool two_whole_records(const std::string& file, const std::string& old,
                       const std::string& x, const std::string& y) {
  return file == old + x + y || file == old + y + x;
}

TEST_F(AppFile, WaitsWhileAnotherRunHoldsTheFile) {
  const std::string old = build_record(no_to_everything());
  write_file(path_, old, 0644);
  const int holder = open(path_.c_str(), O_RDWR);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  Child x = spawn(path_, applicant('x'), nullptr, -1, {holder});
  Child y = spawn(path_, applicant('y'), nullptr, -1, {holder});
  usleep(300 * 1000);
  EXPECT_EQ(read_file(path_), old);  // neither wrote while the file was held
  close(holder);
  Outcome ox = collect(x), oy = collect(y);
  EXPECT_TRUE(ox.returned) << ox.line;
  EXPECT_TRUE(oy.returned) << oy.line;
  EXPECT_TRUE(two_whole_records(read_file(path_), old, build_record(applicant('x')),
                                build_record(applicant('y'))));
}

// Another run's lock, taken through a descriptor of its own.
int hold_lock(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR);
  if (fd < 0 || flock(fd, LOCK_EX) != 0) ADD_FAILURE() << "cannot lock " << path;
  return fd;
}

const char* const kLockNotice =
    "ZYRNOX.APP is in use by another program; waiting (Ctrl+C quits)...";

// The wait's limit shortened to nothing: the line, then the stop at once.
TEST_F(AppFile, HeldFileSaysSoAndGivesUpWithPermissionDenied) {
  write_file(path_, "old record", 0644);
  const int holder = hold_lock(path_);
  FileCalls host;
  ConsoleLockWait wait(0);
  const Outcome o = run_writer(path_, every_section(), host, wait);
  close(holder);
  expect_stop(o, "Permission denied");
  EXPECT_EQ(page_row(console_page().row - 3), kLockNotice);
  EXPECT_EQ(read_file(path_), "old record");
  EXPECT_EQ(descriptors_on(path_), 0);
}

// The console's wait on a clock of the test's own: every pause is 100 ms and the wait
// gives up after 10 seconds of them, neither sooner nor later, without sleeping.
class ClockedWait : public ConsoleLockWait {
 public:
  std::chrono::steady_clock::time_point now() const override { return now_; }
  bool pause(int ms) override {
    pauses.push_back(ms);
    now_ += std::chrono::milliseconds(ms);
    return true;
  }
  std::vector<int> pauses;

 private:
  std::chrono::steady_clock::time_point now_{};
};

TEST_F(AppFile, AHeldFileIsTriedEvery100MsFor10Seconds) {
  write_file(path_, "old record", 0644);
  const int holder = hold_lock(path_);
  FileCalls host;
  ClockedWait wait;
  const Outcome o = run_writer(path_, every_section(), host, wait);
  close(holder);
  expect_stop(o, "Permission denied");
  EXPECT_EQ(wait.pauses, std::vector<int>(100, 100));
  EXPECT_EQ(read_file(path_), "old record");
}

TEST_F(AppFile, CtrlCWhileTheFileIsHeldBreaksOffWithNothingWritten) {
  write_file(path_, "old record", 0644);
  const int holder = hold_lock(path_);
  FileCalls host;
  ConsoleLockWait wait;
  const Outcome o = run_writer(path_, every_section(), host, wait, {"x\x03"});
  close(holder);
  EXPECT_TRUE(o.stopped);
  EXPECT_EQ(o.line, "*Break*");
  EXPECT_EQ(page_row(console_page().row - 2), kLockNotice);
  EXPECT_EQ(read_file(path_), "old record");
  EXPECT_EQ(descriptors_on(path_), 0);
}

TEST_F(AppFile, TwoRunsAtOnceLeaveTwoWholeRecords) {
  const std::string old = build_record(no_to_everything());
  const std::string rx = build_record(applicant('x')), ry = build_record(applicant('y'));
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    write_file(path_, old, 0644);
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    Child x = spawn(path_, applicant('x'), nullptr, gate[0], {gate[1]});
    Child y = spawn(path_, applicant('y'), nullptr, gate[0], {gate[1]});
    close(gate[0]);
    close(gate[1]);  // both start now
    Outcome ox = collect(x), oy = collect(y);
    ASSERT_TRUE(ox.returned && oy.returned) << ox.line << " / " << oy.line;
    ASSERT_TRUE(two_whole_records(read_file(path_), old, rx, ry));
  }
}

// The host's calls, each noted as it is made; the call named `fail` fails with `err`
// instead (a close fails after it has closed, as a late error of the disk does).
class WatchedCalls : public FileCalls {
 public:
  explicit WatchedCalls(std::string fail = "", int err = 0)
      : fail_(std::move(fail)), err_(err) {}
  std::vector<std::string> made;

  int open(const char* path, int flags, mode_t mode) override {
    return fails("open") ? -1 : FileCalls::open(path, flags, mode);
  }
  int fstat(int fd, struct stat* st) override {
    return fails("fstat") ? -1 : FileCalls::fstat(fd, st);
  }
  int flock(int fd, int operation) override {
    return fails("flock") ? -1 : FileCalls::flock(fd, operation);
  }
  ssize_t pread(int fd, void* buf, size_t count, off_t offset) override {
    return fails("pread") ? -1 : FileCalls::pread(fd, buf, count, offset);
  }
  ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) override {
    return fails("pwrite") ? -1 : FileCalls::pwrite(fd, buf, count, offset);
  }
  int fsync(int fd) override { return fails("fsync") ? -1 : FileCalls::fsync(fd); }
  int close(int fd) override {
    const int r = FileCalls::close(fd);
    return fails("close") ? -1 : r;
  }

 private:
  bool fails(const char* name) {
    made.push_back(name);
    if (fail_ != name) return false;
    errno = err_;
    return true;
  }
  std::string fail_;
  int err_;
};

size_t last_of(const std::vector<std::string>& calls, const std::string& name) {
  const auto it = std::find(calls.rbegin(), calls.rend(), name);
  return it == calls.rend() ? calls.size() : static_cast<size_t>(calls.rend() - it - 1);
}

TEST_F(AppFile, RecordIsSyncedToTheDiskAfterTheLastWriteAndBeforeTheClose) {
  write_file(path_, build_record(no_to_everything()), 0644);
  WatchedCalls calls;
  ASSERT_TRUE(run_writer(path_, every_section(), calls).returned);
  const std::vector<std::string>& made = calls.made;
  EXPECT_EQ(std::count(made.begin(), made.end(), "fsync"), 1);
  EXPECT_LT(last_of(made, "pwrite"), last_of(made, "fsync"));
  EXPECT_EQ(last_of(made, "close"), made.size() - 1) << "the close is the last call";
  EXPECT_EQ(last_of(made, "fsync"), made.size() - 2);
}

struct LateFailCase {
  const char* name;
  const char* call;
  int err;
  const char* message;
  bool record_kept;  // the failure came after the record was handed to the disk
};

const LateFailCase kLateFailCases[] = {
    {"sync_disk_full", "fsync", ENOSPC, "Disk full", true},
    {"sync_quota", "fsync", EDQUOT, "Disk full", true},
    {"sync_device", "fsync", EIO, "Device I/O error", true},
    {"close_device", "close", EIO, "Device I/O error", true},
    {"close_disk_full", "close", ENOSPC, "Disk full", true},
    {"write_device", "pwrite", EIO, "Device I/O error", false},
    {"position_device", "pread", EIO, "Device I/O error", false},
    {"lock_no_locks", "flock", ENOLCK, "Permission denied", false},
};

void PrintTo(const LateFailCase& c, std::ostream* os) { *os << c.name; }

class AppFileLateFail : public AppFile, public ::testing::WithParamInterface<LateFailCase> {};

// Failures that a real disk gives only late (NFS, a full or failing disk at the sync)
// stop the run with their message, and the file is closed all the same.
TEST_P(AppFileLateFail, StopsWithItsMessageAndTheFileIsClosed) {
  const LateFailCase& c = GetParam();
  const std::string old = build_record(no_to_everything());
  write_file(path_, old, 0644);
  const ApplicationAnswers a = every_section();
  WatchedCalls calls(c.call, c.err);
  expect_stop(run_writer(path_, a, calls), c.message);
  EXPECT_EQ(descriptors_on(path_), 0);
  EXPECT_EQ(calls.made.back(), "close");
  EXPECT_EQ(read_file(path_), c.record_kept ? old + build_record(a) : old);
}

INSTANTIATE_TEST_SUITE_P(Cases, AppFileLateFail, ::testing::ValuesIn(kLateFailCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
