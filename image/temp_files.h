// Temporary files that no signal leaves behind: each is registered while it exists, and
// a handler for the signals that would end the program removes the registered ones
// before the signal ends it as it would have.
#pragma once
#include <string>

// Registers the temporary file `path` (before it is made) for as long as the name lives.
// Its path is kept in a fixed table that the signal handler can read.
class TempFileName {
 public:
  explicit TempFileName(const std::string& path);
  ~TempFileName();
  TempFileName(const TempFileName&) = delete;
  TempFileName& operator=(const TempFileName&) = delete;
  // False when the path is too long for the table (it could not be made anyway).
  bool held() const { return slot_ >= 0; }

 private:
  int slot_ = -1;
};

// Installs, once, the handler that removes the registered files on the signals that end
// a program and can be caught (SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, the
// user, profiling, CPU-time, power and real-time signals), except those ignored when the
// program started; the program's faults (SIGSEGV, SIGABRT...) are left to their own
// handling. SIGXFSZ is ignored, so that a write past the file size limit fails (EFBIG)
// instead of ending the program.
void remove_temp_files_on_signals();
