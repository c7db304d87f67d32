#include "core/commands.h"
#include "render/specials.h"

// Placeholder body: the named splines are drawn by their module when it arrives.
static void draw_named_splines() {}

void register_spline_commands() { special_element_slots.splines = draw_named_splines; }
