// The window of the proximity map: a square picture of the distance matrix, with the
// map's mouse and key handling.
#pragma once

// Gives the proximity map its window and its colour converters (at start-up).
void install_proximity_map_window();

// The window's callbacks, also for the tests.
void display_proximity_map();
void reshape_proximity_map(int width, int height);
void proximity_map_keyboard(unsigned char key, int x, int y);
void proximity_map_special(int key, int x, int y);
void proximity_map_mouse(int button, int state, int x, int y);
void proximity_map_drag(int x, int y);
