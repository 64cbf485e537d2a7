// A picture page of its own shape on the heap, for wide and long pictures. Its memory
// comes zeroed from the system and is touched only where a picture draws, so a long
// page of 100000 rows costs what its picture fills.
#pragma once
#include <cstdlib>
#include <memory>

#include "picture/ansi_stream.h"

// --long: the bounds of a picture's own size.
inline constexpr int kLongRows = 100000;
inline constexpr size_t kLongTextBytes = size_t(16) << 20;  // 16 MiB of text

class PageStore {
 public:
  // A cleared page of `rows` rows of `width` cells (false when memory is short; the
  // page is then empty).
  bool reset(int width, int rows) {
    cells_.reset(static_cast<uint8_t*>(std::calloc(size_t(width) * size_t(rows), 2)));
    view_ = cells_ ? PageView{cells_.get(), width, rows} : PageView{nullptr, width, 0};
    return cells_ != nullptr;
  }
  PageView view() const { return view_; }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t, Free> cells_;
  PageView view_;
};
