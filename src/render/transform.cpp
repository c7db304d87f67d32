/*
 * Changes and prints the rotation of the view for the `rotate`, `untran` and `viewmatrix`
 * commands. They share view_rotation_matrix, whose first three rows are the right axis, the up
 * axis and the axis towards the viewer. Most forms of `rotate` reach rotate_view_by_axis, which
 * multiplies one turn into the matrix, while axis pairs and presets become six numbers for
 * rotate_command_worker, which writes the rows directly. Longer rotations start with set_view_home
 * and add their turns in a fixed order, since another order gives another view. After a change
 * view_rotation_changed has to be called.
 */
#include "render/transform.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "render/materials.h"
#include "render/view.h"

using namespace render;

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kPi = 3.14159265358979323846;

// Right and up axes of the 24 axis-aligned orientations (capital: negative axis).
const char* const kPresetAxisPairs[24] = {"xy", "xz", "xY", "xZ", "yx", "yz", "yX", "yZ",
                                          "zx", "zy", "zX", "zY", "Xy", "Xz", "XY", "XZ",
                                          "Yx", "Yz", "YX", "YZ", "Zx", "Zy", "ZX", "ZY"};
// Keeps the deprecation text of rotate_preset to one showing per run.
bool preset_notice_shown = false;

// The matrix is stored column by column as GL does, so a row is read in steps of four: row 1 is
// m[1], m[5], m[9].
Point matrix_row(const Matrix4& m, int row) { return Point{m[row], m[4 + row], m[8 + row]}; }

// A value as printed: what rounds to zero at six decimals shows as 0, not as -0 (the
// rotations leave tiny remainders such as cos 90 degrees).
double shown(double v) { return std::fabs(v) < 5e-7 ? 0.0 : v; }

// Writes only the rotation part of the row; its fourth element stays as it was.
void set_matrix_row(Matrix4& m, int row, const Point& p) {
    m[row] = p.x;
    m[4 + row] = p.y;
    m[8 + row] = p.z;
}

// The unit vector of an axis letter (x, y, z; a capital negates).
Point axis_letter_vector(char letter) {
    // The cast matters because the character functions are undefined for negative char values.
    const double one = std::isupper((unsigned char)letter) ? -1 : 1;
    Point p{};
    // Anything but x and y counts as z, so the letter must be checked beforehand, as
    // apply_axis_pair does.
    switch (std::tolower((unsigned char)letter)) {
        case 'x': p.x = one; break;
        case 'y': p.y = one; break;
        default: p.z = one; break;
    }
    return p;
}

namespace {
// the words of the home rotation, each a whole word
constexpr OptionRow<bool> kHomeWords[] = {{"norotate", true, OptionMatch::exact},
                                          {"home", true, OptionMatch::exact},
                                          {"identity", true, OptionMatch::exact},
                                          {"unit", true, OptionMatch::exact}};
}  // namespace

bool is_view_home_word(const char* w) { return match_option_row(w, kHomeWords).has_value(); }

// The rotation matrix from Euler angles in degrees: Rz(c) Ry(b) Rx(a), unscaled.
void view_from_euler_degrees(double a, double b, double c) {
    Matrix4 r;
    // Each factor is multiplied in on the right of what is there, so a point is turned about x
    // first, then y, then z. The products are written over one of their own inputs, which
    // matrix4_multiply has to allow.
    set_view_home();
    matrix4_rotation_degrees(r, c, z_axis);
    matrix4_multiply(view_rotation_matrix, view_rotation_matrix, r);
    matrix4_rotation_degrees(r, b, y_axis);
    matrix4_multiply(view_rotation_matrix, view_rotation_matrix, r);
    matrix4_rotation_degrees(r, a, x_axis);
    matrix4_multiply(view_rotation_matrix, view_rotation_matrix, r);
}

