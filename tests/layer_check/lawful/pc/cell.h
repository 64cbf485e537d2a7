#include <cstdint>
#include "pc/colour.h"
