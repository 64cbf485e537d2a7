// The key decoder's byte-level state machine: plain bytes, Esc, CSI and SS3 sequences,
// X10 mouse reports and UTF-8 characters.
#include "console/keys.h"

#include <climits>

#include "pc/cp437.h"
#include "console/key_sequences.h"

namespace {

enum State : uint8_t {
  kGround,
  kEsc,       // ESC read
  kCsi,       // ESC [ and the bytes in buf
  kSs3,       // ESC O and the bytes in buf
  kLinuxFn,   // ESC [ [ (Linux console F1-F5), its letter next
  kDiscard,   // a sequence longer than buf: the rest up to its final byte is dropped
              // (`len` 1 while it held only digits, so that rxvt's '$' still ends it)
  kMouse,     // the `len` raw bytes of an X10 mouse report still to come
};

constexpr uint8_t kEscByte = 0x1B;

void reset(KeyDecoder& d) {
  d.state = kGround;
  d.len = 0;
  d.utf8_need = 0;
}

bool is_final(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

bool is_digit(uint8_t b) { return b >= '0' && b <= '9'; }

// A CSI sequence whose bytes so far are all digits.
bool only_digits(const KeyDecoder& d) {
  for (int i = 0; i < d.len; ++i)
    if (!is_digit(d.buf[i])) return false;
  return d.state == kCsi;
}

// rxvt ends Shift forms with '$' (CSI 2$), which is otherwise an intermediate byte: it
// ends the sequence when only digits precede it.
bool is_rxvt_dollar(const KeyDecoder& d, uint8_t b) { return b == '$' && d.len > 0 && only_digits(d); }

// A sequence that stops here for good: ESC [ or ESC O with nothing after them was Alt+[ or
// Alt+O; Esc alone was the Esc key; anything longer is dropped.
void end_cut_off(KeyDecoder& d, KeyList& out) {
  if (d.state == kEsc) out.push_back(PcKey::of_char('\x1b'));
  if (d.state == kCsi && d.len == 0) key_emit_alt_char('[', out);
  if (d.state == kSs3 && d.len == 0) key_emit_alt_char('O', out);
  reset(d);
}

void finish_sequence(KeyDecoder& d, uint8_t final, KeyList& out) {
  const std::string_view body(reinterpret_cast<const char*>(d.buf), d.len);
  if (d.state == kCsi && final == 'u' && body.starts_with('?')) d.keyboard_protocol_reply = true;
  int raw = 0;
  if (d.state == kCsi) raw = key_emit_csi(body, final, out);
  else key_emit_ss3(body, final, out);
  reset(d);
  if (raw > 0) {
    d.state = kMouse;
    d.len = static_cast<uint8_t>(raw);
  }
}

void utf8_start(KeyDecoder& d, uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) d.utf8_need = 1, d.utf8_cp = b & 0x1F, d.utf8_min = 0x80;
  if (b >= 0xE0 && b <= 0xEF) d.utf8_need = 2, d.utf8_cp = b & 0x0F, d.utf8_min = 0x800;
  if (b >= 0xF0 && b <= 0xF4) d.utf8_need = 3, d.utf8_cp = b & 0x07, d.utf8_min = 0x10000;
  // Continuation bytes out of place, C0, C1 and F5-FF never start a character: dropped.
}

// A continuation byte of the character being assembled. The finished character becomes
// its code page 437 byte; one without a byte of its own from 128 up is dropped (the glyphs
// of the control range would read as Enter, Esc or Backspace).
void utf8_continue(KeyDecoder& d, uint8_t b, KeyList& out) {
  d.utf8_cp = (d.utf8_cp << 6) | (b & 0x3F);
  if (--d.utf8_need > 0) return;
  if (d.utf8_cp < d.utf8_min) return;
  const int c = cp437_from_unicode(d.utf8_cp);
  if (c >= 0x80) out.push_back(PcKey::of_char(c));
}

void ground(KeyDecoder& d, uint8_t b, KeyList& out) {
  if (d.utf8_need > 0) {
    if ((b & 0xC0) == 0x80) return utf8_continue(d, b, out);
    d.utf8_need = 0;  // cut-off character: dropped, and b read afresh
  }
  if (b == kEscByte) {
    d.state = kEsc;
    return;
  }
  if (b >= 0x80 && d.eight_bit) {
    out.push_back(PcKey::of_char(b));
    return;
  }
  if (b >= 0x80 && d.high_keys) {
    if (const uint8_t c = d.high_keys[b - 0x80]) out.push_back(PcKey::of_char(c));
    return;
  }
  if (b >= 0x80) return utf8_start(d, b);
  if (b == 0) return key_emit_scan(pckey::kCtrlAt, out);  // Ctrl+@ (or Ctrl+Space)
  out.push_back(PcKey::of_char(b == 127 ? 8 : b));
}

void after_esc(KeyDecoder& d, uint8_t b, KeyList& out) {
  d.state = kGround;
  switch (b) {
    case '[': d.state = kCsi; return;
    case 'O': d.state = kSs3; return;
    case kEscByte: out.push_back(PcKey::of_char('\x1b')); d.state = kEsc; return;
    case '\r': return key_emit_scan(pckey::kAltEnter, out);
    case '\t': return key_emit_scan(pckey::kAltTab, out);
    case 8:
    case 127: return key_emit_scan(pckey::kAltBackspace, out);
  }
  if (b >= 0x20 && b < 0x7F) return key_emit_alt_char(b, out);
  out.push_back(PcKey::of_char('\x1b'));  // Esc, then the byte as a key of its own
  ground(d, b, out);
}

void in_sequence(KeyDecoder& d, uint8_t b, KeyList& out) {
  if (b < 0x20 || b > 0x7E) {  // a control or high byte breaks the sequence off
    end_cut_off(d, out);
    return ground(d, b, out);
  }
  if (d.state == kCsi && d.len == 0 && b == '[') {
    d.state = kLinuxFn;
    return;
  }
  if (is_final(b) || is_rxvt_dollar(d, b)) return finish_sequence(d, b, out);
  if (d.len == sizeof d.buf) {
    d.len = only_digits(d) && is_digit(b);
    d.state = kDiscard;
    return;
  }
  d.buf[d.len++] = b;
}

void linux_fn(KeyDecoder& d, uint8_t b, KeyList& out) {
  if (b < 0x20 || b > 0x7E) {
    reset(d);
    return ground(d, b, out);
  }
  if (!is_final(b)) {  // not a Linux function key: the rest of it is dropped
    d.state = kDiscard;
    d.len = 0;
    return;
  }
  reset(d);
  if (b >= 'A' && b <= 'E') key_emit_scan(pckey::kCodes[pckey::F1 + (b - 'A')].plain, out);
}

void discard(KeyDecoder& d, uint8_t b, KeyList& out) {
  if (b == '$' && d.len) return reset(d);
  if (!is_digit(b)) d.len = 0;
  if (b >= 0x20 && b < 0x40) return;
  reset(d);
  if (!is_final(b)) ground(d, b, out);
}

void mouse(KeyDecoder& d) {
  if (--d.len == 0) reset(d);
}

}  // namespace

void key_feed(KeyDecoder& d, uint8_t byte, KeyList& out) {
  switch (d.state) {
    case kEsc: return after_esc(d, byte, out);
    case kCsi:
    case kSs3: return in_sequence(d, byte, out);
    case kLinuxFn: return linux_fn(d, byte, out);
    case kDiscard: return discard(d, byte, out);
    case kMouse: return mouse(d);
    default: return ground(d, byte, out);
  }
}

bool key_pending(const KeyDecoder& d) { return d.state != kGround || d.utf8_need > 0; }

void key_timeout(KeyDecoder& d, KeyList& out) { end_cut_off(d, out); }

int esc_delay_ms(const char* escdelay) {
  if (escdelay == nullptr || *escdelay == '\0') return kEscTimeoutMs;
  long ms = 0;
  for (const char* p = escdelay; *p; ++p) {
    if (!is_digit(static_cast<uint8_t>(*p))) return kEscTimeoutMs;
    ms = ms * 10 + (*p - '0');
    if (ms > INT_MAX) return kEscTimeoutMs;
  }
  return static_cast<int>(ms);
}