// An argument given as a plain number (the words "y", "on", "no" ... have numeric
// values too, but are not numbers here).
bool is_number_word(const char* w, signed char kind) {
    if (kind != kKindInteger && kind != kKindReal) return false;
    const char c = w[0];
    // The first character decides, which keeps out words that merely carry a numeric value.
    return std::isdigit((unsigned char)c) || c == '-' || c == '+' || c == '.';
}

void print_view_line() {
    char row[200];
    format_view_matrix_row(row, sizeof row);
    print_printf("viewmatrix %s\n", row);
}

}  // namespace

int parse_angle_fraction(const char* text, double* degrees) {
    int p, q;
    char rest;
    // The third conversion is there to catch trailing text: `1/4` converts two items and passes,
    // while `1/4x` converts three and is refused. On failure *degrees is left unchanged.
    if (std::sscanf(text, "%d/%d%c", &p, &q, &rest) != 2) {
        report_formatted("!badly formed fraction `%s'", text);
        return 0;
    }
    if (q == 0) {
        report_formatted("!denominator of 0 in `%s'", text);
        return 0;
    }
    *degrees = p * 360.0 / q;
    // The value written is a part of a full turn in degrees, so 1/8 gives 45; the 360.0 keeps the
    // division from being an integer one.
    return 1;
}

// Here n counts the arguments of the command including `inunits`, so with n of 1 the unit is only
// printed. A word ending in a letter is a number with a unit: `1h` sets 15 degrees and `1.5t` sets
// 540. Without a letter the already parsed angle is taken as degrees.
void set_angle_unit(const char* word, double angle, int n) {
    const char* aw = word ? word : "";
    if (n > 1) {
        const size_t length = std::strlen(aw);
        // A single character cannot hold both a number and a unit, so it brings up the usage text.
        if (length < 2) {
            print_output_text(
                "example usages:\nrotate inunits 1d\nrotate inunits 1t\nrotate inunits 1h\n"
                "rotate inunits 1r\n");
            print_output_text("where `1' can be any number and can use `about' instead of `rotate'\n");
            return;
        }
        const char unit = aw[length - 1];
        if (std::isalpha((unsigned char)unit)) {
            double factor;
            switch (unit) {
                case 'd': factor = 1; break;
                case 'h': factor = 15; break;
                case 'r': factor = kDegreesPerRadian; break;
                case 't': factor = 360; break;
                default: {
                    char message[80];
                    std::snprintf(message, sizeof message, "!unknown unit `%c', use one of :d r h t", unit);
                    report_message(message);
                    return;
                }
            }
            // Cuts off the unit letter before the conversion and scales the rest to degrees.
            const std::string number(aw, length - 1);
            angle_unit = std::atof(number.c_str()) * factor;
        } else {
            angle_unit = angle;
        }
    }
    print_printf("angle units are %f degrees / %f turns / %f hours / %f radians\n", angle_unit,
                 angle_unit / 360, angle_unit / 15, angle_unit * kPi / 180);
}

// Only the right and up rows are written, because rotate_command_worker rebuilds the third as
// their cross product when the six numbers are typed back. The text ends with its own newline.
void format_view_matrix_row(char* buffer, size_t size) {
    const Matrix4& m = view_rotation_matrix;
    std::snprintf(buffer, size, "%f %f %f %f %f %f\n", shown(m[0]), shown(m[4]), shown(m[8]), shown(m[1]),
                  shown(m[5]), shown(m[9]));
}

