/*
 * Holds the single definition and start value of each variable the header declares extern, so the
 * `clk' sources that include it share one mutable state.
 */
#include "lattice/bfacf_front.h"

#include "lattice/lattice_moves.h"

namespace lattice {

// Sole owner: assigning a new knot destroys the old one, leaving raw pointers to it dangling.
std::unique_ptr<CubicLatticeKnot> clkp;

int bfacf_method = kMethodBFACF;
MoveFunction pfun_perform_move = perform_move;
double bfacf_z = 0.20815;
double bfacf_q = 2.0;
// Not computed from the initial z; they stay 0 until set from it.
double bfacf_p_minus2 = 0, bfacf_p_zero = 0, bfacf_p_plus2 = 0;
int bfacf_step_size = 1000;
double bfacf_nap = -0.1;
double bfacf_jitter = 0.001;
unsigned char equilateral = 1;
unsigned char bfacf_auto_centre = 0;
int bfacf_is_running = 0;
int bfacf_energy_switch = 0;
unsigned char lattice_refill_pending = 0;
StoredLine bfacf_prestep_command;

bool bfacf_search = false;
int bfacf_best_steps = 2000000000;
int bfacf_min_possible = 2000000000;
int bfacf_target = 0;
int bfacf_target_new = 0;
bool bfacf_stop_at_target = false;
StoredLine bfacf_search_find_command, bfacf_found_target_command, bfacf_improvement_command;

int bfacf_plot_kind = 1;
// 3 = 1 + 2, so the tube bit is set while 8, 16 and 32 are clear.
int bfacf_show_flags = 3;
IntPoint lattice_display_min{-30, -30, -30}, lattice_display_max{30, 30, 30};
Point lattice_occupied_colour{1, 0.8, 0.6}, lattice_empty_colour{0.6, 0.8, 1};

StoredLine bfacf_wall_action;
int bfacf_wall_position = 16008;
IntPoint bfacf_fill_offset{0, 0, 0};
int bfacf_curbs[6] = {0, 0, 0, 0, 0, 0};

}  // namespace lattice
