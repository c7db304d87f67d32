// The embedded Lua engine as the rest of the program sees it.
#pragma once

// Appends printed text to the innermost Lua output capture.
void append_to_output_capture(const char* text);
// In Lua line mode every typed line runs here.
void run_lua_mode_line(const char* line);
// Offers a special key (its name, its GLUT code, the mouse position) to the Lua
// keyboard function; true when Lua consumed it.
bool call_lua_special_key_func(const char* key_name, int key_code, int x, int y);
// The reset hook of the Lua engine: clears the four forwarding flags and the relax, draw
// and resize hooks.
void reset_lua();
// Calls the Lua resize function, when one is set, with the view window's new size.
void lua_resize_hook(int width, int height);

// The view window's events, offered to the Lua functions __mouseFunc,
// __mouseMotionFunc, __mousePassiveMotionFunc and __keyboardFunc while mousePX and
// keyboardPX forward them; true when Lua consumed the event (y from the bottom for the
// mouse, as the window reports it for keys).
bool lua_Mouse(int x, int y, int button, int state);
bool lua_MouseMotion(int x, int y);
void lua_MousePassiveMotion(int x, int y);
bool call_lua_keyboard_func(unsigned char key, bool down, int x, int y);
