#include "output/print.h"
#include "door/door.h"
#include "viewer/menu.h"
