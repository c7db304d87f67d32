/*
 * Turns commands into changes of the bead positions: rotations, alignments, centring, scaling and
 * reflection, some worked out here and some handed to helpers. Rotations end in rotate_component,
 * which turns one component by an angle and obeys the per-axis senses in rotation_senses.
 * Alignments by principal axes, edge or triangle instead find three perpendicular unit axes and
 * re-express the beads in them through beads_to_frame; alignments by crossing or bead go back to
 * rotate_component. Axes kept by `align save` stay in file-level variables, so the save has to
 * come before `align tosaved`. The commands exist once register_rigid_motion_commands has run.
 */
#include "construct/rigid_motions.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "construct/centring.h"
#include "construct/reflect.h"
#include "construct/swirl_skew_stretch.h"
#include "core/commands.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/reset.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "physics/crossing_list.h"
#include "physics/geometry.h"
#include "physics/link_extent.h"
#include "physics/principal_axes.h"
#include "physics/step_hooks.h"
#include "render/transform.h"
#include "render/view.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Rotation sense per axis x, y, z: 'R' right-handed, 'L' reversed.
char rotation_senses[3] = {'R', 'R', 'R'};

// Axes kept by `align save` for `align tosaved`.
Point saved_u, saved_v, saved_w;
// Set by `align save` and not cleared by reset_rigid_motion_settings, so saved axes outlive a
// reset of the angle unit and the senses.
bool axes_saved = false;

void print_sense_line() {
    print_printf("rotation senses set to %c %c %c\n", rotation_senses[0], rotation_senses[1],
                 rotation_senses[2]);
}

// The result indexes both rotation_senses and the coordinate array in rotate_component, so it has
// to stay 0, 1 or 2 for x, y and z. The -1 also covers the terminator of an empty word and tells
// callers to reject the axis.
int axis_from_character(char c) {
    switch (c) {
        case 'x':
        case 'X':
        case '0': return 0;
        case 'y':
        case 'Y':
        case '1': return 1;
        case 'z':
        case 'Z':
        case '2': return 2;
        default: return -1;
    }
}

// Every bead p becomes (p . u, p . v, p . w).
void beads_to_frame(const Point& u, const Point& v, const Point& w) {
    // Each bead is both source and destination, so point_to_frame_coords has to finish all three
    // products before it writes a coordinate.
    for (int b = 0; b < model::bead_count; b++)
        point_to_frame_coords(model::bead_positions[b], model::bead_positions[b], u, v, w);
    prm::locdirty = 1;
    prm::dirty = 1;
}

// Every bead (a, b, c) becomes a u + b v + c w.
void beads_from_frame(const Point& u, const Point& v, const Point& w) {
    // With the same orthonormal axes this undoes beads_to_frame. With a different frame it carries
    // the z direction onto that frame's w, which is how edge_alignment reaches an arbitrary
    // target.
    for (int b = 0; b < model::bead_count; b++)
        point_from_frame_coords(model::bead_positions[b], model::bead_positions[b], u, v, w);
    prm::locdirty = 1;
    prm::dirty = 1;
}

