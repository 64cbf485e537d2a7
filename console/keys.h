// Key decoding: the bytes a terminal sends for a key press, into PC key codes.
// A key with a character gives that byte (code page 437); a key without one gives a
// zero followed by its PC scan code. Pure: the caller owns the clock.
#pragma once
#include <cstdint>
#include <string>

// A lone Esc is taken as the Esc key once no further byte follows within this time.
inline constexpr int kEscTimeoutMs = 40;

struct KeyDecoder {
  uint8_t state = 0;      // where in a sequence the decoder stands (0: between keys)
  uint8_t buf[32] = {};   // bytes of the sequence read so far
  uint8_t len = 0;
  uint32_t utf8_cp = 0;   // UTF-8 character being assembled
  uint8_t utf8_need = 0;
  uint32_t utf8_min = 0;  // smallest code point its length may carry (shorter: overlong)
};

// Feeds one byte; appends the PC codes of every key it completes to `out`.
void key_feed(KeyDecoder& d, uint8_t byte, std::string& out);

// True while a sequence is half read: the caller waits at most kEscTimeoutMs for the next
// byte and then calls key_timeout.
bool key_pending(const KeyDecoder& d);

// No further byte came in time: a lone Esc becomes 27, Esc plus one byte stays what it
// was (Alt+key), a cut-off sequence is dropped.
void key_timeout(KeyDecoder& d, std::string& out);
