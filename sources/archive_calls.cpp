// libarchive opened on the first call into it: the calls the pack reader makes, each
// defined as its header declares it and passed on to the library.
#include "sources/archive_calls.h"

#include <archive.h>
#include <archive_entry.h>

#include "pc/lazy_library.h"

namespace {

// Defines functions with the names and signatures of libarchive's own, so that code written
// against its headers calls these. Each one passes its arguments on through a single LazyLibrary
// object, shared by all of them and by archive_library_opens, which reports whether the library
// can be opened. That object is built when one of them first asks for it, so nothing depends on
// the order in which static objects start up.
LazyLibrary& archive_library() {
  static LazyLibrary lib(ZRX_ARCHIVE_SONAME);
  return lib;
}

}  // namespace

// Asks the same object that the passing functions use, so the answer holds for the library they
// call into.
bool archive_library_opens(std::string& problem) { return archive_library().open(problem); }

// `params` and `args` come with their own parentheses, which keep the commas inside them from
// splitting the macro's arguments. `args` repeats the names of `params` in order: (struct archive
// * a, int n) goes with (a, n).
#define ZRX_ARCHIVE(ret, name, params, args) \
  ZRX_LAZY_FUNCTION(archive_library(), ret, name, params, args)

// A function without parameters still needs both lists, (void) to declare it and () to call it.
ZRX_ARCHIVE(struct archive*, archive_read_new, (void), ())
ZRX_ARCHIVE(int, archive_read_free, (struct archive * a), (a))
ZRX_ARCHIVE(int, archive_read_open_fd, (struct archive * a, int fd, size_t block), (a, fd, block))
ZRX_ARCHIVE(int, archive_read_set_format_option,
            (struct archive * a, const char* m, const char* o, const char* v), (a, m, o, v))
ZRX_ARCHIVE(int, archive_read_next_header, (struct archive * a, struct archive_entry** e), (a, e))
ZRX_ARCHIVE(la_ssize_t, archive_read_data, (struct archive * a, void* buf, size_t n), (a, buf, n))
ZRX_ARCHIVE(const char*, archive_error_string, (struct archive * a), (a))
ZRX_ARCHIVE(int, archive_format, (struct archive * a), (a))
ZRX_ARCHIVE(int, archive_filter_code, (struct archive * a, int n), (a, n))
ZRX_ARCHIVE(la_int64_t, archive_filter_bytes, (struct archive * a, int n), (a, n))
ZRX_ARCHIVE(int, archive_read_support_filter_gzip, (struct archive * a), (a))
ZRX_ARCHIVE(int, archive_read_support_filter_bzip2, (struct archive * a), (a))
ZRX_ARCHIVE(int, archive_read_support_filter_xz, (struct archive * a), (a))
ZRX_ARCHIVE(int, archive_read_support_filter_lzma, (struct archive * a), (a))
ZRX_ARCHIVE(int, archive_read_support_filter_lzip, (struct archive * a), (a))
ZRX_ARCHIVE(int, archive_read_support_filter_zstd, (struct archive * a), (a))
ZRX_ARCHIVE(int, archive_read_support_filter_compress, (struct archive * a), (a))
ZRX_ARCHIVE(int, archive_read_support_format_zip, (struct archive * a), (a))
ZRX_ARCHIVE(int, archive_read_support_format_lha, (struct archive * a), (a))
ZRX_ARCHIVE(int, archive_read_support_format_rar, (struct archive * a), (a))
ZRX_ARCHIVE(int, archive_read_support_format_rar5, (struct archive * a), (a))
ZRX_ARCHIVE(int, archive_read_support_format_7zip, (struct archive * a), (a))
ZRX_ARCHIVE(int, archive_read_support_format_tar, (struct archive * a), (a))
ZRX_ARCHIVE(int, archive_read_support_format_raw, (struct archive * a), (a))
ZRX_ARCHIVE(__LA_MODE_T, archive_entry_filetype, (struct archive_entry * e), (e))
ZRX_ARCHIVE(const char*, archive_entry_pathname, (struct archive_entry * e), (e))
ZRX_ARCHIVE(const char*, archive_entry_hardlink, (struct archive_entry * e), (e))
ZRX_ARCHIVE(la_int64_t, archive_entry_size, (struct archive_entry * e), (e))
ZRX_ARCHIVE(int, archive_entry_size_is_set, (struct archive_entry * e), (e))
ZRX_ARCHIVE(int, archive_entry_is_encrypted, (struct archive_entry * e), (e))
