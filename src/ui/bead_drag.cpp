#include "ui/bead_drag.h"

int grabbed_bead = -1;
