/*
 * Moves named points along stored paths and lets each drag part of the link with it. The `rotor`
 * command first reads its whole line and then makes, deletes, attaches and switches rotors in a
 * fixed order, working on rotor_list. During relaxation a step hook calls apply_rotors, which acts
 * on the attached beads with the current point and then advances the phase and computes the next
 * point. Drawing reads the same list through a slot of the special scene elements. A reset hook,
 * added when the command first runs, empties the list and restores the settings.
 */
#include "scenery/rotors.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/reset.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "physics/forces.h"
#include "physics/link_extent.h"
#include "physics/step_hooks.h"
#include "render/colours.h"
#include "render/primitives.h"
#include "render/solids.h"
#include "render/specials.h"

using namespace scenery;

namespace scenery {
std::vector<Rotor> rotor_list;
RotorSettings rotor_settings;
int rotors_on = 0;
}  // namespace scenery
// Set by the first rotor made since the last reset: only then has a reset work to do.
static bool rotor_added = false;

static const char* const kAttachmentNames[] = {"none", "bead", "fbead", "lbead", "comp"};

// Scales the phase to a place x on the path: its whole part k picks a segment and the rest the
// place within it. With 10 points and phase 0.95, a closed path gives x = 9.5, halfway from point
// 9 back to point 0, while an open one gives x = 8.55, between points 8 and 9. An empty path
// leaves the point unchanged.
void compute_rotor_point(Rotor& r) {
    const int n = (int)r.path.size();
    if (n == 0) return;
    const bool closed = (r.flags & kRotorClosed) != 0;
    // A one-point open path has nowhere to go.
    if (!closed && n == 1) {
        r.point = r.path[0];
        return;
    }
    const double x = (closed ? n : n - 1) * r.phase;
    const int k = (int)x;
    if (k < 0) {
        report_message("!rotor error: K less than 0");
        return;
    }
    // An open path of n points has n - 1 segments and a closed one has n, so these are the first
    // values of k with no segment to use; a phase below 1 stays clear of them.
    if (closed ? k >= n : k >= n - 1) {
        report_formatted_two_ints(closed ? "!rotor closed error: %d %d\n" : "!rotor open error: %d %d\n", k,
                                  n);
        return;
    }
    point_lerp(r.point, r.path[k], r.path[(k + 1) % n], x - k);
}

// ---------------------------------------------------------------------------
// The step

static void pull_bead(int b, const Point& target) {
    Point f;
    hooke_force_between_points(model::bead_positions[b], target, f);
    // Added to the forces already on the bead, so that the rotor's pull joins the others instead
    // of replacing them.
    point_add(model::bead_forces[b], model::bead_forces[b], f);
}

// Moves or pulls what is attached to one rotor; false after an impossible attachment.
static bool act_on_attachment(Rotor& r) {
    const bool pull = (r.flags & kRotorPull) != 0, move = (r.flags & kRotorMove) != 0;
    int bead = -1;
    switch (r.attachment) {
        case kAttachNone: return true;
        case kAttachBead:
            // attach_to_rotor checks only that the index is not negative, and the link can change
            // later, so the upper bound is tested here on each step. Beyond it bead stays -1 and
            // nothing is acted on.
            if (r.index < model::bead_count) bead = r.index;
            break;
        case kAttachFirstBead:
        case kAttachLastBead:
            if (r.index < model::component_count) {
                const Component& c = model::component_table[r.index];
                bead = r.attachment == kAttachFirstBead ? c.first_bead : c.last_bead;
            }
            break;
        case kAttachComponent: {
            if (r.index >= model::component_count) return true;
            const Component& c = model::component_table[r.index];
            if (pull) {
                for (int b = c.first_bead; b <= c.last_bead; b++) pull_bead(b, r.point);
            } else if (move) {
                // The whole component is shifted by one vector, from its centroid to the rotor's
                // point, so its shape is kept. Pulling instead draws each bead towards that same
                // point.
                Point centre{}, d;
                compute_component_centroid(centre, r.index);
                point_subtract(d, r.point, centre);
                for (int b = c.first_bead; b <= c.last_bead; b++)
                    point_add(model::bead_positions[b], model::bead_positions[b], d);
            }
            return true;
        }
        default: return false;
    }
    if (bead < 0) return true;
    r.attached_bead = bead;
    if (pull)
        pull_bead(bead, r.point);
    else if (move)
        model::bead_positions[bead] = r.point;
    return true;
}

