#include "output/print.h"
#include "picture/ansi.h"
#include "pc/cell.h"
#include "local.h"
// #include "viewer/view.h" in a comment
