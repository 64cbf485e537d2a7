// A picture in 24-bit colours for the pixel tests: 30 rows of 79 cells, the red of each
// row and the green of every fourth column its own, some 120 colours past the sixteen.
#pragma once
#include <string>

namespace test_support {

// The picture's ANSI text: each cell an ESC[38;2;R;G;Bm and a shade (0xB1) or a full
// block (0xDB) in turn, each row ended by CR LF.
inline std::string rgb_picture() {
  std::string text;
  for (int r = 0; r < 30; ++r) {
    for (int c = 0; c < 79; ++c)
      text += "\x1b[38;2;" + std::to_string(r * 8) + ";" + std::to_string(c % 4 * 60) + ";77m" +
              (c % 2 ? "\xDB" : "\xB1");
    text += "\r\n";
  }
  return text;
}

}  // namespace test_support
