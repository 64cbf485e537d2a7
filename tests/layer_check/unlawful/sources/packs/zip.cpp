#include <vector>
#include <output/print.h>
