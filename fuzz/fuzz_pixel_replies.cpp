// The reader of the terminal's answers to the pixel queries, over any bytes: it ends,
// hands on at most what came, and hands on every byte of an input without an Esc.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/pixel_replies.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReplyReader reader;
  std::string keys;
  bool escape = false;
  for (size_t i = 0; i < size; ++i) {
    reply_feed(reader, data[i], keys);
    escape = escape || data[i] == 0x1b;
  }
  reply_flush(reader, keys);
  fuzz::check(keys.size() <= size, "no more bytes handed on than came");
  if (!escape)
    fuzz::check(keys == std::string(reinterpret_cast<const char*>(data), size),
                "bytes without an Esc are all keys, unchanged");
  fuzz::check(reader.got.cell_width >= 0 && reader.got.max_width >= 0, "sizes are not negative");
  return 0;
}
