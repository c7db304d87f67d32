/*
 * Gives each bead a pulsing colour record, and moves two beads on circular orbits, both driven by
 * the program clock. ensure_orb_records sizes the records to the bead capacity and must run before
 * set_orbs indexes them, which is why orb_command calls it first. The command parses a bead range,
 * a key and a value; set_orbs writes them into the records and renews each cycle length, and
 * orb_colour turns a record and a time into a colour. The orbit part keeps its own settings and
 * start time and writes bead positions directly.
 */
#include "render/orbs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "model/bead_store.h"
#include "render/colours.h"

using namespace render;

namespace render {
std::vector<OrbRecord> orb_records;
int orb_count = 0;
double orb_start_time = 0;
double orb_size[3] = {0.07, 0.035, 50.0};
OrbitSettings orbit_settings;
}  // namespace render

int ensure_orb_records() {
    // When the bead capacity has grown, all records are replaced by default ones and the clock
    // restarts, so earlier settings are lost. With enough records nothing happens, which makes
    // repeated calls cheap.
    if (orb_count < model::bead_capacity) {
        orb_records.assign((size_t)model::bead_capacity, OrbRecord{});
        orb_count = model::bead_capacity;
        orb_start_time = program_clock_now();
        if (prm::verbose) print_printf("allocated %d orbs at time %f\n", orb_count, orb_start_time);
    }
    return orb_count;
}

static Point mix(const Point& from, const Point& to, double weight) {
    return {from.x + (to.x - from.x) * weight, from.y + (to.y - from.y) * weight,
            from.z + (to.z - from.z) * weight};
}

Point orb_colour(int i, double now) {
    if (i < 0 || i >= orb_count) return {};
    const OrbRecord& r = orb_records[(size_t)i];
    // One cycle runs through in, hi, out and lo. With in 1, hi 2, out 1, lo 2 (cycle 6), age 0 and
    // 3.5 elapsed, 0.5 of the out phase has passed, so the colour lies halfway from high to low.
    // age shifts a bead within its cycle.
    const double e = floor_modulo(now - orb_start_time + r.age, r.cycle);
    if (e < r.in) return mix(r.low_colour, r.high_colour, e / r.in);
    if (e - r.in < r.hi) return r.high_colour;
    // The tests above leave e - in - hi at zero or more, so out is positive whenever this division
    // is reached.
    if (e - r.in - r.hi < r.out) return mix(r.high_colour, r.low_colour, (e - r.in - r.hi) / r.out);
    return r.low_colour;
}

