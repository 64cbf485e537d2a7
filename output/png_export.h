// --png: pictures written as PNG files in the PC's font, one per picture, into a folder.
#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/page_image.h"
#include "output/png_request.h"
#include "picture/picture_source.h"
#include "picture/sauce.h"
#include "sources/targets.h"

// The PNG's file name: the last part of the picture's name with ".png" appended. An
// archive member's is its archive's last part, a hyphen and the member's path with its
// slashes as hyphens ("pack.zip-dir-pic.ans.png").
std::string png_file_name(std::string_view picture, std::string_view archive = {});

// The options for one picture: the request's, where it leaves the font, the 9-dot cells
// or the shape open the SAUCE record's font name, letter spacing and aspect ratio where
// they name ones there are, the iCE flag of either; the code page of --codepage,
// --font=topaz or the record's font name. Topaz draws ISO-8859-1 alone: text of another
// code page is drawn in the VGA font.
ImageOptions image_options_for(const PngRequest& req, const std::optional<SauceRecord>& rec);

// One picture to write: its name in messages, its PNG's name, its source. A file is one;
// an archive member is one more, with a source of its own.
struct PngInput {
  std::string name;
  std::string png_name;
  // The source, or none with `problem` saying why (the errno text, a pack's reason).
  std::function<std::unique_ptr<PictureSource>(std::string& problem)> open;
  std::string path;  // the file on the disk (a member's archive), which its PNG must not replace
};

// Why the folder of --output (the current one for "") cannot take new files, or none
// when it can: said once for the folder, before anything is drawn for it.
std::optional<std::string> output_folder_problem(const std::string& output_dir);

// Loose files and pack members (see targets.h).
std::vector<PngInput> png_inputs_of_targets(const std::vector<Target>& targets);

// Writes every picture's PNG into the request's folder, replacing what is there, each
// made whole or not at all. A picture that cannot be read, whose PNG would replace the
// picture itself, or that cannot be written gives one line on `err`, and the others are
// still written; a folder that cannot be written to gives one line for itself. The
// pictures are drawn in their order (the saved cursor goes on from one to the next), in
// batches of at most 4 a processor and req.batch_bytes of cells, each batch's PNGs then
// encoded on all processors. A signal that ends the run leaves no temporary file, and a
// write past the file size limit is a failed PNG. A PNG name longer than a file name may
// be (255 bytes) is cut, between characters, and ended by a hash of the whole name and
// ".png", which a line on `err` says. Returns 0, or 1 after any failure.
int run_png(const std::vector<PngInput>& inputs, const PngRequest& req, std::FILE* err);
