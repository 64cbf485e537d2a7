// The messages and fixed places of the application file writer's failures.
#include "appform/file_error.h"

#include <cerrno>

namespace {

constexpr const char* kPathNotFound = "Path not found";
constexpr const char* kAccess = "Path/File access error";
constexpr const char* kDenied = "Permission denied";
constexpr const char* kTooManyFiles = "Too many files";
constexpr const char* kDiskFull = "Disk full";
constexpr const char* kNotReady = "Disk not ready";
constexpr const char* kMedia = "Disk-media error";
constexpr const char* kNoDevice = "Device unavailable";
constexpr const char* kDeviceIo = "Device I/O error";

// The place of each step, in FileStep order.
constexpr const char* kLocations[] = {
    "0001:00A0",  // Open
    "0001:00B4",  // Create
    "0001:00C8",  // Lock
    "0001:00DC",  // Position
    "0001:00F0",  // Write
    "0001:0104",  // Flush
    "0001:0118",  // Close
};

struct ErrorMessage {
  int err;
  const char* message;
};

// Host errors with a message of their own; every other one is an access error.
constexpr ErrorMessage kMessages[] = {
    {ENOENT, kPathNotFound},  // the directory part is missing
    {ENOTDIR, kPathNotFound},
    {EACCES, kAccess},        // no rights, read-only file
    {EPERM, kAccess},
    {EISDIR, kAccess},        // a directory in the file's place
    {EMFILE, kAccess},        // no descriptor free
    {ENFILE, kAccess},
    {EWOULDBLOCK, kDenied},   // held by another program
    {ENOLCK, kDenied},
    {EBUSY, kDenied},
    {ETXTBSY, kDenied},
    {EROFS, kDenied},         // write-protected
    {ENOSPC, kDiskFull},
    {EDQUOT, kDiskFull},
    {EFBIG, kDiskFull},       // the file-size limit
    {ENOMEDIUM, kNotReady},
    {EMEDIUMTYPE, kMedia},
    {ENXIO, kNoDevice},
    {ENODEV, kNoDevice},
    {EIO, kDeviceIo},
};

}  // namespace

FileFailure file_failure(FileStep step, int err) {
  FileFailure f{kAccess, kLocations[static_cast<int>(step)]};
  // No room for a new directory entry or inode: the system refuses the entry.
  if (step == FileStep::Create && (err == ENOSPC || err == EDQUOT)) {
    f.message = kTooManyFiles;
    return f;
  }
  for (const ErrorMessage& m : kMessages) {
    if (m.err == err) f.message = m.message;
  }
  return f;
}
