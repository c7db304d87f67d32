/*
 * Blends successive rendered frames into running RGBA sums and draws the weighted result back to
 * the window, for trails and frame averaging. Clearing, setting the clear value and accumulating
 * go through three function pointers, so the per-frame step runs unchanged on GL's own
 * accumulation buffer or on a float array in memory. A frame is decayed, added and returned, in
 * that order, with factors held in globals that the console command edits. In the software path a
 * decay is only noted as a pending scale, which later operations must take into account when they
 * read the sums.
 */
#include "render/accbuffer.h"

#include <GL/freeglut.h>

#include <algorithm>

#include "core/commands.h"
#include "core/conditions.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/utilities.h"
#include "core/window_requests.h"
#include "model/vector.h"
#include "render/camera.h"
#include "render/image_readers.h"
#include "render/view.h"

using namespace render;

namespace render {
int accumulation_on = 0;
// Set by clear_accumulation and reset by the command's "on", so that the next accumulated frame
// starts from a cleared buffer.
bool accumulation_cleared = false;
bool hardware_accumulation = false;
double accum_decay = 1.0, accum_weight = 1.0, accum_return = 1.0;
double accum_depth = 0.0;
SoftwareAccumulation software_accumulation;
}  // namespace render

// ---------------------------------------------------------------------------
// The two implementations of the three operations

static void hardware_clear_value(float r, float g, float b, float a) {
    if (core::graphics_on) glClearAccum(r, g, b, a);
}
static void hardware_clear(unsigned int mask) {
    if (core::graphics_on) glClear(mask);
}
static void hardware_accum(unsigned int operation, float value) {
    if (core::graphics_on) glAccum(operation, value);
}

static void software_clear_value(float r, float g, float b, float a) {
    float* v = software_accumulation.clear_value;
    v[0] = r, v[1] = g, v[2] = b, v[3] = a;
}

// Every quadruple of sums becomes the clear value; the mask is not looked at.
static void software_clear(unsigned int) {
    SoftwareAccumulation& s = software_accumulation;
    // The sums are overwritten outright, so a decay still pending must be dropped: with 0.5 left
    // over, a clear value of 0.8 would read back as 0.4.
    s.pending_scale = 1.0f;
    float* sums = s.sums.data();
    for (int i = 0; i < s.pixel_count; i++)
        for (int c = 0; c < 4; c++) sums[4 * i + c] = s.clear_value[c];
}

namespace render {
// These defaults agree with hardware_accumulation being false; the three pointers and that flag
// have to change together, because sizing the software buffer depends on the flag.
void (*accum_clear_value_op)(float, float, float, float) = software_clear_value;
void (*accum_clear_op)(unsigned int) = software_clear;
void (*accum_op)(unsigned int, float) = pxAccum;
}  // namespace render

static void install_hardware_operations() {
    accum_clear_value_op = hardware_clear_value;
    accum_clear_op = hardware_clear;
    accum_op = hardware_accum;
    hardware_accumulation = true;
}

static void install_software_operations() {
    accum_clear_value_op = software_clear_value;
    accum_clear_op = software_clear;
    accum_op = pxAccum;
    hardware_accumulation = false;
}

// ---------------------------------------------------------------------------
// The software buffer

void size_software_accumulation(int width, int height) {
    SoftwareAccumulation& s = software_accumulation;
    s.width = std::max(width, 0);
    s.height = std::max(height, 0);
    const int count = s.width * s.height;
    if (count == s.pixel_count) return;
    // fresh arrays: the old image belongs to another window size
    std::vector<float>(4 * (size_t)count, 0.0f).swap(s.sums);
    s.pending_scale = 1.0f;
    // Swapping with a temporary frees the old storage at the end of the statement, whereas assign
    // could keep the larger capacity after the window shrinks.
    std::vector<uint32_t>((size_t)count, 0u).swap(s.pixels);
    s.pixel_count = count;
    if (prm::Debug) print_printf("allocated %d numpix for software accumulation buffer\n", count);
}

void size_software_accumulation_to_view() {
    int width = 0, height = 0;
    get_window_size(kViewWindow, &width, &height);
    size_software_accumulation(width, height);
}

