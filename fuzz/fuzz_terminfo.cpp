// The reader of compiled terminfo entries over any bytes: it ends without reading past
// them, its colours are a count or absent, and a type it takes as refused says nothing
// else.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/terminfo_file.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of its own size, so that AddressSanitizer sees any read past the end.
  const std::vector<uint8_t> bytes(data, data + size);
  const std::optional<TermInfo> got = term_info_of_entry(bytes);
  if (!got) return 0;
  fuzz::check(got->colors >= -1, "the colours are a count or absent");
  if (!got->known)
    fuzz::check(got->colors == -1 && !got->rgb && got->cursor_addressing,
                "a type tinfo refuses says nothing else");
  return 0;
}
