// --sheet: contact sheets, one PNG for every folder and every pack of the places: a
// grid of thumbnails of each picture's first screen (its first 80 x 25 cells, drawn as
// --png draws them and scaled down to 160 x 100 pixels by averaging), with its file name
// under it in the VGA font. The thumbnails are drawn on every processor; a sheet holds
// at most `per_sheet` pictures, a folder or pack with more gets more sheets, so memory
// stays bounded however many pictures there are.
//
// Layout: kSheetColumns thumbnails a row (fewer when there are fewer pictures), each
// 160 x 100 pixels with its name in a band of 16 pixel rows under it (20 characters at
// most, light grey on black), kSheetGap pixels of dark grey between and around them.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "picture/shape_options.h"

inline constexpr int kSheetColumns = 6;
inline constexpr int kSheetGap = 8;
inline constexpr int kThumbWidth = 160, kThumbHeight = 100, kThumbLabelRows = 16;
inline constexpr size_t kSheetPictures = 120;

struct SheetRequest {
  std::string output_dir;  // "" for the current directory
  ShapeOptions shape;
  bool ice = false;
  size_t per_sheet = kSheetPictures;
};

// The sheet's file name for the folder or pack `group`: its path with '/' as '-' and
// ".sheet.png" (".sheet-2.png" for the second sheet, and so on); "sheet.png" for the
// current folder.
std::string sheet_file_name(const std::string& group, size_t part);

// Writes the sheets of `places` into the request's folder. What cannot be read or
// written is said on `err`; 0, or 1 when anything failed.
int run_sheets(const std::vector<std::string>& places, const SheetRequest& req, std::FILE* err);
