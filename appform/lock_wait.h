// What the writer does while another run holds the application file: it says so, waits
// in short pauses, and gives up after limit_ms; the applicant may break off meanwhile.
#pragma once
#include <chrono>

inline constexpr int kLockWaitMs = 10000;

class LockWait {
 public:
  explicit LockWait(int limit) : limit_ms(limit) {}
  virtual ~LockWait() = default;
  // The file was found held; called once per wait.
  virtual void held() = 0;
  // Waits up to `ms`; false when the applicant broke off.
  virtual bool pause(int ms) = 0;
  // The clock the limit is kept by.
  virtual std::chrono::steady_clock::time_point now() const {
    return std::chrono::steady_clock::now();
  }
  const int limit_ms;
};

// On the console: a line under the last page, then short sleeps; Ctrl+C typed meanwhile
// breaks off, other keys are dropped. The session's end breaks off too.
class ConsoleLockWait : public LockWait {
 public:
  explicit ConsoleLockWait(int limit = kLockWaitMs) : LockWait(limit) {}
  void held() override;
  bool pause(int ms) override;
};