void apply_rotors() {
    for (Rotor& r : rotor_list) {
        if (!(r.flags & kRotorEnabled)) continue;
        if (!act_on_attachment(r)) {
            report_message("!Impossible situation has occurred!");
            execute_command_string("reset all");
            // The reset may empty rotor_list through reset_rotors, which would leave the loop's
            // reference and iterators dangling, so the loop must not go on.
            return;
        }
        if (!(r.flags & kRotorOn)) continue;
        // The floored remainder keeps a rotor running backwards inside [0, 1).
        const double step = (r.flags & kRotorReverse) ? -r.speed : r.speed;
        // For example, phase 0.005 with speed 0.01 in reverse gives -0.005, which wraps to 0.995.
        r.phase = floor_modulo(r.phase + step, 1.0);
        // Written as a negated test so that a phase that is not a number, for which the comparison
        // is false, is caught as well and set to 0.
        if (!(r.phase >= 0) || r.phase >= 1) {
            report_message("!rotor phase zero");
            r.phase = 0;
        }
        compute_rotor_point(r);
    }
}

// ---------------------------------------------------------------------------
// Drawing

void draw_rotors() {
    if (!core::graphics_on || rotor_list.empty()) return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    for (const Rotor& r : rotor_list) {
        if (!(r.flags & kRotorShown)) continue;
        draw_coloured_polyline(r.colour, r.path, (r.flags & kRotorClosed) != 0);
        if (!(r.flags & kRotorEnabled)) continue;
        // attached_bead is -1 until a step has acted on a single bead, and the link may have
        // shrunk since it was stored, so it is checked before it indexes the positions.
        if (r.attachment != kAttachNone && r.attached_bead >= 0 && r.attached_bead < model::bead_count) {
            draw_line_segment(r.point, model::bead_positions[r.attached_bead]);
        }
        draw_wire_solid_at(r.point, (r.flags & kRotorOn) ? 1 : 0, rotor_settings.size);
    }
    glPopAttrib();
}

void reset_rotors() {
    if (!rotor_added) return;
    rotor_list.clear();
    rotors_on = 0;
    rotor_settings = RotorSettings{};
    rotor_added = false;
}

// ---------------------------------------------------------------------------
// The command

static void list_rotors() {
    for (const Rotor& r : rotor_list) {
        print_printf("%s: period %.2f phase %.2f %f colour %.2f %.2f %.2f group %d ", r.name.c_str(),
                     r.period, r.phase, r.speed, r.colour.x, r.colour.y, r.colour.z, r.group);
        print_output_text(r.flags & kRotorEnabled ? "enabled " : "disabled ");
        print_output_text(r.flags & kRotorOn ? "on " : "off ");
        print_output_text(r.flags & kRotorShown ? "show " : "noshow ");
        if (r.flags & (kRotorPull | kRotorMove)) {
            if (r.flags & kRotorPull) print_output_text("pull ");
            if (r.flags & kRotorMove) print_output_text("move ");
            const int a = r.attachment >= 0 && r.attachment <= 4 ? r.attachment : 0;
            print_printf("%s %d ", kAttachmentNames[a], r.index);
        }
        print_output_text("\n");
    }
}

// Returns the first rotor of that name; add_rotors does not refuse a name already in use. The
// pointer goes into rotor_list and holds only until the list grows or shrinks.
static Rotor* find_rotor(const std::string& name) {
    for (Rotor& r : rotor_list)
        if (r.name == name) return &r;
    return nullptr;
}

static Rotor* find_rotor_or_report(const std::string& name) {
    Rotor* r = find_rotor(name);
    if (!r) report_formatted("!No rotor with name `%s'", name.c_str());
    return r;
}

// One rotor per component of the current link, named NAME (NAME and the component
// number when there are several); false when there is nothing to use.
static bool add_rotors(const std::string& name) {
    if (model::component_count == 0) {
        report_message("!Nothing to use!");
        return false;
    }
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        Rotor r;
        // 0xF is closed, enabled, on and shown; 0xE is the same without closed. A new rotor thus
        // travels from the start, with nothing attached.
        r.flags = k.closed ? 0xF : 0xE;
        r.phase = rotor_settings.phase;
        r.period = rotor_settings.period;
        // The default period of 100 gives a speed of 0.01 per step. Later changes to the speed
        // leave the stored period as it was.
        r.speed = 1.0 / rotor_settings.period;
        r.colour = rotor_settings.colour;
        r.group = rotor_settings.group;
        // Copies the positions from the first to the last bead inclusive, so the path stays put
        // when the link moves. The beads of a component must lie next to each other in the array.
        r.path.assign(model::bead_positions + k.first_bead, model::bead_positions + k.last_bead + 1);
        r.name = model::component_count > 1 ? name + std::to_string(c) : name;
        compute_rotor_point(r);
        rotor_list.push_back(std::move(r));
    }
    rotors_on = 1;
    rotor_added = true;
    return true;
}

