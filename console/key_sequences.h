// The keys that complete escape sequences name: what the key decoder emits once a CSI or
// SS3 sequence has ended or Esc came with a character.
#pragma once
#include <cstdint>
#include <string_view>

#include "console/keys.h"

// The key of a scan code.
void key_emit_scan(uint8_t scan, KeyList& out);

// Esc followed by the printable character c: Alt plus its key where the PC has a code for
// that, else Esc and then the character.
void key_emit_alt_char(uint8_t c, KeyList& out);

// CSI `body` `final` (body: the parameter and intermediate bytes). Returns how many raw
// bytes follow that belong to the sequence (the three of an X10 mouse report), else 0.
int key_emit_csi(std::string_view body, uint8_t final, KeyList& out);

// ESC O `body` `final`.
void key_emit_ss3(std::string_view body, uint8_t final, KeyList& out);
