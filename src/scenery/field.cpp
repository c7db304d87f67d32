#include "scenery/field.h"
#include "core/commands.h"
#include "render/knot_drawer.h"

void register_field_commands() {
    single_purpose_layers().add("field lines", KnotLayer{kDrawFieldLines, draw_field_lines},
                                kLayerFieldLines);
}

#include "scenery/field.h"

// Placeholder body: field lines come with their own module.
void draw_field_lines() {}