static void delete_rotor(const std::string& name) {
    for (auto it = rotor_list.begin(); it != rotor_list.end(); ++it)
        if (it->name == name) {
            rotor_list.erase(it);
            return;
        }
    report_formatted("!No rotor with name `%s'", name.c_str());
}

static void replace_rotor_path(const std::string& name) {
    Rotor* r = find_rotor_or_report(name);
    if (!r) return;
    const int count = (int)r->path.size();
    // Compared with the beads of the whole link, not of one component. The equal count keeps the
    // segment numbers valid, so the phase can stay and only the point is computed again.
    if (model::bead_count != count) {
        report_formatted_two_ints("!rotor has %d beads but replacement has %d beads (must be the same)",
                                  count, model::bead_count);
        return;
    }
    r->path.assign(model::bead_positions, model::bead_positions + count);
    compute_rotor_point(*r);
}

// What a rotor attaches to: the attachment number, or kAttachOpen for the nearest end.
constexpr int kAttachOpen = -1;
constexpr OptionRow<int> kAttachmentWords[] = {
    {"bead", 1}, {"fbead", 2}, {"lbead", 3}, {"comp", 4}, {"open", kAttachOpen},
};

// Attaches WHAT INDEX to the rotor by the method.
static void attach_to_rotor(Rotor& r, bool pull, const char* what, int index) {
    const std::optional<int> kind = match_option_row(what, kAttachmentWords);
    if (!kind) {
        refuse_option_word("!Unknown attachment `%s'\n", what);
        return;
    }
    if (index < 0) {
        report_message("!Index cannot be negative");
        return;
    }
    // Moving and pulling exclude each other, so both bits are cleared before one is set.
    r.flags &= ~(kRotorMove | kRotorPull);
    r.flags |= pull ? kRotorPull : kRotorMove;
    if (*kind != kAttachOpen) {
        r.attachment = *kind;
        r.index = index;
        return;
    }
    // `open`: the component end nearest the rotor's point, first found on ties.
    double best = -1;
    for (int c = 0; c < model::component_count; c++) {
        const int ends[2] = {model::component_table[c].first_bead, model::component_table[c].last_bead};
        for (int e = 0; e < 2; e++) {
            Point d;
            point_subtract(d, model::bead_positions[ends[e]], r.point);
            const double d2 = point_dot(d, d);
            // Squared distances are never negative, so best = -1 marks that no end has been looked
            // at yet.
            if (best < 0 || d2 < best) {
                best = d2;
                r.attachment = e == 0 ? kAttachFirstBead : kAttachLastBead;
                r.index = c;
            }
        }
    }
}

// A flag word with its name, noted while the line is read.
struct FlagAction {
    bool given = false;
    bool set = false;
    std::string name;
};

// Sets or clears the bit on the named rotor, or on every rotor for `all`.
static void apply_flag(const FlagAction& a, int bit) {
    if (!a.given) return;
    const bool on = a.set;
    // Works on one bit and leaves the rest: switching off kRotorOn (0x4) turns 0xE into 0xA.
    auto apply = [&](Rotor& r) { r.flags = on ? (r.flags | bit) : (r.flags & ~bit); };
    if (a.name == "all") {
        for (Rotor& r : rotor_list) apply(r);
    } else if (Rotor* r = find_rotor_or_report(a.name)) {
        apply(*r);
    }
    prm::dirty = 1;
}

enum RotorWord {
    kInit,
    kList,
    kAdd,
    kLet,
    kDelete,
    kChange,
    kMove,
    kPull,
    kEnable,
    kDisable,
    kReplace,
    kOn,
    kOff,
    kForward,
    kReverse,
    kShow,
    kNoshow,
    kPhase,
    kGroup,
    kPeriod,
    kScale,
    kColour
};
constexpr OptionRow<RotorWord> kRotorWords[] = {
    {"init", kInit},     {"list", kList},       {"add", kAdd},         {"let", kLet},
    {"delete", kDelete}, {"change", kChange},   {"move", kMove},       {"pull", kPull},
    {"enable", kEnable}, {"disable", kDisable}, {"replace", kReplace}, {"on", kOn},
    {"off", kOff},       {"forward", kForward}, {"reverse", kReverse}, {"show", kShow},
    {"noshow", kNoshow}, {"phase", kPhase},     {"group", kGroup},     {"period", kPeriod},
    {"scale", kScale},   {"colour", kColour},   {"color", kColour},
};

