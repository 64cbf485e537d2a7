// The page of a program run on the headless console until its keys ran out, written as
// a PNG by the exporter of zyrnox --png: for the README's pictures (make pictures).
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "console/backend.h"
#include "image/png_page.h"
#include "tests/support/headless_console.h"

namespace shots {

// Runs `body` with `keys` on the headless console and writes the page it left to `path`;
// the program's exit status.
inline int shot(const char* path, Flavor flavor, std::vector<std::string> keys,
                const std::function<void()>& body) {
  console_init_headless(flavor, std::move(keys));
  body();  // until the keys run out: the page is what the user sees, waiting for the next

  const TextPage& page = console_page();
  std::string error;
  if (!write_page_png_file(path, page.cells, page.rows, {}, error)) {
    std::fprintf(stderr, "%s: %s\n", path, error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace shots
