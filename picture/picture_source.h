// Where a picture's bytes come from: a file now; any other place (an archive member) is
// one more kind of source for the same loader.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <memory>
#include <span>

class PictureSource {
 public:
  virtual ~PictureSource() = default;
  // Reads up to `n` bytes at the current place into `buf`: the number read, 0 at the end,
  // -1 on a failure.
  virtual ssize_t read(uint8_t* buf, size_t n) = 0;
  // Reads up to `n` bytes as read() does when the source holds them in memory already,
  // and shows them where they lie (valid until the next call); empty when it does not,
  // and then read() reads them.
  virtual std::span<const uint8_t> read_in_place(size_t /*n*/) { return {}; }
  // The number of bytes in the source, when it has a known end (a regular file, an
  // archive member); none for a pipe or a device.
  virtual std::optional<uint64_t> size() const = 0;
  // Moves ahead to byte `offset`; false when the source cannot, and the reader reads on.
  virtual bool seek(uint64_t /*offset*/) { return false; }
  // True when the source holds only the first bytes of its file (a pack member read as
  // far as its budget): the file's end, and a SAUCE record there, are not known.
  virtual bool cut_short() const { return false; }
};

// Opens `path` for reading without blocking (a FIFO without a writer then reads as empty
// instead of hanging in the open); a directory is refused with EISDIR. The descriptor,
// or -1 with errno.
int open_for_reading(const char* path);

// True when `path` can be opened as above.
bool file_opens(const char* path);

// True when `path` is a FIFO or a character device: its bytes can be read only once, as
// they come.
bool is_stream_file(const char* path);

// A file by its path, opened as open_for_reading does. A FIFO or a device is then read
// as cat reads it: a FIFO's writer is waited for half a second (without one it reads as
// empty), and each read waits for its bytes.
class FileSource : public PictureSource {
 public:
  explicit FileSource(const char* path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  // 0, or the errno value of the failure to open it.
  int error() const { return error_; }

  // Reads the first `n` bytes (fewer at the end) in one read before anything else is
  // read, and shows them; the reads that follow are given them first.
  std::span<const uint8_t> read_ahead(size_t n);

  ssize_t read(uint8_t* buf, size_t n) override;
  std::span<const uint8_t> read_in_place(size_t n) override;
  std::optional<uint64_t> size() const override { return size_; }
  bool seek(uint64_t offset) override;

 private:
  int fd_ = -1;
  int error_ = 0;
  std::optional<uint64_t> size_;
  std::unique_ptr<uint8_t[]> ahead_;  // read ahead, from the start
  size_t ahead_size_ = 0;
  size_t ahead_at_ = 0;  // how much of it has been read
};

// Bytes in memory, with a known end: for the fuzzer, the benchmarks and the tests.
class MemorySource : public PictureSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  ssize_t read(uint8_t* buf, size_t n) override;
  std::span<const uint8_t> read_in_place(size_t n) override;
  std::optional<uint64_t> size() const override { return size_; }
  bool seek(uint64_t offset) override;

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};
