// libpng opened on the first call into it: the calls the PNG writer makes, each defined
// as its header declares it and passed on to the library.
#include "image/png_calls.h"

#include <png.h>

#include <cstdlib>

#include "pc/lazy_library.h"

namespace {

// Every stub below and png_library_opens share this one object, built on the first call, so the
// open that with_png checks is the same one that the later calls go through.
LazyLibrary& png_library() {
  static LazyLibrary lib(ZRX_PNG_SONAME);
  return lib;
}

}  // namespace

bool png_library_opens(std::string& problem) { return png_library().open(problem); }

// The parameter list and the argument list each stand in parentheses, so that their commas reach
// the macro as one argument; the second must repeat the first's names in order.
#define ZRX_PNG(ret, name, params, args) ZRX_LAZY_FUNCTION(png_library(), ret, name, params, args)

// `ver` is the version of the header compiled against; libpng returns null when the library loaded
// does not match it, and with_png then fails with "cannot start libpng".
ZRX_PNG(png_structp, png_create_write_struct,
        (png_const_charp ver, png_voidp error_ptr, png_error_ptr error_fn, png_error_ptr warn_fn),
        (ver, error_ptr, error_fn, warn_fn))
ZRX_PNG(png_infop, png_create_info_struct, (png_const_structrp png), (png))
ZRX_PNG(void, png_destroy_write_struct, (png_structpp png, png_infopp info), (png, info))
ZRX_PNG(jmp_buf*, png_set_longjmp_fn,
        (png_structrp png, png_longjmp_ptr longjmp_fn, size_t jmp_buf_size),
        (png, longjmp_fn, jmp_buf_size))
ZRX_PNG(png_voidp, png_get_error_ptr, (png_const_structrp png), (png))
ZRX_PNG(void, png_init_io, (png_structrp png, png_FILE_p fp), (png, fp))
ZRX_PNG(void, png_set_user_limits, (png_structrp png, png_uint_32 width, png_uint_32 height),
        (png, width, height))
ZRX_PNG(void, png_set_IHDR,
        (png_const_structrp png, png_inforp info, png_uint_32 width, png_uint_32 height,
         int bit_depth, int color_type, int interlace, int compression, int filter),
        (png, info, width, height, bit_depth, color_type, interlace, compression, filter))
ZRX_PNG(void, png_set_PLTE,
        (png_structrp png, png_inforp info, png_const_colorp palette, int num_palette),
        (png, info, palette, num_palette))
ZRX_PNG(void, png_set_filter, (png_structrp png, int method, int filters), (png, method, filters))
ZRX_PNG(void, png_set_compression_level, (png_structrp png, int level), (png, level))
ZRX_PNG(void, png_write_info, (png_structrp png, png_const_inforp info), (png, info))
ZRX_PNG(void, png_write_row, (png_structrp png, png_const_bytep row), (png, row))
ZRX_PNG(void, png_write_end, (png_structrp png, png_inforp info), (png, info))

// libpng's jump back out of an error never returns.
extern "C" void png_longjmp(png_const_structrp png, int val) {
  // decltype only reads the type from png.h and calls nothing, so the pointer keeps the library's
  // signature; the lookup runs once.
  static const auto fn = reinterpret_cast<decltype(&::png_longjmp)>(
      png_library().function("png_longjmp"));
  // Lands at the setjmp of write_image or write_rgb_image: on_png_error passes 1, so setjmp yields
  // 1 there and the writer returns false.
  fn(png, val);
  // Keeps control from going back into on_png_error, which must not return to libpng.
  std::abort();
}
