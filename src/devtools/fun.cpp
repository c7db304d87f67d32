/*
 * Changes the look of the current knot by chance: each step makes a chain of random draws, and
 * those that hit set parameters or run command lines. The order of the draws is part of the
 * result, since they come from one generator and later steps overwrite what earlier ones set. Two
 * words, known here by their hashes, turn a step into nothing or into a draw of numbers. The rarer
 * branches draw frames and wait, so the command can hold the program for several seconds.
 */
#include "devtools/fun.h"

#include <algorithm>
#include <cstdint>

#include "construct/reflect.h"
#include "construct/rigid_motions.h"
#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "core/utilities.h"
#include "render/component_colours.h"
#include "render/drawing_state.h"
#include "render/frame.h"
#include "render/materials.h"

using namespace devtools;

namespace devtools {
int fun_emission_on = 0;
}  // namespace devtools

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Multiplies by 33 and adds each byte, wrapping at 32 bits: "a" gives 5381 x 33 + 97 = 177670. It
// must agree with hash_djb2, whose result fun_stuff compares with the constants below.
constexpr uint32_t djb2(const char* text) {
    uint32_t h = 5381;
    for (; *text; ++text) h = h * 33 + (unsigned char)*text;
    return h;
}
// The two words `Fun' keeps for itself: one makes it do nothing, the other draws numbers.
constexpr uint32_t kHashStill = djb2("hush");
constexpr uint32_t kHashNumbers = djb2("lotto");

double u() { return random_next_uniform(); }

void run(const char* line) { execute_command_string(line); }

// A frame drawn now (with graphics only).
void draw_frame() {
    if (core::graphics_on) view_window_display();
}

void set_knot_emission(double r) {
    if (core::graphics_on) set_material_colour("knot", "e", r, 0, 0);
}

// Waits between 2 and 5 seconds, and the program does nothing else meanwhile.
void pause_a_while() { busy_wait_seconds(random_uniform(0, 3) + 2); }

void hidden_number_draw() {
    int numbers[6];
    fun_draw_numbers(numbers);
    print_printf("The numbers are %d %d %d %d %d %d\n", numbers[0], numbers[1], numbers[2], numbers[3],
                 numbers[4], numbers[5]);
}

// The rare show: the knot drawn additively while it is mangled for a few seconds.
void fun_show() {
    draw_frame();
    pause_a_while();
    run("delete all");
    draw_frame();
    run("dbuffer");
    run("knot");
    if (u() < 0.3) {
        run("draw norm");
    } else {
        run("draw broken");
        prm::broff = u() < 0.5 ? 0.05 : 0.07 * random_gaussian();
    }
    prm::vcn = 0;
    prm::ncurve = 1;
    run("backface f");
    run("zbuffer f");
    run("blend one one");
    prm::cyl_rad = -5;
    if (u() < 0.66) prm::saturation = 1;
    const double t0 = program_clock_seconds();
    // The show lasts 3 seconds plus a normal spread of 3, but at least 2: a draw of -1 would give
    // 0 and is raised to 2.
    const double end = std::max(t0 + 2, t0 + 3 + 3 * random_gaussian());
    prm::nsegments = random_integer(4, 20);
    while (program_clock_seconds() <= end) {
        // A walk of one up or down a frame; a step outside 4 to 20 starts it again at a random
        // place inside.
        prm::nsegments += u() < 0.5 ? 1 : -1;
        if (prm::nsegments < 4 || prm::nsegments > 20) prm::nsegments = random_integer(4, 20);
        run("mangle 1 10");
        draw_frame();
    }
    run("delete all");
    draw_frame();
    // From here on the buffer, depth and blending modes that the show switched are set back, so
    // that later drawing does not stay additive.
    run("sbuffer");
    run("knot");
    run("zbuffer t");
    run("blend sa msa");
    save_restore_drawing_state(1);
}

}  // namespace

void fun_draw_numbers(int out[6]) {
    int cells[49];
    for (int i = 0; i < 49; i++) cells[i] = i + 1;
    // A shuffle cut short after six places: place i swaps with itself or a later one, so a number
    // already taken cannot come again. The upper bound 49 is not drawn, which keeps the index
    // inside the array.
    for (int i = 0; i < 6; i++) std::swap(cells[i], cells[random_integer(i, 49)]);
    std::copy(cells, cells + 6, out);
    std::sort(out, out + 6);
}

void fun_tweak_position(int flag) {
    if (u() < 0.5) reflect_link("x", 0, "", 1);
    if (u() < 0.5) reflect_link("y", 0, "", 1);
    if (u() < 0.01) reflect_link("z", 0, "", 1);
    // Hits once in 102 steps on average, as the upper bound is not drawn.
    if (random_integer(0, 102) == 0) {
        if (flag) {
            rotate_link_about_axis("x", 0, "", 2, random_uniform(0, 360));
            rotate_link_about_axis("y", 0, "", 2, random_uniform(0, 360));
        }
        rotate_link_about_axis("z", 0, "", 2, random_uniform(0, 360));
    }
}

