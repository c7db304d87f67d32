// The DNA looping scene, its status label and its two control-panel sub-panels.
#pragma once

#include <cstdio>

// The action of a panel button (codes as the panel's buttons give them).
void dna_do_action(int code);
// The status label of the view window: the loop type of the shown knot.
void dna_update_text();
// The Holliday-junction display changes are active; the radius is restored by the next
// panel action above 100.
void remember_holliday_display(double cyl_rad);
// Builds the search (2) and the display (4) sub-panels once.
void add_dna_loop_search_panel_objects();
void add_dna_loop_display_panel_objects();
// The browse callbacks: load the solution of the browse index; step through them.
void dna_browse_load_solution();
void dna_browse_up_down(int step);
void dna_browser_set_format();
// The browse name of index i ("%0*d" with the browse digits).
void dna_browse_name(char* buffer, size_t size, int index);
// Display-flag callbacks.
void dna_showstuff();
void dna_background_value_set();
void dna_slider_set_close();
void dna_slider_set_stuff();
void dna_set_exclude_intradomainal();
// The CONS page's builder for the subpanels 2 (search) and 4 (display).
void build_dna_looping_subpanel(unsigned subpanel);
