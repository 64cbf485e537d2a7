#include <sys/stat.h>
#include <archive.h>
#include "sources/pack.h"
#include <picture/sauce.h>
