/*
 * Plays looping WAV sounds from a table of sources that stand still or follow beads of the model.
 * The `oal` handler reads its words left to right and changes the shared state in `openal`; `init`
 * opens the library, and `on` loads the selected source's file and starts it. After each shown
 * frame a step hook moves the attached sources and turns a listener fixed to the screen. Fade-ins
 * are computed from the program clock and sent both by that hook and by a repeating timer.
 * `openal.calls` exists only between a successful init and the close, so code that uses it checks
 * `openal_initialised` or `playing` first.
 */
#include "sound/openal.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/reset.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "core/utilities.h"
#include "model/bead_store.h"
#include "physics/step_hooks.h"
#include "render/specials.h"

using namespace sound;

namespace sound {
OpenAlState openal;
unsigned char openal_active = 0;
}  // namespace sound

namespace {

// Null means the real library; openal_init reads this at each opening, so a change takes effect at
// the next `oal init`.
std::unique_ptr<OpenAlCalls> (*calls_maker)() = nullptr;

void fade_timer(int);
// A GLUT timer fires once, so fade_timer has to start the next tick itself.
void start_glut_fade_timer(unsigned milliseconds) { glutTimerFunc(milliseconds, fade_timer, 0); }
void (*fade_timer_starter)(unsigned milliseconds) = start_glut_fade_timer;
// True while a tick is pending. It keeps a second source that starts to fade from setting off a
// second chain of ticks.
bool fade_timer_running = false;
constexpr unsigned kFadeTimerMilliseconds = 50;

constexpr const char* kNotInitialised = "!OpenAL not initialized, use the command `oal init'";
constexpr const char* kListenerAlwaysOn = "!listener is always on!";

// The table is empty before the first `oal` and again after `maxsources` changes the size, so the
// next command fills it with default sources.
void allocate_sources_if_absent() {
    if (openal.soundsource.empty()) openal.soundsource.assign(openal.max_sources, SoundSource{});
}

void set_listener_pos(float x, float y, float z) {
    if (!openal.openal_initialised) return;
    const float p[3] = {x, y, z};
    openal.calls->set_listener_vector(OpenAlCalls::Vector::position, p);
}

// The copy in `openal` is what decides whether the library is called, so every path that sets the
// orientation has to update both. An unchanged view costs no library call.
void set_listener_orientation_if_changed(const float v[6]) {
    if (std::equal(v, v + 6, openal.listener_orientation)) return;
    std::copy(v, v + 6, openal.listener_orientation);
    if (openal.openal_initialised) openal.calls->set_listener_orientation(v);
}

// Gives the library the faded gain when it differs from the one it has.
void apply_faded_gain(SoundSource& s, double now) {
    const float g = (float)faded_source_gain(s, now);
    // `applied_gain` holds the last value sent, so a source whose fade is over causes no more
    // calls.
    if (g == s.applied_gain) return;
    s.applied_gain = g;
    if (s.playing) openal.calls->set_source_value(s.al_source, OpenAlCalls::SourceValue::gain, g);
}

// Gives every playing source its faded gain; true while one of them is still fading.
bool apply_fades(double now) {
    bool fading = false;
    for (SoundSource& s : openal.soundsource) {
        if (!s.playing) continue;
        apply_faded_gain(s, now);
        // A source still waiting out its start delay counts as fading too, which keeps the timer
        // going until its fade has run.
        fading = fading || now < s.fade_end;
    }
    return fading;
}

// Fades run on their own timer too, so that a source fades in while nothing relaxes.
void fade_timer(int) {
    // Cleared first, because this tick is used up; it is set again only if a source is still
    // fading. The test for an open library comes before apply_fades, which may call it.
    fade_timer_running = false;
    if (!openal.openal_initialised || !apply_fades(program_clock_seconds())) return;
    fade_timer_running = true;
    fade_timer_starter(kFadeTimerMilliseconds);
}

void start_fade_timer_if_fading(const SoundSource& s, double now) {
    // Nothing is started when a tick is already pending, since that tick serves all the playing
    // sources, or when the fade is already over.
    if (fade_timer_running || !(now < s.fade_end) || !fade_timer_starter) return;
    fade_timer_running = true;
    fade_timer_starter(kFadeTimerMilliseconds);
}

// Needs an open library and a source that owns its two names. The source goes before its buffer
// because OpenAL refuses to delete a buffer still attached to a source. The flags and the
// attachment stay, so the table entry can go on following its bead.
void release_source(SoundSource& s) {
    openal.calls->stop(s.al_source);
    openal.calls->delete_source(s.al_source);
    openal.calls->delete_buffer(s.al_buffer);
    s.al_source = s.al_buffer = 0;
    s.playing = 0;
}

// In C++ the remainder of a negative number is negative, hence the second step: for a = -1 and n =
// 5 it is -1, then 4, then 4. n must be above 0.
int mod_nonnegative(int a, int n) { return ((a % n) + n) % n; }

// The bead a source attached to follows: a bead number, or an end of a component.
int attached_bead(const SoundSource& s) {
    // The lower bound of 1 keeps the remainder from dividing by zero in an empty model. The result
    // is then 0, which is no valid bead, so update_openal_listener checks the bead count before it
    // uses the index.
    const int nb = std::max(1, model::bead_count);
    const int nc = std::max(1, model::component_count);
    if (s.attach_mode == 1 || model::component_count == 0) return mod_nonnegative(s.attach_index, nb);
    // Component numbers wrap around like bead numbers: with 3 components, index 7 means component
    // 1.
    const Component& c = model::component_table[mod_nonnegative(s.attach_index, nc)];
    return s.attach_mode == 2 ? c.first_bead : c.last_bead;
}

// Does nothing when the library is already open, so a repeated `init` leaves the settings alone. A
// real opening puts the listener, fade, delay and velocity settings back to their defaults, so
// words such as `fadein` belong after `init` on the line.
void openal_init() {
    if (openal.openal_initialised) return;
    std::unique_ptr<OpenAlCalls> calls = calls_maker ? calls_maker() : make_openal_calls();
    // The object stays local until its device is open, so a failed opening leaves `openal.calls`
    // as it was.
    if (!calls || !calls->open()) {
        report_message("!couldn't open OpenAL device");
        return;
    }
    openal.calls = std::move(calls);
    const float zero[3] = {0, 0, 0};
    // The listener looks along -z with +y up. The same values are copied to the state below, so
    // that the test for a changed orientation starts from what the library has.
    const float orientation[6] = {0, 0, -1, 0, 1, 0};
    openal.calls->set_listener_vector(OpenAlCalls::Vector::position, zero);
    openal.calls->set_listener_vector(OpenAlCalls::Vector::velocity, zero);
    openal.calls->set_listener_orientation(orientation);
    std::copy(orientation, orientation + 6, openal.listener_orientation);
    openal.listener_fixed_to_screen = 0;
    // A factor of 0 switches the Doppler effect off until `oal doppler` sets another.
    openal.calls->set_doppler(0.0f, 1.0f);
    openal.velocity_multiplier = 1.0;
    openal_active = 1;
    openal.openal_initialised = 1;
    openal.source_fadein = -108.0;
    openal.source_start_delay = 0;
    openal.velocity_magnitude_limit = -1.08;
}

// Also reached from the reset hook and from `maxsources`. The persistent switch makes it refuse,
// and a caller that must close has to clear the switch first.
void openal_close() {
    if (!openal.openal_initialised) return;
    if (openal.openal_persistent) {
        report_message("!persistent is on, use `oal persistent off' to turn off");
        return;
    }
    // The sources are released while the library is still open, because release_source calls it.
    for (SoundSource& s : openal.soundsource)
        if (s.playing) release_source(s);
    openal.sources_switched_on = 0;
    openal.calls->close();
    openal.calls.reset();
    fade_timer_running = false;  // a pending timer finds the sources closed
    openal_active = 0;
    openal.openal_initialised = 0;
}

// Switches source s (-1 the listener) on with the flags, or off.
bool turn_source_on(bool on, int flags, int s) {
    if (!openal.openal_initialised) {
        report_message(kNotInitialised);
        return false;
    }
    if (s < 0) {
        report_message(kListenerAlwaysOn);
        return false;
    }
    SoundSource& src = openal.soundsource[s];
    OpenAlCalls& al = *openal.calls;
    // A source that already plays is released first, so `on` restarts it with its present sound
    // file and a second `on` leaves no names behind.
    if (src.playing) release_source(src);
    if (!on) return true;
    if (src.sound_file.empty()) {
        report_printf("!no sound file set for source %d", s);
        return false;
    }
    // Drops an error left by earlier calls, so that the next check speaks only of the new buffer.
    al.take_error();
    const unsigned buffer = al.new_buffer();
    if (al.take_error()) return false;
    WavSound sound;
    if (!read_wav_file(src.sound_file.c_str(), sound)) {
        // Until the names are stored in `src`, nothing else knows this buffer, so each failure up
        // to there deletes it by hand.
        al.delete_buffer(buffer);
        return false;
    }
    al.fill_buffer(buffer, sound);
    const unsigned source = al.new_source();
    if (al.take_error()) {
        report_message("!alGenSources() failed");
        al.delete_buffer(buffer);
        return false;
    }
    const double now = program_clock_seconds();
    al.attach_buffer(source, buffer);
    al.set_source_value(source, OpenAlCalls::SourceValue::pitch, 1.0f);
    // From here on release_source can clean up after a failure, as it finds both names in the
    // table entry.
    src.al_source = source;
    src.al_buffer = buffer;
    src.pitch = 1.0f;
    src.gain = 1.0f;
    // A faded gain is never negative, so -1 differs from any result and the call below surely
    // sends the first gain.
    src.applied_gain = -1;
    // With a clock of 10, a delay of 1 and a fade-in of 4, the fade runs from 11 to 15 and the
    // gain at 13 is 0.5. With the defaults, delay 0 and fade-in -108, the end is already past and
    // the source starts at full gain.
    src.fade_start = now + openal.source_start_delay;
    src.fade_end = src.fade_start + openal.source_fadein;
    src.playing = 1;  // so that the gain reaches the library
    // Sent before play, because a new OpenAL source has gain 1 and would otherwise start loud and
    // then drop to the fade.
    apply_faded_gain(src, now);
    al.set_source_vector(source, OpenAlCalls::Vector::position, src.position);
    al.set_source_vector(source, OpenAlCalls::Vector::velocity, src.velocity);
    al.set_looping(source, true);
    // One check is enough for all the settings above, since OpenAL keeps its first error until it
    // is read.
    if (al.take_error()) {
        report_message("!failed to set source properties");
        release_source(src);
        return false;
    }
    al.play(source);
    if (al.take_error()) {
        report_message("!sumthin' bad happned!");
        release_source(src);
        return false;
    }
    // The flags are stored only once the source plays; from then on kSourceAttached makes
    // update_openal_listener move it.
    src.flags = flags;
    start_fade_timer_if_fading(src, now);
    if (flags & kSourceAttached)
        print_printf("source %d attached to bead %d turned on\n", s, attached_bead(src));
    else
        print_printf("source %d at position (%.3f, %.3f, %.3f) turned on\n", s, src.position[0],
                     src.position[1], src.position[2]);
    // Counts successful starts, so restarting the same source counts again; `alloff` and a close
    // set it back to 0.
    openal.sources_switched_on++;
    return true;
}

void set_source_pitch(SoundSource& s, float pitch) {
    s.pitch = pitch;
    if (s.playing) openal.calls->set_source_value(s.al_source, OpenAlCalls::SourceValue::pitch, pitch);
}

// Sets the full gain that a fade leads up to, so a change in the middle of a fade scales the rest
// of it. A gain of 0.8 raised by a factor of 1.5 gives 1.2 and is cut to 1.
void set_source_gain(SoundSource& s, float gain) {
    s.gain = std::clamp(gain, 0.0f, 1.0f);
    apply_faded_gain(s, program_clock_seconds());
}

enum class Selector { dup, all, random };
constexpr OptionRow<Selector> kSelectors[] = {
    {"dup", Selector::dup}, {"all", Selector::all}, {"random", Selector::random}};

// The `dup` case: sources n, n + 1, ... take the values of sources 0 .. n - 1 in turn.
void duplicate_pitch_gain(bool gain, int n) {
    // Also keeps zero out of the remainder below.
    if (n < 1) {
        report_printf("!ridiculous value of `%d' supplied", n);
        return;
    }
    // With n = 3, source 3 copies source 0, 4 copies 1, 5 copies 2 and 6 copies 0 again. The first
    // n sources are only read, so the pattern does not shift while it is being copied.
    for (int k = 0; n + k < openal.max_sources; k++) {
        SoundSource& to = openal.soundsource[n + k];
        const SoundSource& from = openal.soundsource[k % n];
        if (gain)
            set_source_gain(to, from.gain);
        else
            set_source_pitch(to, from.pitch);
    }
}

// `gain` and `pitch`: the selector is word k, the mode word k + 1, the cents or factor k + 2.
void set_pitch_gain(bool gain, const CommandArgs& args, int k) {
    const std::optional<Selector> selector = match_option_row(args.word(k), kSelectors);
    if (selector == Selector::dup) {
        duplicate_pitch_gain(gain, (int)std::lround(args.real(k + 1)));
        return;
    }
    const char* mode = args.word(k + 1);
    // The mode is recognised by its letters, in either order. With neither `r` nor `c` the word is
    // itself the new value: `gain 3 0.5` sets the gain to 0.5, while `gain 3 r 0.5` halves it.
    const bool relative = std::strchr(mode, 'r') != nullptr;
    const bool cents = std::strchr(mode, 'c') != nullptr;
    double value;
    if (cents) {
        if (gain) {
            report_message("!cents option only makes sense for adjusting pitch");
            return;
        }
        // An octave is 1200 cents: 1200 gives a factor of 2 and -1200 gives 0.5. The factor
        // becomes the pitch itself, or multiplies the present pitch when `r` is given too.
        value = std::pow(2.0, args.real(k + 2) / 1200.0);
        if (prm::verbose)
            print_printf("%f cents equivalent to pitch multiplier of %f\n", args.real(k + 2), value);
    } else {
        value = relative ? args.real(k + 2) : args.real(k + 1);
    }
    std::vector<int> targets;
    if (selector == Selector::all) {
        for (int i = 0; i < openal.max_sources; i++) targets.push_back(i);
    } else if (selector == Selector::random) {
        // switching off never lowers the count, so the table size bounds the draw
        targets.push_back(random_integer(0, std::min(openal.sources_switched_on, openal.max_sources)));
    } else {
        // A word that is no selector is read as a source number; the loop below checks its range.
        targets.push_back(args.integer(k));
    }
    for (int i : targets) {
        // Sources out of range or not playing are passed over without a message, so a random draw
        // may change nothing.
        if (i < 0 || i >= openal.max_sources || !openal.soundsource[i].playing) continue;
        SoundSource& s = openal.soundsource[i];
        if (gain) {
            set_source_gain(s, (float)(relative ? s.gain * value : value));
            if (prm::verbose) print_printf("gain source #%d set to %f\n", i, s.gain);
        } else {
            set_source_pitch(s, (float)(relative ? s.pitch * value : value));
            if (prm::verbose) print_printf("pitch source #%d set to %f\n", i, s.pitch);
        }
    }
}

void pitch_shuffle() {
    // The swaps change only the table, and the library gets the outcome once at the end. The table
    // has at least 10 entries because `maxsources` refuses fewer, so a larger bound here needs a
    // higher limit there.
    for (int draw = 0; draw < 108; draw++) {
        const int a = random_integer(0, 10);
        const int b = random_integer(0, 10);
        if (a == b) continue;
        SoundSource& x = openal.soundsource[a];
        SoundSource& y = openal.soundsource[b];
        if (x.playing && y.playing) std::swap(x.pitch, y.pitch);
    }
    for (SoundSource& s : openal.soundsource)
        if (s.playing) set_source_pitch(s, s.pitch);
}

// `wav`: the sound file of the selected source, found on the read path.
void set_source_wav(const char* word) {
    if (openal.selected_source < 0) {
        report_message("!the listener has no sound file: select a source with `oal source N' first");
        return;
    }
    // The extra 8 characters leave room for the suffix after a long word.
    char name[kWordSlotSize + 8];
    std::snprintf(name, sizeof name, "%s", word);
    append_suffix_unless_present(".wav", name);
    FILE* f = nullptr;
    // The file is opened only to see that it can be found; its samples are read at the next `on`.
    // On failure the source keeps its earlier file.
    if (!open_file_on_path(name, "rb", &f)) return;
    std::fclose(f);
    openal.soundsource[openal.selected_source].sound_file = name;
    print_printf("sound file for source %d set to `%s'\n", openal.selected_source, name);
}

// The library must be open, as the values are asked from it and not taken from the state.
void print_listener() {
    float p[3], o[6];
    openal.calls->get_listener(p, o);
    print_printf("location = (%.2f, %.2f, %.2f), ", p[0], p[1], p[2]);
    print_printf("at = (%.2f, %.2f, %.2f), up = (%.2f, %.2f, %.2f), fixed to %s\n", o[0], o[1], o[2], o[3],
                 o[4], o[5], openal.listener_fixed_to_screen ? "screen" : "space");
}

enum class OalWord {
    init,
    close,
    persistent,
    listener,
    fadein,
    start,
    pitch,
    gain,
    orientation,
    position,
    attach,
    demo,
    shuffle,
    alloff,
    vinfo,
    maxsources,
    doppler,
    reverse,
    screen,
    vmlimit,
    source,
    velmul,
    on,
    off,
    wav,
    random,
    error
};
// Some words share a value: `location` with `position`, `space` with `screen`, `veldiv` with
// `velmul`. For the last two pairs the handler looks at a letter of the typed word to tell them
// apart, so a new synonym must fit those tests.
constexpr OptionRow<OalWord> kOalWords[] = {
    {"init", OalWord::init},
    {"close", OalWord::close},
    {"persistent", OalWord::persistent},
    {"listener", OalWord::listener},
    {"fadein", OalWord::fadein},
    {"start", OalWord::start},
    {"pitch", OalWord::pitch},
    {"gain", OalWord::gain},
    {"orientation", OalWord::orientation},
    {"position", OalWord::position},
    {"location", OalWord::position},
    {"attach", OalWord::attach},
    {"demo", OalWord::demo},
    {"shuffle", OalWord::shuffle},
    {"alloff", OalWord::alloff},
    {"vinfo", OalWord::vinfo},
    {"maxsources", OalWord::maxsources},
    {"doppler", OalWord::doppler},
    {"reverse", OalWord::reverse},
    {"screen", OalWord::screen},
    {"space", OalWord::screen},
    {"vmlimit", OalWord::vmlimit},
    {"source", OalWord::source},
    {"velmul", OalWord::velmul},
    {"veldiv", OalWord::velmul},
    {"on", OalWord::on},
    {"off", OalWord::off},
    {"wav", OalWord::wav},
    {"random", OalWord::random},
    {"error", OalWord::error},
};
constexpr OptionRow<int> kAttachModes[] = {{"bcomp", 2}, {"ecomp", 3}};

// True (after the report) when the NEEDED words after word K are not all there.
bool too_few_after(const CommandArgs& args, int k, int needed) {
    // Words count from 1, so count() is also the index of the last one: with 4 words and k = 2,
    // two more are there but not three.
    if (k + needed <= args.count()) return false;
    report_printf("!too few arguments, %d more required", needed);
    return true;
}

}  // namespace

