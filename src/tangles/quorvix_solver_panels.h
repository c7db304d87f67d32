// The Quorvix-R (subpanel 4) and Quorvix-X (subpanel 8) pages of the QUORVIX page: the
// knots of the equation on rollers, the zoo lists and fraction tables offered as zoo
// grids, the distance-one knots, the reaction paths and the solution navigation.
#pragma once

#include <string>

// The solver's fields the controls show and change. The solver command owns them and
// binds its own at start-up; until then the pages keep values of their own.
struct QuorvixPanelFields {
    int *a, *b, *z, *v, *f1, *g1, *f2, *g2;
    int *n, *i, *j;
    int *lowest_terms, *filter_f2g2, *filter_duplicates, *set_bead_masses;
    int* solution_count;
    // Runs the solver with the fields (the Solve buttons).
    void (*run_solver)();
};

namespace tangles {
extern QuorvixPanelFields quorvix_panel_fields;
// What the zoo grid shows: 0, 1 the lists through a Load Zoo button, 2 and 3 the tangle
// lists of f1/g1 and f2/g2, 4 the distance-one zoo.
extern int quorvix_zoo_kind;
}  // namespace tangles
void bind_quorvix_panel_fields(const QuorvixPanelFields& fields);

void build_quorvix_r_panel();
void build_quorvix_x_panel();
void load_quorvix_zoo(int kind);
void scroll_quorvix_zoo(int direction);
void update_lowest_terms();
void randomize_quorvix_knots();
void step_quorvix_solution(int kind);
void step_distance_zoo(int direction);
// The zoo grid's cell n (from 1): its picture (load false) or the click (load true).
bool select_quorvix_zoo_entry(int index, bool load, std::string* line);
bool select_distance_zoo_entry(int index, bool load, std::string* line);
void toggle_f2g2_filter(int value);
void paths_to_unknot_button(int);
// The eight solution-navigation buttons: shown and labelled for the free parameters.
void update_free_parameter_buttons(int free_parameters, char letter1, char letter2);
void show_free_parameter_buttons(bool on);
// Shows the memo buttons of the remembered pairs with their labels.
void update_memo_buttons();
// Fills the zoo grid's slots (start-up).
void install_quorvix_zoo_grid();
