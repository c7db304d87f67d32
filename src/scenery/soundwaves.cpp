/*
 * Draws expanding rings that start from the link's beads. Each draw emits one wave at the current
 * bead into a fixed-size circular store, then draws the active waves as scaled copies of one unit
 * ring held in a display list. The `wavefront` command edits the shared settings, resizes the
 * store or requests a restart, and the next draw picks the changes up. Nothing is emitted or drawn
 * while the store is empty.
 */
#include "scenery/soundwaves.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "model/bead_store.h"
#include "render/colours.h"
#include "render/component_colours.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render/specials.h"

using namespace scenery;

namespace scenery {
SoundWaveSettings soundwave_settings;
}  // namespace scenery

namespace {

// Circular store: its size is the number of waves that can be alive at once, and next_slot is the
// place the next one overwrites.
std::vector<SoundWave> waves;
int next_slot = 0;
int current_bead = 0;
// Bead count and store size seen at the last restart. A difference from the present values forces
// another one, since the bead and slot indices may no longer be in range.
int beads_at_init = -1;
int store_size_at_init = -1;
bool initialised = false;
// The ring's display list and whether it must be built again.
unsigned int ring_list = 0;
bool ring_stale = true;
// Unknown words so far (the note about the old command shows for the first five).
int unknown_words = 0;

// Builds the ring list: a line loop of the segment count (3..1022) starting at the
// start angle.
void rebuild_ring_list() {
    SoundWaveSettings& s = soundwave_settings;
    // An unusable count is replaced in the settings themselves, so the message appears once and
    // `info` then shows 102.
    if (s.segments < 3 || s.segments > 1022) {
        report_formatted_int("!hilarious choice of %d for number of segments is being ignored", s.segments);
        s.segments = 102;
    }
    ring_stale = false;
    if (!core::graphics_on) return;
    if (!ring_list) ring_list = glGenLists(1);
    glNewList(ring_list, GL_COMPILE);
    glBegin(GL_LINE_LOOP);
    // The ring has radius 1 in the xy plane, with the start angle given in degrees. Four segments
    // from 90 put vertices at 90, 180, 270 and 360 degrees.
    const double a0 = s.start_angle * M_PI / 180, da = 2 * M_PI / s.segments;
    for (int i = 0; i < s.segments; i++) glVertex3d(std::cos(a0 + i * da), std::sin(a0 + i * da), 0);
    glEnd();
    glEndList();
}

void print_info() {
    const SoundWaveSettings& s = soundwave_settings;
    print_printf(
        "wavefront rotate %d\nwavefront nsegments %d %f\nwavefront start %d\nwavefront skip %d\nwavefront c "
        "%f\nwavefront nwaves %d\nwavefront rgb %f %f %f\n",
        s.rotate, s.segments, s.start_angle, s.start_bead, s.skip, s.growth, static_cast<int>(waves.size()),
        s.colour.x, s.colour.y, s.colour.z);
    print_printf("wavefront cmode %f %f %f %f\nwavefront mode %d\n", s.cmode[0], s.cmode[1], s.cmode[2],
                 s.cmode[3], s.colour_mode);
}

// `wavefront` (also `wave`): one sub-word and its values.
COMMAND_HANDLER(wavefront_command) {
    // The numeric arrays run one place behind the words: words[1] is the sub-word, and the value
    // written in words[2] is read from ints[1] or doubles[1].
    SoundWaveSettings& s = soundwave_settings;
    const char* word = nargs >= 1 ? words[1] : "";
    // Compared exactly before the table lookup, because `colour` and `cmode` begin with the same
    // letter.
    if (std::strcmp(word, "c") == 0) {
        s.growth = doubles[1];
        return;
    }
    enum {
        kNwaves,
        kNsegments,
        kSkip,
        kStart,
        kInit,
        kBlending,
        kRgb,
        kColour,
        kRotate,
        kInfo,
        kMode,
        kCmode
    };
    switch (match_option(word, {"nwaves", "nsegments", "skip", "start", "init", "blending", "rgb", "colour",
                                "rotate", "info", "mode", "cmode"})) {
        case kNwaves:
            if (nargs < 2)
                print_printf("current number of soundwaves is %d\n", static_cast<int>(waves.size()));
            else
                set_soundwave_count(ints[1]);
            return;
        case kNsegments:
            if (nargs >= 2) s.segments = ints[1];
            if (nargs >= 3) s.start_angle = doubles[2];
            // The list is not built here; the next draw does it and also checks the count.
            ring_stale = true;
            return;
        case kSkip: s.skip = ints[1]; return;
        // Read only at a restart, so waves already running carry on from their present bead until
        // `init` or a change of size restarts them.
        case kStart: s.start_bead = ints[1]; return;
        case kInit: initialised = false; return;
        case kBlending:
            // a table row cannot ask for a shortest prefix: "toggle" needs three letters or more
            if (nargs >= 2 && std::strlen(words[2]) > 2 && is_abbreviation_of(words[2], "toggle"))
                s.blending = !s.blending;
            else
                s.blending = ints[1];
            if (prm::verbose) print_printf("blending is o%s", s.blending ? "n\n" : "ff\n");
            return;
        case kRgb:
            if (nargs >= 4) s.colour = Point{doubles[1], doubles[2], doubles[3]};
            return;
        case kColour: {
            Point c;
            if (nargs >= 2 && parse_colour_spec_to_point(words[2], &c)) s.colour = c;
            return;
        }
        case kRotate: s.rotate = ints[1]; return;
        case kInfo: print_info(); return;
        case kMode: s.colour_mode = ints[1]; return;
        case kCmode:
            // A "-" keeps the old value at that position. For `wave cmode - 0.5`, nargs is 3: k =
            // 0 is skipped, k = 1 stores doubles[2] = 0.5 in cmode[1], and the other two stay
            // unchanged.
            for (int k = 0; k < 4 && k + 2 <= nargs; k++)
                if (std::strcmp(words[k + 2], "-") != 0) s.cmode[k] = doubles[k + 1];
            print_printf("wave cmod %f %f %f %f\n", s.cmode[0], s.cmode[1], s.cmode[2], s.cmode[3]);
            return;
        default:
            report_formatted("!unknown option `%s'", word);
            if (++unknown_words <= 5)
                print_output_text(
                    "Note: the old `wavefront' command has been repurposed.\n     Use `objout' if you want "
                    "to "
                    "export Alias|Wavefront OBJ files.\n");
            return;
    }
}

}  // namespace

