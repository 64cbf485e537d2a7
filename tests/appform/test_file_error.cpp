// Host errors of the file writer against the stop's messages, for the conditions a test
// cannot make on a real disk, and the places of the steps.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <set>
#include <string>

#include "appform/file_error.h"

namespace {

struct ErrorCase {
  FileStep step;
  int err;
  const char* message;
};

// The step decides as well as the errno: ENOSPC gives "Too many files" when creating but "Disk
// full" when writing or flushing. A new pair therefore needs the step at which the host reports
// it.
const ErrorCase kCases[] = {
    {FileStep::Create, ENOENT, "Path not found"},
    {FileStep::Open, ENOTDIR, "Path not found"},
    {FileStep::Open, EACCES, "Path/File access error"},
    {FileStep::Open, EPERM, "Path/File access error"},
    {FileStep::Create, EACCES, "Path/File access error"},
    {FileStep::Open, ENFILE, "Path/File access error"},
    {FileStep::Lock, EWOULDBLOCK, "Permission denied"},
    {FileStep::Lock, ENOLCK, "Permission denied"},
    {FileStep::Open, ETXTBSY, "Permission denied"},
    {FileStep::Open, EROFS, "Permission denied"},
    {FileStep::Create, EROFS, "Permission denied"},
    {FileStep::Create, ENOSPC, "Too many files"},
    {FileStep::Create, EDQUOT, "Too many files"},
    {FileStep::Write, ENOSPC, "Disk full"},
    {FileStep::Write, EDQUOT, "Disk full"},
    {FileStep::Write, EFBIG, "Disk full"},
    {FileStep::Flush, ENOSPC, "Disk full"},
    {FileStep::Close, EDQUOT, "Disk full"},
    {FileStep::Open, ENOMEDIUM, "Disk not ready"},
    {FileStep::Write, EMEDIUMTYPE, "Disk-media error"},
    {FileStep::Open, ENXIO, "Device unavailable"},
    {FileStep::Open, ENODEV, "Device unavailable"},
    {FileStep::Write, EIO, "Device I/O error"},
    {FileStep::Flush, EIO, "Device I/O error"},
    {FileStep::Position, EIO, "Device I/O error"},
    {FileStep::Write, EBADF, "Path/File access error"},
    {FileStep::Position, ESPIPE, "Path/File access error"},
    {FileStep::Open, ENAMETOOLONG, "Path/File access error"},
    {FileStep::Create, ELOOP, "Path/File access error"},  // a dangling link
    {FileStep::Create, EEXIST, "Path/File access error"},
};

TEST(FileError, HostErrorsGiveTheirMessages) {
  for (const ErrorCase& c : kCases) {
    // The step is shown as its enum number, since a scoped enum does not print by itself. Step and
    // errno together identify the failing row of the table.
    SCOPED_TRACE(std::to_string(static_cast<int>(c.step)) + " errno " +
                 std::to_string(c.err));
    // Compares the characters; EXPECT_EQ on two char pointers would compare their addresses.
    EXPECT_STREQ(file_failure(c.step, c.err).message, c.message);
  }
}

TEST(FileError, EveryStepHasItsOwnPlaceInUpperCaseHex) {
  // Listed by hand, so a new step has to be added here or its place stays unchecked.
  const FileStep steps[] = {FileStep::Open,  FileStep::Create, FileStep::Lock,
                            FileStep::Position, FileStep::Write, FileStep::Flush,
                            FileStep::Close};
  std::set<std::string> seen;
  for (FileStep s : steps) {
    // The errno is the same for all seven steps, so a difference between two locations can come
    // from the step alone.
    const std::string loc = file_failure(s, EIO).location;
    // Asserted because the checks below index as far as loc[8]. A place has the form 0001:00F0.
    ASSERT_EQ(loc.size(), 9u) << loc;
    EXPECT_EQ(loc[4], ':') << loc;
    for (size_t i : {0, 1, 2, 3, 5, 6, 7, 8})
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(loc[i])) ||
                  (loc[i] >= 'A' && loc[i] <= 'F'))
          << loc;
    seen.insert(loc);
  }
  // The set drops duplicates, so two steps sharing one place would leave fewer than seven entries.
  EXPECT_EQ(seen.size(), std::size(steps));
}

}  // namespace
