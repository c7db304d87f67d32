// The tangle-equation solver's command `tsolver` (also `quorvix`, `quor`), the front end
// that turns the settings into a solver run, and the equation view: the two equations of
// a presented solution as four tangle pictures (interaction mode 18).
#pragma once

#include <string>
#include <vector>

struct QuorvixSettings {
    int A = 1, B = 1;  // first knot N(A/B)
    int Z = 3, V = 1;  // second knot N(Z/V)
    int f1 = 0, g1 = 1;
    int f2 = 2, g2 = 1;
    int N = 0;  // the solution shown, from 0
    int i = 0, j = 0;
    bool lowest_terms = true;
    bool filter_f2g2 = false;
    bool filter_duplicates = true;
    bool set_bead_masses = false;
    bool zero_option = true;
    bool legacy = true;
    int variant = 1;  // 1 Quorvix-X, 2 Quorvix-R
    int solution_count = 0, free_parameters = 0;
    char letter1 = 'i', letter2 = 'j';
    double equation_tube_radius = 0.4;
};

// One picture of the equation view: the centre and scale of the first tangle holder of
// the picture built there.
struct QuorvixQuadrant {
    double x = 0, y = 0, z = 0;
    double scale = 1;
};

namespace tangles {
extern QuorvixSettings quorvix_settings;
extern QuorvixQuadrant quorvix_quadrants[4];
extern std::vector<std::string> quorvix_last_lines;
extern double quorvix_view_scale;
}  // namespace tangles

// The marker number the solver's constructor program expects first.
constexpr int kQuorvixConstructorMarker = 10221022;
// The interaction mode of the equation view.
constexpr int kQuorvixEquationMode = 18;

// What the command reaches in the reaction paths, the panels and the navigation history;
// each slot is filled by its owner at start-up and is null until then (the sub-word then
// does nothing).
struct TsolverServices {
    void (*build_pages)() = nullptr;  // the Quorvix-R and Quorvix-X pages
    void (*redraw_panel)() = nullptr;
    // Solution navigation: shows the buttons for the count and kind (1 or 2 parameters)
    // of a new solution, or hides them (N, i and j then 0).
    void (*update_free_parameter_buttons)(int kind, char letter1, char letter2) = nullptr;
    void (*hide_free_parameter_buttons)() = nullptr;
    void (*find_reaction_path)(int p, int q, int maxx, int numbers) = nullptr;
    void (*read_reaction_children)(int count, const char* file) = nullptr;
    void (*request_3d_reaction_graph)(const std::vector<std::string>& words,
                                      const std::vector<int>& numbers) = nullptr;
    void (*memo_path_pair)(int a, int b, int z, int v) = nullptr;
    void (*set_zoo_mode)(int mode) = nullptr;
    void (*read_zoo_lists)() = nullptr;
    // The Dynamics page: "auto set" and its radius value.
    bool (*dynamics_auto_radius)() = nullptr;
    double (*dynamics_radius)() = nullptr;
    bool (*record_command_in_history)(const char* line) = nullptr;
    bool (*record_snapshot_in_history)() = nullptr;
};
// The slots, for their owners to fill.
TsolverServices& tsolver_services();

// The front end: a solve from the settings, in process or through the constructor
// program, and its command lines run.
void run_quorvix_solver();
// Loads picture k (0 upper-left, 1 upper-right, 2 lower-left, 3 lower-right).
void get_quorvix_quadrant(int k);
// The display of interaction mode 18.
void draw_quorvix_equation_view();
// True when the first knot and the second are both in lowest terms.
bool quorvix_in_lowest_terms(int a, int b, int z, int v);

void register_quorvix_commands();
