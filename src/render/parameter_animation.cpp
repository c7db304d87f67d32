/*
 * Runs animations as blocking loops inside one command: each pass works out a fraction of the way,
 * writes the parameter or the view state, and calls view_window_display before going on.
 * animate_command chooses between storing a view, flying between two stored views, setting the
 * playback pace or the per-frame command, and sweeping a parameter. A sweep is held to
 * anim_time_limit. A flight needs both of its key frames stored beforehand, and follows the
 * program clock until `anim tincr` switches it to a fixed increment.
 */
#include "render/parameter_animation.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "model/vector.h"
#include "render/frame.h"
#include "render/view.h"

using namespace render;

namespace render {
volatile sig_atomic_t parameter_animation_running = 0;
// Limits a sweep in two ways: a request for more seconds than this is refused outright, while a
// sweep by steps starts and is cut off once this much time has passed.
double anim_time_limit = 60.0;
bool keyframe_real_time = true;
double keyframe_time_increment = 0.0;
std::optional<StoredLine> anim_frame_command;
}  // namespace render

namespace {

constexpr const char* kTimeLimitMessage =
    "!Maximum time for animation exceeded (use `anim Tmax <<max time>>' to increase).";

// Allocated once, by the first store_key_frame, and never replaced, so the pointer from
// key_frames() stays good once it is not null.
std::unique_ptr<KeyFrame[]> key_frame_table;

bool key_frame_index_valid(int n) {
    if (n >= 0 && n < kKeyFrameCount) return true;
    report_message("!value outside permitted range");
    return false;
}

// The rotation whose columns are the stored rows and their cross product.
Matrix4 key_frame_rotation(const KeyFrame& k) {
    Matrix4 m;
    // store_key_frame saved rows of the column-major view matrix, so using them as columns gives
    // the transpose. tween_key_frames relies on this when it reads m[0..2] and m[4..6] back as
    // rows.
    matrix4_from_axes(m.data(), Point{k.row0[0], k.row0[1], k.row0[2]},
                      Point{k.row1[0], k.row1[1], k.row1[2]});
    return m;
}

void show_frame_command() {
    if (anim_frame_command)
        print_printf("will execute `%s' each animation frame\n", anim_frame_command->text.c_str());
    else
        print_output_text("no animation command set\n");
}

// Accepts a fraction such as 1/30, giving about 0.033 seconds, or else the plain number the caller
// has already parsed. Either way key-frame playback leaves the program clock; a rejected fraction
// changes nothing.
void set_time_increment(const char* word, double number) {
    float p = 0, q = 0;
    char rest = 0;
    // The final %c catches trailing text: `1/30` converts exactly two items, while `1/30x`
    // converts three and falls through to NUMBER.
    if (std::sscanf(word, "%f/%f%c", &p, &q, &rest) == 2) {
        if (p <= 0 || q <= 0) {
            report_message("!bad value for tincr");
            return;
        }
        keyframe_time_increment = p / q;  // formed in single precision
    } else {
        keyframe_time_increment = number;
    }
    keyframe_real_time = false;
    if (prm::verbose) print_printf("tincr set to %.3f seconds\n", keyframe_time_increment);
}

// The value at fraction h of the way, linearly or geometrically (sign: -1 when both
// ends were negative and the magnitudes are interpolated).
double animated_value(double from, double to, double h, bool logarithmic, double sign) {
    if (!logarithmic) return from + (to - from) * h;
    // From 1 to 100 the midpoint is 1 * 100^0.5 = 10. For -1 to -100 the caller passes 1, 100 and
    // sign -1, which gives -10.
    return sign * from * std::pow(to / from, h);
}

void set_animated_parameter(const char* name, int step, double h, double value) {
    if (prm::verbose > 2) print_printf("Step #%d (%.2f):  %s = %f\n", step, h, name, value);
    set_parameter_by_name(name, round_to_int(value), value);
    view_window_display();
}

}  // namespace

const KeyFrame* key_frames() { return key_frame_table.get(); }

