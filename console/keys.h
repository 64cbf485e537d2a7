// Key decoding: the bytes a terminal sends for a key press, into PC keys (pc/pc_keys.h).
// A key with a character gives that byte (code page 437); a key without one gives its PC
// scan code. Pure: the caller owns the clock.
//
// - Modifiers follow the PC: Alt counts before Ctrl, Ctrl before Shift; a combination the
//   PC has no code for gives the plain key (Shift+Up is Up).
// - Esc then a character: Alt plus its key where the PC has an Alt code (letters, digits,
//   - = [ ] ; ' ` \ , . / and their shifted forms, Enter, Tab, Backspace); otherwise Esc
//   and then the character. Esc Esc: the first is the Esc key.
// - ESC [ or ESC O followed by a pause is Alt+[ or Alt+O.
// - Byte 0 (Ctrl+Space) gives scan code 3, the PC's Ctrl+@; 127 and 8 give 8.
// - ANSI-BBS keys: CSI K End, CSI U Page Down, CSI V Page Up, CSI @ Insert.
// - With `eight_bit` (a code page 437 client) bytes from 128 up are that byte's key.
//   Otherwise UTF-8 becomes the code page 437 byte from 128 up; characters without one, and those
//   whose glyph sits in the control range (they would read as Enter, Esc...), are dropped,
//   as is every byte of malformed UTF-8. The 8-bit CSI/SS3 bytes are not recognised.
// - Unknown sequences, mouse reports, terminal replies and paste markers are swallowed
//   up to their final byte; one longer than `buf` is dropped whole the same way.
// - The kitty keyboard protocol's keys (CSI code ; modifiers u), keypad keys included,
//   are the keys they name; its reply to the query sets keyboard_protocol_reply.
#pragma once
#include <cstdint>
#include <vector>

#include "pc/pc_keys.h"

// The keys a stretch of input completed, in the order they came.
using KeyList = std::vector<PcKey>;

// A lone Esc is taken as the Esc key once no further byte follows within this time: long
// enough for the rest of a cursor key to come over a slow line.
inline constexpr int kEscTimeoutMs = 100;

// The Esc wait that ESCDELAY asks for, in milliseconds as ncurses reads it: a whole
// number from 0 on; kEscTimeoutMs when it is unset (null) or not such a number.
int esc_delay_ms(const char* escdelay);

struct KeyDecoder {
  uint8_t state = 0;      // where in a sequence the decoder stands (0: between keys)
  uint8_t buf[32] = {};   // bytes of the sequence read so far
  uint8_t len = 0;
  uint32_t utf8_cp = 0;   // UTF-8 character being assembled
  uint8_t utf8_need = 0;
  uint32_t utf8_min = 0;  // smallest code point its length may carry (shorter: overlong)
  bool eight_bit = false; // bytes from 128 up are code page 437 characters, not UTF-8
  // Bytes from 128 up are characters of a single-byte codeset: their code page 437
  // bytes, 0 for none (the character is dropped). Null: UTF-8.
  const uint8_t* high_keys = nullptr;
  // The terminal answered the query for the kitty keyboard protocol (CSI ? flags u):
  // it has the protocol. Set by key_feed, cleared by whoever acts on it.
  bool keyboard_protocol_reply = false;
};

// Feeds one byte; appends every key it completes to `out`.
void key_feed(KeyDecoder& d, uint8_t byte, KeyList& out);

// True while a sequence is half read: the caller waits at most the Esc wait for the next
// byte and then calls key_timeout.
bool key_pending(const KeyDecoder& d);

// No further byte came in time: a lone Esc becomes the Esc key, Esc plus one byte stays
// what it was (Alt+key), a cut-off sequence is dropped.
void key_timeout(KeyDecoder& d, KeyList& out);
