/*
 * Keeps the state that decides when and how the view window is redrawn. Settings are compared with
 * a stored copy to find changes, which are signalled through prm::dirty, and redisplay_if_dirty
 * turns that flag or prm::locdirty into a redisplay request. Other parts choose the buffers a
 * frame clears, save and restore one set of drawing settings, and run the display command with its
 * rate limit and timing ring. Command handlers are thin wrappers around plain functions, except
 * for display, which does its work in the handler.
 */
#include "render/drawing_state.h"

#include <GL/freeglut.h>

#include <cctype>
#include <cstdio>

#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "core/window_requests.h"
#include "render/drawing_functions.h"
#include "render/frame.h"
#include "render/materials.h"
#include "render/specials.h"
#include "render/view.h"

using namespace render;

namespace render {
int projection_4d_mode = 0;
}  // namespace render

void set_projection_4d_mode(int mode) { projection_4d_mode = mode; }
namespace render {
int drawing_bits_4d = 0;
}  // namespace render

// ---------------------------------------------------------------------------
// The dirt check

namespace {

// One compared setting: its value as a double, and the condition under which it is
// compared (null: always).
struct DirtSetting {
    double (*read)();
    bool (*compared)();
};

bool smooth_tubes_on() { return knot_drawing_mode & 0x1; }
bool force_arrows_on() { return knot_drawing_mode & 0x40; }
bool beads_on() { return knot_drawing_mode & 0x10; }
bool broken_set_on() { return broken_drawing != 0; }
bool flash_point_shown() { return show_mask & 0x40; }

// A lambda without captures converts to the plain function pointer in DirtSetting, so each entry
// reads the live variable at every check. The cast brings integers, masks and doubles to one
// comparable type.
#define DIRT_VALUE(expression) [] { return (double)(expression); }

// In comparison order; the last six only while their condition holds.
const DirtSetting dirt_settings[] = {
    {DIRT_VALUE(prm::trx), nullptr},
    {DIRT_VALUE(prm::try_), nullptr},
    {DIRT_VALUE(prm::vscale), nullptr},
    {DIRT_VALUE(prm::background), nullptr},
    {DIRT_VALUE(prm::twist), nullptr},
    {DIRT_VALUE(prm::hstart), nullptr},
    {DIRT_VALUE(prm::hincr), nullptr},
    {DIRT_VALUE(projection_4d_mode), nullptr},
    {DIRT_VALUE(prm::p4dsm), nullptr},
    {DIRT_VALUE(drawing_bits_4d), nullptr},
    {DIRT_VALUE(prm::saturation), nullptr},
    {DIRT_VALUE(prm::value), nullptr},
    {DIRT_VALUE(show_mask), nullptr},
    {DIRT_VALUE(prm::grmode), nullptr},
    {DIRT_VALUE(prm::vcn), nullptr},
    {DIRT_VALUE(prm::vcphi), nullptr},
    {DIRT_VALUE(prm::scmode), nullptr},
    {DIRT_VALUE(prm::ccmode), nullptr},
    {DIRT_VALUE(prm::cluster_radius), nullptr},
    {DIRT_VALUE(prm::vcA), nullptr},
    {DIRT_VALUE(knot_drawing_mode), nullptr},
    {DIRT_VALUE(prm::nsegments), nullptr},
    {DIRT_VALUE(prm::sradius), nullptr},
    {DIRT_VALUE(prm::cradius), nullptr},
    {DIRT_VALUE(prm::grmajor), nullptr},
    {DIRT_VALUE(prm::grminor), nullptr},
    {DIRT_VALUE(prm::grsize), nullptr},
    {DIRT_VALUE(prm::broff), broken_set_on},
    {DIRT_VALUE(prm::ncurve), smooth_tubes_on},
    {DIRT_VALUE(prm::flashpoint), flash_point_shown},
    {DIRT_VALUE(prm::fscale), force_arrows_on},
    {DIRT_VALUE(prm::ascale), force_arrows_on},
    {DIRT_VALUE(prm::bradius), beads_on},
};
#undef DIRT_VALUE

constexpr int kDirtSettingCount = sizeof dirt_settings / sizeof dirt_settings[0];
// The copy is matched to the table by index alone. Adding or removing an entry means changing this
// number as well.
static_assert(kDirtSettingCount == 33);

// All zero at start, so the first check finds dirt (the view scale is never 0 then).
double dirt_copy[kDirtSettingCount];
bool dirt_copy_taken = false;

}  // namespace

