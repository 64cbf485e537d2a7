// The iTerm2 inline image sequence.
#include "console/iterm_image.h"

#include "console/base64.h"

// Writes a header giving the PNG's size before base64 encoding, then the encoded data, then the
// BEL that ends it.
void append_iterm_image(std::string& out, std::string_view png, int width, int height) {
  out += "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) +
         ";width=" + std::to_string(width) + "px;height=" + std::to_string(height) +
         "px;preserveAspectRatio=0:";
  append_base64(out, png);
  out += '\a';
}
