#include "console/keys.h"
  #  include "door/telnet.h"