// Takes one word of the `rotate` command. The count is the number of arguments including the word
// itself, so 1 means no angle was given and 2 means one was. That is how `xy`, an axis pair, is
// told from `x 30`, a turn.
void rotate_view_by_axis(const char* word, int count, double angle) {
    const size_t length = std::strlen(word);
    if (is_view_home_word(word)) {
        // An axis pair has no angle, so a two-letter word followed by one is not taken as a pair.
        set_view_home();
    } else if (length == 2 && count == 1) {
        apply_axis_pair(word);
    } else if (!std::strcmp(word, "preset")) {
        rotate_preset(round_to_int(angle), count);
    } else if (length == 1 && std::strchr("xyzijkr", word[0]) && count >= 2) {
        // the product of the original program was formed on the GL matrix stack
        if (!core::graphics_on) return;
        // The letter r turns about a random axis, drawn afresh on each call.
        Point axis;
        switch (word[0]) {
            case 'x':
            case 'i': axis = x_axis; break;
            case 'y':
            case 'j': axis = y_axis; break;
            case 'z':
            case 'k': axis = z_axis; break;
            default: point_random_unit(axis); break;
        }
        Matrix4 r;
        // The angle is scaled by the current unit: with angle_unit at 360, an angle of 0.25 turns
        // by 90 degrees.
        matrix4_rotation_degrees(r, angle * angle_unit, axis);
        // Multiplying on the left turns the picture about the fixed screen axes (i, j, k).
        // Multiplying on the right turns it about the knot's own axes (x, y, z), which the earlier
        // rotation has already moved.
        if (word[0] == 'i' || word[0] == 'j' || word[0] == 'k')
            matrix4_multiply(view_rotation_matrix, r, view_rotation_matrix);
        else
            matrix4_multiply(view_rotation_matrix, view_rotation_matrix, r);
    } else if (!std::strcmp(word, "fix")) {
        // The beads must take over the rotation before the matrix is reset. Afterwards the view
        // goes home, as otherwise the rotation would be applied to the beads a second time.
        bake_view_rotation();
        set_view_home();
    } else {
        report_formatted("unknown option: %s", word);
    }
    view_rotation_changed();
}

// Turns the view so that the direction (x, y, z) points at the viewer while the chosen axis stays
// upright. It first stands the up axis vertically, then turns about that axis until the direction
// lies in the vertical plane through the viewer, then tips it forward about the screen's x axis.
// The count includes the word `dir`, so three coordinates make 4 and an up axis makes 5.
void rotate_view_to_direction(char up, int count, double x, double y, double z) {
    if (!core::graphics_on) return;
    if (count <= 3) {
        print_output_text("\nUsage: \n");
        print_output_text("  rotate dir X Y Z [UP-AXIS]\n");
        print_output_text("  where optional UP-AXIS is `x', `y' or `z' (default is y)\n");
        print_output_text("  examples:\n");
        print_output_text("    rotate dir 1 1 1\n");
        print_output_text("    rotate dir -1 .7 1.4 x\n");
        return;
    }
    Point v{x, y, z};
    // A null vector has no direction, and making it a unit vector below would divide by zero.
    if (point_length(v) == 0) {
        report_message("!null vector specified for view direction!");
        return;
    }
    // Without a fifth argument the letter passed in means nothing and is replaced by the default.
    if (count < 5) up = 'y';
    char axis;
    switch (up) {
        case 'x':
        case '0': axis = 'x'; break;
        case 'y':
        case '1': axis = 'y'; break;
        case 'z':
        case '2': axis = 'z'; break;
        default: {
            char message[120];
            std::snprintf(message, sizeof message, "!unknown axis `%c', use one of `x', `y' or 'z'", up);
            report_message(message);
            return;
        }
    }
    // m, u, o: the component along the up axis is u
    double m, u, o;
    // The three assignments are cyclic shifts of (x, y, z), which keeps the handedness, so a
    // single atan2 formula serves each up axis.
    if (axis == 'y')
        m = x, u = y, o = z;
    else if (axis == 'x')
        m = z, u = x, o = y;
    else
        m = y, u = z, o = x;
    if (prm::verbose)
        print_printf("rotating view to direction (%f, %f, %f) with %c-axis up\n", x, y, z, axis);
    set_view_home();
    Point q;
    double base = 0;
    const char axis_word[2] = {axis, 0};
    if (axis == 'z') {
        // The turn about x by -90 brings the z axis upright. The half turn about z and the base of
        // 90 together line up the zero angle of the atan2 below with the viewer.
        q = z_axis;
        rotate_view_by_axis("x", 2, -90);
        rotate_view_by_axis("z", 2, 180);
        base = 90;
    } else if (axis == 'y') {
        q = y_axis;
    } else {
        q = x_axis;
        // A quarter turn about z brings the x axis upright.
        rotate_view_by_axis("z", 2, 90);
        base = 90;
    }
    // The direction runs along the up axis, so there is no angle around it to compute. A quarter
    // turn forward or back brings it to face the viewer.
    if (m == 0 && o == 0) {
        rotate_view_by_axis("i", 2, u > 0 ? 90 : -90);
    } else {
        // For direction 1 1 1 with y up and angle_unit at 1, atan2(1, 1) gives a turn of -45 about
        // y, which moves the direction to (0, 1, 1.41).
        rotate_view_by_axis(axis_word, 2, -std::atan2(m, o) * kDegreesPerRadian + base);
        point_unit(v, v);
        // The arc cosine is the angle between direction and up axis, which needs the unit vector
        // made just before. For 1 1 1 it is about 54.74, so a tip of 35.26 brings the direction
        // level and towards the viewer.
        rotate_view_by_axis("i", 2, -std::acos(point_dot(v, q)) * kDegreesPerRadian + 90);
    }
    view_rotation_changed();
}