// The matrix whose rows are u, v, w (rotation block only, the rest the identity).
Matrix4 rows_matrix(const Point& u, const Point& v, const Point& w) {
    Matrix4 m{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    const Point* rows[3] = {&u, &v, &w};
    for (int r = 0; r < 3; r++) {
        // Storage is by columns: row r sits at indices r, 4 + r and 8 + r, so row 1, holding v,
        // fills m[1], m[5] and m[9].
        m[r] = rows[r]->x;
        m[4 + r] = rows[r]->y;
        m[8 + r] = rows[r]->z;
    }
    return m;
}

// The view keeps the picture of a link that was turned into the frame of M.
void compensate_view(const Point& u, const Point& v, const Point& w) {
    Matrix4 m = rows_matrix(u, v, w);
    // The axes are orthonormal, so the transpose is the inverse of the turn given to the beads;
    // multiplied into the view, it cancels that turn on screen.
    matrix4_transpose_rotation(m);
    matrix4_multiply_gl(render::view_rotation_matrix, m);
    view_rotation_changed();
}

void report_degenerate_frame() { report_message("!can't align: the frame is degenerate"); }

// Turns every component about the z axis so that the point (x, y) lies on the positive
// y axis (degrees, whatever the angle unit).
void turn_onto_y_axis(double x, double y) {
    // The point (1, 0) has angle 0 and gives a turn of 90; (0, -2) has angle -90 and gives 180.
    // The same angle about the origin goes to every component, so their relative positions are
    // kept.
    const double degrees = 90 - std::atan2(y, x) * 180 / kPi;
    for (int c = 0; c < model::component_count; c++) rotate_component(c, 'z', 0, degrees);
}

// the options of the principal-axes alignment, each a whole word
enum class AlignOption { tosaved, ratio, save, view, wkeep, keep, legacy };
constexpr OptionRow<AlignOption> kAlignOptions[] = {
    {"tosaved", AlignOption::tosaved, OptionMatch::exact}, {"ratio", AlignOption::ratio, OptionMatch::exact},
    {"save", AlignOption::save, OptionMatch::exact},       {"view", AlignOption::view, OptionMatch::exact},
    {"wkeep", AlignOption::wkeep, OptionMatch::exact},     {"keep", AlignOption::keep, OptionMatch::exact},
    {"legacy", AlignOption::legacy, OptionMatch::exact},
};

void principal_axes_alignment(const char* option, int flag) {
    // An unrecognised word leaves the choice empty, and flag then decides. It counts the arguments
    // after the first: bare `align axes` gives 0 and turns the beads, while a second, unknown word
    // gives 1 and leaves them unturned.
    const std::optional<AlignOption> choice = match_option_row(option, kAlignOptions);
    // Handled before align_link because the stored axes replace those of the present link, which
    // need not be computed.
    if (choice == AlignOption::tosaved) {
        if (!axes_saved) {
            report_message("no axes saved");
            return;
        }
        beads_to_frame(saved_u, saved_v, saved_w);
        return;
    }
    Point w, u, v;
    const double ratio = align_link(w, u);
    // Taking v as w x u, in this order, makes u, v, w right-handed, so beads_to_frame is a pure
    // rotation. The opposite sign would mirror the link and change its chirality.
    point_cross(v, w, u);
    if (choice == AlignOption::ratio) {
        print_printf("ratio of maximum to minimum moment is %.7g\n", ratio);
        return;
    }
    if (choice == AlignOption::save) {
        saved_u = u, saved_v = v, saved_w = w;
        axes_saved = true;
        print_output_text("saved the axes, to align another knot to\n");
        print_output_text("these axes, enter `align tosaved'\n");
        return;
    }
    if (choice == AlignOption::view) {
        if (core::graphics_on) {
            if (prm::verbose > 1) print_output_text("rotating the view only\n");
            const Matrix4 m = rows_matrix(u, v, w);
            Matrix4 rotation = render::view_rotation_matrix;
            // Copies the 3 by 3 rotation block and keeps the other entries of the current view
            // matrix. The beads stay where they are; the view alone takes the new axes.
            for (int col = 0; col < 3; col++)
                for (int row = 0; row < 3; row++) rotation[4 * col + row] = m[4 * col + row];
            set_view_rotation_matrix(rotation);
            view_rotation_changed();
        }
    } else if (choice == AlignOption::wkeep || choice == AlignOption::keep) {
        beads_to_frame(u, v, w);
        if (core::graphics_on) {
            if (option[0] == 'w') print_output_text("incorrect implementation\n");
            compensate_view(u, v, w);
        }
    } else if (choice == AlignOption::legacy || flag == 0) {
        beads_to_frame(u, v, w);
    }
    prm::dirty = 1;
}

// `align stick` (about the edge's first bead) or `align cyl` (about the origin):
// the edge from bead n to its successor along +z, or along (x, y, z) when given.
void edge_alignment(bool stick, int n, int m, const double* reals) {
    if (n < 0 || n >= model::bead_count) {
        report_message("!Bad value for cylinder number.");
        return;
    }
    // The numeric array counts arguments from 0 while the word array counts from 1, so X, Y and Z,
    // the third to fifth arguments, are reals[2] to reals[4]. They matter only when m > 1.
    Point edge, target{reals[2], reals[3], reals[4]};
    point_subtract(edge, model::bead_positions[model::bead_next[n]], model::bead_positions[n]);
    if (point_length(edge) == 0 || (m > 1 && point_length(target) == 0)) {
        report_degenerate_frame();
        return;
    }
    // A copy, not a reference: the translation below moves this bead to the origin, and its old
    // position is needed again to shift the link back.
    const Point anchor = model::bead_positions[n];
    if (stick) {
        take_undo_snapshot();
        translate_link(-anchor.x, -anchor.y, -anchor.z);
    }
    Point u, v, w;
    // With w along the edge, beads_to_frame sends the edge to +z at unchanged length: (0, 3, 0)
    // becomes (0, 0, 3). For a target of (2, 0, 0), f3 is (1, 0, 0) and the second step gives (3,
    // 0, 0).
    point_unit(w, edge);
    complete_orthogonal_frame(u, v, w);
    beads_to_frame(u, v, w);
    if (m > 1) {
        Point f1, f2, f3;
        point_unit(f3, target);
        complete_orthogonal_frame(f1, f2, f3);
        beads_from_frame(f1, f2, f3);
    }
    if (stick) translate_link(anchor.x, anchor.y, anchor.z);
    prm::dirty = 1;
}

void triangle_alignment(int i, int j, int k) {
    if (i == j || j == k || i == k || i < 0 || j < 0 || k < 0 || i >= model::bead_count ||
        j >= model::bead_count || k >= model::bead_count) {
        report_message("!bad values for parameters");
        return;
    }
    Point mean;
    point_add(mean, model::bead_positions[i], model::bead_positions[j]);
    point_add(mean, mean, model::bead_positions[k]);
    point_scale(mean, mean, 1.0 / 3);
    Point pi, pj, pk;
    point_subtract(pi, model::bead_positions[i], mean);
    point_subtract(pj, model::bead_positions[j], mean);
    point_subtract(pk, model::bead_positions[k], mean);
    Point a, b, e;
    point_subtract(a, pj, pi);
    point_subtract(b, pk, pi);
    // The order of the cross product fixes which side faces +z: seen from there, I, J, K run
    // counterclockwise. Exchanging J and K turns the link over.
    point_cross(e, a, b);
    // collinear beads or bead I at the centre leave no frame
    if (point_length(e) == 0 || point_length(pi) == 0) {
        report_degenerate_frame();
        return;
    }
    take_undo_snapshot();
    translate_link(-mean.x, -mean.y, -mean.z);
    point_unit(e, e);
    point_unit(a, pi);
    Point d;
    point_cross(d, e, a);
    beads_to_frame(a, d, e);
}

// `about` AXIS[KIND] ANGLE [COMPONENT] | inunits NU
COMMAND_HANDLER(about_command) { rotate_link(words[1], words[2], ints[2], words[3], doubles[1], nargs); }

// `rotsense` [reset | AXIS R|L]
COMMAND_HANDLER(rotsense_command) { set_rotation_sense(words[1], words[2], nargs); }

namespace {

// `save` and `tosaved` share one value because principal_axes_alignment receives the word itself
// and tells them apart.
enum AlignWord {
    kAlignTriangle,
    kAlignAxes,
    kAlignSaved,
    kAlignNcaxes,
    kAlignStick,
    kAlignCrossing,
    kAlignBead,
    kAlignCyl
};
constexpr OptionRow<AlignWord> kAlignWords[] = {
    {"triangle", kAlignTriangle},
    {"axes", kAlignAxes},
    {"axis", kAlignAxes},
    {"save", kAlignSaved, OptionMatch::exact},
    {"tosaved", kAlignSaved, OptionMatch::exact},
    {"ncaxes", kAlignNcaxes},
    {"ncaxis", kAlignNcaxes},
    {"stick", kAlignStick},
    {"crossing", kAlignCrossing},
    {"xing", kAlignCrossing},
    {"bead", kAlignBead},
    {"cyl", kAlignCyl},
};

}  // namespace

// `align` triangle I J K | axes [OPT] | save | tosaved | ncaxes [OPT] | stick N [X Y Z] |
// crossing N | bead N | cyl N [X Y Z]
COMMAND_HANDLER(align_command) {
    if (model::bead_count <= 2) {
        if (prm::verbose) report_message("nothing to align");
        return;
    }
    const std::optional<AlignWord> option = args.option(
        1, kAlignWords,
        "!unknown option `%s' (choose from: triangle axes ncaxes save tosaved stick xing bead cyl)");
    if (!option) return;
    switch (*option) {
        case kAlignTriangle: triangle_alignment(args.integer(2), args.integer(3), args.integer(4)); break;
        case kAlignAxes:
            // A frame change leaves the origin fixed, so centring first makes the turn happen
            // about the mean of the beads. `ncaxes` skips this step and turns about the origin
            // wherever the link lies.
            centre_link("mass");
            principal_axes_alignment(args.word(2), nargs - 1);
            break;
        case kAlignSaved: principal_axes_alignment(args.word(1), nargs - 1); break;
        case kAlignNcaxes: principal_axes_alignment(args.word(2), nargs - 1); break;
        case kAlignStick: edge_alignment(true, args.integer(2), nargs - 1, doubles); break;
        case kAlignCrossing: {
            double x, y;
            // x and y start without values, so they may be used only after crossing_info has
            // returned true; otherwise the link is not turned.
            if (crossing_info(0, args.integer(2), &x, &y, nullptr)) turn_onto_y_axis(x, y);
            break;
        }
        case kAlignBead: {
            const int n = args.integer(2);
            if (n < 0 || n >= model::bead_count) {
                report_formatted_int("!bad value (%d) for bead number", n);
                return;
            }
            turn_onto_y_axis(model::bead_positions[n].x, model::bead_positions[n].y);
            break;
        }
        case kAlignCyl: edge_alignment(false, args.integer(2), nargs - 1, doubles); break;
    }
}

// `centre,center,cent` [-offset] [OPTION]
COMMAND_HANDLER(centre_command) {
    const char* option = words[1];
    if (!std::strcmp(option, "-offset")) {
        set_centre_offset_flag();
        // The flag takes up the first word, so the centring option moves to the second; the flag
        // is set before centre_link runs.
        option = words[2];
    }
    centre_link(option);
}

// `translate,trans,tran` WORDS
COMMAND_HANDLER(translate_command) { translate_command_worker(args); }

constexpr OptionRow<bool> kKeepWord[] = {{"keep", true}};

// `scale` [keep] VALUES [COMPONENT]
COMMAND_HANDLER(scale_command) {
    const int n = args.count();
    if (n == 0) {
        print_output_text("scale SCALE\n");
        print_output_text("scale SCALE COMP\n");
        print_output_text("scale SCALE-x SCALE-y SCALE-z\n");
        print_output_text("scale SCALE-x SCALE-y SCALE-z COMP\n");
        print_output_text("COMP, if present, then scale only component with that number\n");
        print_output_text("scale keep SCALE\n");
        return;
    }
    if (model::component_count <= 0) return;
    if (n >= 5) {
        report_message("!Wrong number of arguments.");
        return;
    }
    // Two arguments have two readings: `scale keep 2` matches the keyword, while `scale 2 1` fails
    // the match and falls through to factor 2 for component 1. A null component word in the calls
    // below stands for no component given.
    if (n == 2 && args.option(1, kKeepWord)) {
        const double f = args.real(2);
        scale_link(Point{f, f, f}, true);
    } else if (n <= 2) {
        const double f = args.real(1);
        scale_link(Point{f, f, f}, false, n == 2 ? args.word(2) : nullptr, args.integer(2));
    } else {
        scale_link(Point{args.real(1), args.real(2), args.real(3)}, false, n == 4 ? args.word(4) : nullptr,
                   args.integer(4));
    }
}

// `fitto` [OPTION] [VALUE ...]
COMMAND_HANDLER(fitto_command) { fitto_command_worker(args); }

// `reflect,refl` LETTERS [COMPONENT]
COMMAND_HANDLER(reflect_command) { reflect_link(words[1], ints[1], words[2], nargs); }

}  // namespace

