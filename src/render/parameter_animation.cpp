#include "render/parameter_animation.h"

volatile sig_atomic_t parameter_animation_running = 0;
