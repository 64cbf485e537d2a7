#include "pc/pc.h"
#include "tests/support/temp_dir.h"
