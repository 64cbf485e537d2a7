#include "viewer/view.h"
