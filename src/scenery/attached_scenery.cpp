#include "scenery/attached_scenery.h"

// Placeholder body: no scenery entity follows the link yet, so there is nothing to move.
void scenery_translate(const Point&) {}