// Returns nonzero when a frame is needed. If no compared setting differs, the result is prm::dirty
// as it stands, so a flag raised elsewhere still counts; this function sets the flag but does not
// clear it.
int check_for_dirt() {
    bool same = dirt_copy_taken;
    for (int i = 0; same && i < kDirtSettingCount; i++) {
        const DirtSetting& s = dirt_settings[i];
        // A setting without effect on the picture is skipped: with mode bit 0x10 off, changing
        // bradius finds no dirt. Switching the bit on later changes knot_drawing_mode, which is
        // compared unconditionally, so the frame is redrawn then.
        if (s.compared && !s.compared()) continue;
        same = s.read() == dirt_copy[i];
    }
    if (same) return prm::dirty;
    prm::dirty = 1;
    if (prm::Debug > 3) print_output_text("check_for_dirt () finds dirt.\n");
    // All values are copied, also those whose condition is off, so the whole copy dates from the
    // same moment.
    for (int i = 0; i < kDirtSettingCount; i++) dirt_copy[i] = dirt_settings[i].read();
    dirt_copy_taken = true;
    return 1;
}

void redisplay_if_dirty() {
    // Runs first because it may raise prm::dirty, which the next line reads. Neither flag is
    // cleared here, so repeated calls go on asking for a redisplay while one stays set.
    check_for_dirt();
    if (prm::locdirty || prm::dirty) request_window_redisplay(kViewWindow);
}

// ---------------------------------------------------------------------------
// Frame clearing

namespace render {
int clear_colour_flag = 1;
int clear_depth_flag = 1;
int clear_after_navigation = 0;
}  // namespace render

// Derives the mask from the two flags and must run after either changes. Colour 0 and depth 1 give
// the depth bit alone; both 0 give an empty mask.
static void update_clear_mask() {
    frame_clear_mask =
        (clear_colour_flag ? GL_COLOR_BUFFER_BIT : 0) | (clear_depth_flag ? GL_DEPTH_BUFFER_BIT : 0);
}

void print_cleared_buffers() {
    print_output_text("Clearing these buffers: ");
    if (clear_colour_flag) print_output_text("colour buffer  ");
    if (clear_depth_flag) print_output_text("depth buffer");
    print_output_text("\n");
}

// Clears both buffers of the view window at once and asks for a new frame.
static void clear_view_window_now() {
    // glClear acts on the current OpenGL context, so the view window must be made current first.
    if (!core::graphics_on || !make_window_current(kViewWindow)) return;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    request_window_redisplay(kViewWindow);
}

// A first character that is a letter selects the letter form, and kind is then ignored; otherwise
// kind picks one of four combinations. Kinds outside 0 to 3 change no flag, and the numeric form
// leaves clear_after_navigation alone.
void set_frame_clear_mask(int kind, const char* letters) {
    if (letters && std::isalpha((unsigned char)letters[0])) {
        // read into copies: an unknown letter, or "A", leaves the settings as they were
        int colour = 0, depth = 0, after_navigation = 0;
        // Letters act from left to right on copies that start at 0, so a buffer not named is
        // switched off: "c" clears colour only and "cz" both. Order matters with n: "cn" ends with
        // neither buffer, "nc" with colour.
        for (const char* p = letters; *p; p++) {
            switch (*p) {
                case 'c':
                case 'f': colour = 1; break;
                case 'd':
                case 'z': depth = 1; break;
                case 'n': colour = depth = 0; break;
                case 't': after_navigation = 1; break;
                case 'A': clear_view_window_now(); return;
                default: report_message("!Unknown option."); return;
            }
        }
        clear_colour_flag = colour;
        clear_depth_flag = depth;
        clear_after_navigation = after_navigation;
    } else {
        switch (kind) {
            case 0: clear_colour_flag = clear_depth_flag = 1; break;
            case 1: clear_colour_flag = 0, clear_depth_flag = 1; break;
            case 2: clear_colour_flag = 1, clear_depth_flag = 0; break;
            case 3: clear_colour_flag = clear_depth_flag = 0; break;
            default: break;
        }
    }
    update_clear_mask();
}

