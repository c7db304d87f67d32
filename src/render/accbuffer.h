// The accumulation-buffer effect: each frame is blended into a running image (the
// image multiplied by a decay, the new frame added with a weight, the result shown),
// so that moving knots leave fading trails. Either OpenGL's accumulation buffer does
// the work ("hardware") or the program's own buffer in main memory ("software", the
// default, for visuals without an accumulation buffer). The three operations are slots
// that point at one implementation or the other, so the per-frame step is the same.
#pragma once

#include <cstdint>
#include <vector>

namespace render {
// 1 while each frame ends with the accumulation step; 0 at start.
extern int accumulation_on;
// The buffer has been cleared since accumulation was switched on.
extern bool accumulation_cleared;
// Which implementation is installed (false: software).
extern bool hardware_accumulation;
// The factors of the step: the decay of the running image, the weight of the new
// frame and the factor of the result (printed as decay, accum and return).
extern double accum_decay, accum_weight, accum_return;
// Window depth of the raster position at which the software result is drawn.
extern double accum_depth;

// The operation slots: glClearAccum, glClear and glAccum, or their software
// counterparts.
extern void (*accum_clear_value_op)(float r, float g, float b, float a);
extern void (*accum_clear_op)(unsigned int mask);
extern void (*accum_op)(unsigned int operation, float value);
}  // namespace render

// The software buffer: one RGBA float quadruple and one packed 32-bit pixel per pixel
// of the view window, and the pixel count they were allocated for.
struct SoftwareAccumulation {
    int width = 0, height = 0;
    int pixel_count = 0;
    std::vector<float> sums;
    std::vector<uint32_t> pixels;
    float clear_value[4] = {0, 0, 0, 0};
    // A multiply not yet carried out: the buffer's values are the sums times this.
    float pending_scale = 1.0f;
};
namespace render {
extern SoftwareAccumulation software_accumulation;
}  // namespace render

// Sizes the software buffer for width x height pixels: nothing happens when the pixel
// count is the one allocated; otherwise both arrays are allocated anew, the sums zeroed
// (under `Debug` the new count is printed).
void size_software_accumulation(int width, int height);
// The same for the view window's current size.
void size_software_accumulation_to_view();

// The software counterpart of glAccum for GL_ACCUM (read the window's pixels and add
// them times value), GL_MULT (multiply every sum) and GL_RETURN (pack the sums times
// value, rounded and clamped, and draw them into the window). Without graphics nothing
// is read or drawn: GL_ACCUM adds the pixel array as it stands and GL_RETURN only packs
// it. Any other operation prints "pxAccum(): impossible situation" to standard error.
void pxAccum(unsigned int operation, float value);

// The per-frame step, at the end of a frame while accumulation_on.
void accumulate_frame();
// Clear value 0, the buffer cleared, marked cleared.
void clear_accumulation();
// Accumulation off with every factor 1 and the clear value 0 (what `reset` does); the
// implementation and accum_depth stay.
void accumulation_buffer_off();