namespace {

// Lower limit for entered times, so that a phase set to 0 or below still has a length and the
// cycle cannot become 0.
constexpr double kLeast = 1e-6;

// k is the argument number counted from 1, while kinds starts at 0. The caller must make sure that
// k is not above nargs.
bool is_number(const signed char* kinds, int k) {
    return kinds[k - 1] == kKindInteger || kinds[k - 1] == kKindReal;
}

void inappropriate() { report_message("!inappropriate usage of this command"); }

// The order must match the word list in set_orbs, because the index returned by match_option is
// used as the key.
enum OrbKey { kAge, kHi, kLo, kIn, kOut, kInfo, kHcolour, kLcolour };

// A value for every bead: a fixed number, a range to draw from, or a colour.
struct OrbValue {
    bool range = false;
    double a = 0, b = 0;
    Point colour;
};

bool parse_orb_value(int key, const char* word, OrbValue& v) {
    // `info` carries no value, so the word may be null here and must not be read.
    if (key == kInfo) return true;
    if (key == kHcolour || key == kLcolour) return parse_colour_spec_to_point(word, &v.colour);
    if (word[0] == '(') {
        if (std::sscanf(word, "(%lf/%lf)", &v.a, &v.b) != 2) {
            report_formatted("!bad range `%s'", word);
            return false;
        }
        // "(2/5)" gives a range from 2 to 5, and "(0/3)" one from 0.000001 to 3. The value itself
        // is drawn later, in set_orbs.
        v.range = true;
        v.a = std::max(v.a, kLeast);
        v.b = std::max(v.b, kLeast);
        return true;
    }
    double number = 0;
    int integer = 0;
    const signed char kind = parse_word_value(word, &integer, &number);
    if (kind != kKindInteger && kind != kKindReal) {
        report_formatted("!bad value `%s'", word);
        return false;
    }
    v.a = std::max(number, kLeast);
    return true;
}

void print_orb_record(int i) {
    const OrbRecord& r = orb_records[(size_t)i];
    print_printf("%d: i %.1f h %.1f o %.1f l %.1f c %.1f a %.1f, hc %.1f %.1f %.1f lc %.1f %.1f %.1f\n", i,
                 r.in, r.hi, r.out, r.lo, r.cycle, r.age, r.high_colour.x, r.high_colour.y, r.high_colour.z,
                 r.low_colour.x, r.low_colour.y, r.low_colour.z);
}

// Sets KEY to the value of every bead a..e whose distance from the origin lies strictly
// between LOWER and UPPER; VALUE may be null for `info`.
void set_orbs(int a, int e, const char* key_word, const char* value_word, double lower, double upper) {
    // With no beads, the callers that mean all beads pass e = -1 and are refused here.
    if (a < 0 || e < a || e >= model::bead_count) {
        report_formatted("!ridiculous value for one or more parameters (%d and/or %d)", a, e);
        return;
    }
    const int key = match_option(key_word, {"age", "hi", "lo", "in", "out", "info", "hcolour", "lcolour"});
    if (key < 0) {
        report_formatted("!unknown keyword `%s'", key_word);
        return;
    }
    OrbValue value;
    if (key != kInfo && !value_word) {
        inappropriate();
        return;
    }
    if (!parse_orb_value(key, value_word, value)) return;
    for (int i = a; i <= e && key != kInfo; i++) {
        const Point& p = model::bead_positions[i];
        const double distance = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // The bounds are strict, so callers that want no limit pass -1 as LOWER; 0 would leave out
        // a bead at the origin.
        if (!(distance > lower && distance < upper)) continue;
        OrbRecord& r = orb_records[(size_t)i];
        // The draw is inside the loop, so a range gives every selected bead its own value.
        const double v = value.range ? random_uniform(value.a, value.b) : value.a;
        switch (key) {
            case kAge: r.age = v; break;
            case kHi: r.hi = v; break;
            case kLo: r.lo = v; break;
            case kIn: r.in = v; break;
            case kOut: r.out = v; break;
            case kHcolour: r.high_colour = value.colour; break;
            case kLcolour: r.low_colour = value.colour; break;
            default: break;
        }
    }
    for (int i = a; i <= e; i++) {
        OrbRecord& r = orb_records[(size_t)i];
        // orb_colour relies on cycle being the sum of the four phases, so it is renewed after any
        // change. For beads outside the radius limits the sum stays the same.
        r.cycle = r.hi + r.lo + r.out + r.in;
        if (key == kInfo || prm::verbose > 1) print_orb_record(i);
    }
}

}  // namespace

// the options of `orb`, each a whole word
enum class OrbWord { init, all, size, radius, info };
constexpr OptionRow<OrbWord> kOrbWords[] = {
    {"init", OrbWord::init, OptionMatch::exact}, {"all", OrbWord::all, OptionMatch::exact},
    {"size", OrbWord::size, OptionMatch::exact}, {"radius", OrbWord::radius, OptionMatch::exact},
    {"info", OrbWord::info, OptionMatch::exact},
};