// One argument is handed over both as a number and as a word, and set_frame_clear_mask decides
// which reading applies. Without arguments the current choice is printed.
COMMAND_HANDLER(clrfun_command) {
    if (!core::graphics_on) return;
    if (args.count() == 0)
        print_cleared_buffers();
    else
        set_frame_clear_mask(args.integer(1), args.word(1));
}

COMMAND_HANDLER(sbuffer_command) { set_double_buffering(0); }
COMMAND_HANDLER(dbuffer_command) { set_double_buffering(1); }

// ---------------------------------------------------------------------------
// The saved drawing settings

namespace {

// Holds a single saved set, so each save replaces the one before.
struct SavedDrawingState {
    bool taken = false;
    double trx, try_, par[6], vscale;
    unsigned int mode;
    double cradius, sradius, bradius;
    int nsegments, ncurve;
    Matrix4 rotation;
    int vcn;
    double vcA, saturation, hstart, hincr, value;
    int background, verbose, silent;
    double broff;
    // Empty when the state was saved without graphics; a restore then leaves the drawing function
    // alone.
    char drawing_function[kDrawingFunctionNameSize];
};

SavedDrawingState saved_drawing_state{};

// Copies every saved setting from `from` to `to` (one list serves both directions).
template <typename F>
void for_each_saved_setting(SavedDrawingState& s, F copy) {
    // The copy callback receives the saved slot first and the live variable second, and its
    // assignment sets the direction. A setting added to this list needs a member in
    // SavedDrawingState and is then both saved and restored.
    double* pars[6] = {&prm::par0, &prm::par1, &prm::par2, &prm::par3, &prm::par4, &prm::par5};
    copy(s.trx, prm::trx);
    copy(s.try_, prm::try_);
    for (int i = 0; i < 6; i++) copy(s.par[i], *pars[i]);
    copy(s.vscale, prm::vscale);
    copy(s.mode, knot_drawing_mode);
    copy(s.cradius, prm::cradius);
    copy(s.sradius, prm::sradius);
    copy(s.bradius, prm::bradius);
    copy(s.nsegments, prm::nsegments);
    copy(s.ncurve, prm::ncurve);
    copy(s.rotation, view_rotation_matrix);
    copy(s.vcn, prm::vcn);
    copy(s.vcA, prm::vcA);
    copy(s.saturation, prm::saturation);
    copy(s.hstart, prm::hstart);
    copy(s.hincr, prm::hincr);
    copy(s.value, prm::value);
    copy(s.background, prm::background);
    copy(s.verbose, prm::verbose);
    copy(s.silent, prm::silent);
    copy(s.broff, prm::broff);
}

}  // namespace

void save_restore_drawing_state(int restore) {
    SavedDrawingState& s = saved_drawing_state;
    if (!restore) {
        for_each_saved_setting(s, [](auto& slot, auto& live) { slot = live; });
        s.drawing_function[0] = 0;
        if (core::graphics_on)
            std::snprintf(s.drawing_function, sizeof s.drawing_function, "%s", drawing_function_name);
        s.taken = true;
        return;
    }
    // Before the first save the slots hold zeros, and restoring them would set the view scale,
    // among others, to 0.
    if (!s.taken) return;
    for_each_saved_setting(s, [](auto& slot, auto& live) { live = slot; });
    // The matrix was overwritten directly, so this call has to come after the copying.
    view_rotation_changed();
    if (core::graphics_on && s.drawing_function[0]) select_drawing_function(s.drawing_function);
}

COMMAND_HANDLER(parsave_command) { save_restore_drawing_state(0); }
COMMAND_HANDLER(parrestore_command) { save_restore_drawing_state(1); }

// ---------------------------------------------------------------------------
// `display`

namespace render {
// Shortest wait per display command, in units of the program clock; a value of 0 or less switches
// the wait off.
double display_min_interval = -1;
double display_last_time = -1;
double display_intervals[kDisplayIntervalCount] = {};
int display_ring_index = 0;
int display_refresh_counter = 0;
}  // namespace render

