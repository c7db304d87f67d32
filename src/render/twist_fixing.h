// Twist fixing: the per-ring twist of each closed component's tube frame that makes
// the tube close without a seam, measured by drawing the component once with the
// drawing set "nothing".
#pragma once

#include "core/commands.h"

// With use_given the twist starts from t, otherwise from the parameter `twist`. Every
// closed component is drawn alone as a smooth tube; its measured seamless twist is
// stored as its own twist and in `twist`. `itw` is then set when the link has more
// than one component; open components keep their twist. The drawing mode, `scmode`,
// the drawn-component range and the drawing set are put back; dirty is set.
void measure_component_twists(int use_given, double t);

// `twfix [T]`.
DECLARE_COMMAND_HANDLER(twfix_command);
