// The kitty graphics protocol's commands: ESC _ G keys ; payload ESC \. An image is
// uploaded once by its id, then shown again and again as placements of parts of it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Asks whether the terminal takes graphics commands: a 1x1 image it answers with
// "ESC _ G i=31;OK ESC \" when it does.
inline constexpr std::string_view kKittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";

// Base64 bytes a command carries at most; a longer payload goes in chunks.
inline constexpr size_t kKittyChunk = 4096;

// Uploads `png` as image `id` (PNG, f=100), without answers (q=2), in chunks: m=1 on
// every chunk but the last.
void append_kitty_upload(std::string& out, uint32_t id, std::string_view png);

// Uploads `png` and shows it at once at the cursor (a=T), which then moves past it:
// for a picture written out, not kept.
void append_kitty_show(std::string& out, std::string_view png);

// Shows the part x, y, w, h (in the image's pixels) of image `id` at the cursor, moved
// offset_x, offset_y pixels into the cursor's cell, as placement `placement` (which
// replaces the image's placement of that id), leaving the cursor where it is (C=1).
struct KittyPlacement {
  uint32_t id = 0, placement = 0;
  int x = 0, y = 0, w = 0, h = 0;
  int offset_x = 0, offset_y = 0;  // within the cell, smaller than it; 0 left out
};
void append_kitty_place(std::string& out, const KittyPlacement& p);

// Deletes image `id` with its placements and frees its data (d=I).
void append_kitty_delete(std::string& out, uint32_t id);
// Takes placement `placement` of image `id` off the screen; the image stays.
void append_kitty_unplace(std::string& out, uint32_t id, uint32_t placement);