// The reference stays good, but pointers and iterators to single waves do not survive
// set_soundwave_count, which refills the vector.
const std::vector<SoundWave>& soundwave_store() { return waves; }
int soundwave_current_bead() { return current_bead; }

// Discards the waves in flight and forces a restart. Zero or a negative count selects 222.
void set_soundwave_count(int n) {
    waves.assign(static_cast<size_t>(n <= 0 ? 222 : n), SoundWave{});
    initialised = false;
}

// Starts one wave at the current bead, then advances the slot by one and the bead by the skip.
// Once the store is full, each new wave replaces the oldest. It does nothing without beads or
// slots, which also protects the remainders below from a zero divisor.
void emit_soundwave(double now) {
    const int n = static_cast<int>(waves.size());
    if (n == 0 || model::bead_count <= 0) return;
    const SoundWaveSettings& s = soundwave_settings;
    if (!initialised || beads_at_init != model::bead_count || store_size_at_init != n) {
        next_slot = 0;
        // The double remainder brings negative numbers into range: start -1 with 100 beads gives
        // -1, then 99, then 99.
        current_bead = ((s.start_bead % model::bead_count) + model::bead_count) % model::bead_count;
        for (SoundWave& w : waves) w.active = 0;
        beads_at_init = model::bead_count;
        store_size_at_init = n;
        initialised = true;
    }
    SoundWave& w = waves[static_cast<size_t>(next_slot)];
    w.active = 1;
    // In mode 1 the colour follows the time of emission. In either mode it is stored in the wave,
    // so later changes of the settings leave existing rings alone.
    if (s.colour_mode == 1) {
        double r = 0, g = 0, b = 0;
        render::colour_function(&r, &g, &b, now * s.cmode[3], s.cmode[1], s.cmode[2]);
        w.colour = Point{r, g, b};
    } else {
        w.colour = s.colour;
    }
    // The position is copied at birth, so a ring stays centred there even if the bead moves on.
    w.position = model::bead_positions[current_bead];
    w.birth = now;
    next_slot = (next_slot + 1) % n;
    // Wraps in both directions: from bead 1 of 100, a skip of -3 leads to bead 98.
    current_bead = (((current_bead + s.skip) % model::bead_count) + model::bead_count) % model::bead_count;
}

void reset_wavefronts() {
    SoundWaveSettings& s = soundwave_settings;
    // Must be tested before the settings are overwritten. The two numbers have to agree with the
    // defaults of SoundWaveSettings, or the old ring shape would remain in the list. The waves
    // themselves are kept.
    if (s.segments != 102 || s.start_angle != 90) ring_stale = true;
    s = SoundWaveSettings{};
}

void draw_soundwaves() {
    if (ring_stale) rebuild_ring_list();
    if (waves.empty()) return;
    const SoundWaveSettings& s = soundwave_settings;
    const double now = program_clock_seconds();
    // Emission comes before the graphics test, so the waves advance even when nothing can be
    // drawn.
    emit_soundwave(now);
    if (!core::graphics_on) return;
    Point right, up, out;
    // One frame, built from the view's out axis, serves all rings of this draw; without rotate
    // they stay parallel to the xy plane.
    if (s.rotate) {
        get_view_axes(nullptr, nullptr, &out);
        complete_orthogonal_frame(right, up, out);
    }
    glDisable(GL_LIGHTING);
    // Additive blending: overlapping rings add up their colours.
    if (s.blending) set_blend_functions("one", "one");
    for (const SoundWave& w : waves) {
        if (!w.active) continue;
        glPushMatrix();
        glTranslated(w.position.x, w.position.y, w.position.z);
        // The radius is age times growth, so a ring 2 seconds old with growth 1.5 has radius 3.
        // The wave just emitted shares this clock reading and has radius 0.
        const double r = (now - w.birth) * s.growth;
        glScaled(r, r, r);
        if (s.rotate) load_axes_matrix(right, up, out);
        glColor3d(w.colour.x, w.colour.y, w.colour.z);
        glCallList(ring_list);
        glPopMatrix();
    }
    glEnable(GL_LIGHTING);
    if (s.blending) switch_blending_off();
}

void register_soundwave_commands() {
    register_command("wavefront,wave", wavefront_command);
    single_purpose_layers().enter("sound waves", KnotLayer{kDrawSoundWaves, draw_soundwaves},
                                  kLayerSoundWaves);
}
