// The reverse lookup from Unicode to code page 437 at run time, over the table sorted at
// compile time.
#include "pc/cp437.h"

namespace {

constexpr bool unique_code_points() {
  for (size_t i = 1; i < cp437::kReverse.size(); ++i)
    if (cp437::kReverse[i - 1].cp == cp437::kReverse[i].cp) return false;
  return true;
}
static_assert(unique_code_points(), "two bytes claim the same code point");

}  // namespace

int cp437_from_unicode(uint32_t cp) { return cp437::byte_of(cp); }