void apply_axis_pair(const char* word) {
    // The second letter is read only if the first is not the terminator, and word[2] below only
    // after both letters have passed, so a short word is not read past its end.
    const char r = word[0], u = r ? word[1] : 0;
    auto valid = [](char c) { return c == 'x' || c == 'y' || c == 'z'; };
    if (!valid((char)std::tolower((unsigned char)r)) || !valid((char)std::tolower((unsigned char)u)) ||
        word[2]) {
        report_formatted(
            "!bad parameter %s, must be of form RU\n"
            "     where R and U are one of x y z X Y Z\n"
            "     R and U are right and up pointing axes, respectively\n"
            "     use upper case for negative axis",
            word);
        return;
    }
    if (std::tolower((unsigned char)r) == std::tolower((unsigned char)u)) {
        char message[80];
        std::snprintf(message, sizeof message, "!axes must be perpendicular (%c and %c are parallel)", r, u);
        report_message(message);
        return;
    }
    const Point right = axis_letter_vector(r), up = axis_letter_vector(u);
    if (prm::verbose > 1) print_printf("%f %f %f   %f %f %f\n", right.x, right.y, right.z, up.x, up.y, up.z);
    // Sent on as six numbers so that rotate_command_worker derives the third axis. For `xZ` right
    // is (1, 0, 0) and up is (0, 0, -1), which puts the positive y axis towards the viewer.
    const double numbers[6] = {right.x, right.y, right.z, up.x, up.y, up.z};
    rotate_command_worker("", 6, numbers);
}

// The count includes the word `preset`, so exactly 2 means that one index was given.
void rotate_preset(int index, int count) {
    if (count != 2) {
        print_output_text("usage: rotate preset N   (where 0 <= N <= 23)\n");
        return;
    }
    // a negative index would read before the table
    if (index < 0 || index > 23) {
        report_formatted_int("bad value of %d for preset index (should be from 0 to 23)", index);
        return;
    }
    apply_axis_pair(kPresetAxisPairs[index]);
    if (preset_notice_shown) return;
    preset_notice_shown = true;
    int a, b;
    // The two other examples are redrawn until all three shown pairs differ.
    do a = random_integer(0, 23);
    while (a == index);
    do b = random_integer(0, 23);
    while (b == index || b == a);
    print_output_text("the `preset' option is deprecated, instead type something like:\n");
    print_printf("rotate %s\nrotate %s\nrotate %s       <--- what you just selected\n", kPresetAxisPairs[a],
                 kPresetAxisPairs[b], kPresetAxisPairs[index]);
}

