// Shared libraries opened on their first use.
#include "pc/lazy_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

bool LazyLibrary::open(std::string& problem) {
  // One attempt per object: a failure is kept in problem_ and given to later callers without a
  // retry.
  std::call_once(tried_, [this] {
    handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      const char* why = dlerror();  // names the library and the reason
      problem_ = why ? why : std::string(soname_) + ": cannot be loaded";
    }
  });
  if (!handle_) problem = problem_;
  return handle_ != nullptr;
}

void* LazyLibrary::function(const char* name) {
  std::string problem;
  void* fn = open(problem) ? dlsym(handle_, name) : nullptr;
  if (!fn) {
    // open leaves problem untouched on success, so empty here means the library loaded but dlsym
    // gave no address for the name.
    if (problem.empty()) problem = std::string(soname_) + " has no " + name;
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return fn;
}
