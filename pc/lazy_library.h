// A shared library opened on the first call into it: a run that never uses it does not
// pay at start for loading it and everything it pulls in.
#pragma once
#include <mutex>
#include <string>

class LazyLibrary {
 public:
  explicit LazyLibrary(const char* soname) : soname_(soname) {}
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;

  // Opens the library on the first call (from any thread); false, with `problem` set to
  // one line saying why, when it cannot be opened.
  bool open(std::string& problem);
  // The address of the function `name`, opening the library first. The library must
  // open and hold the function: the calls through it are checked at build time against
  // its header, so a failure here is a broken installation, and the program stops with
  // a line saying which.
  void* function(const char* name);

 private:
  const char* soname_;
  std::once_flag tried_;
  void* handle_ = nullptr;
  std::string problem_;
};

// Defines `name`, declared by the library's header, as a call through `lib` (a
// LazyLibrary&): `params` as the header declares them, `args` their names in order.
#define ZRX_LAZY_FUNCTION(lib, ret, name, params, args)                     \
  extern "C" ret name params {                                               \
    static const auto fn = reinterpret_cast<decltype(&::name)>((lib).function(#name)); \
    return fn args;                                                          \
  }