// Replaces each bead position by its coordinates along the three view axes. The axes are made unit
// length first, so that rows entered with another length do not scale the knot.
void bake_view_rotation() {
    Point r = matrix_row(view_rotation_matrix, 0), u = matrix_row(view_rotation_matrix, 1), w;
    point_cross(w, r, u);
    point_unit(r, r);
    point_unit(u, u);
    point_unit(w, w);
    for (int b = 0; b < model::bead_count; b++)
        point_to_frame_coords(model::bead_positions[b], model::bead_positions[b], r, u, w);
    // Positions count as changed only if there are beads, while the redraw is requested in either
    // case.
    if (model::bead_count > 0) prm::locdirty = 1;
    prm::dirty = 1;
}

// The number of arguments selects the action: none prints the matrix, six set it, and a single
// word prints the view as commands. The words for Euler angles are tested first and work with
// further arguments too.
void rotate_command_worker(const char* word, int count, const double numbers[6]) {
    if (count >= 1 &&
        (!std::strcmp(word, "euler") || !std::strcmp(word, "angles") || !std::strcmp(word, "test"))) {
        double a, b, c;
        rotation_matrix_to_euler_angles(a, b, c, view_rotation_matrix);
        // The word `test` also rebuilds the view from the angles just found, so a wrong
        // decomposition would show in the picture.
        if (!std::strcmp(word, "test") && core::graphics_on) {
            view_from_euler_degrees(a, b, c);
            view_rotation_changed();
        }
        // The printed order has to stay z, y, x, because each later turn is multiplied in on the
        // right and so rebuilds the same product.
        print_output_text("rotate norotate\n");
        print_printf("rotate z %f\n", shown(c));
        print_printf("rotate y %f\n", shown(b));
        print_printf("rotate x %f\n", shown(a));
        return;
    }
    if (count == 0) {
        for (int row = 0; row < 3; row++) {
            const Point p = matrix_row(view_rotation_matrix, row);
            print_printf("%% %f %f %f\n", shown(p.x), shown(p.y), shown(p.z));
        }
        print_view_line();
        return;
    }
    if (count == 6) {
        const Point right{numbers[0], numbers[1], numbers[2]}, up{numbers[3], numbers[4], numbers[5]};
        Point w;
        point_cross(w, right, up);
        if (prm::verbose > 2)
            print_printf("mag = (%f, %f, %f)\n", point_length(right), point_length(up), point_length(w));
        // The rows are stored as given, without scaling or straightening, so only perpendicular
        // unit vectors yield a pure rotation.
        set_matrix_row(view_rotation_matrix, 0, right);
        set_matrix_row(view_rotation_matrix, 1, up);
        set_matrix_row(view_rotation_matrix, 2, w);
        view_rotation_changed();
        return;
    }
    if (count == 1) {
        execute_command_string("param vscale");
        execute_command_string("param ccmode");
        execute_command_string("param hst");
        execute_command_string("param cradius");
        execute_command_string("param sradius");
        // the line `mode' alone prints ("mode ?" would ask for the command's help)
        char letters[16];
        drawing_mode_letters(letters, knot_drawing_mode);
        print_formatted("mode %s\n", letters);
        if (prm::trx != 0 || prm::try_ != 0 || prm::trz != 0)
            execute_command_string("param tr");
        else
            print_output_text("untran\n");
        // Has to come after the translation lines, because `untran` also resets the rotation and
        // would undo a view matrix set before it.
        print_view_line();
        return;
    }
    report_message("!wrong number of arguments");
}

