// DOS text rules: carriage returns dropped, the first Ctrl-Z ends the text.
#include "picture/dos_text.h"

bool take_dos_text(const uint8_t* in, size_t n, uint8_t* buf, size_t cap, size_t& length) {
  for (size_t i = 0; i < n; ++i) {
    const DosByte kind = dos_byte(in[i]);
    if (kind == DosByte::Drop) continue;
    if (kind == DosByte::End || length >= cap) return false;
    buf[length++] = in[i];
  }
  return true;
}
