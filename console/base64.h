// Base64 (RFC 4648, with padding): how the kitty and iTerm2 image protocols carry bytes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Appends the base64 of `bytes` to `out`.
void append_base64(std::string& out, std::string_view bytes);

// The bytes of `text` (padding optional); false when it holds anything but the alphabet.
bool decode_base64(std::string_view text, std::string& out);
