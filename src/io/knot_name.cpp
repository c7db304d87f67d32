#include "io/knot_name.h"

char* knot_name = nullptr;