// The settings, `init` and `list` take effect while the line is read; the other words are only
// noted, and a repeated one replaces what was noted before. An unknown word or a missing value
// returns before the noted actions run, though settings read up to there remain. Because adding
// waits for the end of the line, `add r period 50` and `period 50 add r` both make a rotor with
// speed 0.02.
COMMAND_HANDLER(rotor_command) {
    static bool hook_added = false;
    if (!hook_added) {
        hook_added = true;
        add_reset_hook(reset_rotors, "rotors", kResetHookRotors);
    }
    std::string add_name, let_name, delete_name, replace_name, change_name;
    bool add = false, let = false, del = false, replace = false, change = false;
    bool attach = false, attach_pull = false;
    std::string attach_what;
    int attach_index = 0;
    double change_a = 1, change_b = 0;
    FlagAction enable, on, show, reverse;

    const int count = args.count();
    for (int i = 1; i <= count; i++) {
        const std::optional<RotorWord> found = args.option(i, kRotorWords, "!Unknown option `%s'\n");
        if (!found) return;
        const RotorWord option = *found;
        if (option == kInit) {
            reset_rotors();
            continue;
        }
        if (option == kList) {
            list_rotors();
            continue;
        }
        if (option == kChange || option == kMove || option == kPull) {
            const int needed = option == kChange ? 3 : 2;
            if (i + needed > count) {
                report_message("!Missing parameters");
                return;
            }
            if (option == kChange) {
                change = true;
                change_name = args.word(i + 1);
                change_a = args.real(i + 2);
                change_b = args.real(i + 3);
            } else {
                attach = true;
                attach_pull = option == kPull;
                attach_what = args.word(i + 1);
                attach_index = args.integer(i + 2);
            }
            i += needed;
            continue;
        }
        if (!args.require(i + 1, "!Missing parameter")) return;
        // A word that gets this far takes exactly one value; the increment steps over it, and the
        // numeric form is read from the same word.
        const char* value = args.word(++i);
        const double number = args.real(i);
        switch (option) {
            case kAdd: add = true, add_name = value; break;
            case kLet: let = true, let_name = value; break;
            case kDelete: del = true, delete_name = value; break;
            case kReplace: replace = true, replace_name = value; break;
            case kInit:
            case kList:
            case kChange:
            case kMove:
            case kPull: break;  // taken above
            case kEnable:
            case kDisable: enable = FlagAction{true, option == kEnable, value}; break;
            case kOn:
            case kOff: on = FlagAction{true, option == kOn, value}; break;
            case kForward:
            case kReverse: reverse = FlagAction{true, option == kReverse, value}; break;
            case kShow:
            case kNoshow: show = FlagAction{true, option == kShow, value}; break;
            case kPhase: rotor_settings.phase = floor_modulo(number, 1.0); break;
            case kGroup: rotor_settings.group = args.integer(i); break;
            case kPeriod:
                // A period of zero would make add_rotors divide by zero. A negative one is
                // accepted and gives a negative speed, so the rotor runs backwards.
                if (number == 0) {
                    report_message("!Can't have period of 0, setting period to default");
                    rotor_settings.period = 100;
                } else {
                    rotor_settings.period = number;
                }
                break;
            case kScale: rotor_settings.size = number; break;
            case kColour: {
                Point c;
                if (parse_colour_spec_to_point(value, &c)) rotor_settings.colour = c;
                break;
            }
        }
    }

    // The order below is fixed whatever the order of the words. Deleting comes before adding, so
    // one line can replace a rotor by a new one of the same name, and the flags and the speed
    // change come last, so they can name a rotor just added.
    if (replace) replace_rotor_path(replace_name);
    if (del) delete_rotor(delete_name);
    // Taken after the deletion, so that a longer list can only mean that `add` made a rotor.
    const size_t before = rotor_list.size();
    if (add) add_rotors(add_name);
    if (attach) {
        // The rotor named by `let`, else the last one `add` made on this line.
        Rotor* target = nullptr;
        if (let)
            target = find_rotor_or_report(let_name);
        else if (rotor_list.size() > before)
            target = &rotor_list.back();
        else
            report_message("!Missing parameter: `let' or `add' names the rotor to attach to");
        if (target) attach_to_rotor(*target, attach_pull, attach_what.c_str(), attach_index);
    }
    apply_flag(enable, kRotorEnabled);
    apply_flag(on, kRotorOn);
    apply_flag(show, kRotorShown);
    apply_flag(reverse, kRotorReverse);
    if (change) {
        // With factors 2 and 0.005 a speed of 0.01 becomes 0.025.
        if (Rotor* r = find_rotor_or_report(change_name)) r->speed = change_a * r->speed + change_b;
    }
}

void register_rotor_commands() {
    register_command("rotor", rotor_command);
    render::special_element_slots.rotors = draw_rotors;
    add_step_hook(StepPoint::kLastForces, "rotors", [] {
        if (rotors_on) apply_rotors();
    });
}
