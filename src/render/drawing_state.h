// The redraw protocol and the frame settings: the dirt check that notices changed
// drawing settings (declared in frame.h with the frame it serves), one saved copy of
// the drawing settings, the buffers cleared each frame, single and double buffering,
// the immediate redisplay with its frame-rate limiter, and the per-axis scale.
#pragma once

#include "core/commands.h"
#include "core/registry.h"
#include "model/vector.h"

namespace render {
// Flags behind frame_clear_mask (frame.h): the colour and the depth buffer are cleared
// every frame; with clear_after_navigation a mouse navigation in the view window
// clears both at the next frame.
extern int clear_colour_flag;
extern int clear_depth_flag;
extern int clear_after_navigation;
}  // namespace render

// The immediate redisplay: the least time between two frames of `display` (negative:
// no limit), the time of the last one, the last 30 intervals (a ring) and the call
// counter of `display refresh`.
constexpr int kDisplayIntervalCount = 30;
namespace render {
extern double display_min_interval;
extern double display_last_time;
extern double display_intervals[kDisplayIntervalCount];
extern int display_ring_index;
extern int display_refresh_counter;

// The drawing settings of the four-dimensional scene: the projection mode from four to
// three dimensions and the drawing bits. The four-dimensional subsystem sets them; the
// dirt check compares them.
extern int projection_4d_mode;
extern int drawing_bits_4d;
}  // namespace render
void set_projection_4d_mode(int mode);

// Words of `display` that other subsystems answer ("celtic": the Celtic designer), in
// registration order; an option that abbreviates one runs its function. They are
// matched after "query" and before "aug6".
NamedRegistry<void (*)()>& display_command_words();

// 0 saves the drawing settings into the one slot, 1 restores them (and, with
// graphics, the drawing set saved with them). A restore before any save changes nothing.
void save_restore_drawing_state(int restore);
// The per-axis scale of the view: with no numbers prints it, otherwise takes x, y, z.
void set_nonproportional_scale(int count, double x, double y, double z);
// The defaults of the frame settings that `reset` restores: the per-axis scale.
void reset_frame_settings();

// The command words of these settings.
DECLARE_COMMAND_HANDLER(clrfun_command);
DECLARE_COMMAND_HANDLER(sbuffer_command);
DECLARE_COMMAND_HANDLER(dbuffer_command);
DECLARE_COMMAND_HANDLER(display_command);
DECLARE_COMMAND_HANDLER(parsave_command);
DECLARE_COMMAND_HANDLER(parrestore_command);
DECLARE_COMMAND_HANDLER(nonproportional_scale_command);

// Redisplays at any rate.
void reset_display_min_interval();
