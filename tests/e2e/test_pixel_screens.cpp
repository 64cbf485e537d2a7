// zyrnox --pixels in real terminals under an X server of the test's own (Xvfb): xterm
// started as a VT340 (sixel) and kitty (its graphics protocol, drawn by Mesa's software
// renderer). A screenshot of the screen (xwd, ImageMagick) must show, pixel for pixel,
// the rows that --png draws of the same picture, before and after a scroll key; in
// xterm a picture of colours past the sixteen as well.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/batch_run.h"
#include "tests/support/png_decode.h"
#include "tests/support/rgb_picture.h"
#include "tests/support/shell_run.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::DecodedPng;
using test_support::decode_png;

const std::string kArt = ZRX_SOURCE_DIR "/art";
constexpr int kRowPixels = 16;     // the VGA font's cells at scale 1
constexpr int kWindowRows = 24;    // rows below the status line in the 25-line mode
constexpr int kSearch = 48;        // the terminal's border and padding lie within this
constexpr auto kBound = std::chrono::seconds(60);  // kitty drawn in software on a busy machine

bool have(const char* tool) {
  std::string out;
  return test_support::run_shell(std::string("command -v ") + tool, out) == 0;
}

// A program in a session of its own, killed with its children at the end.
class Child {
 public:
  // The descriptors open here stay open in the program (Xvfb's -displayfd).
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    pid_ = fork();
    if (pid_ != 0) return;
    setsid();
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0), dup2(null, 1), dup2(null, 2);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  ~Child() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

 private:
  pid_t pid_ = -1;
};

// Xvfb on the first free display: it writes the display's number to the descriptor
// -displayfd names once it takes connections.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]),
                                             "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                    std::vector<std::string>{});
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    char digits[16] = {};
    if (poll(&p, 1, 10000) == 1 && read(fds[0], digits, sizeof digits - 1) > 0)
      display_ = ":" + std::string(digits, std::strcspn(digits, "\n"));
    close(fds[0]);
  }
  const std::string& display() const { return display_; }

 private:
  std::optional<Child> server_;
  std::string display_;
};

// What the screen shows now.
DecodedPng screenshot(const XServer& x, const std::string& file) {
  std::string out;
  test_support::run_shell("xwd -display " + x.display() + " -root -silent | convert xwd:- png:" +
                              file,
                          out);
  return decode_png(test_support::read_file(file));
}

// The same colour, as far as the terminal can give it: sixel registers hold percent, so
// xterm shows 0xAA as 0xAB (`slack` 2); kitty shows the PNG's own values (0).
bool same(Rgb a, Rgb b, int slack) {
  return std::abs(a.r - b.r) <= slack && std::abs(a.g - b.g) <= slack &&
         std::abs(a.b - b.b) <= slack;
}

// The screenshot shows rows `first` to first + kWindowRows - 1 of `png` below a status
// row, with the top left at (ox, oy).
bool shows_rows(const DecodedPng& shot, int ox, int oy, const DecodedPng& png, int first,
                int slack) {
  if (ox + png.width > shot.width || oy + (kWindowRows + 1) * kRowPixels > shot.height) return false;
  for (int y = 0; y < kWindowRows * kRowPixels; ++y)
    for (int x = 0; x < png.width; ++x)
      if (!same(shot.at(ox + x, oy + kRowPixels + y), png.at(x, first * kRowPixels + y), slack))
        return false;
  return true;
}

// Where the picture's rows from `first` stand in the screenshot, searched near the top left.
std::optional<std::pair<int, int>> find_rows(const DecodedPng& shot, const DecodedPng& png,
                                             int first, int slack) {
  for (int oy = 0; oy < kSearch; ++oy)
    for (int ox = 0; ox < kSearch; ++ox)
      if (shows_rows(shot, ox, oy, png, first, slack)) return std::pair{ox, oy};
  return std::nullopt;
}

void press(const XServer& x, const char* key) {
  std::string out;
  test_support::run_shell("DISPLAY=" + x.display() + " xdotool mousemove 300 200 key " + key, out);
}

