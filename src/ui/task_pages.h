// Control-panel pages whose buttons mostly run ordinary command lines: COMP (measures,
// invariants and the projection of the crossing computations), CONS subpanel 1 (torus
// knots, Lissajous knots, chains of rings and the braids section, from sliders), the
// Lorenz sliders of LORENZ, and CAT (the catalogue choice and the decorative knots).
#pragma once

namespace ui {

// The construction page's settings, kept for the whole run.
struct ConsPanelSettings {
    // torus knots
    int torus_auto_create = 0, torus_auto_set = 1;
    int torus_n = 2, torus_m = 5, torus_beads = 80;
    // Lissajous knots
    int lissajous_auto_create = 0, lissajous_auto_set = 0;
    int lissajous_beads = 80;
    int lissajous_nx = 3, lissajous_ny = 5, lissajous_nz = 7, lissajous_nk = 0;
    double lissajous_phase_x = 0.1, lissajous_phase_y = 0.7, lissajous_phase_z = 0;
    // chains of rings
    int chain_auto_create = 0, chain_rings = 12, chain_ring_beads = 9;
    int chain_twist = 0, chain_angle = 0;
};
extern ConsPanelSettings cons_panel;

// COMP: how many command-equivalence hints were printed.
extern int computation_hints_printed;

// CAT: the option check boxes (each 1 while on) and whether the page was tried.
struct CataloguePanelOptions {
    int set_ortho = 1, set_sradius = 1, untran = 1, fit_to_16 = 1;
};
extern CataloguePanelOptions catalogue_panel_options;
extern int catalogue_panel_tried;

}  // namespace ui

// Builders: each builds its page once.
void build_computations_panel();
void build_constructions_panel();
void build_lorenz_panel();
// Without the decorative-knot file "d3/0.k" on the read path the page stays empty for
// the rest of the run.
void build_catalogue_panel();

// COMP: code 9 is the MAIN page's "preferences..." action; the codes of the page's
// buttons print the hint (the first five times) and run their command line.
void computation_button(int code);
void projection_choice_changed(int old_value, int* value);

// CONS callbacks; each construction runs with `silent` on and redraws the view.
void create_torus(int = 0);
void torus_shape_changed();
void torus_numbers_changed();
void create_lissajous(int = 0);
void lissajous_changed();
void create_chain(int = 0);
void chain_changed();

// CAT: codes n (d form), 100 + n (c form), 200 + n (either, equal chance); n = 2 draws
// the size from 3 to 8.
void decorative_knot_button(int code);

// The builder of the CONS page's other subpanels (the DNA looping search and display),
// called on entering the page with a subpanel other than 1; none at start.
void set_cons_subpanel_builder(void (*builder)(unsigned subpanel));

// Forgets which of these pages were built (tests of a fresh panel).
void forget_task_pages();