void fun_tweak_colours() {
    // A new hue one time in four; while the hue lies between 102.2 and 204.4 a second draw gives
    // it another even chance to move away.
    if (u() < 0.25 || (prm::hstart > 102.2 && prm::hstart < 204.4 && u() < 0.5))
        prm::hstart = random_uniform(0, 360);
    if (u() < 0.04) prm::hstart = 250;
    if (u() < 0.1) prm::saturation = random_uniform(0, 1);
    if (u() < 0.5) prm::saturation = 1;
    spread_component_hues();
    // Of 20 equal chances, one sets the hue step to 0, two draw a new one and the other 17 keep
    // it; its sign may then flip.
    int k = random_integer(0, 20);
    if (k == 1 || k == 2)
        prm::hincr = random_uniform(0, 120);
    else if (k == 0)
        prm::hincr = 0;
    if (u() < 0.5) prm::hincr = -prm::hincr;
    // Of 30 equal chances, one gives value 0, seven give 0.3 to 1 and the other 22 give 0.8 to 1.
    k = random_integer(0, 30);
    if (k == 0)
        prm::value = 0;
    else if ((k >= 1 && k <= 6) || k == 8)
        prm::value = random_uniform(0.3, 1);
    else
        prm::value = random_uniform(0.8, 1);
}

void fun_tweak_emission() {
    if (fun_emission_on) {
        set_knot_emission(0);
        fun_emission_on = 0;
    }
    if (random_integer(0, 20) == 0) {
        set_knot_emission(1);
        fun_emission_on = 1;
    }
}

void fun_with_clear_function(double x) {
    if (u() < x) {
        run("clrfun 1");
        run("blend one one");
    } else {
        run("clrfun 0");
        run("blend sa msa");
    }
}

void fun_stuff(const char* first, const char* second, int word_count) {
    (void)second;
    const uint32_t hash = hash_djb2(first);
    // The word count is tested too, so that the hash decides nothing when no word was given.
    if (word_count >= 1 && hash == kHashStill) return;
    if (word_count >= 1 && hash == kHashNumbers) {
        hidden_number_draw();
        return;
    }
    fun_tweak_position(1);
    prm::vcn = word_count == 0 ? random_integer(0, 4) : 0;
    prm::vcA = word_count <= 2 ? random_uniform(0, 0.9) : 0;
    prm::vcphi = random_uniform(0, kTwoPi);
    prm::dirty = 1;
    if (random_integer(0, 14) != 0)
        run("draw norm");
    else
        run(random_integer(0, 7) == 0 ? "draw sbrok" : "draw spe");
    fun_tweak_emission();
    if (random_integer(0, 20) == 0) {
        const double r = random_uniform(0.5, 1.02);
        // The radius is set before the doubling and cut down after it, so that the added strands
        // get thinner tubes: r = 0.8 ends as 0.4, or as 0.2 when the result is cabled as well.
        prm::cyl_rad = r;
        run("double");
        if (u() < 0.33) {
            run("cable");
            prm::cyl_rad = r / 4;
        } else {
            prm::cyl_rad = r / 2;
        }
    }
    fun_tweak_colours();
    if (random_integer(0, 30) == 0) run("draw flat");
    if (random_integer(0, 14) == 0) {
        prm::hstart = random_uniform(0, 360);
        if (random_integer(0, 4) == 0) run("draw spe");
        prm::nsegments = 10;
        prm::ncurve = 2;
        save_restore_drawing_state(1);
        pause_a_while();
        prm::hstart = random_uniform(0, 360);
        run("knot");
    }
    if (random_integer(0, 30) == 0) {
        prm::hstart = random_uniform(0, 360);
        run("draw broken");
        run("back true");
        prm::nsegments = random_integer(6, 11);
        prm::ncurve = 2;
        prm::cyl_rad = random_uniform(1.02, 2.04);
        run("twfix");
        prm::broff = random_uniform(0.102, 1.02);
        if (u() < 0.5) prm::broff = -prm::broff;
        draw_frame();
        save_restore_drawing_state(1);
        pause_a_while();
        prm::hstart = random_uniform(0, 360);
        run("draw norm");
        run("knot");
    }
    if (random_integer(0, 50) != 0) return;
    fun_show();
}

void reset_fun() { fun_emission_on = 0; }

COMMAND_HANDLER(fun_command) { fun_stuff(args.word(1), args.word(2), args.count()); }

void register_fun_commands() { register_command("Fun", fun_command); }
