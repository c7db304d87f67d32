// The state of the `clk' front end over the lattice engine, shared by the command's
// dispatch (bfacf_command.cpp), the obstacles, the statistics and searches, the
// recombination records, the panel and the NEWS words. Start values are those of a
// fresh program; `bfacf init' puts most of them back.
#pragma once

#include <memory>
#include <string>

#include "core/commands.h"
#include "core/interpreter.h"
#include "lattice/lattice_knot.h"
#include "lattice/lattice_moves.h"
#include "model/vector.h"

namespace lattice {

// Method codes: LatticeMethod (lattice_moves.h).
using MoveFunction = bool (*)(CubicLatticeKnot&);

// The knot in the engine; none until `bfacf load'.
extern std::unique_ptr<CubicLatticeKnot> clkp;

extern int bfacf_method;                                    // 1
extern MoveFunction pfun_perform_move;                      // perform_move
extern double bfacf_z;                                      // 0.20815
extern double bfacf_q;                                      // 2.0
extern double bfacf_p_minus2, bfacf_p_zero, bfacf_p_plus2;  // 0 until set from z
extern int bfacf_step_size;                                 // 1000
extern double bfacf_nap;                                    // -0.1
extern double bfacf_jitter;                                 // 0.001
extern unsigned char equilateral;                           // 1
extern unsigned char bfacf_auto_centre;                     // 0
extern int bfacf_is_running;                                // 0
extern int bfacf_energy_switch;                             // 0
extern unsigned char lattice_refill_pending;                // 0
extern StoredLine bfacf_prestep_command;                    // none (empty text)

// The minimum search (statistics and searches).
extern bool bfacf_search;          // off
extern int bfacf_best_steps;       // 2000000000
extern int bfacf_min_possible;     // 2000000000
extern int bfacf_target;           // 0
extern int bfacf_target_new;       // 0
extern bool bfacf_stop_at_target;  // off
extern StoredLine bfacf_search_find_command, bfacf_found_target_command, bfacf_improvement_command;

// Display (panel and drawing; the plot kind belongs to the statistics).
extern int bfacf_plot_kind;                                  // 1
extern int bfacf_show_flags;                                 // 3
extern IntPoint lattice_display_min, lattice_display_max;    // (-30,-30,-30), (30,30,30)
extern Point lattice_occupied_colour, lattice_empty_colour;  // (1,0.8,0.6), (0.6,0.8,1)

// Obstacles.
extern StoredLine bfacf_wall_action;  // none
extern int bfacf_wall_position;       // 16008
extern IntPoint bfacf_fill_offset;    // (0,0,0)
extern int bfacf_curbs[6];            // all 0

// The show bits put into the view: the energy, radius-of-gyration and writhe specials
// (bits 8, 16, 32), the tube drawing (bit 1), and a redisplay.
void apply_bfacf_show_flags();

// ---- what the step loop calls of the statistics and searches (each a no-op until
// those are built): the minimum check before and after a `step', the stick check of
// `astep', recording an edge count into the length window, the plot value of a step.
void bfacf_minimum_check();
void bfacf_stick_check();
void bfacf_record_length_window(int edge_count);
void bfacf_push_plot_value();
// `bfacf init' puts back the statistics' and searches' own state (the length window,
// the recombination record, the clasp and parallel-site markers).
void bfacf_reset_statistics();

// ---- sub-words the dispatch hands on, word 1 being the sub-word: the statistics,
// searches and recombination records; the panel and drawing; the NEWS words.
void bfacf_subword_search(const CommandArgs& args);
void bfacf_subword_ntarget(const CommandArgs& args);
void bfacf_subword_target(const CommandArgs& args);
void bfacf_subword_statistics(const CommandArgs& args);
void bfacf_subword_length(const CommandArgs& args);
void bfacf_subword_plot(const CommandArgs& args);
void bfacf_subword_tclasp(const CommandArgs& args);  // also parsites (word 1 tells)
void bfacf_subword_recombo(const CommandArgs& args);
void bfacf_subword_stick(const CommandArgs& args);
void bfacf_subword_nsticks(const CommandArgs& args);
void bfacf_subword_stos(const CommandArgs& args);
void bfacf_subword_vtos(const CommandArgs& args);
void bfacf_subword_moves(const CommandArgs& args);  // also entropy
void bfacf_subword_latshow(const CommandArgs& args);
void bfacf_subword_show(const CommandArgs& args);
void bfacf_subword_colour(const CommandArgs& args);  // also color
void bfacf_subword_news(const CommandArgs& args);

}  // namespace lattice