void animate_parameter(const char* name, double from, double to, AnimationSpan span, double amount,
                       bool logarithmic) {
    // Kept for the message below, because a logarithmic sweep between negative ends flips the
    // signs of from and to.
    const double first = from, last = to;
    const double t0 = program_clock_now();
    const bool by_steps = span == AnimationSpan::steps;
    int steps = 0;
    double seconds = 0, budget = 0;
    if (by_steps) {
        steps = round_to_int(amount);
        // One step would make the divisor steps - 1 zero in the step loop.
        if (steps <= 1) {
            report_message("!Number of steps should be greater than 1.");
            return;
        }
        budget = anim_time_limit;
    } else {
        seconds = amount;
        if (seconds <= 0) {
            report_message("!Number of seconds should be positive.");
            return;
        }
        if (seconds > anim_time_limit) {
            report_message(kTimeLimitMessage);
            return;
        }
        budget = seconds;
    }
    double sign = 1;
    if (logarithmic) {
        // Zero is refused along with mixed signs: the geometric formula divides by from, and its
        // ratio must be positive for a fractional power.
        if (!((from > 0 && to > 0) || (from < 0 && to < 0))) {
            print_output_text("start and stop should be same sign for log.\n");
            return;
        }
        if (from < 0) {
            sign = -1;
            from = -from;
            to = -to;
        }
    }
    if (prm::verbose > 2) {
        print_printf("Animating %s ", name);
        print_output_text(logarithmic ? "logarithmically from " : "linearly from ");
        print_printf("%.3g to %.3g in ", first, last);
        if (by_steps)
            print_printf("%d steps.\n", steps);
        else
            print_printf("%.3f seconds.\n", seconds);
    }
    // Raised only after all the checks have passed, so a refused animation leaves the flag alone.
    parameter_animation_running = 1;
    const double end = t0 + budget;
    if (!by_steps) {
        int step = 1;
        // The fraction comes from the clock, so slow drawing gives fewer frames rather than a
        // longer sweep.
        for (double now = program_clock_now(); now <= end; now = program_clock_now(), step++) {
            const double h = (now - t0) / seconds;
            set_animated_parameter(name, step, h, animated_value(from, to, h, logarithmic, sign));
        }
    } else {
        for (int step = 1; step <= steps; step++) {
            // Tested between steps, so a step that has begun is finished even if it runs past the
            // limit.
            if (program_clock_now() > end) {
                report_message(kTimeLimitMessage);
                break;
            }
            // Both ends are hit exactly: 5 steps give h = 0, 0.25, 0.5, 0.75 and 1.
            const double h = (step - 1) / (double)(steps - 1);
            set_animated_parameter(name, step, h, animated_value(from, to, h, logarithmic, sign));
            if (!parameter_animation_running) break;
        }
    }
    parameter_animation_running = 0;
}

void store_key_frame(int n) {
    if (!key_frame_index_valid(n)) return;
    if (!key_frame_table) {
        // make_unique zeroes the array, so `set` is 0 in every slot until that slot is stored.
        key_frame_table = std::make_unique<KeyFrame[]>(kKeyFrameCount);
        print_printf("space for up to %d key frames allocated\n", kKeyFrameCount);
    }
    KeyFrame& k = key_frame_table[n];
    for (int i = 0; i < 3; i++) {
        // The matrix is column-major, so row 0 is at elements 0, 4, 8 and row 1 at 1, 5, 9. The
        // third row is left out because it is the cross product of these two.
        k.row0[i] = view_rotation_matrix[4 * i];
        k.row1[i] = view_rotation_matrix[4 * i + 1];
    }
    k.translation[0] = prm::trx;
    k.translation[1] = prm::try_;
    k.translation[2] = prm::trz;
    k.vscale = prm::vscale;
    k.cyl_rad = prm::cyl_rad;
    k.set = 1;
}

