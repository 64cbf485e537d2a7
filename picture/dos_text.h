// DOS text: every carriage return (13) is dropped wherever it stands, the first Ctrl-Z
// (26) ends the text, every other byte passes unchanged.
#pragma once
#include <cstddef>
#include <cstdint>

enum class DosByte : uint8_t { Keep, Drop, End };

constexpr DosByte dos_byte(uint8_t b) {
  return b == 13 ? DosByte::Drop : b == 26 ? DosByte::End : DosByte::Keep;
}

// Passes the `n` bytes at `in` through the rules onto the end of the text in `buf`
// (`length` bytes so far, room for `cap`); false once the text has ended, at a Ctrl-Z or
// a byte that finds no room. Nothing is stored past `cap`.
bool take_dos_text(const uint8_t* in, size_t n, uint8_t* buf, size_t cap, size_t& length);
