#include "fourd/spin_state.h"

int spin_plane_valid = 0;
