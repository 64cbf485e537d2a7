// The headless backend: keys come from the script chunk by chunk, on a clock of its own
// that a read which waits in vain moves on by its whole wait; each frame that differs
// from the one before is kept with its time.
#include "tests/support/headless_console.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

std::string g_stdout;
int g_beeps = 0;
int64_t g_now = 0;
std::vector<HeadlessFrame> g_frames;

class HeadlessBackend final : public ConsoleBackend {
 public:
  HeadlessBackend(std::vector<std::string> chunks, int tall_rows, bool display)
      : chunks_(std::move(chunks)), tall_rows_(tall_rows), display_(display) {}

  std::optional<ConsoleFault> take_over() override {
    if (display_) return std::nullopt;
    return ConsoleFault::NoDisplay;
  }
  void start_keys() override {}
  void present(const Frame& f, bool) override {
    HeadlessFrame shown{g_now, f.rows,
                        std::string(reinterpret_cast<const char*>(f.cells),
                                    static_cast<size_t>(f.rows) * kRowBytes),
                        f.colours};
    if (g_frames.empty() || g_frames.back().cells != shown.cells ||
        g_frames.back().colours != shown.colours)
      g_frames.push_back(shown);
  }
  void invalidate() override {}  // the page is all there is to show
  void beep() override { ++g_beeps; }

  // The next chunk, in pieces of at most `cap` bytes. The pause after a chunk is seen
  // by a read that waits a while for more (the rest of a sequence, a timed wait); a read
  // without a limit or one that does not wait goes on with the next chunk. An empty
  // chunk is a read in which nothing comes. A timed read that returns nothing took all
  // of its time.
  int read_keys(uint8_t* buf, int cap, int timeout_ms) override {
    if (pause_due_) {
      pause_due_ = false;
      if (timeout_ms > 0) return waited(timeout_ms);
    }
    if (next_ >= chunks_.size()) return -1;
    const std::string& chunk = chunks_[next_];
    if (chunk.empty()) {
      ++next_;
      return waited(timeout_ms);
    }
    size_t n = std::min(chunk.size() - offset_, static_cast<size_t>(cap));
    std::memcpy(buf, chunk.data() + offset_, n);
    offset_ += n;
    if (offset_ == chunk.size()) {
      ++next_;
      offset_ = 0;
      pause_due_ = true;
    }
    return static_cast<int>(n);
  }

  int display_rows() override { return tall_rows_; }
  int64_t now_ms() override { return g_now; }

  bool write_stdout(std::string_view text, bool page_shown) override {
    g_stdout.append(text);
    return !page_shown;
  }

  bool redirected() override { return true; }
  void end() override {}

 private:
  static int waited(int timeout_ms) {
    if (timeout_ms > 0) g_now += timeout_ms;
    return 0;
  }

  std::vector<std::string> chunks_;
  size_t next_ = 0, offset_ = 0;
  bool pause_due_ = false;
  int tall_rows_;
  bool display_;
};

}  // namespace

void console_init_headless(Flavor flavor, std::vector<std::string> key_chunks,
                           int tall_rows, bool display) {
  g_stdout.clear();
  g_beeps = 0;
  g_now = 0;
  g_frames.clear();
  console_init(flavor,
               std::make_unique<HeadlessBackend>(std::move(key_chunks), tall_rows, display));
}

const std::string& console_stdout() { return g_stdout; }
int console_beep_count() { return g_beeps; }
int64_t console_headless_now() { return g_now; }
const std::vector<HeadlessFrame>& console_frames() { return g_frames; }

std::string HeadlessFrame::row_text(int row) const {
  std::string s;
  for (int c = 0; c < kCols; ++c) s += cells[static_cast<size_t>(cell_offset(row - 1, c))];
  return s;
}

CellColour HeadlessFrame::colour(int row, int col) const {
  return colours.empty() ? CellColour{} : colours[static_cast<size_t>((row - 1) * kCols + col - 1)];
}

uint8_t HeadlessFrame::attr(int row, int col) const {
  return static_cast<uint8_t>(cells[static_cast<size_t>(cell_offset(row - 1, col - 1)) + 1]);
}
