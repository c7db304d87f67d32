// Random demonstration scenes: each `Fun' changes the look of the current knot at random
// (mirror images and turns, drawing styles, tube waves, doubling or cabling, glow,
// colours, now and then a short animated show), all through named parameters and
// command lines, every draw from the program's generator.
#pragma once

namespace devtools {
// The knot material glows red (emission (1, 0, 0)) since a step switched it on.
extern int fun_emission_on;
}  // namespace devtools

// One demonstration step: the first and second words, the word count.
void fun_stuff(const char* first, const char* second, int word_count);
// Mirror images in x, y (and rarely z), now and then turns about the axes (about x and y
// only with the flag).
void fun_tweak_position(int flag);
void fun_tweak_colours();
// Switches the glow off when it is on; then switches it on one time in twenty.
void fun_tweak_emission();
// One draw u: with u < x additive blending over the clear function, otherwise the
// usual blending without it.
void fun_with_clear_function(double x);
// Six different numbers 1..49 in rising order (the hidden draw).
void fun_draw_numbers(int out[6]);
// Back to the start-up state (the glow flag).
void reset_fun();
