// Code page 437 displays in front of a UTF-8 terminal (libvterm): the bytes such a
// display acts on pass as they are, every other byte becomes the UTF-8 of its glyph.
// Escape sequences are ASCII and pass unchanged. Which bytes each display acts on is
// written down here from the displays' own behaviour, apart from the presenter's tables.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/cp437.h"

namespace test_support {

enum class Cp437Client : uint8_t {
  None,   // a UTF-8 terminal: no code page 437 decoding
  Bbs,    // SyncTERM and its kin: NUL, BEL, BS, TAB, LF, FF, CR, ESC and DEL act
  Local,  // luit or the Linux console: every byte below 32, DEL, and 0x9B (CSI) act
};

inline bool client_acts_on(Cp437Client client, uint8_t b) {
  if (client == Cp437Client::Local) return b < 0x20 || b == 0x7F || b == 0x9B;
  switch (b) {
    case 0x00: case 0x07: case 0x08: case 0x09: case 0x0A: case 0x0C: case 0x0D: case 0x1B:
    case 0x7F:
      return true;
    default:
      return false;
  }
}

inline std::string cp437_stream_to_utf8(std::string_view bytes,
                                        Cp437Client client = Cp437Client::Bbs) {
  std::string s;
  s.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    const auto b = static_cast<uint8_t>(ch);
    if (b == 0x9B && client_acts_on(client, b)) s += "\x1b[";  // the 8-bit CSI
    else if (client_acts_on(client, b)) s += ch;
    else s += cp437_glyph(b);
  }
  return s;
}

}  // namespace test_support
