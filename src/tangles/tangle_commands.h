// The tangle calculator's commands, its mode of the view window, and the entry points
// of the control panel's calculator page (its keypad).
#pragma once

// `conway` and `tangle,tang`, the calculator's display mode and the page's actions.
void register_tangle_commands();
// `template`.
void register_template_commands();

// Switches the view window to the calculator's mode (nothing without graphics or when
// it is on already); leaving returns to mode 0.
void enter_tcalc_mode();
void leave_tcalc_mode();
// A keypad key: the calculator's mode, then the operator.
void tcalc_button_pressed(char ch);
// Mode 4's display: every tangle of the stack in a grid, the top one bottom right.
void tangle_calc_display_function();
