// --png: each picture written as a PNG file in the PC's font.
#include "output/png_export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "pc/pc.h"
#include "pc/visible_text.h"
#include "image/png_page.h"
#include "image/temp_files.h"
#include "picture/draw.h"
#include "output/print.h"
#include "output/sauce_font.h"
#include "pc/code_pages.h"
#include "sources/pack_problem.h"
#include "sources/target_reader.h"

namespace {

// Pictures are drawn one after the other, in order, and their PNGs encoded side by side
// by a thread for every processor while the drawing goes on, as long as the cells of the
// pictures drawn and not yet written stay within the request's bytes.
struct Job {
  std::string name, png_path;
  std::vector<uint8_t> cells;
  std::vector<CellColour> colours;  // the picture's own colours a cell, when it has them
  int rows = 0;
  ImageOptions opt;
  std::string lacking;     // the characters of the picture its font has no glyph for
  bool cut_short = false;  // a member read only as far as its budget
  bool drawn = false;      // read and drawn, to be encoded
  bool written = false;    // its PNG written or failed (under the encoders' lock)
  std::string error, error_name;  // the message and the name it is about
  std::string note;                // a line to say that is no failure
};

constexpr size_t kNameMax = 255;  // bytes of a file name (NAME_MAX)

// 64-bit FNV-1a of `text`, as 16 hex digits.
std::string hash_text(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : text) h = (h ^ uint8_t(c)) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

// A PNG name that a file system takes: one longer than kNameMax bytes keeps its start,
// cut between characters, then a hyphen, the hash of the whole name and ".png", so that
// names that differ only past the cut stay apart.
std::string fitting_name(const std::string& name) {
  if (name.size() <= kNameMax) return name;
  const std::string tail = "-" + hash_text(name) + ".png";
  size_t keep = kNameMax - tail.size();
  while (keep > 0 && (uint8_t(name[keep]) & 0xC0) == 0x80) --keep;  // not inside UTF-8
  return name.substr(0, keep) + tail;
}

std::string last_part(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void report(std::FILE* err, std::string_view name, std::string_view what) {
  std::fprintf(err, "zyrnox: %s: %.*s\n", visible_text(name).c_str(), int(what.size()),
               what.data());
}

std::string png_path_of(const PngRequest& req, const std::string& png_name) {
  if (req.output_dir.empty()) return png_name;
  return req.output_dir + (req.output_dir.ends_with('/') ? "" : "/") + png_name;
}

// True when `png_path` names the file at `path` itself (the same file under another
// name, or by a link), which writing the PNG would destroy.
bool is_same_file(const std::string& path, const std::string& png_path) {
  struct stat a{}, b{};
  return !path.empty() && stat(path.c_str(), &a) == 0 && stat(png_path.c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The characters of the first `rows` rows that the font draws without a glyph of its
// own (as code page 437's), each once, in the order of their bytes; "" for none.
std::string lacking_glyphs(const PageView& page, int rows, const ImageOptions& opt) {
  const bool* lacks = pc_font(opt.font, opt.code_page).lacks;
  bool seen[256] = {};
  const uint8_t* cells = page.cells;
  for (size_t i = 0, n = size_t(rows) * size_t(page.width); i < n; ++i)
    seen[cells[i * kCellBytes]] = true;
  std::string text;
  for (int b = 0; b < 256; ++b)
    if (seen[b] && lacks[b]) text += std::string(text.empty() ? "" : " ") +
                                     std::string(code_page_glyph(opt.code_page, uint8_t(b)));
  return text;
}

// Draws one picture into the page and makes its job; a picture that cannot be drawn or
// written leaves its message in the job's error and nothing to encode.
Job draw(const PngInput& in, const PngRequest& req, Picture& pic, PageStore& page,
         PageCursor& saved) {
  Job job;
  job.name = in.name;
  const std::string png_name = fitting_name(in.png_name);
  job.png_path = png_path_of(req, png_name);
  if (png_name != in.png_name)
    job.note = "its PNG's name would pass " + std::to_string(kNameMax) + " bytes; written as " +
               visible_text(png_name);
  std::string problem;
  std::unique_ptr<PictureSource> src = in.open(problem);
  if (!src) {
    job.error = problem.empty() ? std::strerror(EIO) : problem;
  } else if (is_same_file(in.path, job.png_path)) {
    job.error = "its PNG " + visible_text(job.png_path) +
                " would replace the picture itself; not written";
  } else {
    job.cut_short = src->cut_short();
    const DrawnPage drawn = load_and_draw(*src, req.shape, pic, page, saved, in.name);
    if (!drawn.refused.empty()) {
      job.error = drawn.refused + "; not written";
      return job;
    }
    if (!drawn.missing.empty())
      job.note += (job.note.empty() ? "" : "; ") + ("shown without " + drawn.missing);
    job.rows = print_last_row(drawn.page, drawn.max_row) + 1;
    const size_t row_bytes = size_t(drawn.page.width) * kCellBytes;
    job.cells.assign(drawn.page.cells, drawn.page.cells + size_t(job.rows) * row_bytes);
    if (drawn.page.colours)
      job.colours.assign(drawn.page.colours,
                         drawn.page.colours + size_t(job.rows) * size_t(drawn.page.width));
    // --dos: the record chooses neither the font, the 9-dot cells, the shape, the code
    // page nor iCE colours.
    job.opt = image_options_for(req, req.shape.dos ? std::nullopt : pic.sauce);
    job.lacking = lacking_glyphs(drawn.page, job.rows, job.opt);
    job.opt.columns = drawn.page.width;
    if (const PageLook* look = drawn.page.look) {
      job.opt.own_font = look->font;
      job.opt.palette = look->palette;
      job.opt.ice = job.opt.ice || look->ice;
    }
    job.drawn = true;
  }
  return job;
}

unsigned processors() { return std::max(1u, std::thread::hardware_concurrency()); }

// The encoding threads and the jobs handed to them. A job waits to be handed on while
// the cells held would pass the budget (unless none are held), and while a job for the
// same file is not yet written, so that the later picture's PNG is the one that stays.
class Encoders {
 public:
  explicit Encoders(size_t budget) : budget_(budget) {
    try {
      for (unsigned t = 0; t < processors(); ++t) pool_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      // No more threads: those started do the work, or the caller's thread alone.
    }
  }
  ~Encoders() { finish(); }

  // True once the job's PNG is written or has failed; a job never handed on is done.
  bool done(const Job& job) {
    std::lock_guard lock(m_);
    return !job.drawn || job.written;
  }

  void hand_on(Job& job) {
    if (pool_.empty()) {
      write(job);
      job.written = true;
      return;
    }
    const size_t bytes = job.cells.size();
    std::unique_lock lock(m_);
    room_.wait(lock, [&] {
      return (held_ == 0 || held_ + bytes <= budget_) && !paths_.contains(job.png_path);
    });
    held_ += bytes;
    paths_.insert(job.png_path);
    queue_.push_back(&job);
    work_.notify_one();
  }

  void finish() {
    {
      std::lock_guard lock(m_);
      closed_ = true;
    }
    work_.notify_all();
    for (std::thread& t : pool_) t.join();
    pool_.clear();
  }

 private:
  static void write(Job& j) {
    j.opt.colours = j.colours.empty() ? nullptr : j.colours.data();
    if (!write_page_png_file(j.png_path, j.cells.data(), j.rows, j.opt, j.error))
      j.error_name = j.png_path;
    std::vector<uint8_t>().swap(j.cells);
    std::vector<CellColour>().swap(j.colours);
  }

  void work() {
    for (;;) {
      std::unique_lock lock(m_);
      work_.wait(lock, [&] { return closed_ || !queue_.empty(); });
      if (queue_.empty()) return;
      Job& job = *queue_.front();
      queue_.pop_front();
      lock.unlock();
      const size_t bytes = job.cells.size();
      write(job);
      lock.lock();
      held_ -= bytes;
      job.written = true;
      paths_.erase(job.png_path);
      room_.notify_all();
    }
  }

  const size_t budget_;
  std::mutex m_;
  std::condition_variable work_, room_;
  std::deque<Job*> queue_;
  std::set<std::string> paths_;  // the files of the jobs handed on and not yet written
  size_t held_ = 0;
  bool closed_ = false;
  std::vector<std::thread> pool_;
};

}  // namespace

std::optional<std::string> output_folder_problem(const std::string& output_dir) {
  const std::string dir = output_dir.empty() ? "." : output_dir;
  struct stat st{};
  if (stat(dir.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
  if (access(dir.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return std::nullopt;
}

std::string png_file_name(std::string_view picture, std::string_view archive) {
  if (archive.empty()) return last_part(picture) + ".png";
  while (picture.starts_with('/')) picture.remove_prefix(1);
  std::string member(picture);
  std::replace(member.begin(), member.end(), '/', '-');
  return last_part(archive) + "-" + member + ".png";
}

ImageOptions image_options_for(const PngRequest& req, const std::optional<SauceRecord>& rec) {
  const CodePage page = picture_code_page(req.shape.text, false, rec);
  const SauceFontChoice sauce = rec ? sauce_font_choice(*rec) : SauceFontChoice{};
  ImageOptions opt;
  opt.font = req.font.value_or(sauce.font.value_or(PcFontId::Vga));
  if (opt.font == PcFontId::Topaz && page != CodePage::Latin1) opt.font = PcFontId::Vga;
  opt.code_page = page;
  opt.nine_dots = req.nine_dots || sauce.nine_dots.value_or(false);
  opt.scale = req.scale;
  opt.aspect = req.aspect || sauce.stretch;
  opt.ice = req.ice || (rec && rec->ice());
  return opt;
}

std::vector<PngInput> png_inputs_of_targets(const std::vector<Target>& targets) {
  std::vector<PngInput> inputs;
  // The pictures are opened one after the other, in this order (run_png).
  auto reader = std::make_shared<TargetReader>(targets);
  for (size_t i = 0; i < targets.size(); ++i) {
    const Target& t = targets[i];
    const bool member = !t.pack.empty();
    inputs.push_back({t.name, member ? png_file_name(t.member.name, t.pack) : png_file_name(t.name),
                      [reader, i](std::string& problem) { return reader->open(i, problem); },
                      member ? t.pack : t.name});
  }
  return inputs;
}

int run_png(const std::vector<PngInput>& inputs, const PngRequest& req, std::FILE* err) {
  if (const auto problem = output_folder_problem(req.output_dir)) {
    report(err, req.output_dir.empty() ? "." : req.output_dir, *problem);
    return 1;
  }
  auto pic = std::make_unique<Picture>();
  PageStore page;
  PageCursor saved;
  remove_temp_files_on_signals();
  // Each job's lines are said in the pictures' order, as soon as it and those before it
  // are done, and the job let go; the cells of one go when its PNG is written.
  std::deque<Job> jobs;
  int status = 0;
  auto say = [&](const Job& j) {
    if (!j.note.empty()) report(err, j.name, j.note);
    if (!j.lacking.empty())
      report(err, j.name, "the font has no glyph for " + j.lacking +
                              " (code page 437's drawn instead)");
    if (!j.error.empty()) {
      report(err, j.error_name.empty() ? j.name : j.error_name, j.error);
      status = 1;
    }
  };
  {
    Encoders encoders(req.batch_bytes);
    for (const PngInput& in : inputs) {
      jobs.push_back(draw(in, req, *pic, page, saved));
      if (jobs.back().drawn) encoders.hand_on(jobs.back());
      for (; !jobs.empty() && encoders.done(jobs.front()); jobs.pop_front()) say(jobs.front());
    }
  }
  for (; !jobs.empty(); jobs.pop_front()) say(jobs.front());
  return status;
}
