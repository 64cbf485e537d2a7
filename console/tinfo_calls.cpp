// tinfo opened on the first look-up of a terminal type: the calls term_info makes, each
// defined as its header declares it and passed on to the library.
#include "console/tinfo_calls.h"

#include <curses.h>
#include <term.h>

#include "pc/lazy_library.h"

namespace {

LazyLibrary& tinfo_library() {
  static LazyLibrary lib(ZRX_TINFO_SONAME);
  return lib;
}

}  // namespace

bool tinfo_library_opens(std::string& problem) { return tinfo_library().open(problem); }

#define ZRX_TINFO(ret, name, params, args) \
  ZRX_LAZY_FUNCTION(tinfo_library(), ret, name, params, args)

ZRX_TINFO(int, setupterm, (const char* term, int fd, int* err), (term, fd, err))
ZRX_TINFO(TERMINAL*, set_curterm, (TERMINAL * t), (t))
ZRX_TINFO(int, del_curterm, (TERMINAL * t), (t))
ZRX_TINFO(char*, tigetstr, (const char* name), (name))
ZRX_TINFO(int, tigetnum, (const char* name), (name))
ZRX_TINFO(int, tigetflag, (const char* name), (name))
