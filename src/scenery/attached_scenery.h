// Scenery entities that follow the link when it is moved as a whole.
#pragma once

#include "model/vector.h"

// Moves the scenery entities attached to the link by d (centring calls it).
void scenery_translate(const Point& d);
