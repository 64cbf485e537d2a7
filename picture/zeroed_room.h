// Room that the system gives zeroed, its pages touched only where they are written: a
// page of 400 rows or 100000 costs what its picture fills, not a clearing of all of it.
#pragma once
#include <cstddef>
#include <cstdint>

class ZeroedRoom {
 public:
  ZeroedRoom() = default;
  ZeroedRoom(const ZeroedRoom&) = delete;
  ZeroedRoom& operator=(const ZeroedRoom&) = delete;
  ZeroedRoom(ZeroedRoom&& other) noexcept;
  ZeroedRoom& operator=(ZeroedRoom&& other) noexcept;
  ~ZeroedRoom();

  // `bytes` of zeroed room in place of what it held; false when memory is short, and it
  // is then empty.
  bool make(size_t bytes);
  // `bytes` of room, more than it holds, keeping what it holds; the bytes added are
  // zero. False when memory is short: it stays as it was.
  bool grow(size_t bytes);
  uint8_t* data() const { return data_; }
  size_t size() const { return bytes_; }

 private:
  void release();
  uint8_t* data_ = nullptr;
  size_t bytes_ = 0;   // what was asked for; only these may be read or written
  size_t mapped_ = 0;  // whole pages
};
