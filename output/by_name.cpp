// --print, --info and --png over names, by way of the targets they stand for.
#include "output/by_name.h"

#include <cstring>
#include <memory>

#include "output/extras.h"
#include "picture/picture_source.h"

namespace {

// Turns names into targets for print_targets and info_targets, one for each name in the given
// order with repeats kept, and hands back their status unchanged, while the PNG inputs skip
// targets and carry a function that reads the path itself.
std::vector<Target> targets_named(const std::vector<std::string>& names) {
  std::vector<Target> targets;
  for (const std::string& name : names) targets.push_back(target_named(name));
  return targets;
}

}  // namespace

int run_print(const std::vector<std::string>& files, const PrintOptions& opt,
              std::FILE* out, std::FILE* err) {
  return print_targets(targets_named(files), opt, out, err);
}

int run_print(const std::vector<std::string>& files, const PrintOptions& opt) {
  return run_print(files, opt, stdout, stderr);
}

int run_info(const std::vector<std::string>& files, std::FILE* out, std::FILE* err) {
  return info_targets(targets_named(files), out, err);
}

int run_info(const std::vector<std::string>& files) { return run_info(files, stdout, stderr); }

// Only builds the list: a file that cannot be read shows up when its function is called, not here.
// Each function holds its own copy of the path, so it stays valid after `files` is gone.
std::vector<PngInput> png_inputs_of_files(const std::vector<std::string>& files) {
  std::vector<PngInput> inputs;
  for (const std::string& path : files)
    inputs.push_back({path, png_file_name(path),
                      [path](std::string& problem) -> std::unique_ptr<PictureSource> {
                        auto src = std::make_unique<FileSource>(path.c_str());
                        if (src->error() == 0) return src;
                        // error() is an errno number, 0 for none.
                        problem = std::strerror(src->error());
                        return nullptr;
                      },
                      path});
  return inputs;
}
