// The tangle calculator's keypad page (TC) and the links to the Quorvix subpanels that
// stand on every QUORVIX subpanel.
#pragma once

namespace tangles {
// The integer of the keypad's " N" slider (-2 to 2), pushed by "<-- create".
extern int tcalc_panel_integer;
}  // namespace tangles

// Builds the keypad page and the Quorvix links once (with the "tcalc" portal).
void build_tcalc_panel();
// One key for every basic polyhedron letter but S and c, from x in steps of step.
void add_polyhedron_keys(double x, double y, double step, double width, double height);
// n > 0: the QUORVIX page with subpanel 1 << n; n = 0: the TC page with subpanel 1.
void show_quorvix_subpanel(int n);
// "<-- create": the integer tangle of the " N" slider onto the calculator stack.
void create_integer_tangle(int = 0);
// Forgets that the page was built (tests of a fresh panel).
void forget_tcalc_panel();
