// iTerm2's inline images: OSC 1337 ; File=... : base64 BEL, here always a PNG shown at
// its own size in pixels.
#pragma once
#include <string>
#include <string_view>

// Appends `png`, an image of width x height pixels, as an inline image at the cursor.
void append_iterm_image(std::string& out, std::string_view png, int width, int height);
