// scenery_translate lives with the scenery list (scenery.cpp).
#include "scenery/attached_scenery.h"