namespace {

// incr and inunits are whole words, dir any prefix
enum class RotateWord { incr, inunits, dir };
constexpr OptionRow<RotateWord> kRotateWords[] = {{"incr", RotateWord::incr, OptionMatch::exact},
                                                  {"inunits", RotateWord::inunits, OptionMatch::exact},
                                                  {"dir", RotateWord::dir}};

// `rotate,rota,rot` euler | A B C | incr A B C K N | inunits NU | dir X Y Z [UP] | WORD [ANGLE]
COMMAND_HANDLER(rotate_command) {
    // Prints the angles in z, y, x order, the order in which the three-number form takes them.
    if (nargs == 1 && !std::strcmp(words[1], "euler")) {
        double a, b, c;
        rotation_matrix_to_euler_angles(a, b, c, view_rotation_matrix);
        print_printf("%f %f %f\n", shown(c), shown(b), shown(a));
        return;
    }
    if (nargs == 3 && is_number_word(words[1], kinds[0]) && is_number_word(words[2], kinds[1]) &&
        is_number_word(words[3], kinds[2])) {
        // The angles are absolute: the view goes home first, and the result is the z turn times
        // the y turn times the x turn.
        set_view_home();
        rotate_view_by_axis("z", 2, doubles[0]);
        rotate_view_by_axis("y", 2, doubles[1]);
        rotate_view_by_axis("x", 2, doubles[2]);
        view_rotation_changed();
        return;
    }
    if (nargs == 0) {
        rotate_view_by_axis("", 0, 0);
        return;
    }
    // angles given as fractions of a full turn; a number not given is 0
    double values[kMaxArguments] = {};
    // The index k is one behind the words, so values[0] belongs to the option word and values[1]
    // to the first number after it. A malformed fraction ends the command before the view is
    // touched.
    for (int k = 0; k < nargs; k++) {
        values[k] = doubles[k];
        if (std::strchr(words[k + 1], '/') && !parse_angle_fraction(words[k + 1], &values[k])) return;
    }
    const char* option = words[1];
    const std::optional<RotateWord> choice = args.option(1, kRotateWords);
    if (choice == RotateWord::incr) {
        // Also catches a missing N, since values not given are 0.
        if (values[5] == 0) {
            report_message("!illegal value of 0");
            return;
        }
        // Step K of N towards the full angles: K = 3 and N = 12 take a quarter of each, so 360
        // becomes 90. Starting from home each time keeps rounding errors from adding up over a
        // sequence.
        const double k = values[4] / values[5];
        set_view_home();
        rotate_view_by_axis("z", 2, values[1] * k);
        rotate_view_by_axis("y", 2, values[2] * k);
        rotate_view_by_axis("x", 2, values[3] * k);
        view_rotation_changed();
    } else if (choice == RotateWord::inunits) {
        set_angle_unit(words[2], values[1], nargs);
    } else if (choice == RotateWord::dir) {
        // The fifth word is looked at even when fewer were given, so its slot must hold a readable
        // string; the count makes the callee ignore it.
        rotate_view_to_direction(words[5][0], nargs, values[1], values[2], values[3]);
    } else {
        rotate_view_by_axis(option, nargs, values[1]);
    }
}

// `untran,untransform`: no translation, home rotation.
COMMAND_HANDLER(untran_command) {
    prm::trx = prm::try_ = prm::trz = 0;
    set_view_home();
    view_rotation_changed();
}

// `viewmatrix` [euler | angles | test | RX RY RZ UX UY UZ | WORD]
COMMAND_HANDLER(viewmatrix_command) {
    double numbers[6] = {0, 0, 0, 0, 0, 0};
    // Numbers not given stay 0, and the count passed on is the real one, so an incomplete set is
    // refused rather than used.
    for (int k = 0; k < 6 && k < nargs; k++) numbers[k] = doubles[k];
    rotate_command_worker(nargs >= 1 ? words[1] : "", nargs, numbers);
}

COMMAND_HANDLER(aug8_command) { execute_command_string("date"); }

}  // namespace

// The handlers are local to this source file, so this call is what makes them reachable. Names
// separated by commas are spellings of the same command.
void register_transform_commands() {
    register_command("rotate,rota,rot", rotate_command);
    register_command("untran,untransform", untran_command);
    register_command("viewmatrix", viewmatrix_command);
    register_command("aug8", aug8_command);
}
