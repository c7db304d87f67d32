// The view window's frame: the display routine that draws one frame of the scene,
// the one-time OpenGL set-up of the window, the redraw check, and the frame clearing
// and buffering settings. The frame routine is both the display callback and a
// function any command calls to draw a frame at once (animations, exports, profiling,
// relaxation runs); without graphics it still runs the scene through the drawing
// hooks, which is how exports work without windows.
#pragma once

#include "core/registry.h"
#include "model/vector.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"

namespace render {
// GL clear bits used at the start of each frame (colour 0x4000, depth 0x100).
extern unsigned int frame_clear_mask;
// One full clear (colour and depth) at the next frame.
extern int clear_all_next_frame;
}  // namespace render
void set_clear_all_next_frame(int on);
namespace render {
// 1: frames are drawn into the back buffer and end with a swap; 0: front buffer and a flush.
extern int double_buffered;
// Set during the camera flight: the frame leaves out translation, rotation and scale.
extern char model_transform_off;
// Per-axis factors of the view scale, each multiplied by `vscale`; (1, 1, 1) at start.
extern Point nonprop_scale;
// The scene function chosen by the display mode (draw_knot by default).
extern void (*scene_drawer)();
// Passes of the glowing display (22 at start).
extern int multipass_draw_count;
// OpenGL errors reported so far.
extern int gl_error_count;
// Text buffers refilled every frame with the current crossing code (null when unused).
extern char* live_dt_code_buffer;
extern void* live_crossing_info_buffer;
}  // namespace render

// ---------------------------------------------------------------------------
// The steps of a frame
//
// A frame of the view window runs the frame-start listeners, clears the buffers,
// pushes the model transform, runs the scene parts, pops it and runs the overlays.
// The scene parts and the overlays are ordered by the ranks below, whatever the order
// of registration: this file registers its own when a list is first used, the
// subsystems that own the others from their registration functions. Each part checks
// its own switch.

// Ranks of the scene parts, drawn in the model transform.
enum FrameSceneRank {
    kFrameDnaBefore = 10,  // dna: before the scene
    kFrameScene = 20,      // scene_drawer
    kFrameSilhouette = 30,
    kFrameDnaAfter = 40,  // dna: after the scene
    kFrameSpecials = 50,
    kFrameViewportObjects = 60,
    kFrameDlaCluster = 70,     // construct
    kFrameSelectOverlay = 80,  // ui: the select-mode highlight
    kFrameScenery = 90,        // scenery
    kFrameBlocks = 100,        // scenery
};
// Ranks of the overlays, drawn after the model transform is popped.
enum FrameOverlayRank {
    kOverlaySpecials = 10,
    kOverlayTxt = 20,          // ui: the text objects
    kOverlayScalarPlot = 25,   // scenery: the scalar plot
    kOverlayTextStrings = 30,  // the screen strings of `string`
};

ListenerList<>& frame_scene_parts();
ListenerList<>& frame_overlays();
// Run before the scene of every frame (the glowing display's too, and without
// graphics; not for the stereo frames, which draw their own).
ListenerList<>& frame_start_listeners();
// Run first in init_graphics, before any OpenGL state is set.
ListenerList<>& graphics_init_listeners();

// Multiplies the current matrix by the model transform: translation, view rotation and
// the per-axis scale of the view (graphics only).
void apply_model_transform();
// Ends a frame: a buffer swap when double-buffered, else a flush (graphics only).
void finish_frame_buffers();

// Sets the initial OpenGL state of the view window (current when called); start-up
// calls it once, right after the window opened, and only with graphics.
void init_graphics();
// Compares the drawing settings with the copy taken at the last check; when any
// differs sets `dirty` and takes a new copy. Returns `dirty`.
int check_for_dirt();
// Posts a redisplay of the view window when dirty or locdirty is set (after the dirt check).
void redisplay_if_dirty();
// Chooses the buffers cleared each frame: by letters (c or f colour, d or z depth,
// n none, t both after a mouse navigation; A clears the view window once and keeps
// the choice) when the word begins with a letter, else by kind (0 both, 1 depth,
// 2 colour, 3 none). An unknown letter reports "!Unknown option." and keeps the choice.
void set_frame_clear_mask(int kind, const char* letters);
// "Clearing these buffers: " and the buffers chosen.
void print_cleared_buffers();
void set_double_buffering(int on);
// The default drawing-hook table (drawing_hooks.h); kept under this name for start-up.
void install_default_drawing_hooks();
// glClearColor from a packed 0xAABBGGRR colour, only when it differs from the last one.
void set_clear_colour_cached(unsigned int packed);

// Draws one frame now; returns at once while the parameter `Drawing` is 0.
void view_window_display();
// The view window's display callback (the same frame).
void display_view_window();
// The display of the "glowing" mode: the scene drawn multipass_draw_count times with
// `cyl-rad` growing geometrically from 0.06 to 3 times its value, restored afterwards.
void glowing_display();
// `cyl-rad` of pass i of n of the glowing display for the starting radius r0.
double glowing_pass_radius(int i, int n, double r0);
// Reports one pending OpenGL error with the label of the calling place.
void check_gl_error(const char* where);
// Stores (or clears with null) the two live crossing-code buffers.
void set_live_dt_code_buffer(char* buffer);
void set_live_crossing_info_buffer(void* buffer);

// The model transform applies again.
void reset_model_transform_switch();