// Blends rotation, translation, scale and tube radius by the same fraction t. It overwrites the
// live view parameters, so the view stays where the last frame put it.
void tween_key_frames(int a, int b, double seconds) {
    if (!key_frame_table) {
        report_message("!no key frames set");
        return;
    }
    if (!key_frame_index_valid(a) || !key_frame_index_valid(b)) return;
    for (int n : {a, b}) {
        if (!key_frame_table[n].set) {
            report_formatted_int("!key frame #%d not set", n);
            return;
        }
    }
    const KeyFrame& ka = key_frame_table[a];
    const KeyFrame& kb = key_frame_table[b];
    const Matrix4 ma = key_frame_rotation(ka), mb = key_frame_rotation(kb);
    // Keeps the division by seconds below defined; the first frame then has t = 0 and shows key
    // frame a.
    if (seconds == 0) seconds = 1e-6;
    const double s0 = keyframe_real_time ? program_clock_now() : 0.0;
    const double end = s0 + seconds;
    // Stays NaN if no frame is drawn, as when seconds is negative and the loop ends before it
    // starts.
    double angle = NAN;
    // With a fixed increment time counts from 0: 2 seconds at 0.5 gives frames at 0, 0.5, 1, 1.5
    // and 2, however long each takes to draw.
    for (double time = s0; time <= end;) {
        const double t = (time - s0) / seconds;
        Matrix4 m;
        angle = interpolate_rotation_matrix(m, ma, mb, t);
        set_view_rotation_rows(Point{m[0], m[1], m[2]}, Point{m[4], m[5], m[6]});
        view_rotation_changed();
        prm::trx = lerp_scalar(ka.translation[0], kb.translation[0], t);
        prm::try_ = lerp_scalar(ka.translation[1], kb.translation[1], t);
        prm::trz = lerp_scalar(ka.translation[2], kb.translation[2], t);
        prm::vscale = lerp_scalar(ka.vscale, kb.vscale, t);
        prm::cyl_rad = lerp_scalar(ka.cyl_rad, kb.cyl_rad, t);
        prm::dirty = 1;
        view_window_display();
        // Read before the frame command runs, so in real time the time that command takes only
        // shows one frame later.
        time = keyframe_real_time ? program_clock_now() : time + keyframe_time_increment;
        if (anim_frame_command) run_stored_line(*anim_frame_command);
        if (!keyframe_real_time && keyframe_time_increment <= 0) break;  // time would stand still
    }
    if (prm::verbose > 1) print_printf("angle of rotation is %f degrees\n", angle * 180.0 / M_PI);
}

namespace {

// kParameter: any other first word names a parameter to animate
enum AnimateWord { kKeyframe, kTween, kTincr, kCommand, kParameter };
constexpr OptionRow<AnimateWord> kAnimateWords[] = {
    {"keyframe", kKeyframe}, {"tween", kTween}, {"tincr", kTincr}, {"command", kCommand}};

// `anim PARAM FROM TO N [log|linear]` and `anim Tmax [SECONDS]`: N an integer counts the
// steps, a real the seconds.
void animate_parameter_from_words(const CommandArgs& args) {
    const char* name = args.word(1);
    static constexpr OptionRow<bool> kTmax[] = {{"Tmax", true}};
    // Tested before the word count, since `anim Tmax` alone is a valid query while a sweep needs
    // four words.
    if (args.option(1, kTmax)) {
        if (args.count() >= 2) anim_time_limit = args.real(2);
        print_printf("Current Tmax is %.1f seconds.\n", anim_time_limit);
        return;
    }
    if (args.count() < 4) {
        report_message("!Too few parameters.");
        return;
    }
    static constexpr OptionRow<bool> kScales[] = {{"log", true}, {"linear", false}};
    bool logarithmic = false;
    if (args.count() >= 5) {
        const std::optional<bool> scale = args.option(5, kScales, "!Unknown option, choose from: log linear");
        if (!scale) return;
        logarithmic = *scale;
    }
    // The way the amount is written decides its unit: 10 means ten steps, 10.0 means ten seconds.
    const signed char kind = args.kind(4);
    if (kind != kKindInteger && kind != kKindReal) {
        report_message("!Bad data type for parameter.");
        return;
    }
    animate_parameter(name, args.real(2), args.real(3),
                      kind == kKindInteger ? AnimationSpan::steps : AnimationSpan::seconds, args.real(4),
                      logarithmic);
}

}  // namespace

COMMAND_HANDLER(animate_command) {
    switch (args.option(1, kAnimateWords).value_or(kParameter)) {
        // A missing number becomes -1, which store_key_frame reports as out of range instead of
        // overwriting slot 0.
        case kKeyframe: store_key_frame(args.count() >= 2 ? args.integer(2) : -1); return;
        case kTween: tween_key_frames(args.integer(2), args.integer(3), args.real(4)); return;
        case kTincr: set_time_increment(args.word(2), args.real(2)); return;
        case kCommand:
            // Without a further word the stored command is kept and only shown.
            if (args.count() >= 2) anim_frame_command = store_command_line(args.word(2));
            show_frame_command();
            return;
        default:
            if (core::graphics_on) animate_parameter_from_words(args);
            return;
    }
}

void register_animation_commands() { register_command("animate,anim", animate_command); }