double faded_source_gain(const SoundSource& s, double now) {
    // The gain rises in a straight line from fade_start to fade_end. For a fade-in above 0, a time
    // before fade_start gives a negative number, which the lower bound turns into silence during
    // the start delay.
    if (now < s.fade_end) return std::max(0.0, (now - s.fade_start) * s.gain / (s.fade_end - s.fade_start));
    return s.gain;
}

void set_openal_calls_maker(std::unique_ptr<OpenAlCalls> (*maker)()) { calls_maker = maker; }

void set_openal_fade_timer_starter(void (*starter)(unsigned milliseconds)) {
    // Null is replaced here, so the starter in use is a real function again.
    fade_timer_starter = starter ? starter : start_glut_fade_timer;
}

void initOAL() {
    if (openal_active) openal_close();
}

void report_oal_option_retired() { print_output_text("not used (24 Oct 2011)\n"); }

void update_openal_listener() {
    if (!openal.openal_initialised) {
        report_message(kNotInitialised);
        return;
    }
    // The library wants the viewing direction first and then up. The direction is the outward axis
    // of the view reversed, so the listener faces into the picture and turns with it.
    if (openal.listener_fixed_to_screen) {
        Point up, out;
        get_view_axes(nullptr, &up, &out);
        const float v[6] = {(float)-out.x, (float)-out.y, (float)-out.z,
                            (float)up.x,   (float)up.y,   (float)up.z};
        set_listener_orientation_if_changed(v);
    }
    const double now = program_clock_seconds();
    OpenAlCalls& al = *openal.calls;
    // Renews the gains at each shown frame as well, whatever the timer is doing.
    apply_fades(now);
    for (SoundSource& s : openal.soundsource) {
        // Unattached sources keep the position they were given. Without beads there is nothing to
        // follow, and the index from attached_bead would not be valid.
        if (!(s.flags & kSourceAttached) || model::bead_count < 1) continue;
        const int b = attached_bead(s);
        const Point& p = model::bead_positions[b];
        const float sign = openal.reverse_source_positions ? -1.0f : 1.0f;
        s.position[0] = sign * (float)p.x;
        s.position[1] = sign * (float)p.y;
        s.position[2] = sign * (float)p.z;
        const Point& bv = model::bead_velocities[b];
        double v[3] = {bv.x * openal.velocity_multiplier, bv.y * openal.velocity_multiplier,
                       bv.z * openal.velocity_multiplier};
        const double m = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // Shortens a velocity that is too long but keeps its direction: with a limit of 2, (3, 0,
        // 4) has length 5 and becomes (1.2, 0, 1.6). The negative default means no limit.
        if (openal.velocity_magnitude_limit > 0 && m > openal.velocity_magnitude_limit)
            for (double& c : v) c *= openal.velocity_magnitude_limit / m;
        for (int i = 0; i < 3; i++) s.velocity[i] = (float)v[i];
        // a switched-off source keeps following its bead; its library name may be another's now
        if (!s.playing) continue;
        al.set_source_vector(s.al_source, OpenAlCalls::Vector::position, s.position);
        al.set_source_vector(s.al_source, OpenAlCalls::Vector::velocity, s.velocity);
    }
}

