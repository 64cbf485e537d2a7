// Room from the system: zeroed when made, its bytes kept and the added ones zero when it
// grows, within its last page and past it; and under AddressSanitizer a byte past the
// room is caught as one past a malloc'd block is.
#include "picture/zeroed_room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

bool all_zero(const uint8_t* p, size_t n) {
  return std::all_of(p, p + n, [](uint8_t b) { return b == 0; });
}

TEST(ZeroedRoom, MadeZeroedAndGrownKeepingItsBytes) {
  ZeroedRoom room;
  ASSERT_TRUE(room.make(100));
  ASSERT_EQ(room.size(), 100u);
  EXPECT_TRUE(all_zero(room.data(), 100));
  std::memset(room.data(), 0x5A, 100);
  // {size grown to}: within the first page, then past it by many pages (the room moves)
  for (size_t to : {size_t(3000), size_t(4096 * 40 + 7), size_t(4096 * 41)}) {
    const size_t had = room.size();
    ASSERT_TRUE(room.grow(to)) << to;
    ASSERT_EQ(room.size(), to);
    EXPECT_TRUE(std::all_of(room.data(), room.data() + 100, [](uint8_t b) { return b == 0x5A; }))
        << to;
    EXPECT_TRUE(all_zero(room.data() + had, to - had)) << to;
    room.data()[to - 1] = 1;  // the room's last byte may be written
    room.data()[to - 1] = 0;
  }
  EXPECT_TRUE(room.grow(10));  // asking for less keeps it
  EXPECT_EQ(room.size(), size_t(4096 * 41));
  ASSERT_TRUE(room.make(10));  // made again: zeroed
  EXPECT_TRUE(all_zero(room.data(), 10));
  ZeroedRoom moved = std::move(room);
  EXPECT_EQ(room.data(), nullptr);
  EXPECT_EQ(moved.size(), 10u);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(ZeroedRoomDeathTest, AByteWrittenPastTheRoomIsCaught) {
  auto write_past = [](size_t bytes, size_t grown) {
    ZeroedRoom room;
    if (!room.make(bytes) || !room.grow(grown)) return;
    volatile uint8_t* p = room.data();
    p[grown] = 1;
  };
  EXPECT_DEATH(write_past(100, 100), "use-after-poison|unknown-crash");
  EXPECT_DEATH(write_past(100, 300), "use-after-poison|unknown-crash");
}
#endif

}  // namespace
