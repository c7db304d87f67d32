#include "app/after_edit.h"

#include "app/registration.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "fourd/spin_state.h"
#include "io/knot_file_state.h"
#include "io/link_info.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "physics/relaxation_state.h"
#include "ui/bead_drag.h"
#include "ui/component_panel.h"
#include "ui/txt_objects.h"

void run_after_edit_sequence() {
    fourd::spin_plane_valid = 0;    // fourd: the spin plane belonged to the old link
    physics::anchors_captured = 0;  // physics: the anchor force takes its targets again
    forget_knot_fraction();         // model
    settle_store_after_edit();      // model: zvareset; dirty and locdirty
    if (core::graphics_on && physics::proximity_map_window_open) refresh_proximity_map(1);  // physics
    // io: an iteration count read from a file becomes the current one, once
    prm::iteration = io::loaded_iteration_count;
    io::loaded_iteration_count = 0;
    write_store_mirrors();             // model: nbeads, ncomps
    delete_temporary_txt_objects();    // ui
    physics::rejected_move_count = 0;  // physics
    reset_bead_masses_after_edit();    // model
    update_component_panel();          // ui
}

void follow_grabbed_bead(const BeadRenumbering& old_to_new) {
    if (physics::grabbed_bead < 0 || physics::grabbed_bead >= (int)old_to_new.size()) return;
    physics::grabbed_bead = old_to_new[physics::grabbed_bead];
}

void register_after_edit_commands() {
    model::after_edit_sequence = run_after_edit_sequence;
    io::component_names_changed = update_component_panel;  // io's `name`: the panel's rows
    bead_renumber_listeners.enter("grabbed bead", follow_grabbed_bead);
}
