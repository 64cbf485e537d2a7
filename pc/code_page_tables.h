// The tables zrx_code_page_gen writes at build time, in CodePage order: the character
// each byte of a code page shows, as a code point and as UTF-8, and for ISO-8859-1 the
// nearest code page 437 byte.
#pragma once
#include <cstdint>
#include <string_view>

#include "pc/code_page_list.h"

extern const uint32_t kCodePagePoints[kCodePageCount][256];
// A character as UTF-8 held in place: its bytes and their count. The table holds no
// pointers, so nothing of it is relocated when the program starts.
struct Utf8Char {
  char bytes[4];  // a character of the Basic Multilingual Plane takes at most 3, and a 0
  uint8_t size;
};
extern const Utf8Char kCodePageUtf8[kCodePageCount][256];
extern const uint8_t kLatin1Nearest437[256];
