// A page of text cells as a PNG: an indexed image of 4 bits a pixel over the 16 VGA
// colours, written through libpng.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "image/page_image.h"

// Writes the `rows` rows of opt.columns cells at `cells` (160 bytes a row at 80; none read
// when rows is 0 or less, which gives one blank row) to `out` as a whole PNG. False with a message in
// `error` when libpng or the stream fails; what was written is then no valid image.
bool write_page_png(std::FILE* out, const uint8_t* cells, int rows, const ImageOptions& opt,
                    std::string& error);

// The same into the file `path`, made whole or not at all: the image goes to a new
// temporary file beside it, which then replaces `path` (an existing file is replaced).
// On failure nothing is left behind, `path` is as it was, and `error` says why; nor is
// anything left by a signal that ends the program once remove_temp_files_on_signals()
// (temp_files.h) has been called.
bool write_page_png_file(const std::string& path, const uint8_t* cells, int rows,
                         const ImageOptions& opt, std::string& error);

// Writes `height` rows of `width` pixels of 24-bit colour at `rgb` (red, green, blue a
// pixel, the top row first) to `out` as a whole PNG; failures as write_page_png's.
bool write_rgb_png(std::FILE* out, int width, int height, const uint8_t* rgb, std::string& error);
// The same into the file `path`, made whole or not at all as write_page_png_file makes it.
bool write_rgb_png_file(const std::string& path, int width, int height, const uint8_t* rgb,
                        std::string& error);
