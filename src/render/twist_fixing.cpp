/*
 * Measures each closed component by drawing it alone with the drawing set "nothing": the smooth
 * tube's closing seam, close_tube_seam, leaves the missing twist in `test twist`, which is added
 * to the starting twist and stored in the component.
 */
#include "render/twist_fixing.h"

#include "core/parameters.h"
#include "model/bead_store.h"
#include "render/drawing_functions.h"
#include "render/drawing_styles.h"
#include "render/knot_drawer.h"
#include "render/materials.h"

using namespace render;

void measure_component_twists(int use_given, double t) {
    const int saved_scmode = prm::scmode;
    const unsigned int saved_mode = knot_drawing_mode;
    prm::scmode = 1;
    knot_drawing_mode = kDrawSmoothTubes;
    if (use_given)
        prm::twist = t;
    else
        t = prm::twist;
    save_restore_drawing_function(0);
    select_drawing_function("nothing");
    prm::itw = 0;
    for (int c = 0; c < model::component_count; c++) {
        if (!model::component_table[c].closed) continue;
        first_drawn_component = last_drawn_component = c;
        // Starting again from t keeps one component's correction out of the next. With t = 5 and a
        // measured test_twist of -2, this component gets 3.
        prm::twist = t;
        draw_knot();
        prm::twist = prm::test_twist + prm::twist;
        model::component_table[c].twist = prm::twist;
    }
    first_drawn_component = 0;
    last_drawn_component = 1000000000;
    save_restore_drawing_function(1);
    if (model::component_count > 1) prm::itw = 1;
    prm::scmode = saved_scmode;
    knot_drawing_mode = saved_mode;
    prm::dirty = 1;
}

COMMAND_HANDLER(twfix_command) { measure_component_twists(nargs, doubles[0]); }
