// The Quorvix pages of the control panel that belong to the dynamics and the examples:
// relaxation inside or outside the sphere around the sought tangle (subpanel 2 of the
// QUORVIX page) and the buttons of the example graphs (subpanel 16).
#pragma once

struct QuorvixDynaSettings {
    double inside_charge = 1.5, inside_hooke = 2.0;
    double outside_charge = 15.0, outside_hooke = 1.0;
    int auto_radius = 1;
    double sphere_radius = 2.0;
    int inside = 0, outside = 0, all = 0;  // the three running flags
    int example_switch = 1;                // switch to Quorvix-X upon load
};

namespace tangles {
extern QuorvixDynaSettings quorvix_dyna;
}  // namespace tangles

// 0 relax inside the sphere, 1 outside, 2 stop (a Quorvix page is entered), 3 all.
void quorvix_dyna_relax(int kind);
void build_quorvix_dyna_panel();
void build_quorvix_examples_panel();
// The example button's file ("rpath011.k", ...); empty above the last item.
const char* quorvix_example_file(int item);
void load_quorvix_example(int item);
// What entering the QUORVIX page does for these subpanels: the builders (once, with
// graphics), stopping a Quorvix relaxation, and the variant.
void enter_quorvix_page_paths(unsigned subpanel);
void reset_quorvix_panels();
