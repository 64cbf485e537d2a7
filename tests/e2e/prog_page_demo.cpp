// A small console program for the end-to-end tests.
//   prog_page_demo        draws the demo page (page_demo.h), waits for a key, exits 0
//   prog_page_demo keys   writes the code of every key it reads on row 1 until 'q'
//   prog_page_demo line   reads a line at row 5, column 16, writes "got:" and its
//                         length on the next row, waits for a key
#include <cstdio>
#include <cstring>
#include <string>

#include "console/console.h"
#include "tests/e2e/page_demo.h"

namespace {

ConsoleEnd show_keys() {
  clear_screen();
  write_text("keys:");
  for (;;) {
    // Each key as the BIOS gives it: its character, or a zero and its scan code.
    const OrEnd<PcKey> key = read_key();
    if (!key) return key.end();
    if (key->ch == 'q') return ConsoleEnd(0);
    write_text(" " + std::to_string(key->ch));
    if (key->ch == 0) write_text(" " + std::to_string(key->scan));
  }
}

ConsoleEnd read_one_line() {
  clear_screen();
  move_cursor(5, 10);
  write_text("Name: ");
  const OrEnd<std::string> line = read_line(false);
  if (!line) return line.end();
  write_text("got:" + std::to_string(line->size()));
  if (const OrEnd<PcKey> key = read_key(); !key) return key.end();
  return ConsoleEnd(0);
}

ConsoleEnd run(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "keys") == 0) return show_keys();
  if (argc > 1 && std::strcmp(argv[1], "line") == 0) return read_one_line();
  demo_page(screen_cells());
  if (const OrEnd<PcKey> key = read_key(); !key) return key.end();
  return ConsoleEnd(0);
}

}  // namespace

int main(int argc, char** argv) {
  console_init(Flavor::Viewer);
  return console_close(run(argc, argv), "prog_page_demo");
}
