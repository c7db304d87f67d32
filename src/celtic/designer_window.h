// The designer mode of the view window (interaction mode 17) and its control-panel page.
#pragma once

// The Celtic page's enter and leave actions: the mode, the designer's view scale and
// projection, the 4 x 2 grid when there is no design yet.
void sketch_celtic_start();
void sketch_celtic_finish();

// The view window's callbacks in the mode.
void celtic_mouse(int button, int state, int x, int y);
void celtic_mouse_drag(int x, int y);
void celtic_mouse_move(int x, int y);
void celtic_mouse_reshape(int width, int height);
void celtic_keyboard_down_function(unsigned char key, int x, int y);
void celtic_keyboard_up_function(unsigned char key, int x, int y);

// Builds the Celtic page once (the sketch page first), then runs GridweaveExamples.pxs.
void add_sketch_celtic_knot_objects();
// The page's buttons: panel actions (1, 2, 3 clear breaklines; 5 interlace and trace;
// 7 trace; 6, 9 copy; 8 dual) and grid actions (0 regular, 1 circular).
void celtic_panel_action(int action);
void celtic_grid_action(int action);
// The grid sliders moved: sizes below the least allowed (1 column and row; 3 sectors, 1
// ring) are raised to it, then the grid is built when its auto create is on.
void celtic_regular_slider_changed();
void celtic_circular_slider_changed();

// Enters the mode's callbacks, the page's actions and the designer's services.
void register_celtic_designer();