// There is no range check: the axis must be 0, 1 or 2.
char rotation_sense(int axis) { return rotation_senses[axis]; }

// The axis is tested before the component number, so false can only mean a bad axis character, and
// rotate_link reports exactly that. A component number out of range changes nothing and still
// returns true.
bool rotate_component(int c, char axis, int centre_kind, double degrees) {
    const int a = axis_from_character(axis);
    if (a < 0) return false;
    if (c < 0 || c >= model::component_count) return true;
    const double radians = degrees * kPi / 180;
    const double s = std::sin(radians), k = std::cos(radians);
    take_undo_snapshot();
    const Component& comp = model::component_table[c];
    // Starts at the origin, which stays in force for kind 0. The centre is fixed before the first
    // bead moves; recomputing it during the loop would distort the component.
    Point centre{};
    if (centre_kind == 1) {
        centre = model::bead_positions[comp.first_bead];
    } else if (centre_kind == 2) {
        compute_component_centroid(centre, c);
    } else if (centre_kind == 3) {
        Point hi, lo;
        compute_component_bounding_box(hi, lo, c);
        point_midpoint(centre, hi, lo);
    }
    // the coordinate pair turned: (y, z) about x, (z, x) about y, (x, y) about z;
    // swapped when the axis's sense is L
    auto turn = [&](Point& p) {
        double* coords[3] = {&p.x, &p.y, &p.z};
        double* first = coords[(a + 1) % 3];
        double* second = coords[(a + 2) % 3];
        // Exchanging the pair reverses the turn: 90 degrees about z takes (1, 0) to (0, 1) with
        // sense R and to (0, -1) with sense L.
        if (rotation_senses[a] == 'L') std::swap(first, second);
        // Both old values are copied first, since the second result still needs the coordinate
        // that the first one overwrites.
        const double u = *first, v = *second;
        *first = k * u - s * v;
        *second = s * u + k * v;
    };
    for (int b = comp.first_bead; b <= comp.last_bead; b++) {
        Point& p = model::bead_positions[b];
        point_subtract(p, p, centre);
        turn(p);
        point_add(p, p, centre);
        // Velocities are directions, so they turn without the shift to and from the centre.
        turn(model::bead_velocities[b]);
    }
    prm::locdirty = 1;
    prm::dirty = 1;
    return true;
}

