// Viewport objects: flat drawings laid over the view window.
#pragma once

// 0 none, else the kind of viewport objects drawn every frame.
extern int viewport_objects_mode;
void draw_viewport_objects();