struct Terminal {
  const char* name;
  std::vector<const char*> tools;
  std::vector<std::string> argv;  // up to the command it runs
  std::vector<std::string> env;
  int slack;  // how far a colour may be off (see same)
};

// `picture` in the folder `folder`: the bundled logo unless a test says otherwise.
void screens_match_png(const Terminal& t, const std::string& folder = kArt,
                       const std::string& picture = "zyrnox.ans") {
  for (const char* tool : t.tools)
    if (!have(tool)) GTEST_SKIP() << tool << " is not installed (make test installs it)";
  test_support::TempDir dir("pixel-screens");
  const e2e::Outcome png_run = e2e::zyrnox_batch(folder, {"--png", "--output=" + dir.path(), picture});
  ASSERT_EQ(png_run.status, 0) << png_run.err;
  const DecodedPng png = decode_png(test_support::read_file(dir.file(picture + ".png")));
  ASSERT_TRUE(png.ok);
  ASSERT_GE(png.height, (kWindowRows + 1) * kRowPixels) << "a picture of 25 rows at least";

  XServer x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  std::vector<std::string> argv = t.argv;
  // The program gives the terminal 200 ms to answer its queries, and a terminal still
  // drawing its first frame in software can take longer: the shell first waits for the
  // answer to a device attributes query of its own, so the terminal is known to answer.
  argv.push_back("bash");
  argv.push_back("-c");
  argv.push_back("s=$(stty -g); stty -icanon -echo; printf '\\033[c'; IFS= read -r -d c -t 30 _; "
                 "stty \"$s\"; cd '" + folder + "' && exec '" ZRX_BINARY_DIR "/zyrnox' --pixels '" +
                 picture + "'");
  std::vector<std::string> env = t.env;
  env.push_back("DISPLAY=" + x.display());
  const Child terminal(argv, env);

  const std::string shot_file = dir.file("shot.png");
  auto wait_rows = [&](int first) -> std::optional<std::pair<int, int>> {
    const auto end = std::chrono::steady_clock::now() + kBound;
    while (std::chrono::steady_clock::now() < end) {
      const DecodedPng shot = screenshot(x, shot_file);
      if (shot.ok)
        if (auto at = find_rows(shot, png, first, t.slack)) return at;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return std::nullopt;
  };
  const auto before = wait_rows(0);
  ASSERT_TRUE(before) << t.name << ": the screen never showed the picture's rows 0-23";
  press(x, "Down");
  const auto after = wait_rows(1);
  ASSERT_TRUE(after) << t.name << ": after Down the screen never showed rows 1-24";
  EXPECT_EQ(*after, *before) << "the window stays where it was on the screen";
}

TEST(PixelScreens, XtermAsAVt340ShowsThePngsRowsBeforeAndAfterAScroll) {
  screens_match_png({"xterm -ti vt340",
                     {"Xvfb", "xterm", "xwd", "convert", "xdotool"},
                     {"xterm", "-ti", "vt340", "-geometry", "130x40", "-e"},
                     {},
                     2});
}

// The picture of some 120 colours past the sixteen (rgb_picture.h), each a colour
// register of the image's own (this xterm says it holds 1024).
TEST(PixelScreens, XtermShowsColoursPastSixteenExact) {
  test_support::TempDir dir("pixel-screens-rgb");
  dir.write("rgb.ans", test_support::rgb_picture());
  screens_match_png({"xterm -ti vt340",
                     {"Xvfb", "xterm", "xwd", "convert", "xdotool"},
                     {"xterm", "-ti", "vt340", "-geometry", "130x40", "-e"},
                     {},
                     2},
                    dir.path(), "rgb.ans");
}

TEST(PixelScreens, KittyShowsThePngsRowsBeforeAndAfterAScroll) {
  screens_match_png({"kitty",
                     {"Xvfb", "kitty", "xwd", "convert", "xdotool"},
                     {"kitty", "-o", "initial_window_width=900", "-o", "initial_window_height=620"},
                     {"LIBGL_ALWAYS_SOFTWARE=1"},
                     0});
}

}  // namespace
