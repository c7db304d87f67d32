#include "core/commands.h"

void register_specials_commands() {}

#include "render/specials.h"

char backdrop_on = 0;
int energy_label_stale = 1;
int show_mask = 0;

// Placeholder bodies: the special elements come with their own module; until then a
// frame has none.
void draw_backdrop() {}
void draw_specials() {}
void draw_overlays() {}
