// Zeroed room straight from the system (anonymous mappings): calloc of a page below the
// allocator's mapping threshold clears it all, touching every page of it.
#include "picture/zeroed_room.h"

#include <sys/mman.h>
#include <unistd.h>

#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define ZRX_ROOM_POISONED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZRX_ROOM_POISONED 1
#endif
#endif
#ifdef ZRX_ROOM_POISONED
#include <sanitizer/asan_interface.h>
#endif

namespace {

size_t whole_pages(size_t bytes) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

// Under AddressSanitizer the bytes past those asked for are marked, so that a read or a
// write beyond them is caught as it is in room from malloc.
void mark_end(uint8_t* data, size_t bytes, size_t mapped) {
#ifdef ZRX_ROOM_POISONED
  ASAN_UNPOISON_MEMORY_REGION(data, bytes);
  ASAN_POISON_MEMORY_REGION(data + bytes, mapped - bytes);
#else
  (void)data, (void)bytes, (void)mapped;
#endif
}

}  // namespace

ZeroedRoom::ZeroedRoom(ZeroedRoom&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      bytes_(std::exchange(other.bytes_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

ZeroedRoom& ZeroedRoom::operator=(ZeroedRoom&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

ZeroedRoom::~ZeroedRoom() { release(); }

void ZeroedRoom::release() {
  if (!data_) return;
#ifdef ZRX_ROOM_POISONED
  ASAN_UNPOISON_MEMORY_REGION(data_, mapped_);
#endif
  munmap(data_, mapped_);
  data_ = nullptr;
  bytes_ = mapped_ = 0;
}

bool ZeroedRoom::make(size_t bytes) {
  release();
  const size_t mapped = whole_pages(bytes == 0 ? 1 : bytes);
  void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return false;
  data_ = static_cast<uint8_t*>(p);
  bytes_ = bytes;
  mapped_ = mapped;
  mark_end(data_, bytes_, mapped_);
  return true;
}

bool ZeroedRoom::grow(size_t bytes) {
  if (bytes <= bytes_) return true;
  if (!data_) return make(bytes);
  const size_t mapped = whole_pages(bytes);
  if (mapped > mapped_) {
#ifdef ZRX_ROOM_POISONED
    ASAN_UNPOISON_MEMORY_REGION(data_, mapped_);
#endif
    // The pages added to an anonymous mapping come zeroed; the old ones keep their bytes.
    void* p = mremap(data_, mapped_, mapped, MREMAP_MAYMOVE);
    if (p == MAP_FAILED) {
      mark_end(data_, bytes_, mapped_);
      return false;
    }
    data_ = static_cast<uint8_t*>(p);
    mapped_ = mapped;
  }
  bytes_ = bytes;
  mark_end(data_, bytes_, mapped_);
  return true;
}
