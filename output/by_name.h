// --print, --info and --png over names as the tests and benchmarks give them, each a
// file or "PACK/MEMBER" (see target_named); the program itself walks its targets.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "output/png_export.h"
#include "output/print_options.h"

int run_print(const std::vector<std::string>& files, const PrintOptions& opt,
              std::FILE* out, std::FILE* err);
int run_print(const std::vector<std::string>& files, const PrintOptions& opt);  // stdout

int run_info(const std::vector<std::string>& files, std::FILE* out, std::FILE* err);
int run_info(const std::vector<std::string>& files);  // stdout, stderr

// Loose files only, each read from the disk.
std::vector<PngInput> png_inputs_of_files(const std::vector<std::string>& files);
