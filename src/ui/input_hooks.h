// Slots through which a scripting engine above the windows sees the user's input and
// reaches the subsystems beside it: set at start-up by the registration function of the
// subsystem that offers the service, null while there is none.
#pragma once

namespace ui {
// Offered every special key first (its name, its GLUT code, the mouse position);
// true when it consumed the key, which then does nothing else.
extern bool (*special_key_hook)(const char* key_name, int key_code, int x, int y);
// Offered every key press (down) and release of the view window but Escape first (by
// the editing keys), with the mouse position; true when it consumed the key.
extern bool (*view_key_hook)(unsigned char key, bool down, int x, int y);
// Called with the view window's new size whenever the view window changes size.
extern void (*view_resize_hook)(int width, int height);
// Adds an EOBJ object description to the scenery (the Lua function sceneryPX); the
// scenery fills it.
extern void (*scenery_from_text)(const char* text, int flags);
}  // namespace ui
