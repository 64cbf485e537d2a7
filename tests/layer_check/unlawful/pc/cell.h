#include "console/text_page.h"