void rotate_link(const char* axis_word, const char* angle_word, int component, const char* component_word,
                 double angle, int n) {
    const char* aw = angle_word ? angle_word : "";
    // The shortest fraction, such as 1/2, has three characters. This comes before the `inunits`
    // test so that a unit may be given as a fraction too; a fraction that fails to parse ends the
    // command.
    if (std::strlen(aw) > 2 && std::strchr(aw, '/') && !parse_angle_fraction(aw, &angle)) return;
    if (is_abbreviation_of(axis_word, "inunits")) {
        set_angle_unit(aw, angle, n);
        return;
    }
    if (n < 2) {
        report_message("needs more arguments");
        return;
    }
    const double degrees = render::angle_unit * angle;
    int kind = 0;
    switch (axis_word[0] ? axis_word[1] : 0) {
        case 'b': kind = 3; break;
        case 'c': kind = 2; break;
        case 'f': kind = 1; break;
        default: break;
    }
    const char axis = axis_word[0];
    if (n == 2) {
        // With kind 0 the whole link turns rigidly about the origin. With b, c or f each component
        // turns about its own centre, so the components move relative to one another.
        for (int c = 0; c < model::component_count; c++) {
            if (!rotate_component(c, axis, kind, degrees)) {
                report_message("!unknown axis of rotation");
                return;
            }
        }
    } else {
        // In an empty link "last" gives -1, which the range check below rejects.
        const int c = is_abbreviation_of(component_word, "last") ? model::component_count - 1 : component;
        if (c < 0 || c >= model::component_count) {
            if (prm::verbose) report_message("!no component with that number");
            return;
        }
        if (!rotate_component(c, axis, kind, degrees)) {
            report_message("!unknown axis of rotation");
            return;
        }
        reset_after_edit();
        prm::locdirty = 1;
    }
    prm::dirty = 1;
}