static COMMAND_HANDLER(openal_command) {
    if (!core::graphics_on) return;
    add_reset_hook(initOAL, "initOAL", kResetHookOpenal);
    // Has to come before the loop, which takes a pointer into the table.
    allocate_sources_if_absent();
    const int n = args.count();
    // A word with arguments moves k past them, so several words can follow each other on one line.
    // Cases that return end the command, and the words after them are not read.
    for (int k = 1; k <= n; k++) {
        const std::optional<OalWord> word = args.option(k, kOalWords, "!unknown option `%s'");
        if (!word) continue;
        // Looked up again for each word, because `source` and `listener` change the selection on
        // the way. Null stands for the listener.
        SoundSource* selected =
            openal.selected_source >= 0 ? &openal.soundsource[openal.selected_source] : nullptr;
        switch (*word) {
            case OalWord::init: openal_init(); break;
            case OalWord::close: openal_close(); break;
            case OalWord::persistent:
                set_or_show_switch(&openal.openal_persistent, k < n ? args.word(k + 1) : nullptr,
                                   args.integer(k + 1), "persistent");
                if (openal.openal_persistent) report_message("!warning: OpenAL will remain on!");
                return;
            case OalWord::listener:
                openal.selected_source = -1;
                openal.pending_source_flags = 0;
                if (k == n && openal.openal_initialised) print_listener();
                break;
            case OalWord::fadein:
                if (too_few_after(args, k, 1)) return;
                openal.source_fadein = args.real(++k);
                break;
            case OalWord::start:
                if (too_few_after(args, k, 1)) return;
                openal.source_start_delay = args.real(++k);
                break;
            case OalWord::pitch:
            case OalWord::gain:
                if (too_few_after(args, k, 2)) return;
                set_pitch_gain(*word == OalWord::gain, args, k + 1);
                return;
            case OalWord::orientation: {
                if (too_few_after(args, k, 6)) return;
                float v[6];
                for (int i = 0; i < 6; i++) v[i] = (float)args.real(k + 1 + i);
                k += 6;
                // While the listener is fixed to the screen, the next update replaces this
                // orientation with that of the view.
                set_listener_orientation_if_changed(v);
                break;
            }
            case OalWord::position:
                if (too_few_after(args, k, 3)) return;
                if (selected) {
                    // Only stored here; turn_source_on hands it to the library. For an attached
                    // source the next update overwrites it with the position of its bead.
                    for (int i = 0; i < 3; i++) selected->position[i] = (float)args.real(k + 1 + i);
                } else {
                    set_listener_pos((float)args.real(k + 1), (float)args.real(k + 2),
                                     (float)args.real(k + 3));
                }
                k += 3;
                break;
            case OalWord::attach:
                if (too_few_after(args, k, 2)) return;
                if (selected) {
                    // Any word other than `bcomp` and `ecomp` means a plain bead number.
                    selected->attach_mode = match_option_row(args.word(k + 1), kAttachModes).value_or(1);
                    selected->attach_index = args.integer(k + 2);
                    // Takes effect at the next `on`, which copies it to the source. It lasts over
                    // later commands until `source` or `listener` clears it.
                    openal.pending_source_flags = kSourceAttached;
                }
                k += 2;
                break;
            case OalWord::demo: execute_command_string("tfunc .1 <sound/oal4.pxs"); return;
            case OalWord::shuffle: pitch_shuffle(); return;
            case OalWord::alloff:
                for (int s = 0; s < openal.max_sources; s++) turn_source_on(false, 0, s);
                openal.sources_switched_on = 0;
                return;
            case OalWord::vinfo:
                if (openal.openal_initialised)
                    for (int s = 0; s < openal.max_sources; s++) {
                        const float* v = openal.soundsource[s].velocity;
                        if (openal.soundsource[s].playing)
                            print_printf("source #%d: velocity magnitude = %f\n", s,
                                         std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
                    }
                return;
            case OalWord::maxsources:
                if (k < n && args.is_number(k + 1)) {
                    const int m = args.integer(k + 1);
                    if (m < 10 || m > 256) {
                        report_printf("!absurd value of `%d' ignored", m);
                        return;
                    }
                    if (m != openal.max_sources) {
                        // Persistence is cleared because openal_close would otherwise refuse. The
                        // close comes before the table is emptied, since the names of the playing
                        // sources are kept there.
                        openal.openal_persistent = 0;
                        openal_close();
                        openal.max_sources = m;
                        openal.soundsource.clear();
                        // Keeps the selection inside the smaller table: 40 becomes 15 when the
                        // size drops to 16. The listener's -1 stays as it is.
                        openal.selected_source = std::min(openal.selected_source, m - 1);
                    }
                }
                print_printf("maximum number of sources is %d\n", openal.max_sources);
                return;
            case OalWord::doppler: {
                if (too_few_after(args, k, 2)) return;
                const double factor = args.real(k + 1), velocity = args.real(k + 2);
                if (factor < 0 || velocity <= 0) {
                    report_message("!absurd values for doppler effect");
                    return;
                }
                if (openal.openal_initialised) openal.calls->set_doppler((float)factor, (float)velocity);
                k += 2;
                break;
            }
            case OalWord::reverse:
                if (k < n) openal.reverse_source_positions = args.integer(k + 1) != 0;
                print_output_text(openal.reverse_source_positions ? "reverse is on\n" : "reverse is off\n");
                return;
            // The second letter tells `screen` from `space`.
            case OalWord::screen: openal.listener_fixed_to_screen = args.word(k)[1] == 'c'; break;
            case OalWord::vmlimit:
                if (k < n) openal.velocity_magnitude_limit = args.real(k + 1);
                if (k >= n || k + 1 == n || prm::verbose)
                    print_printf("limiting magnitudes of velocities to %f\n",
                                 openal.velocity_magnitude_limit);
                return;
            case OalWord::source: {
                if (too_few_after(args, k, 1)) return;
                const int s = args.integer(++k);
                if (s < 0 || s >= openal.max_sources) {
                    report_printf("!parameter %d is invalid", s);
                    return;
                }
                openal.selected_source = s;
                openal.pending_source_flags = 0;
                break;
            }
            case OalWord::velmul: {
                // The fourth letter is `d` in `veldiv` and `m` in `velmul`. The two tests before
                // it stop at the end of a shorter word.
                const bool divide = args.word(k)[1] && args.word(k)[2] && args.word(k)[3] == 'd';
                if (too_few_after(args, k, 1)) break;
                const double x = args.real(++k);
                if (divide && x == 0) {
                    report_printf("!hideous value of %f for velocity divider!", x);
                    return;
                }
                // A divisor is stored as its inverse, so 4 becomes 0.25 and the update only ever
                // multiplies.
                openal.velocity_multiplier = divide ? 1.0 / x : x;
                print_printf("velocity multiplier set to %f\n", openal.velocity_multiplier);
                break;
            }
            case OalWord::on:
                if (!turn_source_on(true, openal.pending_source_flags, openal.selected_source)) {
                    report_message("!operation `on' failed for some reason");
                    return;
                }
                break;
            case OalWord::off: turn_source_on(false, 0, openal.selected_source); break;
            case OalWord::wav:
                if (too_few_after(args, k, 1)) return;
                set_source_wav(args.word(++k));
                break;
            case OalWord::random:
                // Gives new beads to the sources attached by bead number, silent ones included;
                // those tied to the end of a component keep their place.
                for (SoundSource& s : openal.soundsource)
                    if ((s.flags & kSourceAttached) && s.attach_mode == 1)
                        s.attach_index = random_integer(0, model::bead_count);
                break;
            case OalWord::error:
                print_output_text("checkin' fer errors....\n");
                // Reading the error clears it, so asking twice reports it only once.
                if (openal.openal_initialised && openal.calls->take_error())
                    report_message("!yep, sumthin' happened!");
                else
                    print_output_text("seems ok\n");
                break;
        }
    }
}

void register_openal_commands() {
    register_command("oal", openal_command);
    add_step_hook(StepPoint::kAfterShownFrame, "openal_listener", [] {
        // The check keeps update_openal_listener from reporting a closed library after every
        // frame.
        if (sound::openal_active) update_openal_listener();
    });
}
