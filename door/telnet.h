// The telnet side of a socket door: what arrives from the caller's client becomes plain
// key bytes, with the answers to its option negotiation; what goes out has its 0xFF bytes
// doubled. Pure: the caller does the reading and writing.
//
// - The door offers WILL ECHO and WILL SUPPRESS-GO-AHEAD (it echoes and never sends go
//   ahead) and agrees to BINARY either way; the client may suppress go ahead and send
//   binary, but not echo; every other option is refused. An answer is sent only when an
//   option changes, so the two sides cannot loop.
// - Commands are dropped from the data: IAC and its verb and option, IAC SB ... IAC SE
//   whole, NOP, GA and the rest. IAC IAC is the data byte 255.
// - CR NUL and CR LF are each one CR (Enter); a CR followed by anything else is kept.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace telnet {
inline constexpr uint8_t kSe = 240, kNop = 241, kSb = 250, kWill = 251, kWont = 252,
                         kDo = 253, kDont = 254, kIac = 255;
inline constexpr uint8_t kBinary = 0, kEcho = 1, kSuppressGoAhead = 3;
}  // namespace telnet

struct Telnet {
  uint8_t state = 0;      // where in a command the reader stands (0: in the data)
  uint8_t verb = 0;       // DO, DONT, WILL or WONT waiting for its option
  bool after_cr = false;  // the last data byte was a CR: a NUL or LF now is dropped
  uint8_t ours[256] = {};    // per option: is it on at the door's side (see telnet.cpp)
  uint8_t theirs[256] = {};  // and at the client's side
};

// The door's opening offer, to be sent before anything else.
void telnet_open(Telnet& t, std::string& reply);

// Reads n bytes from the client: the key bytes go to `data`, answers to `reply`.
void telnet_read(Telnet& t, const uint8_t* in, size_t n, std::string& data, std::string& reply);

// Appends `bytes` to `out` as telnet data: each 255 doubled.
void telnet_write(std::string_view bytes, std::string& out);