void rotate_link_about_axis(const char* axis_word, int component, const char* component_word, int n,
                            double angle) {
    // The empty angle word rules out fraction parsing, so the numeric angle is used, still
    // multiplied by the angle unit.
    rotate_link(axis_word, "", component, component_word, angle, n);
}

void set_rotation_sense(const char* axis_word, const char* sense_word, int n) {
    if (is_abbreviation_of(axis_word, "reset")) {
        for (char& sense : rotation_senses) {
            sense = 'R';
            print_sense_line();
        }
        return;
    }
    if (n != 2) {
        print_sense_line();
        return;
    }
    const int a = axis_from_character(axis_word[0]);
    if (a < 0) {
        report_message("!unknown option");
        return;
    }
    // Anything that does not begin with r or R counts as L.
    rotation_senses[a] = (sense_word[0] == 'r' || sense_word[0] == 'R') ? 'R' : 'L';
    print_sense_line();
}

void reset_rigid_motion_settings() {
    // rotate_link multiplies angles by this unit to get degrees, so 1 means that angles are
    // entered in degrees.
    set_angle_unit(1.0);
    rotation_senses[0] = rotation_senses[1] = rotation_senses[2] = 'R';
}

void register_rigid_motion_commands() {
    register_command("centre,center,cent", centre_command);
    register_command("about", about_command);
    register_command("align", align_command);
    register_command("translate,trans,tran", translate_command);
    register_command("fitto", fitto_command);
    register_swirl_skew_stretch_commands();
    register_command("scale", scale_command);
    register_command("reflect,refl", reflect_command);
    register_command("rotsense", rotsense_command);
    // The hook stays registered and reads fixcofm whenever it runs, so changing the parameter
    // takes effect without registering again.
    add_step_hook(StepPoint::kAfterSplitting, "centre_of_mass", [] {
        if (prm::fixcofm) centre_link("mass");
    });
}
