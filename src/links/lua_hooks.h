// What the Lua engine offers the windows and what it asks of the subsystems beside it.
#pragma once

namespace links {
// The event forwarding that mousePX and keyboardPX switch on (all off at start and
// after `reset').
extern bool lua_forward_passive_motion, lua_forward_motion, lua_forward_mouse, lua_forward_keyboard;
// Installs (true) or removes the view window's passive-motion handler that forwards to
// Lua; null until the windows provide it.
extern void (*set_lua_passive_motion_forwarding)(bool on);
// The hand-tracking device's fingertips: mode 0 returns their count, mode 1 fills the
// next one's position; null means none.
extern int (*fingertip_hook)(int mode, double* out);
}  // namespace links
