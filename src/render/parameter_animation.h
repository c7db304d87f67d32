// Animations drawn inside the `animate` command: one named parameter swept from a start
// to an end value (linearly or geometrically, over seconds or steps), and flights of the
// view between stored key frames. Each frame is drawn at once with the frame routine;
// no window event is handled until the animation is over.
#pragma once
#include <csignal>
#include <optional>

#include "core/commands.h"
#include "core/interpreter.h"

namespace render {
// Set while an animation steps a parameter; its loop stops when this is cleared (the
// interrupt signals clear it, so it is a signal-safe flag).
extern volatile sig_atomic_t parameter_animation_running;

// The longest a parameter animation may run, in seconds (60 at start; `anim Tmax`).
extern double anim_time_limit;
}  // namespace render

constexpr int kKeyFrameCount = 108;
// One stored view: the first two rows of the view rotation, the translation, the
// scale and the tube radius.
struct KeyFrame {
    double row0[3];
    double row1[3];
    double translation[3];
    double vscale;
    double cyl_rad;
    int set;
};

namespace render {
// Playback of key frames follows the program clock (true at start) or advances by
// keyframe_time_increment per frame (after `anim tincr`).
extern bool keyframe_real_time;
extern double keyframe_time_increment;
// The line run after every key-frame frame; set in secure mode, it runs in secure mode.
extern std::optional<StoredLine> anim_frame_command;
}  // namespace render

// The key frame records, null until the first `anim keyframe`.
const KeyFrame* key_frames();

// Sweeps the parameter from FROM to TO, linearly or logarithmically (then both of one
// sign), in AMOUNT steps (more than 1, within the time limit) or AMOUNT seconds (at most
// the time limit); a bad amount is reported and nothing runs. With graphics only.
enum class AnimationSpan { steps, seconds };
void animate_parameter(const char* name, double from, double to, AnimationSpan span, double amount,
                       bool logarithmic);
// Stores the current view as key frame n (0 .. 107).
void store_key_frame(int n);
// Flies from key frame a to key frame b in the given number of seconds.
void tween_key_frames(int a, int b, double seconds);

// `animate,anim WORD ...`: keyframe, tween, tincr, command, or a parameter name.
DECLARE_COMMAND_HANDLER(animate_command);
void register_animation_commands();
