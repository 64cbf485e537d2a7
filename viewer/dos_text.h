// Reading a file as DOS text: every carriage return (13) is dropped wherever it stands,
// the first Ctrl-Z (26) ends the file, every other byte passes unchanged.
#pragma once
#include <cstddef>
#include <cstdint>

// True when `path` can be opened for reading as a file (a directory cannot).
bool dos_text_opens(const char* path);

// Reads `path` as DOS text into `buf`, storing at most `cap` bytes; what lies beyond is
// ignored. `length` is the number stored. False, with `length` 0, when the file cannot
// be opened. A read error ends the text where it happened.
bool read_dos_text(const char* path, uint8_t* buf, size_t cap, size_t& length);