COMMAND_HANDLER(orb_command) {
    if (!core::graphics_on) return;
    ensure_orb_records();
    if (nargs < 1) {
        inappropriate();
        return;
    }
    const char* first = words[1];
    auto value_at = [&](int k) { return k <= nargs ? (const char*)words[k] : nullptr; };
    const std::optional<OrbWord> option = match_option_row(first, kOrbWords);
    if (option == OrbWord::init) {
        // A count of 0 makes the next call allocate fresh records and restart the clock, provided
        // the bead capacity is above 0.
        orb_count = 0;
        ensure_orb_records();
    } else if (option == OrbWord::all && nargs >= 2) {
        set_orbs(0, model::bead_count - 1, words[2], value_at(3), -1, 1e19);
    } else if (option == OrbWord::size) {
        if (nargs < 4 || !is_number(kinds, 2) || !is_number(kinds, 3) || !is_number(kinds, 4)) {
            inappropriate();
            return;
        }
        for (int k = 0; k < 3; k++) orb_size[k] = doubles[k + 1];
    } else if (option == OrbWord::radius) {
        // The form is `orb radius LOWER UPPER KEY [VALUE]`, so the fourth word has to be a key and
        // not a number.
        if (nargs < 4 || !is_number(kinds, 2) || !is_number(kinds, 3) || is_number(kinds, 4)) {
            inappropriate();
            return;
        }
        set_orbs(0, model::bead_count - 1, words[4], value_at(5), doubles[1], doubles[2]);
    } else if (option == OrbWord::info) {
        set_orbs(0, model::bead_count - 1, "info", nullptr, -1, 1e19);
    } else if (kinds[0] == kKindInteger && nargs >= 2 && !is_number(kinds, 2)) {
        // The kind of the second word separates the two numeric forms: `orb 4 hi 2` sets bead 4,
        // `orb 4 9 hi 2` sets beads 4 to 9.
        set_orbs(ints[0], ints[0], words[2], value_at(3), -1, 1e19);
    } else if (kinds[0] == kKindInteger && nargs >= 3 && kinds[1] == kKindInteger && !is_number(kinds, 3)) {
        set_orbs(ints[0], ints[1], words[3], value_at(4), -1, 1e19);
    } else {
        inappropriate();
    }
}

COMMAND_HANDLER(orbit_command) {
    if (!core::graphics_on || nargs < 1) return;
    OrbitSettings& o = orbit_settings;
    enum { kSet, kScale, kUpdate };
    switch (match_option(words[1], {"set", "scale", "update"})) {
        case kSet:
            if (nargs != 5 || !is_number(kinds, 2) || !is_number(kinds, 3) || !is_number(kinds, 4) ||
                !is_number(kinds, 5)) {
                print_output_text("orbit set RV TV RE TE\n");
                return;
            }
            o.RV = doubles[1], o.TV = doubles[2], o.RE = doubles[3], o.TE = doubles[4];
            print_printf("%f %f %f %f\n", o.RV, o.TV, o.RE, o.TE);
            execute_command_string("line numb 2");
            execute_command_string("line");
            // The start time is taken after the two line commands, so the time they need does not
            // count as motion.
            o.start_time = program_clock_now();
            break;
        case kScale:
            if (nargs != 3 || !is_number(kinds, 2) || !is_number(kinds, 3)) {
                print_output_text("orbit scale SR ST\n");
                return;
            }
            o.SR = doubles[1], o.ST = doubles[2];
            print_printf("%f %f\n", o.SR, o.ST);
            break;
        case kUpdate: {
            // ST and TV are divisors below, so both must be nonzero before the angles are
            // computed.
            if (o.ST == 0 || o.TV == 0) {
                report_message("!orbit needs the periods: set them with `orbit set' and `orbit scale'");
                return;
            }
            if (model::bead_count < 2) {
                report_message("!orbit needs two beads: make them with `orbit set'");
                return;
            }
            prm::locdirty = 1;
            prm::dirty = 1;
            // Bead 1 makes one turn in ST clock units, and bead 0 makes TE / TV turns in the same
            // time. With TE 1 and TV 0.5, bead 0 goes round twice while bead 1 goes round once.
            // The angles come from the total elapsed time, so irregular updates add up no error.
            const double b = (program_clock_now() - o.start_time) / o.ST * 2 * M_PI;
            const double a = b * o.TE / o.TV;
            model::bead_positions[0] = {o.SR * o.RV * std::cos(a), o.SR * o.RV * std::sin(a), 0};
            model::bead_positions[1] = {o.SR * o.RE * std::cos(b), o.SR * o.RE * std::sin(b), 0};
            break;
        }
        default: break;
    }
}