// sums := sums x pending scale + byte / 255 x value, channel by channel (the bytes lie
// in memory as R, G, B, A): the multiply of a decay goes along with the next
// accumulate, in one pass over the buffer.
static void add_pixels(float value) {
    // For example, a sum of 0.4 with pending scale 0.5, a byte of 255 and value 0.5 gives 0.4 x
    // 0.5 + 0.5 = 0.7.
    SoftwareAccumulation& s = software_accumulation;
    const float factor = value / 255.0f, scale = s.pending_scale;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(s.pixels.data());
    float* sums = s.sums.data();
    const size_t n = 4 * (size_t)s.pixel_count;
    if (scale == 1.0f) {
        for (size_t i = 0; i < n; i++) sums[i] += bytes[i] * factor;
    } else {
        for (size_t i = 0; i < n; i++) sums[i] = sums[i] * scale + bytes[i] * factor;
    }
    // The decay is now folded into the sums; leaving the factor in place would apply it a second
    // time at the next read.
    s.pending_scale = 1.0f;
}

// The stored sums times pending_scale are the buffer's values; a multiply only scales
// that factor.
static void multiply_sums(float value) { software_accumulation.pending_scale *= value; }

// One channel of the result: sum x value x 255 rounded (halves away from zero, which
// for the non-negative values left after the clamp is adding one half) into 0..255.
static inline uint32_t channel_byte(float sum, float scale) {
    // Clamping before rounding keeps the result at 255 or less, so a channel cannot spill into its
    // neighbour's bits when shifted. A sum of 0.5 with scale 255 gives 127.5, which becomes 128.
    const float x = std::clamp(sum * scale, 0.0f, 255.0f);
    return (uint32_t)(x + 0.5f);
}

static void pack_sums(float value) {
    // Overwrites the frame that was read into the pixel array, so add_pixels has to have used it
    // already. The sums and the pending scale are only read here, and returning twice with the
    // same value packs the same image.
    SoftwareAccumulation& s = software_accumulation;
    const float scale = value * s.pending_scale * 255.0f;
    const float* sums = s.sums.data();
    uint32_t* pixels = s.pixels.data();
    const int rs = pixel_red_shift, gs = pixel_green_shift, bs = pixel_blue_shift, as = pixel_alpha_shift;
    for (int i = 0; i < s.pixel_count; i++) {
        const float* q = sums + 4 * i;
        pixels[i] = channel_byte(q[0], scale) << rs | channel_byte(q[1], scale) << gs |
                    channel_byte(q[2], scale) << bs | channel_byte(q[3], scale) << as;
    }
}

// The packed result drawn with its lower left corner at window (0, 0), at accum_depth.
static void draw_packed_pixels() {
    SoftwareAccumulation& s = software_accumulation;
    if (s.pixel_count == 0) return;
    // the raster position goes through GL's current model-view, whatever it is now
    view_matrices_stale = 2;
    // glRasterPos transforms its argument by the current matrices, so the window corner is first
    // taken back through them. If the resulting point falls outside the clip volume, GL marks the
    // raster position invalid and glDrawPixels draws nothing.
    Point corner;
    unproject_from_window(corner, Point{0, 0, accum_depth});
    glRasterPos3d(corner.x, corner.y, corner.z);
    glDrawPixels(s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, s.pixels.data());
    // the conversions of the link need the model transform again
    view_matrices_stale = 1;
}

void pxAccum(unsigned int operation, float value) {
    SoftwareAccumulation& s = software_accumulation;
    switch (operation) {
        case GL_ACCUM:
            // Without graphics the read is skipped, and add_pixels still runs on whatever the
            // pixel array already holds.
            if (core::graphics_on && s.pixel_count > 0) {
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                glFinish();
                glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, s.pixels.data());
            }
            add_pixels(value);
            break;
        case GL_RETURN:
            pack_sums(value);
            if (core::graphics_on) draw_packed_pixels();
            break;
        case GL_MULT: multiply_sums(value); break;
        default: write_text(stderr, "pxAccum(): impossible situation\n"); break;
    }
}

