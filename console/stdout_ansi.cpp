#include "console/stdout_ansi.h"

#include <cstdint>

#include "console/pc.h"

void interpret_stdout_ansi(TextPage& p, std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    uint8_t b = static_cast<uint8_t>(text[i++]);
    if (b == '\n') {
      page_newline(p);
      continue;
    }
    if (b == '\r') {
      p.col = 1;
      p.pending = false;
      continue;
    }
    if (b != 27 || i >= text.size() || text[i] != '[') {
      char ch = static_cast<char>(b);
      page_write(p, std::string_view(&ch, 1));
      continue;
    }
    ++i;
    int params[16] = {};
    int count = 0;
    bool have_digit = false;
    while (i < text.size()) {
      char c = text[i];
      if (c >= '0' && c <= '9') {
        if (count < 16 && params[count] < 10000) params[count] = params[count] * 10 + (c - '0');
        have_digit = true;
      } else if (c == ';') {
        if (count < 15) ++count;
      } else {
        break;
      }
      ++i;
    }
    if (have_digit || count > 0) ++count;
    if (i >= text.size()) break;
    char final = text[i++];
    int n = (count > 0 && params[0] > 0) ? params[0] : 1;
    switch (final) {
      case 'A': page_move(p, p.row - n, p.col); break;
      case 'B': page_move(p, p.row + n, p.col); break;
      case 'C': page_move(p, p.row, p.col + n); break;
      case 'D': page_move(p, p.row, p.col - n); break;
      case 'H':
      case 'f': page_move(p, n, count > 1 && params[1] > 0 ? params[1] : 1); break;
      case 'J': page_clear(p); break;
      case 'm': {
        if (count == 0) count = 1;
        uint8_t fg = p.colour & 15, bg = (p.colour >> 4) & 7, blink = p.colour & 128;
        for (int k = 0; k < count; ++k) {
          int v = params[k];
          if (v == 0) {
            fg = 7;
            bg = 0;
            blink = 0;
          } else if (v == 1) {
            fg |= 8;
          } else if (v == 5) {
            blink = 128;
          } else if (v >= 30 && v <= 37) {
            fg = static_cast<uint8_t>((fg & 8) | pc_of_ansi(v - 30));
          } else if (v >= 40 && v <= 47) {
            bg = pc_of_ansi(v - 40);
          }
        }
        p.colour = static_cast<uint8_t>(fg | bg << 4 | blink);
        break;
      }
      default: break;
    }
  }
}