NamedRegistry<void (*)()>& display_command_words() {
    // Built on the first call, so words can be registered during static initialisation whatever
    // the order of the source files.
    static NamedRegistry<void (*)()> words;
    return words;
}

// The registered word the option abbreviates, or null.
static void (*display_word_action(const char* option))() {
    // When an abbreviation fits several words, the first in the registry's item order wins.
    for (const auto& item : display_command_words().items())
        if (is_abbreviation_of(option, item.name.c_str())) return item.entry;
    return nullptr;
}

// A frame of the view window now, with drawing switched on for it.
static void draw_view_window_forced() {
    const int saved = prm::Drawing;
    prm::Drawing = 1;
    view_window_display();
    prm::Drawing = saved;
}

static void print_display_rates() {
    // Values appear in slot order, six to a row, not in order of time: the oldest is at
    // display_ring_index. A slot not yet filled holds 0 and prints as infinity.
    for (int i = 0; i < kDisplayIntervalCount; i++) {
        print_printf("%.3f ", 1.0 / display_intervals[i]);
        if (i % 6 == 5) print_output_text("\n");
    }
}

COMMAND_HANDLER(display_command) {
    if (!core::graphics_on) return;
    const double started = program_clock_now();
    // A busy wait measured from the start of this command, not from the previous frame. With a
    // limit of 25 each call takes at least 1/25 = 0.04, including calls that only change an
    // option.
    if (display_min_interval > 0)
        while (program_clock_now() - started < display_min_interval) {
        }
    const double now = program_clock_now();
    // The interval runs between successive display commands, wait included, and the index wraps so
    // that the newest value replaces the oldest.
    display_intervals[display_ring_index] = now - display_last_time;
    display_last_time = now;
    display_ring_index = (display_ring_index + 1) % kDisplayIntervalCount;

    const char* option = words[1];
    if (nargs == 0) {
        view_window_display();
    } else if (nargs == 1) {
        // The order sets the priority: query comes before the registered words, and these come
        // before aug6. An option that matches nothing still draws a frame, even with prm::Drawing
        // off.
        if (is_abbreviation_of(option, "query")) {
            print_display_rates();
            view_window_display();
        } else if (auto action = display_word_action(option)) {
            action();
        } else if (is_abbreviation_of(option, "aug6")) {
            print_output_text("august 6\n");
            prm::locdirty = prm::dirty = 1;
            request_window_redisplay(kViewWindow);
        } else {
            draw_view_window_forced();
        }
    } else if (nargs == 2) {
        switch (match_option(option, {"limit", "refresh"})) {
            case 0:  // limit: a rate of 0 or less means no limit
                display_min_interval = doubles[1] > 0 ? 1.0 / doubles[1] : -1;
                break;
            case 1: {  // refresh
                // Raising values below 1 to 1 keeps the remainder from dividing by zero. With 3,
                // requests go out at counter values 0, 3, 6; the counter runs on between commands,
                // even if the number changes.
                const int every = ints[1] < 1 ? 1 : ints[1];
                if (display_refresh_counter % every == 0) request_window_redisplay(kViewWindow);
                display_refresh_counter++;
                break;
            }
            default: break;
        }
    }
}

// ---------------------------------------------------------------------------
// `nonprop`

void set_nonproportional_scale(int count, double x, double y, double z) {
    if (count == 0) {
        print_printf("Current non-proportional scaling: (%.3f, %.3f, %.3f).\n", nonprop_scale.x,
                     nonprop_scale.y, nonprop_scale.z);
        return;
    }
    // The scale is not among the compared dirt settings, so the flag has to be raised by hand for
    // the change to show.
    nonprop_scale = Point{x, y, z};
    prm::dirty = 1;
}

// Sets the neutral scale without raising prm::dirty, so this call alone asks for no new frame.
void reset_frame_settings() { nonprop_scale = Point{1, 1, 1}; }

COMMAND_HANDLER(nonproportional_scale_command) {
    set_nonproportional_scale(nargs, doubles[0], doubles[1], doubles[2]);
}

void reset_display_min_interval() { display_min_interval = -1.0; }
