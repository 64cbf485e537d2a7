// SHA-256 of a picture's bytes, through nettle, which is opened on the first call (a run
// that hashes nothing never loads it).
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The digest as 64 lower-case hex digits; none, with `problem` set, when nettle cannot be
// opened.
std::optional<std::string> sha256_hex(std::span<const uint8_t> bytes, std::string& problem);
