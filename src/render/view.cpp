/*
 * Holds the view rotation and the commands that place the camera, save views, turn the link's
 * beads and step through a list of command lines. Camera commands hand their values to the camera
 * routines, and `view` writes the rotation matrix and then marks the view changed. `project`
 * leaves the view alone and rewrites bead positions, while the search for extreme crossings issues
 * an ordinary `project` line. Blinking shares one list, an index and a direction between the
 * command, the timer and the step routine. In the handlers words counts arguments from 1, but
 * doubles, ints and kinds count from 0.
 */
#include "render/view.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "render/materials.h"
#include "render/utility_sphere.h"

#include "core/commands.h"
#include "core/parameter_table.h"
#include "physics/crossings.h"
#include "physics/relaxation_display.h"
#include "render/camera.h"
#include "render/frame.h"

using namespace render;

namespace render {
Matrix4 view_rotation_matrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}  // namespace render
const Matrix4 home_view_rotation{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
namespace render {
// Starts at 1 because no matrices have been saved yet, so the first user has to refresh them.
int view_matrices_stale = 1;
double angle_unit = 1.0;
}  // namespace render

void set_view_rotation_matrix(const Matrix4& rotation) { view_rotation_matrix = rotation; }
void mark_view_matrices_stale() { view_matrices_stale = 1; }
void set_angle_unit(double degrees) { angle_unit = degrees; }

// Changes the matrix alone: neither the stale mark nor dirty is set, so view_rotation_changed has
// to follow before the new orientation counts.
void set_view_home() { view_rotation_matrix = home_view_rotation; }

void view_rotation_changed() {
    view_matrices_stale = 1;
    prm::dirty = 1;
}

// ---------------------------------------------------------------------------
// The frame of `project` and the view rotation rows

void set_view_rotation_rows(const Point& u, const Point& v) {
    Point w;
    point_cross(w, u, v);
    const Point rows[3] = {u, v, w};
    for (int row = 0; row < 3; row++) {
        view_rotation_matrix[row] = rows[row].x;
        view_rotation_matrix[4 + row] = rows[row].y;
        view_rotation_matrix[8 + row] = rows[row].z;
    }
}

// With t other than 0, u becomes cos t * u + sin t * v, and v is rebuilt as w x u, which keeps it
// perpendicular to both. For t = pi/2 the new u is the old v. w has to be a unit vector, or the
// rebuilt v is not one either.
void projection_frame(Point& u, Point& v, const Point& w, double t) {
    complete_orthogonal_frame(u, v, w);
    if (t == 0) return;
    Point a, b;
    point_scale(a, u, std::cos(t));
    point_scale(b, v, std::sin(t));
    point_add(u, a, b);
    point_cross(v, w, u);
}

void turn_beads_to_frame(int first_bead, int last_bead, const Point& u, const Point& v, const Point& w) {
    for (int b = first_bead; b <= last_bead; b++) {
        // A copy is needed because all three dot products use the old position while the bead is
        // being overwritten.
        const Point p = model::bead_positions[b];
        model::bead_positions[b] = Point{point_dot(p, u), point_dot(p, v), point_dot(p, w)};
    }
    // An empty range moves no bead, so the positions are not marked as changed; the redraw is
    // requested either way.
    if (last_bead >= first_bead) prm::locdirty = 1;
    prm::dirty = 1;
}

namespace render {
std::vector<StoredLine> blinkers;
}  // namespace render

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

// The arguments 1 .. nargs as plain text pointers, for the projection setters.
struct ArgumentTexts {
    const char* text[kMaxArguments + 1];
    ArgumentTexts(CommandWord* words, int nargs) {
        for (int k = 0; k < nargs && k <= kMaxArguments; k++) text[k] = words[k + 1];
    }
};

// ---------------------------------------------------------------------------
// lookat, perspective, orthographic

COMMAND_HANDLER(lookat_command) {
    if (!core::graphics_on) return;
    if (nargs != 9) {
        print_output_text(
            "Usage:\n"
            "  lookat EYE_x EYE_y EYE_z CEN_X CEN_Y CEN_Z UP_X UP_Y UP_Z\n"
            "  EYE is the position of the camera,\n"
            "  CEN is the point the camera is centred on,\n"
            "  UP is the direction of the up vector (can't be parallel\n"
            "  to the vector EYE - CEN)\n");
        return;
    }
    // doubles[0] belongs to words[1], so the nine numbers sit at 0 to 8 in the order eye, centre,
    // up.
    const Point eye{doubles[0], doubles[1], doubles[2]}, centre{doubles[3], doubles[4], doubles[5]},
        up{doubles[6], doubles[7], doubles[8]};
    place_camera_checked(eye, centre, up);
}

constexpr OptionRow<bool> kRotateWord[] = {{"rotate", true}};

// `perspective` [FOV [NEAR [FAR]]] ("-" keeps a value) | rotate [DEGREES]
COMMAND_HANDLER(perspective_command) {
    // `perspective rotate` without a number sets the viewport rotation to 0, and the projection
    // itself is not touched.
    if (args.option(1, kRotateWord)) {
        set_viewport_rotation(args.count() >= 2 ? args.real(2) : 0.0);
        return;
    }
    PerspectiveRequest request;
    // Pointers let one loop fill the three optional fields. A field stays empty for "-" or for an
    // argument that is not given, so `perspective - 0.5` sets just the near value.
    std::optional<double>* values[3] = {&request.fov, &request.near, &request.far};
    for (int k = 1; k <= 3 && k <= args.count(); k++)
        if (std::strcmp(args.word(k), "-") != 0) *values[k - 1] = args.real(k);
    set_perspective(true, request);
}

// `orthographic` [HALF_Y | HALF_X HALF_Y [HALF_Z]]
COMMAND_HANDLER(orthographic_command) {
    const double values[3] = {args.real(1), args.real(2), args.real(3)};
    // The span covers only the arguments given, at most three, so set_orthographic can tell one,
    // two and three values apart by its length.
    set_orthographic(std::span<const double>(values, (size_t)std::min(args.count(), 3)));
}

// ---------------------------------------------------------------------------
// eye

COMMAND_HANDLER(eye_command) {
    // Each keyword replaces one of these defaults, and the camera is placed once, after the whole
    // line has been read. An error on the way returns before that and leaves the camera as it was.
    // Without arguments the usage is printed and the camera goes to the defaults.
    Point eye{0, 0, 8}, centre{0, 0, 0}, up{0, 1, 0}, from{0, 0, 1};
    double distance = 8;
    // True while the eye is to be computed from a direction and a distance. The last of `at`,
    // `from` and `distance` decides: an `at` after a `from` takes the explicit point again.
    bool from_mode = false;
    int k = 1;
    while (k <= nargs) {
        const char* word = words[k];
        // The result is the position in the list: 0 and 1 set the eye, 2 to 4 the centre, 5 the
        // direction, 6 the distance and 7 the up vector.
        const int keyword =
            match_option(word, {"at", "position", "centre", "center", "lookat", "from", "distance", "up"});
        if (keyword < 0) {
            report_formatted("!unknown keyword `%s'", word);
            return;
        }
        // A letter after `up` selects an axis; a number falls through to the three-value form
        // below. Only the first character is read, and upper case negates, so `up Z` gives (0, 0,
        // -1).
        if (keyword == 7 && k + 1 <= nargs && std::isalpha((unsigned char)words[k + 1][0])) {
            const char letter = words[k + 1][0];
            if (!std::strchr("xyzXYZ", letter)) {
                report_formatted(
                    "!unknown option `%c', should be one of: x y z X Y Z (use upper case for negative axis)",
                    letter);
                return;
            }
            const double one = std::isupper((unsigned char)letter) ? -1 : 1;
            const char axis = (char)std::tolower((unsigned char)letter);
            up = Point{axis == 'x' ? one : 0, axis == 'y' ? one : 0, axis == 'z' ? one : 0};
            k += 2;
            continue;
        }
        const int needed = keyword == 6 ? 1 : 3;
        // The values stand in words k + 1 to k + needed. For `at 1 2` k is 1 and needed is 3, and
        // 4 exceeds the 3 arguments, so the line is refused.
        if (k + needed > nargs) {
            report_message("!too few arguments");
            return;
        }
        // doubles counts from 0, so doubles[k] is the value of the word after the keyword.
        const Point p{doubles[k], needed == 3 ? doubles[k + 1] : 0, needed == 3 ? doubles[k + 2] : 0};
        switch (keyword) {
            case 0:
            case 1:
                eye = p;
                from_mode = false;
                break;
            case 5:
                point_unit(from, p);
                from_mode = true;
                break;
            case 6:
                distance = p.x;
                from_mode = true;
                break;
            case 7: up = p; break;
            default: centre = p; break;
        }
        k += needed + 1;
    }
    // The computed eye lies on a ray from the origin. `eye distance 5` keeps the default direction
    // (0, 0, 1) and gives the eye (0, 0, 5).
    if (from_mode) point_scale(eye, from, distance);
    if (nargs == 0)
        print_output_text(
            "Usage:\n"
            "  eye at XE YE ZE lookat XL YL ZL up XU YU ZU\n"
            "  eye at XE YE ZE lookat XL YL ZL up x|y|z|X|Y|Z  (uppercase for negative axis)\n"
            "  replace XE YE ZY XL YL ZL XU YU ZU with numbers,\n"
            "  whereas x y z X Y Z are literals\n"
            "  more options are available\n");
    if (nargs == 0 || prm::Debug)
        print_printf("current setting:\n  eye at %.1f %.1f %.1f lookat %.1f %.1f %.1f up %.1f %.1f %.1f\n",
                     eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, up.x, up.y, up.z);
    place_camera_checked(eye, centre, up);
}

// ---------------------------------------------------------------------------
// view push | pop | matrix U1 U2 U3 V1 V2 V3

std::deque<SavedView> view_stack;

// the options of `view`, each a whole word
enum class ViewWord { push, pop, matrix };
constexpr OptionRow<ViewWord> kViewWords[] = {
    {"push", ViewWord::push, OptionMatch::exact},
    {"pop", ViewWord::pop, OptionMatch::exact},
    {"matrix", ViewWord::matrix, OptionMatch::exact},
};

// The stack is last in, first out, and a pop removes its entry. An option that is not known, or
// `matrix` with other than six numbers, is ignored without a message.
COMMAND_HANDLER(view_command) {
    if (nargs < 1) return;
    const char* option = words[1];
    const std::optional<ViewWord> choice = match_option_row(option, kViewWords);
    if (choice == ViewWord::push) {
        // The values are listed by position, so their order has to follow the members of
        // SavedView.
        view_stack.push_back(SavedView{prm::vscale, prm::sradius, prm::cradius, prm::bradius, prm::trx,
                                       prm::try_, prm::trz, knot_drawing_mode, view_rotation_matrix});
    } else if (choice == ViewWord::pop) {
        if (view_stack.empty()) {
            report_message("!no view to pop");
            return;
        }
        // Copied rather than referenced, because pop_back destroys the entry before its values are
        // restored.
        const SavedView v = view_stack.back();
        view_stack.pop_back();
        prm::vscale = v.vscale;
        prm::sradius = v.sradius;
        prm::cradius = v.cradius;
        prm::bradius = v.bradius;
        prm::trx = v.trx;
        prm::try_ = v.try_;
        prm::trz = v.trz;
        knot_drawing_mode = v.drawing_mode;
        view_rotation_matrix = v.rotation;
        // The matrix was assigned directly, so the saved matrices have to be marked stale here to
        // bring picking and drawing in line with the restored view.
        view_rotation_changed();
    } else if (choice == ViewWord::matrix && nargs == 7) {
        const Point u{doubles[1], doubles[2], doubles[3]}, v{doubles[4], doubles[5], doubles[6]};
        Point w;
        point_cross(w, u, v);
        if (prm::verbose >= 3)
            print_printf("mag = (%f, %f, %f)\n", point_length(u), point_length(v), point_length(w));
        // u and v are stored as given. The lengths printed above at high verbosity show whether
        // the rows are unit vectors; a length other than 1 also scales the picture.
        set_view_rotation_rows(u, v);
        view_rotation_changed();
    }
}

COMMAND_HANDLER(vpproject_command) {
    Point out;
    project_to_window(out, Point{doubles[0], doubles[1], doubles[2]});
    print_printf("%f %f %f\n", out.x, out.y, out.z);
}

COMMAND_HANDLER(vpunproject_command) {
    Point out;
    unproject_from_window(out, Point{doubles[0], doubles[1], doubles[2]});
    print_printf("%f %f %f\n", out.x, out.y, out.z);
}

// ---------------------------------------------------------------------------
// fly

COMMAND_HANDLER(fly_command) {
    // The result is -1 when there is no argument or the first one is not a known word; the
    // argument is then read as a flight period.
    const int option = nargs >= 1 ? match_option(words[1], {"lmethod", "paths", "follow", "warp"}) : -1;
    const int n = ints[1];
    if (option == 0 && nargs == 2) {
        look_method = n;
        return;
    }
    if (option == 1) {
        prepare_path_flight();
        return;
    }
    if (option == 2) {
        if (nargs >= 2) {
            // A negative number ends the following: it clears model_transform_off and leaves the
            // chosen component and the method as they are.
            if (n < 0) {
                model_transform_off = 0;
                return;
            }
            // Clamped to the components that exist: with 3 components `fly follow 7` follows
            // number 2, and with none the number is 0.
            followed_component = model::component_count > 0 ? std::min(n, model::component_count - 1) : 0;
        }
        print_printf("Flying following component #%d\n", followed_component);
        fly_method = 2;
        model_transform_off = 1;
        return;
    }
    if (option == 3) {
        fly_method = 1;
        return;
    }
    // Cleared before the checks below, so a refused flight leaves the flag at 0; it is set again
    // only once the period and start time are in place.
    model_transform_off = 0;
    if (!core::graphics_on) return;
    if (fly_method == 1) {
        // no warping link can be installed yet
        report_message("!Nothing installed as warping link.");
        return;
    }
    const double period = nargs >= 1 ? doubles[0] : 10.2;
    if (period <= 0) {
        report_formatted_real("!invalid flight period %f, must be positive", period);
        return;
    }
    fly_period = period;
    fly_start_time = program_clock_now();
    model_transform_off = 1;
}

// ---------------------------------------------------------------------------
// project

constexpr const char* kProjectUsage = "!usage: project X Y Z   project x   project y   project r";

// Turns the components first .. last so that w becomes the z axis (random turn angle t).
void project_components(int first, int last, const Point& w, double t) {
    Point u, v;
    projection_frame(u, v, w, t);
    // Only a frame with a random turn is checked; without a turn it comes straight from
    // complete_orthogonal_frame.
    if (t != 0 && !frame_is_orthonormal(u, v, w)) {
        report_message("!not an orthonormal triad!");
        return;
    }
    // Taken after the check, so a refused frame leaves no undo step, and before the beads move, so
    // the snapshot holds the old positions.
    take_undo_snapshot();
    if (prm::verbose >= 1) {
        print_printf("projecting components #%d to #%d in direction (%f, %f, %f)\n", first, last, w.x, w.y,
                     w.z);
        print_printf("axes: (%.3f, %.3f, %.3f), (%.3f, %.3f, %.3f), (%.3f, %.3f, %.3f)\n", u.x, u.y, u.z, v.x,
                     v.y, v.z, w.x, w.y, w.z);
    }
    turn_beads_to_frame(model::component_table[first].first_bead, model::component_table[last].last_bead, u,
                        v, w);
}

// Turns the beads to the frame of u, v (made orthonormal) and u x v.
void project_triad(Point u, Point v) {
    Point w;
    const auto is_zero = [](const Point& p) {
        return std::fabs(p.x) < 1e-5 && std::fabs(p.y) < 1e-5 && std::fabs(p.z) < 1e-5;
    };
    // Tested before the unit vectors are formed, since a zero vector has no direction. A vector
    // counts as zero when each of its components is below 1e-5 in size.
    if (is_zero(u) || is_zero(v)) {
        report_message("!one of the vectors is a zero vector");
        return;
    }
    point_unit(u, u);
    point_unit(v, v);
    // Parallel vectors have a zero cross product, which would leave w without a direction.
    if (points_parallel(u, v)) {
        report_message("!vectors u and v are parallel");
        return;
    }
    point_cross(w, u, v);
    point_unit(w, w);
    point_cross(v, w, u);
    point_unit(v, v);
    // Each bead becomes p.x * u + p.y * v + p.z * w, so the x axis is carried onto u. This is the
    // reverse of turn_beads_to_frame, which takes dot products: with u = (0, 1, 0) and v = (-1, 0,
    // 0) the bead (1, 0, 0) goes to (0, 1, 0) here and to (0, -1, 0) there.
    for (int b = 0; b < model::bead_count; b++) {
        const Point p = model::bead_positions[b];
        Point q{}, t;
        point_scale(t, u, p.x);
        point_add(q, q, t);
        point_scale(t, v, p.y);
        point_add(q, q, t);
        point_scale(t, w, p.z);
        point_add(model::bead_positions[b], q, t);
    }
    if (model::bead_count > 0) prm::locdirty = 1;
    prm::dirty = 1;
}

// The direction of the fewest (sign 1) or the most (sign -1) crossings among random
// directions; the link is then turned to it.
void find_extreme_crossing_direction(int sign, int tries) {
    // At least 10 directions are tried, so a request for 3 still tries 10.
    const int n = tries > 10 ? tries : 10;
    if (prm::verbose >= 1) {
        print_printf("projecting in %d random directions\n", n);
        execute_command_string("echo -f");
    }
    int best = 1000000;
    Point kept{0, 0, 1};
    for (int i = 0; i < n; i++) {
        Point d;
        point_random_unit(d);
        // The sign turns the search for the most crossings into a search for the smallest value:
        // counts of 7 and 12 become -7 and -12, and -12 wins. The absolute value restores the
        // count for the message.
        const int c = sign * count_projection_crossings(d);
        if (c < best) {
            best = c;
            kept = d;
        }
    }
    if (prm::verbose >= 1) {
        const int k = std::abs(best);
        print_printf("found %s of %d xing%s\n", sign > 0 ? "min" : "max", k, k == 1 ? "" : "s");
    }
    // Sent as a command line, so the turn gets the undo step and messages of `project` and covers
    // the whole link. The text keeps six decimals, and project_command makes the direction a unit
    // vector again.
    execute_formatted_command("project %f %f %f", kept.x, kept.y, kept.z);
}

namespace {

enum ProjectWord {
    kProjectTriad,
    kProjectMinxings,
    kProjectMaxxings,
    kProjectBeads,
    kProjectRandom,
    kProjectX,
    kProjectY
};
// The first letter decides the direction words ("bogus" is beads).
constexpr OptionRow<ProjectWord> kProjectWords[] = {
    {"triad", kProjectTriad, OptionMatch::exact},
    {"minxings", kProjectMinxings},
    {"maxxings", kProjectMaxxings},
    {"b", kProjectBeads, OptionMatch::min_length, 1},
    {"r", kProjectRandom, OptionMatch::min_length, 1},
    {"x", kProjectX, OptionMatch::min_length, 1},
    {"y", kProjectY, OptionMatch::min_length, 1},
};

}  // namespace

// First reads a direction and notes how many words it took, then reads what is left as a component
// choice. Nothing left means all components, one number a single component, two numbers a range in
// either order. `project x 3 1` takes one word for the direction and turns components 1 to 3.
COMMAND_HANDLER(project_command) {
    const int count = args.count();
    const char* first_word = args.word(1);
    const std::optional<ProjectWord> option = args.option(1, kProjectWords);
    if (option == kProjectTriad) {
        if (count != 7) {
            print_output_text("I\n");
            return;
        }
        project_triad(Point{args.real(2), args.real(3), args.real(4)},
                      Point{args.real(5), args.real(6), args.real(7)});
        return;
    }
    if (option == kProjectMinxings || option == kProjectMaxxings) {
        find_extreme_crossing_direction(option == kProjectMinxings ? 1 : -1, args.integer(2));
        return;
    }
    Point w{};
    double turn = 0;
    // The number of arguments the direction used; the component numbers start right after them.
    int consumed = 0;
    bool usage = false;
    if (std::isalpha((unsigned char)first_word[0])) {
        // `triad` has been dealt with above, so its value can stand for an unknown word here and
        // leads to the usage message.
        switch (option.value_or(kProjectTriad)) {
            case kProjectBeads: {
                int i = args.integer(2), j = args.integer(3);
                if (count < 3 || i < -1 || j < -1 || i >= model::bead_count || j >= model::bead_count) {
                    report_message("!invalid or missing parameters");
                    return;
                }
                // A random choice needs a second bead to pick, or the loops below would not end.
                if (model::bead_count < 2 && (i == -1 || j == -1)) {
                    report_message("!invalid or missing parameters");
                    return;
                }
                // With both numbers -1, i is drawn first against j = -1, which no bead has, and j
                // is then drawn until it differs from i.
                if (i == -1) {
                    do i = random_integer(0, model::bead_count);
                    while (i == j);
                    if (prm::verbose >= 1) print_printf("selecting bead #%d as first bead\n", i);
                }
                if (j == -1) {
                    do j = random_integer(0, model::bead_count);
                    while (j == i);
                    if (prm::verbose >= 1) print_printf("selecting bead #%d as second bead\n", j);
                }
                if (i == j) {
                    report_message("!must be different beads");
                    return;
                }
                // The direction runs from bead j to bead i. Two beads at the same place give a
                // zero vector, which ends in the usage message below.
                point_subtract(w, model::bead_positions[i], model::bead_positions[j]);
                consumed = 3;
                break;
            }
            case kProjectRandom:
                point_random_unit(w);
                // A direction fixes the view only up to a turn about it, so the random projection
                // draws that angle too.
                turn = random_uniform(0, kTwoPi);
                consumed = 1;
                break;
            case kProjectX:
                w = x_axis;
                consumed = 1;
                break;
            case kProjectY:
                w = y_axis;
                consumed = 1;
                break;
            default: usage = true; break;
        }
    } else if (count < 3) {
        usage = true;
    } else {
        w = Point{args.real(1), args.real(2), args.real(3)};
        consumed = 3;
    }
    // a zero direction has no frame
    if (!usage && point_length(w) == 0) usage = true;
    int first = 0, last = model::component_count - 1;
    const int rest = count - consumed;
    if (!usage && rest == 1) {
        static constexpr OptionRow<bool> kLast[] = {{"last", true}};
        first = last =
            args.option(consumed + 1, kLast) ? model::component_count - 1 : args.integer(consumed + 1);
    } else if (!usage && rest == 2) {
        // Sorted, because project_components takes the first bead of one and the last bead of the
        // other.
        first = std::min(args.integer(consumed + 1), args.integer(consumed + 2));
        last = std::max(args.integer(consumed + 1), args.integer(consumed + 2));
    } else if (rest > 2) {
        usage = true;
    }
    if (usage || first < 0 || last >= model::component_count) {
        report_message(kProjectUsage);
        return;
    }
    // The frame routines need a unit vector, and numbers from the command line can have any length
    // except 0.
    point_unit(w, w);
    project_components(first, last, w, turn);
}

// ---------------------------------------------------------------------------
// blink

int max_blinkers = 0;
// The blinker the next step shows, counted from 0. It can lie past the end after the list has been
// replaced, so blink_step checks it before use.
int blinker_index = 0;
// The number of the blinker, counted from 1, after which blinking ends and the list is dropped; 0
// means no such limit.
int blink_stop = 0;
// 0 while climbing and 1 while descending; the step reads it in the up and down mode only.
int blink_direction = 0;
// 0 steps forward and wraps, 1 steps backward and wraps, 2 goes back and forth between the ends.
int blink_mode = 0;
double blink_interval = 0.5;
char blinking_on = 0;

// Clears the list and puts the order, stop and interval back to their start values. The maximum
// number of blinkers is kept.
void reset_blinking() {
    if (blinking_on) {
        blinking_on = 0;
        execute_command_string("tfunc reset");
    }
    execute_command_string("tfunc reset");
    blinkers.clear();
    blinker_index = 0;
    blink_interval = 0.5;
    blink_direction = 0;
    blink_mode = 0;
    blink_stop = 0;
}

void stop_blinking() {
    // When blinking is off no `tfunc reset` is sent, so a timer set up for something else goes on.
    if (!blinking_on) return;
    blinking_on = 0;
    execute_command_string("tfunc reset");
}

void start_blinking() {
    // Stopping first lets a running timer be replaced, which is how a new interval takes effect.
    // If the list then proves too short, blinking stays off.
    stop_blinking();
    if (blinkers.size() < 2) {
        report_message("!not enough blinkers to blink");
        return;
    }
    blinking_on = 1;
    blink_stop = 0;
    execute_formatted_command("tfunc %f blink 0 rep %f", blink_interval, blink_interval);
}

// A bare file name is loaded; a line with a blank or ";" runs as it stands.
bool add_blinker(const char* text) {
    if ((int)blinkers.size() >= max_blinkers) {
        report_message("!you're blinking quite enough things already, ignoring you...");
        print_output_text(
            "     (consider using `blink number MAX', replacing MAX with the number of things you want to "
            "blink)\n");
        return false;
    }
    // `trefoil` becomes `load trefoil`, while `load a;refine` is stored unchanged.
    std::string line = std::strpbrk(text, " ;") ? std::string(text) : "load " + std::string(text);
    blinkers.push_back(store_command_line(line));
    return true;
}

// Shows the current blinker, then picks the next one. The index therefore moves after the display,
// and the stop number is compared with the blinker just shown.
void blink_step() {
    // A blinker's line that blinks again shows nothing at once: the timer shows the next
    // blinker, so one line never runs a chain of steps inside itself.
    static bool stepping = false;
    if (stepping) return;
    const int count = (int)blinkers.size();
    if (count < 2) return;
    if (blinker_index >= count) blinker_index = 0;
    {
        // A copy, because the line being run may clear or extend the list and so destroy the
        // entry.
        const StoredLine b = blinkers[(size_t)blinker_index];
        // The line runs under the secure mode stored with it, not the one in force when the timer
        // fires.
        SecureModeScope scope(b.secure);
        // The destructor clears the flag however the block is left, so a failing line cannot block
        // later steps.
        struct Stepping {
            Stepping() { stepping = true; }
            ~Stepping() { stepping = false; }
        } one_step;
        execute_command_line_silently((b.text + ";disp t").c_str());
    }
    // the line may have changed the list
    const int size = (int)blinkers.size();
    if (size < 2) return;
    if (blinker_index >= size) blinker_index = 0;
    // blinker_index counts from 0 and blink_stop from 1, so `blink stop 3` ends the show after
    // index 2.
    if (blink_stop != 0 && blink_stop == blinker_index + 1) {
        reset_blinking();
        return;
    }
    if (blink_mode == 0) {
        blinker_index = (blinker_index + 1) % size;
    } else if (blink_mode == 1) {
        // Adding size keeps the value from going below 0: with 3 blinkers, index 0 gives (0 - 1 +
        // 3) % 3 = 2.
        blinker_index = (blinker_index - 1 + size) % size;
    } else if (blink_direction == 0) {
        // The ends are shown once per turn: 3 blinkers run 0, 1, 2, 1, 0, 1. At least two blinkers
        // are present here, so size - 2 and 1 are valid indices.
        if (blinker_index + 1 >= size) {
            blink_direction = 1;
            blinker_index = size - 2;
        } else {
            blinker_index++;
        }
    } else {
        if (blinker_index <= 0) {
            blink_direction = 0;
            blinker_index = 1;
        } else {
            blinker_index--;
        }
    }
}

COMMAND_HANDLER(blink_command) {
    if (!core::graphics_on) return;
    // 0 means that `blink` has not been used yet; reset_view_blinkers relies on this.
    if (max_blinkers == 0) max_blinkers = 10;
    if (nargs == 0) {
        blink_step();
        return;
    }
    const char* option = words[1];
    if (nargs == 1) {
        switch (match_option(option, {"init", "on", "off", "toggle", "up", "down", "updown", "number"})) {
            case 0: reset_blinking(); return;
            case 1: start_blinking(); return;
            case 2: stop_blinking(); return;
            case 3:
                if (blinking_on)
                    stop_blinking();
                else
                    start_blinking();
                return;
            case 4: blink_mode = 0, blink_direction = 0; return;
            case 5: blink_mode = 1, blink_direction = 1; return;
            case 6: blink_mode = 2, blink_direction = 0; return;
            case 7: print_printf("maximum number of blinkers is %d\n", max_blinkers); return;
            default: break;
        }
        // A single argument that is no keyword has to be a number and becomes the interval, as one
        // blinker alone could not blink.
        if (kinds[0] != kKindInteger && kinds[0] != kKindReal) {
            report_message("!improper usage of this command");
            return;
        }
        if (doubles[0] <= 0) {
            report_formatted_real("!hilarious but invalid value of %f requested for blinking interval",
                                  doubles[0]);
            return;
        }
        blink_interval = doubles[0];
        // Restarts the timer, since the running one still has the old interval.
        if (blinking_on) start_blinking();
        return;
    }
    if (nargs == 2) {
        switch (match_option(option, {"stop", "number", "add"})) {
            case 0: blink_stop = ints[1]; return;
            case 1:
                if (ints[1] < 10 || ints[1] > 16008) {
                    report_formatted_int("!absurd value of %d requested for the number of blinkers", ints[1]);
                    return;
                }
                // The list is emptied because it could be longer than the new maximum.
                blinkers.clear();
                max_blinkers = ints[1];
                blinkers.reserve((size_t)max_blinkers);
                print_printf("maximum number of blinkers is %d\n", max_blinkers);
                return;
            case 2: add_blinker(words[2]); return;
            default: break;
        }
        // Two arguments with a quoted interval leave just one blinker, which is too few. Two other
        // words go on as a list of two.
        if (words[2][0] == '\'') {
            report_message("!improper usage of this command");
            return;
        }
    }
    int count = nargs;
    // A last word that begins with a quote is the interval: `blink a b '0.3` stores a and b and
    // sets 0.3 seconds. Text that is no number reads as 0 and is refused before the old list is
    // cleared.
    if (nargs >= 3 && words[nargs][0] == '\'') {
        const double interval = std::atof(words[nargs] + 1);
        if (interval <= 0) {
            report_formatted_real("!hilarious but invalid value of %f requested for blinking interval",
                                  interval);
            return;
        }
        blink_interval = interval;
        count--;
    }
    blinkers.clear();
    // the first max_blinkers words are kept, the rest reported
    for (int k = 1; k <= count; k++)
        if (!add_blinker(words[k])) break;
    blinker_index = 0;
    start_blinking();
}

}  // namespace

void reset_view_blinkers() {
    // The maximum stays 0 until `blink` is first used, so without any blinking no `tfunc reset` is
    // sent.
    if (max_blinkers > 0) reset_blinking();
}

// The relaxation runs draw their frames with the view window's display routine; the
// "view" projection of the crossings is the camera's.
void register_view_commands() {
    physics::relaxation_display.draw_view = display_view_window;
    physics::crossing_view_projection = [](const Point& model, Point& window) {
        // Has to come first: the projection works with the saved matrices, which may be older than
        // the last change of the view.
        refresh_view_matrices();
        project_to_window(window, model);
    };
    register_command("lookat,look", lookat_command);
    register_command("perspective,persp", perspective_command);
    register_command("orthographic,ortho", orthographic_command);
    register_command("project,proj", project_command);
    register_command("blink", blink_command);
    register_command("fly", fly_command);
    register_command("eye", eye_command);
    register_command("view", view_command);
    register_command("vpproject,vpp", vpproject_command);
    register_command("vpunproject,vpunp", vpunproject_command);
    register_utility_sphere_commands();
}
