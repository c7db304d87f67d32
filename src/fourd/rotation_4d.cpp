/*
 * Holds the 4-D rotation state and carries out the commands that change it. Three angles and three
 * axis planes give three plane matrices, whose product build_rotation stores in rotation_4d; the
 * projection functions apply that matrix and then the installed mode. New angles, planes or modes
 * therefore show only after the matrix is built or the mode installed again. `spin` and `suspend`
 * update the angles, reduce them to one turn and build the surface, and the movie repeats a timed
 * `spin` from the idle line.
 */
#include "fourd/rotation_4d.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/stopwatch.h"
#include "fourd/fourd.h"
#include "model/bead_store.h"
#include "render/drawing_state.h"
#include "ui/idle.h"
#include "ui/panel.h"

using namespace fourd;

namespace fourd {
int rotation_plane_masks[3][2] = {{8, 1}, {4, 2}, {2, 1}};
double theta_4d[3] = {0, 0, 0};
double cpanel_theta[3] = {0, 0, 0};
double rotation_4d[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

double angle_increments_4d[3] = {0, 0, 0};
double tinc_mul_4d = 1.0;
double last_timed_spin_time = -102.2;
int movie_4d_active = 0;

int installed_projection_4d_mode = 0;
int announce_projection_4d_mode = 0;

char axis_labels_4d[4][8] = {"x", "y", "z", "w"};
}  // namespace fourd

static constexpr double kTwoPi = 2 * M_PI;
static constexpr double kDegree = M_PI / 180;

int axis_of_mask_4d(int mask) {
    // Mask 8 gives axis 0 and mask 1 gives axis 3; 0 or a mask of two bits such as 3 matches none
    // and gives -1.
    for (int a = 0; a < 4; a++)
        if (mask == axis_mask_4d(a)) return a;
    return -1;
}

// ---------------------------------------------------------------------------
// Rotation

static void set_identity(double* m) {
    // The diagonal of a 4 x 4 matrix lies at 0, 5, 10 and 15, the multiples of 5.
    for (int k = 0; k < 16; k++) m[k] = (k % 5 == 0) ? 1.0 : 0.0;
}

// out = a b, all column-major 4 x 4 (out may not alias an input).
static void multiply_4x4(double* out, const double* a, const double* b) {
    for (int col = 0; col < 4; col++)
        for (int row = 0; row < 4; row++) {
            double s = 0;
            // Column-major storage puts row r, column c at c * 4 + r, so this runs along a row of
            // a and down a column of b.
            for (int k = 0; k < 4; k++) s += a[k * 4 + row] * b[col * 4 + k];
            out[col * 4 + row] = s;
        }
}

void compute_matrix(double* matrix, double angle, int first_mask, int second_mask) {
    // The identity is set before the masks are tested, so the early return below still leaves a
    // valid matrix.
    set_identity(matrix);
    const int i = axis_of_mask_4d(first_mask), j = axis_of_mask_4d(second_mask);
    if (prm::Debug) print_printf("aa = %d, a = %d, bb = %d, b = %d\n", i < 0 ? 0 : 1, i, j < 0 ? 0 : 1, j);
    // A plane needs two different axes; anything else turns nothing.
    if (i < 0 || j < 0 || i == j) return;
    const double c = std::cos(angle), s = std::sin(angle);
    matrix[i * 4 + i] = c;
    matrix[j * 4 + j] = c;
    // For the plane (x, w), i = 0 and j = 3, so the sine goes to element 12 and its negative to
    // element 3. At 90 degrees the point w = 1 moves to x = 1, and x = 1 moves to w = -1.
    matrix[j * 4 + i] = s;   // row i, column j
    matrix[i * 4 + j] = -s;  // row j, column i
}

void build_rotation() {
    double m[3][16], m10[16];
    for (int k = 0; k < 3; k++)
        compute_matrix(m[k], theta_4d[k], rotation_plane_masks[k][0], rotation_plane_masks[k][1]);
    // Rotations in different planes do not commute in general, so the order of the factors
    // matters. The intermediate m10 is needed because multiply_4x4 must not write over its own
    // input.
    multiply_4x4(m10, m[1], m[0]);
    multiply_4x4(rotation_4d, m[2], m10);
}

void rotate_4d(vector4& q, const vector4& p) {
    const double* r = rotation_4d;
    // The coordinates are copied before q is written, so q and p may be the same point.
    const double v[4] = {p.x, p.y, p.z, p.w};
    double o[4];
    for (int row = 0; row < 4; row++)
        o[row] = r[row] * v[0] + r[4 + row] * v[1] + r[8 + row] * v[2] + r[12 + row] * v[3];
    q = vector4{o[0], o[1], o[2], o[3]};
}

void reset_rotation_planes() {
    // Must stay equal to the initial values of rotation_plane_masks, or a reset would differ from
    // a fresh start.
    const int defaults[3][2] = {{8, 1}, {4, 2}, {2, 1}};
    std::memcpy(rotation_plane_masks, defaults, sizeof defaults);
}

void set_4dknots_axes(std::optional<RotationPlaneChoice> choice) {
    if (choice) {
        const int index = choice->index, first_axis = choice->first_axis, second_axis = choice->second_axis;
        // Equal axes are refused because they span no plane, and compute_matrix would turn nothing
        // for them.
        if (index < 0 || index > 2 || first_axis < 0 || first_axis > 3 || second_axis < 0 ||
            second_axis > 3 || first_axis == second_axis) {
            print_output_text("Improper values.\n");
        } else {
            rotation_plane_masks[index][0] = axis_mask_4d(first_axis);
            rotation_plane_masks[index][1] = axis_mask_4d(second_axis);
        }
    }
    // Read back from the masks and not from the choice, so the line shows the planes in force
    // after a refused choice too.
    int a[3][2];
    for (int k = 0; k < 3; k++)
        for (int m = 0; m < 2; m++) a[k][m] = axis_of_mask_4d(rotation_plane_masks[k][m]);
    print_printf("4d rotation planes set to (%d, %d), (%d, %d), (%d, %d).\n", a[0][0], a[0][1], a[1][0],
                 a[1][1], a[2][0], a[2][1]);
}

// ---------------------------------------------------------------------------
// Projection

// The installed functions read the mode they were installed for.
static double project_point_with_depth(Point& out, const vector4& p) {
    vector4 q;
    rotate_4d(q, p);
    // Uses the installed mode and not render::projection_4d_mode, so a new setting has no effect
    // on points until install_4d_projection runs. The initial mode 0 is no known mode and projects
    // in perspective.
    return project_rotated_point(installed_projection_4d_mode, q, prm::p4deye, prm::p4dsl, out);
}

static void project_point(Point& out, const vector4& p) { project_point_with_depth(out, p); }

namespace fourd {
void (*project_to_3D_function)(Point& out, const vector4& p) = project_point;
double (*project_to_3D_with_depth_function)(Point& out, const vector4& p) = project_point_with_depth;
}  // namespace fourd

void install_4d_projection() {
    installed_projection_4d_mode = render::projection_4d_mode;
    project_to_3D_function = project_point;
    project_to_3D_with_depth_function = project_point_with_depth;
}

void set_4d_3d_projection_mode(int value_of_word, const char* word, int word_given) {
    if (word_given) {
        // The order must match the list of words below, since the matched position picks the mode.
        static const int kModes[] = {kProjectOrthographic, kProjectPerspective, kProjectHopf, kProjectTest};
        const int k = match_option(word, {"orthographic", "perspective", "hopf", "test"});
        // A word that matches no name counts by its number, so `4dto3d 4` chooses the Hopf
        // mapping.
        set_projection_4d_mode(k >= 0 ? kModes[k] : value_of_word);
    }
    install_4d_projection();
    if (announce_projection_4d_mode) {
        // Perspective is the preset name because project_rotated_point also falls back to it for
        // an unknown mode.
        const char* name = "perspective.\n";
        if (render::projection_4d_mode == kProjectOrthographic) name = "orthographic.\n";
        if (render::projection_4d_mode == kProjectHopf) name = "the Hopf mapping.\n";
        if (render::projection_4d_mode == kProjectTest) name = "the test mapping.\n";
        print_printf("Current 4D --> 3D projection mode is %s", name);
    }
    announce_projection_4d_mode = 1;
    prm::dirty = 1;
}

// ---------------------------------------------------------------------------
// Angles

static void reduce_angles() {
    for (int k = 0; k < 3; k++) {
        // Brings negative angles and extra turns into one turn: -90 degrees becomes 270 and 450
        // becomes 90.
        theta_4d[k] = floor_modulo(theta_4d[k], kTwoPi);
        // rounding can leave a tiny negative angle exactly at 2 pi
        if (!(theta_4d[k] < kTwoPi) || theta_4d[k] < 0) theta_4d[k] = 0;
        cpanel_theta[k] = theta_4d[k] / kDegree;
    }
}

namespace {
enum class SpinStep { timed, increment };
constexpr OptionRow<SpinStep> kSpinSteps[] = {{"tincr", SpinStep::timed}, {"incr", SpinStep::increment}};
}  // namespace

void spin_or_suspend_knot_in_4d(bool suspend, const CommandArgs& line) {
    const int count = line.count();
    if (model::component_count == 0 && !spin_surface_from_file) return;
    if (suspend && model::component_count > 1 && !spin_surface_from_file)
        print_output_text("A suspended link may self intersect in 4d,\n       but proceeding anyway.\n");
    // k counts the words after the command from 0
    auto word = [&](int k) { return line.word(k + 1); };
    auto value = [&](int k) { return line.real(k + 1); };
    const std::optional<SpinStep> step = line.option(1, kSpinSteps);
    if (step == SpinStep::timed) {
        // `tincr RATE` has two words and only stores the factor; it returns before any angle,
        // surface or time stamp changes.
        if (count == 2) {
            tinc_mul_4d = value(1);
            return;
        }
        const double t = program_clock_seconds();
        // The step follows the clock and not the number of frames: at 30 degrees per second, half
        // a second with a rate factor of 2 adds 30 degrees.
        const double elapsed = (t - last_timed_spin_time) * tinc_mul_4d;
        for (int k = 0; k < 3; k++) theta_4d[k] += value(k + 1) * kDegree * elapsed;
        last_timed_spin_time = t;
    } else if (step == SpinStep::increment) {
        for (int k = 0; k < 3; k++) theta_4d[k] += value(k + 1) * kDegree;
    } else {
        // Words not given leave their angles alone. A word beginning "r" is first read as a number
        // here, and the second loop then replaces that value.
        for (int k = 0; k < 3 && k < count; k++)
            if (word(k)[0] != '`') theta_4d[k] = value(k) * kDegree;
        for (int k = 0; k < 3 && k < count; k++)
            if (word(k)[0] == 'r') theta_4d[k] = random_uniform(0, kTwoPi);
    }
    // Has to come before the print and the panel redraw, since both show the degree copies it
    // refreshes.
    reduce_angles();
    // Random angles are printed because the user has no other record of them in the command line.
    if (word(0)[0] == 'r' || word(1)[0] == 'r' || word(2)[0] == 'r')
        print_printf("4d rotation angles: theta0 = %.1f, theta1 = %.1f, theta2 = %.1f\n", cpanel_theta[0],
                     cpanel_theta[1], cpanel_theta[2]);
    if (suspend)
        suspend_knot_in_4d_aux();
    else
        build_spun_surface();
    prm::dirty = 1;
    redraw_control_panel();
}

void cpanel_do_4d_movie(int on) {
    movie_4d_active = on ? 1 : 0;
    if (!on) {
        set_idle_command(nullptr);
        return;
    }
    // Only a hint: the movie still starts, and turns nothing until an increment changes.
    if (angle_increments_4d[0] == 0 && angle_increments_4d[1] == 0 && angle_increments_4d[2] == 0)
        print_output_text("\n\n *** Adjust the three `inc' sliders to non-zero values.\n\n");
    // A step with zero rates moves no angle but sets the time stamp to now. Without it the first
    // real step would cover all the time since the last one: 60 seconds idle at 10 degrees per
    // second would jump by 600 degrees.
    execute_command_string("spin tincr 0 0 0");
    char line[160];
    // The rates are fixed in the text at this moment, which is why the panel calls this function
    // again when a slider changes them.
    std::snprintf(line, sizeof line, "spin tincr %f %f %f", angle_increments_4d[0], angle_increments_4d[1],
                  angle_increments_4d[2]);
    set_idle_command(line);
}

void reset_spin_time_rate() { tinc_mul_4d = 1.0; }

// Only the flag changes here; the idle line is cleared by cpanel_do_4d_movie(0).
void reset_movie_4d() { movie_4d_active = 0; }
