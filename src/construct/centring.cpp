/*
 * Moves and scales the beads of the link: centring, translating, snapping to the integer lattice,
 * fitting to a size and searching for the scale at which relaxation moves it least. The command
 * workers read the words and pick a form; the functions under them work out one displacement or
 * factor and apply it through move_beads or scale_beads. Those two test the whole range of beads
 * before changing the first, so a refused result leaves the positions alone. The radial
 * translation writes beads by itself. Fitting to a box depends on centring first, as scaling is
 * about the origin.
 */
#include "construct/centring.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "construct/rigid_motions.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "physics/energy.h"
#include "physics/geometry.h"
#include "physics/link_extent.h"
#include "physics/relaxation.h"
#include "render/materials.h"
#include "render/sphere_subdivision.h"

namespace {

// Drawing-mode bits the scalings look at.
constexpr unsigned kModeSmoothTubes = 0x1;
constexpr unsigned kModeCylinders = 0x2;
constexpr unsigned kModeBeads = 0x10;

// Set by `centre -offset`; cleared once a centring has printed its offset.
bool centre_offset_flag = false;

void beads_changed() {
    prm::locdirty = 1;
    prm::dirty = 1;
}

// True (after the report) when moving or scaling beads first..last by the map would
// give a finite coordinate an infinite or undefined value; such a move is not made.
template <class Map>
bool refuses_non_finite_result(int first, int last, Map map) {
    // Coordinates that are already infinite or undefined are passed over, so they do not block a
    // move; only a finite one turning non-finite does, as 1e308 scaled by 10 would.
    for (int b = first; b <= last; b++) {
        const Point& p = model::bead_positions[b];
        const Point q = map(p);
        const double from[3] = {p.x, p.y, p.z}, to[3] = {q.x, q.y, q.z};
        for (int k = 0; k < 3; k++)
            if (std::isfinite(from[k]) && !std::isfinite(to[k])) {
                report_message("!bead coordinates must stay finite numbers");
                return true;
            }
    }
    return false;
}

void move_beads(int first, int last, const Point& d) {
    if (refuses_non_finite_result(first, last, [&](const Point& p) {
            return Point{p.x + d.x, p.y + d.y, p.z + d.z};
        }))
        return;
    for (int b = first; b <= last; b++) point_add(model::bead_positions[b], model::bead_positions[b], d);
    beads_changed();
}

// Scales about the origin, so a link lying off it also shifts: a factor of 2 takes a bead from x 3
// to x 6.
void scale_beads(int first, int last, double sx, double sy, double sz) {
    if (refuses_non_finite_result(first, last, [&](const Point& p) {
            return Point{p.x * sx, p.y * sy, p.z * sz};
        }))
        return;
    for (int b = first; b <= last; b++) {
        Point& p = model::bead_positions[b];
        p.x *= sx, p.y *= sy, p.z *= sz;
    }
    beads_changed();
}

// Index 0..2 of an axis letter, -1 for anything else.
int axis_index(char c) {
    switch (c) {
        case 'x': return 0;
        case 'y': return 1;
        case 'z': return 2;
        default: return -1;
    }
}

// An index other than 0 or 1 means z, so the -1 of axis_index has to be caught before it gets
// here.
double& coordinate(Point& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// The centring options that name axes: the box centre with the other axes 0.
bool axis_option_mask(const char* option, bool mask[3]) {
    static const char* const kAxisOptions[] = {"x", "y", "z", "xy", "yx", "xz", "zx", "yz", "zy"};
    for (const char* o : kAxisOptions) {
        if (std::strcmp(option, o) != 0) continue;
        // The caller's mask starts with the three axes set, so it is cleared before the named ones
        // are marked: "xz" gives true, false, true. With no match the mask is left as it was.
        mask[0] = mask[1] = mask[2] = false;
        for (const char* c = o; *c; c++) mask[axis_index(*c)] = true;
        return true;
    }
    return false;
}

// The lowest (or highest) coordinate of all beads along an axis.
double extreme_coordinate(int axis, bool highest) {
    // Reads bead 0 without a test, so callers make sure that there is a bead.
    double v = coordinate(model::bead_positions[0], axis);
    for (int b = 1; b < model::bead_count; b++) {
        const double c = coordinate(model::bead_positions[b], axis);
        v = highest ? std::max(v, c) : std::min(v, c);
    }
    return v;
}

// One trial of the natural-size search: the displacement of one relaxation step.
double natural_size_trial() {
    // The positions are saved because the displacement is measured against this copy. The step
    // itself moves the link, so the caller has to restore it before the next trial.
    for (int b = 0; b < model::bead_count; b++) model::bead_scratch_vectors[b] = model::bead_positions[b];
    run_relaxation_now(1);
    return compute_displacement_from_saved();
}

// The natural-size search over `steps` scales from `from` to `to`; with_radius (snatsize)
// also changes cyl-rad and the view's scale with the chosen factor.
void natural_size_search(bool with_radius, double from, double to, int steps) {
    if (from <= 0 || to <= 0) {
        report_message("!Scales must be positive numbers");
        return;
    }
    // At least 2, because the step formula divides by steps - 1.
    if (steps < 2 || steps > 108) {
        report_formatted_int("!Bad value of `%d' for number of steps", steps);
        return;
    }
    if (prm::verbose) {
        print_output_text("Looking for natural size of link with current dynamics settings,\n");
        print_printf("scaling from %.2f to %.2f in %d steps.\n", from, to, steps);
    }
    const int saved_drawing = prm::Drawing;
    // Drawing is off during the trials; a return added between here and the line that puts the
    // setting back would leave it off.
    prm::Drawing = 0;
    take_undo_snapshot();
    save_named_snapshot(".natsize");
    // The present size is tried first, as scale 1. Another scale has to be strictly better to
    // replace it, so a tie leaves the link unscaled.
    double best_value = natural_size_trial(), best_scale = 1;
    if (prm::verbose) print_printf("%.2f:%.2f (current)  ", 1.0, best_value);
    const double log_from = std::log10(from), log_to = std::log10(to);
    for (int i = 0; i < steps; i++) {
        // Scales are spaced evenly in the logarithm, giving equal ratios: from 0.5 to 2 in 3 steps
        // they are 0.5, 1 and 2.
        const double s = std::pow(10.0, log_from + (double)i / (steps - 1) * (log_to - log_from));
        // Each trial starts from the saved shape; otherwise the scales would multiply up and the
        // relaxation steps add up.
        restore_snapshot(".natsize", false, false, false);
        scale_beads(0, model::bead_count - 1, s, s, s);
        const double value = natural_size_trial();
        if (prm::verbose) print_printf("%.2f:%.2f \t", s, value);
        if (value < best_value) best_value = value, best_scale = s;
    }
    prm::Drawing = saved_drawing;
    restore_snapshot(".natsize", false, false, false);
    if (best_scale == 1) {
        if (prm::verbose) print_output_text("\nLink is close to natural size, not scaling.\n");
        return;
    }
    if (prm::verbose) print_printf("\nScaling link by %f", best_scale);
    if (with_radius) {
        if (prm::verbose)
            print_printf(" and changing cyl-rad from %f to %f and scale from %f to %f\n", prm::cyl_rad,
                         prm::cyl_rad * best_scale, prm::vscale, prm::vscale / best_scale);
        // The radius follows the link and the view's scale goes the other way, so their product is
        // unchanged: a factor of 2 doubles cyl-rad and halves the view's scale.
        prm::cyl_rad *= best_scale;
        prm::vscale /= best_scale;
    } else if (prm::verbose) {
        print_output_text("\n");
    }
    scale_beads(0, model::bead_count - 1, best_scale, best_scale, best_scale);
}

// The link scaled about the origin by size / measure; a measure of 0 (or none at all)
// gives no factor and nothing changes.
void scale_to_measure(double size, double measure) {
    // Written as a negated test so that an undefined measure is refused as well as zero and
    // negative ones; 1e18 and above counts as no measure.
    if (!(measure > 0) || measure >= 1e18) return;
    const double f = size / measure;
    scale_link(Point{f, f, f}, false);
}

}  // namespace

void set_centre_offset_flag() { centre_offset_flag = true; }

// the centres of `centre` named by a word, each a whole word
enum class CentreWord { mass, ends };
constexpr OptionRow<CentreWord> kCentreWords[] = {
    {"mass", CentreWord::mass, OptionMatch::exact},
    {"ends", CentreWord::ends, OptionMatch::exact},
};

void centre_link(const char* option_text, Point* max_corner, Point* min_corner) {
    const char* option = option_text ? option_text : "";
    const std::optional<CentreWord> choice = match_option_row(option, kCentreWords);
    if (model::bead_count <= 0) return;
    Point hi, lo, c;
    compute_link_bounding_box(hi, lo);
    take_undo_snapshot();
    bool mask[3] = {true, true, true};
    if (option[0] == 0) {
        point_midpoint(c, hi, lo);
    } else if (choice == CentreWord::mass) {
        for (int b = 0; b < model::bead_count; b++) point_add(c, c, model::bead_positions[b]);
        point_scale(c, c, 1.0 / model::bead_count);
    } else if (choice == CentreWord::ends) {
        // The mean of the two end beads of each component: two components sum four points, and 0.5
        // / 2 divides by 4. One closed component refuses the whole request, before a bead has
        // moved.
        for (int k = 0; k < model::component_count; k++) {
            if (model::component_table[k].closed) {
                report_message("!not valid for closed components");
                return;
            }
            point_add(c, c, model::bead_positions[model::component_table[k].first_bead]);
            point_add(c, c, model::bead_positions[model::component_table[k].last_bead]);
        }
        if (model::component_count > 0) point_scale(c, c, 0.5 / model::component_count);
    } else if (axis_option_mask(option, mask)) {
        point_midpoint(c, hi, lo);
        // Clearing the other axes keeps the link in place along them: with box centre (3, 4, 5)
        // and "x", c is (3, 0, 0) and the beads move by -3 in x alone.
        for (int a = 0; a < 3; a++)
            if (!mask[a]) coordinate(c, a) = 0;
    } else {
        report_formatted("!unknown option `%s'", option);
        return;
    }
    Point minus;
    point_negate(minus, c);
    move_beads(0, model::bead_count - 1, minus);
    centring_move_listeners().call(minus);
    if (max_corner) point_add(*max_corner, hi, minus);
    if (min_corner) point_add(*min_corner, lo, minus);
    // Prints the old centre, not the displacement. The flag works once; a request that returns
    // earlier leaves it set for the next centring.
    if (centre_offset_flag) {
        print_printf("%f %f %f\n", c.x, c.y, c.z);
        centre_offset_flag = false;
    }
}

ListenerList<const Point&>& centring_move_listeners() {
    // Built on first use, so a listener can be added during static initialisation of another file,
    // whatever the order.
    static ListenerList<const Point&> listeners;
    return listeners;
}

void centre_link_on_bounding_box() { centre_link("", nullptr, nullptr); }

void translate_link(double dx, double dy, double dz) {
    if (model::bead_count <= 0) return;
    move_beads(0, model::bead_count - 1, Point{dx, dy, dz});
}

void snap_link_to_lattice() {
    if (model::bead_count <= 0) return;
    const Point& p = model::bead_positions[0];
    // The whole link moves by what bead 0 needs: from (1.3, -0.6, 2) that is (-0.3, -0.4, 0). The
    // shape is kept, so other beads reach lattice points only if their offsets from bead 0 are
    // whole numbers.
    const Point d{std::round(p.x) - p.x, std::round(p.y) - p.y, std::round(p.z) - p.z};
    if (point_length(d) == 0) return;
    move_beads(0, model::bead_count - 1, d);
    if (prm::verbose > 1) print_printf("translated by (%f, %f, %f) to cubic lattice\n", d.x, d.y, d.z);
}

// With `to`, p is where the first bead of the component is to land; otherwise p is the
// displacement itself. Without a component the whole link moves, and `to` then measures from
// component 0.
void translate_components(bool to, std::optional<int> component, const Point& p) {
    if (model::component_count <= 0) return;
    take_undo_snapshot();
    int first = 0, last = model::bead_count - 1;
    Point d = p;
    if (to) {
        int c = 0;
        if (component) {
            // An index out of range is clamped here but ignored in the other form: with 3
            // components, 7 means component 2 here, while there nothing moves.
            c = std::clamp(*component, 0, model::component_count - 1);
            first = model::component_table[c].first_bead;
            last = model::component_table[c].last_bead;
        }
        point_subtract(d, p, model::bead_positions[model::component_table[c].first_bead]);
    } else if (component) {
        if (*component < 0 || *component >= model::component_count) return;
        first = model::component_table[*component].first_bead;
        last = model::component_table[*component].last_bead;
    }
    move_beads(first, last, d);
}

namespace {

// The first words of `translate`; a form whose count of words does not fit falls
// through to the component form, as does a word of none of them.
enum TranslateWord { kBcomp, kEcomp, kTo, kBead, kRadially, kMin, kMax };
constexpr OptionRow<TranslateWord> kTranslateWords[] = {
    {"bcomp", kBcomp},
    {"ecomp", kEcomp},
    {"to", kTo},
    {"bead", kBead},
    {"radially", kRadially},
    {"min", kMin, OptionMatch::min_length, 3},
    {"max", kMax, OptionMatch::min_length, 3},
};
constexpr OptionRow<bool> kLastWord[] = {{"last", true}};
enum PlaneWord { kLattice, kPlane, kCplane };
constexpr OptionRow<PlaneWord> kPlaneWords[] = {
    {"lattice", kLattice}, {"plane", kPlane}, {"cplane", kCplane}};

}  // namespace

void translate_command_worker(const CommandArgs& args) {
    const int nargs = args.count();
    const char* word1 = args.word(1);
    const std::optional<TranslateWord> option = args.option(1, kTranslateWords);
    if ((option == kBcomp || option == kEcomp) && nargs >= 3) {
        const int n = args.integer(2);
        if (n < 0 || n >= model::component_count) {
            report_formatted_int("!No component with index number `%d'", n);
            return;
        }
        // The named end bead is brought to the given point by moving the whole link, not just its
        // component.
        const Point& end = model::bead_positions[option == kBcomp ? model::component_table[n].first_bead
                                                                  : model::component_table[n].last_bead];
        translate_link(args.real(3) - end.x, args.real(4) - end.y, args.real(5) - end.z);
        return;
    }
    const std::optional<PlaneWord> plane = option == kTo ? args.option(2, kPlaneWords) : std::nullopt;
    if (plane == kLattice && nargs == 2) {
        snap_link_to_lattice();
        return;
    }
    if ((plane == kPlane || plane == kCplane) && nargs >= 2) {
        if (model::bead_count <= 0) return;
        // The lowest bead centre goes to the height. The cplane form adds the radius so that the
        // surface rather than the centres touches it: height 2 and radius 0.5 put the lowest
        // centre at 2.5.
        double height = args.real(3);
        if (plane == kCplane)
            height += (render::knot_drawing_mode & kModeCylinders) ? prm::cradius : prm::sradius;
        translate_link(0, 0, height - extreme_coordinate(2, false));
        return;
    }
    if (option == kBead && nargs >= 3) {
        const int n = args.integer(2);
        if (n < 0 || n >= model::bead_count) {
            report_formatted_int("!No bead with index number `%d'", n);
            return;
        }
        const Point& p = model::bead_positions[n];
        translate_link(args.real(3) - p.x, args.real(4) - p.y, args.real(5) - p.z);
        return;
    }
    if (option == kRadially) {
        const double distance = args.real(2);
        if (!std::isfinite(distance)) {
            report_message("!bead coordinates must stay finite numbers");
            return;
        }
        // Each bead slides along its own line from the origin: at length 4 a distance of 1 gives
        // the factor 1.25. A negative distance beyond the length carries the bead through the
        // origin to the other side.
        for (int b = 0; b < model::bead_count; b++) {
            Point& p = model::bead_positions[b];
            const double length = point_length(p);
            // a bead at the origin has no direction and stays
            if (length > 0) point_scale(p, p, (length + distance) / length);
        }
        if (model::bead_count > 0) beads_changed();
        return;
    }
    if (nargs == 3 && (option == kMin || option == kMax) && !std::strcmp(args.word(2), "to")) {
        // The axis is the fourth character, as in "minx"; a bare "min" has the terminator there
        // and gives -1.
        const int axis = axis_index(word1[3]);
        if (axis < 0 || model::bead_count <= 0) return;
        Point d{};
        // Other axes stay 0. For "maxz to 5" with the highest z at 3.5 the link moves up by 1.5.
        coordinate(d, axis) = args.real(3) - extreme_coordinate(axis, option == kMax);
        move_beads(0, model::bead_count - 1, d);
        return;
    }
    // the component form: "to X Y Z [COMP]" or "DX DY DZ [COMP]", "last" naming the last
    const int component_word = option == kTo ? 5 : 4;
    // The component is read only when the count of words fits exactly: 5 for "to 1 2 3 last", 4
    // for the same without "to". Otherwise it stays empty and the whole link is moved.
    std::optional<int> component;
    if (nargs == component_word)
        component = args.option(component_word, kLastWord) ? model::component_count - 1
                                                           : args.integer(component_word);
    const int first_number = option == kTo ? 2 : 1;
    translate_components(
        option == kTo, component,
        Point{args.real(first_number), args.real(first_number + 1), args.real(first_number + 2)});
}

void scale_link(const Point& factors, bool keep, const char* component_word, int component) {
    if (model::component_count <= 0) return;
    if (keep && factors.x <= 0) {
        report_message("!scale factor must be positive");
        return;
    }
    int first = 0, last = model::bead_count - 1;
    if (component_word) {
        const int c = component_index_from_word(component_word, component);
        if (c < 0 || c >= model::component_count) {
            report_formatted_int("value %d is out of range", c);
            return;
        }
        first = model::component_table[c].first_bead;
        last = model::component_table[c].last_bead;
    }
    take_undo_snapshot();
    if (keep) {
        prm::vscale /= factors.x;
        if (render::knot_drawing_mode & (kModeSmoothTubes | kModeCylinders)) prm::cyl_rad *= factors.x;
        if (render::knot_drawing_mode & kModeBeads) prm::bradius *= factors.x;
    }
    scale_beads(first, last, factors.x, factors.y, factors.z);
}

// i, j and k are the axes measured; naming one three times fits that axis alone. The size is half
// the target width: 1.5 makes the largest side run from -1.5 to 1.5.
void fit_link_in_box(bool uniform, int i, int j, int k, double size) {
    if (model::component_count <= 0) return;
    if (size == 0) {
        report_message("value should be non-zero");
        return;
    }
    // refused before the centring, which would move the link already
    if (!std::isfinite(size)) {
        report_message("!bead coordinates must stay finite numbers");
        return;
    }
    Point hi, lo;
    // The corners come back as they are after centring, so half of each side is also the reach
    // from the origin, about which the scaling is done.
    centre_link("", &hi, &lo);
    const double h =
        std::max({(coordinate(hi, i) - coordinate(lo, i)) / 2, (coordinate(hi, j) - coordinate(lo, j)) / 2,
                  (coordinate(hi, k) - coordinate(lo, k)) / 2});
    // A single bead, or a link flat along the measured axes, has no extent to divide by: it stays
    // centred but unscaled.
    if (h <= 0) return;
    const double f = size / h;
    take_undo_snapshot();
    // Uniform scaling applies the factor to the three axes even when just one was measured;
    // otherwise axis i alone is stretched.
    if (uniform)
        scale_beads(0, model::bead_count - 1, f, f, f);
    else
        scale_beads(0, model::bead_count - 1, i == 0 ? f : 1, i == 1 ? f : 1, i == 2 ? f : 1);
}

void fit_link_to_size(bool given, double size) { fit_link_in_box(true, 0, 1, 2, given ? size : 1.5); }

// natsize chooses the plain search, snatsize the one that also changes the radius
constexpr OptionRow<bool> kNatsizeWords[] = {{"natsize", false}, {"snatsize", true}};

void fitto_command_worker(const CommandArgs& args) {
    if (model::component_count <= 0) return;
    const int nargs = args.count();
    const char* word = args.word(1);
    if (const std::optional<bool> with_radius = args.option(1, kNatsizeWords)) {
        natural_size_search(*with_radius, nargs >= 2 ? args.real(2) : 0.5, nargs >= 3 ? args.real(3) : 2,
                            nargs >= 4 ? args.integer(4) : 10);
        return;
    }
    static const char* const kUnknown =
        "!Unknown option (choose from: x y z npx npy npz radius mindist length avlength thickness)";
    if (nargs == 0) {
        fit_link_in_box(true, 0, 1, 2, 1.5);
        return;
    }
    if (nargs == 1) {
        if (args.kind(1) == kKindText)
            report_message(kUnknown);
        else
            fit_link_in_box(true, 0, 1, 2, args.real(1));
        return;
    }
    if (nargs != 2) return;
    const double s = args.real(2);
    if (!std::isfinite(s)) {
        report_message("!bead coordinates must stay finite numbers");
        return;
    }
    const int axis = word[1] == 0 ? axis_index(word[0]) : -1;
    const int np_axis = (!std::strncmp(word, "np", 2) && word[3] == 0) ? axis_index(word[2]) : -1;
    if (axis >= 0) {
        fit_link_in_box(true, axis, axis, axis, s);
    } else {
        switch (match_option(word, {"radius", "sphere", "mindist", "length", "avlength", "thickness"})) {
            case 0:  // radius
                scale_knot_to_radius(true, s);
                break;
            case 1:  // sphere
                project_beads_to_sphere(true, s);
                break;
            case 2: {  // mindist
                const double m = find_closest_nonadjacent_segments();
                if (m == 0) {
                    report_message("!can't fit because shortest distance is zero!");
                    return;
                }
                scale_to_measure(s == 0 ? 1.02 * prm::close : s, m);
                break;
            }
            case 3:  // length
            case 4:  // avlength
            case 5:  // thickness
                if (s <= 0) {
                    report_formatted_real("!needs a positive argument, not %f", s);
                    return;
                }
                if (word[0] == 'l') {
                    scale_to_measure(s, total_link_length());
                } else if (word[0] == 'a') {
                    // An open component has one edge fewer than beads, a closed one has the
                    // closing edge as well: closed beads 0 to 4 make 4 + 1 = 5 edges.
                    int edges = 0;
                    for (int c = 0; c < model::component_count; c++)
                        edges += model::component_table[c].last_bead - model::component_table[c].first_bead +
                                 (model::component_table[c].closed ? 1 : 0);
                    if (edges > 0) scale_to_measure(s, total_link_length() / edges);
                } else {
                    scale_to_measure(s, compute_absolute_thickness());
                }
                break;
            default:
                // The np words are not in the list above, so they arrive here.
                if (np_axis >= 0)
                    fit_link_in_box(false, np_axis, np_axis, np_axis, s);
                else
                    report_message(kUnknown);
                break;
        }
    }
}
