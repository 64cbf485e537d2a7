// shot_menu OUT.png: the picture menu of the mv.dat in the current directory.
#include "tests/pictures/shot.h"
#include "viewer/menu.h"
#include "viewer/viewer_state.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: shot_menu OUT.png (in the folder of mv.dat)\n", stderr);
    return 2;
  }
  ViewerState st;
  return shots::shot(argv[1], Flavor::Viewer, {}, [&] { static_cast<void>(run_menu(st)); });
}