// ---------------------------------------------------------------------------
// The step and the switches

void clear_accumulation() {
    // The value has to be set first, since the clear that follows fills the buffer with the value
    // stored at that moment.
    accum_clear_value_op(0, 0, 0, 0);
    accum_clear_op(GL_ACCUM_BUFFER_BIT);
    accumulation_cleared = true;
}

void accumulate_frame() {
    if (!hardware_accumulation) size_software_accumulation_to_view();
    if (!accumulation_cleared) clear_accumulation();
    if (core::graphics_on) {
        glFlush();
        // Both kinds of accumulation take their pixels from the selected read buffer, so the
        // finished frame must still be in the back buffer, before the swap.
        glReadBuffer(GL_BACK);
    }
    // A decay of 1 or more skips the multiply, and the sums then grow by each frame's full weight.
    // With decay 0.9 and weight 0.1, a steady white frame gives 0.1, 0.19, 0.271 and so on towards
    // 1.
    if (accum_decay < 1) accum_op(GL_MULT, (float)accum_decay);
    accum_op(GL_ACCUM, (float)accum_weight);
    accum_op(GL_RETURN, (float)accum_return);
}

// Also puts the factors back to their neutral values, unlike the command's "off", which drops the
// switch and keeps the settings.
void accumulation_buffer_off() {
    accum_decay = 1;
    accum_clear_value_op(0, 0, 0, 0);
    accum_weight = 1;
    accum_return = 1;
    accumulation_on = 0;
}

// ---------------------------------------------------------------------------
// The command

static COMMAND_HANDLER(accbuffer_command) {
    if (!core::graphics_on) return;
    if (nargs < 1) {
        print_printf("using %sware accumulation buffer\n", hardware_accumulation ? "hard" : "soft");
        print_printf("accbuff decay %f\naccbuff accum %f\naccbuff return %f\n", accum_decay, accum_weight,
                     accum_return);
        return;
    }
    // The matched index is compared with these enumerators, so their order must follow the word
    // list below.
    enum { kDepth, kOn, kOff, kClear, kDecay, kAccum, kReturn, kHardware, kSoftware };
    const int option = match_option(
        words[1], {"depth", "on", "off", "clear", "decay", "accum", "return", "hardware", "software"});
    if (option < 0) {
        report_formatted("!unknown option `%s'", words[1]);
        return;
    }
    const bool valued = nargs >= 2;
    // Handled before the window is made current, as it touches only a number.
    if (option == kDepth) {
        if (valued) accum_depth = doubles[1];
        print_printf("current depth is %f\n", accum_depth);
        return;
    }
    make_window_current(kViewWindow);
    if (!hardware_accumulation) size_software_accumulation_to_view();
    switch (option) {
        case kOn:
            accumulation_on = 1;
            // The clear is put off to the next accumulated frame, which finds this flag down.
            accumulation_cleared = false;
            break;
        case kOff: accumulation_on = 0; break;
        case kClear:
            if (accumulation_on) clear_accumulation();
            break;
        case kDecay:
            if (valued) accum_decay = doubles[1];
            break;
        case kAccum:
            if (valued) accum_weight = doubles[1];
            break;
        case kReturn:
            if (valued) accum_return = doubles[1];
            break;
        case kHardware:
            // Refused before the pointers change, so the implementation in use stays in force.
            if (!core::hardware_accumulation_buffer) {
                report_message("!graphics has no hardware accumulation buffer");
                return;
            }
            install_hardware_operations();
            // Comes after the switch so that it clears the newly chosen buffer, which holds
            // nothing of the image built up in the other one.
            clear_accumulation();
            break;
        case kSoftware:
            install_software_operations();
            clear_accumulation();
            break;
        default: break;
    }
}

void register_accbuffer_commands() {
    register_command("accbuffer,accbuff,accb", accbuffer_command);
    // The condition reads the global whenever it is evaluated, so it follows later changes of the
    // switch.
    add_if_condition_word(
        "accbuffon", 4, [] { return accumulation_on != 0; }, 210);
}
