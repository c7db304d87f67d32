/*
 * Computes the radius of each ring of a smooth tube, either from the wave parameters or by running
 * a small postfix program. surface_options feeds words to compile_radius_word, which appends ops
 * and tracks the depth they will leave, so run_radius_program can run without depth checks of its
 * own. compute_tube_radius picks the source by radius_mode and stores the result in tube_radius. A
 * second table holds a colour per bead slot, and those colours reach the material through
 * tube_colour_hook only while radius_mode is 1. Program, depth, mode and colour table are globals
 * shared by these functions, so they must change together.
 */
#include "render/radius_functions.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "model/bead_store.h"
#include "render/colours.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/tube_surface.h"

using namespace render;

namespace render {
int radius_mode = 0;
int last_coloured_bead = -1;
}  // namespace render

// ---------------------------------------------------------------------------
// The language

enum class RadiusOpCode {
    // A new code needs a row in radius_words and a case in run_radius_program, whose default
    // branch takes anything unlisted as an op on two values.
    cos_,
    sin_,
    csaw,
    ssaw,
    csquare,
    ssquare,
    sqrt_,
    clamp,
    add,
    sub,
    mul,
    div,
    dup,
    exch,
    min,
    max,
    push,  // a constant or a value read at evaluation time
};

// The compiler relies on these two numbers alone to know the depth, so they must match what
// run_radius_program does: add needs 2 values and leaves 1, a change of -1, while dup needs 1 and
// leaves 2, a change of +1.
struct RadiusWord {
    const char* word;
    RadiusOpCode code;
    int needs;   // values that must be on the stack
    int change;  // depth change
};

// Words that are not pushes, matched exactly.
static const RadiusWord radius_words[] = {
    {"cos", RadiusOpCode::cos_, 1, 0},        {"sin", RadiusOpCode::sin_, 1, 0},
    {"csaw", RadiusOpCode::csaw, 1, 0},       {"ssaw", RadiusOpCode::ssaw, 1, 0},
    {"csquare", RadiusOpCode::csquare, 1, 0}, {"ssquare", RadiusOpCode::ssquare, 1, 0},
    {"sqrt", RadiusOpCode::sqrt_, 1, 0},      {"clamp", RadiusOpCode::clamp, 1, 0},
    {"add", RadiusOpCode::add, 2, -1},        {"sub", RadiusOpCode::sub, 2, -1},
    {"mul", RadiusOpCode::mul, 2, -1},        {"div", RadiusOpCode::div, 2, -1},
    {"dup", RadiusOpCode::dup, 1, 1},         {"exch", RadiusOpCode::exch, 2, 0},
    {"min", RadiusOpCode::min, 2, -1},        {"max", RadiusOpCode::max, 2, -1},
};

// The real copy of vcn, taken when each evaluation starts.
static double vcn_real = 0;
static const double pi_constants[4] = {M_PI, M_PI / 4, M_PI / 2, 2 * M_PI};

// Words that push a value read at evaluation time.
struct RadiusValueWord {
    // The address is stored in the op, not the number, so a later change of the variable shows at
    // the next ring without compiling again.
    const char* word;
    const double* value;
};
static const RadiusValueWord radius_value_words[] = {
    {"pi", &pi_constants[0]},    {"piby4", &pi_constants[1]},  {"piby2", &pi_constants[2]},
    {"twopi", &pi_constants[3]}, {"arc", &tube_arc_parameter}, {"vcA", &prm::vcA},
    {"vcphi", &prm::vcphi},      {"vcn", &vcn_real},           {"cyl", &prm::sradius},
    {"T", &frame_timer_seconds},
};

// One op of the program; a push reads *value, or constant when value is null.
struct RadiusOp {
    // The code is push for both constants and variables; value and constant are read for no other
    // code.
    RadiusOpCode code;
    const double* value;
    double constant;
};

// Ops in the order the words were given, which is also the order they run in.
static std::vector<RadiusOp> radius_program;
// Values the program leaves on the stack so far (the compiler's simulated depth).
static int compiled_depth = 0;
static bool compile_error = false, compile_overflow = false;

// Depth and mode are cleared along with the ops, because a depth left over would let the next
// program pass the underflow test with values it does not have.
void free_radius_program() {
    radius_program.clear();
    compiled_depth = 0;
    radius_mode = 0;
}

int radius_program_length() { return (int)radius_program.size(); }

// The value of decimal text as far as it forms a number: sign, digits, one point,
// digits, an exponent; 0 when nothing does.
static double leading_decimal_value(const char* s) {
    // Scans by hand to find where the number ends, so strtod sees plain decimal text only:
    // "1.5abc" gives 1.5, and "0x10" gives 0 because the scan stops at the x.
    const char* p = s;
    if (*p == '+' || *p == '-') p++;
    const char* digits = p;
    while (*p >= '0' && *p <= '9') p++;
    if (*p == '.') {
        p++;
        while (*p >= '0' && *p <= '9') p++;
    }
    // No digit was found: either nothing follows the sign, or just a lone point.
    if (p == digits || (p == digits + 1 && *digits == '.')) return 0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') q++;
        // The exponent counts only if it has a digit, so "2e" is read as 2 and "2e-1" as 0.2.
        if (*q >= '0' && *q <= '9') {
            while (*q >= '0' && *q <= '9') q++;
            p = q;
        }
    }
    return std::strtod(std::string(s, p).c_str(), nullptr);
}

// Looks the word up among the operators, then the variables, and last tries it as a number; any
// error drops all words compiled so far, not just this one.
bool compile_radius_word(const char* word) {
    compile_error = false;
    // Starts the program afresh in the middle of a word list but leaves radius_mode alone;
    // surface_options sets it after the last word.
    if (std::strcmp(word, "init") == 0) {
        radius_program.clear();
        compiled_depth = 0;
        return true;
    }
    // The defaults describe a push, so variables and numbers need only fill in their source.
    RadiusOp op{RadiusOpCode::push, nullptr, 0};
    int needs = 0, change = 1;
    bool known = false;
    for (const RadiusWord& w : radius_words) {
        if (std::strcmp(word, w.word) == 0) {
            op.code = w.code, needs = w.needs, change = w.change;
            known = true;
            break;
        }
    }
    for (const RadiusValueWord& w : radius_value_words) {
        if (known) break;
        if (std::strcmp(word, w.word) == 0) op.value = w.value, known = true;
    }
    if (!known) {
        const char c = word[0];
        // A first character that can begin a number is enough; "-x" is accepted as 0.
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') {
            op.constant = leading_decimal_value(word);
        } else {
            report_formatted("!parameter `%s' is not a number", word);
            free_radius_program();
            return false;
        }
    }
    // For example "2 add" fails here, as add needs 2 values and the depth is 1.
    if (compiled_depth < needs) {
        report_formatted("!stack underflow for `%s' command", word);
        compile_error = true;
    }
    // The op is appended even after an underflow; the test further down then discards the whole
    // program.
    radius_program.push_back(op);
    // The depth tested is the one before this word, so 16 values fit and any word that follows at
    // depth 16 is refused. That keeps push and dup within the array in run_radius_program.
    if (compiled_depth == kRadiusStackSize) {
        report_message("!Stack overflow.\n");
        compile_overflow = true;
    }
    compiled_depth += change;
    if (compile_error || compile_overflow) {
        free_radius_program();
        return false;
    }
    return true;
}

// Triangle waves of period 2 pi between -1 and 1, in phase with sin and cos.
static inline double sine_saw(double x) { return (2 / M_PI) * std::asin(std::sin(x)); }
static inline double cosine_saw(double x) { return sine_saw(x + M_PI / 2); }

// Runs the program; the result is the bottom value of the stack.
static double run_radius_program() {
    // Indices are not checked below, since compile_radius_word refuses programs that would leave
    // this array at either end.
    double stack[kRadiusStackSize];
    int top = -1;
    vcn_real = prm::vcn;
    for (const RadiusOp& op : radius_program) {
        // The top value, changed in place by the ops on one value. With an empty stack it refers
        // to slot 0 just to be valid; a push does not use it.
        double& x = stack[top < 0 ? 0 : top];
        switch (op.code) {
            case RadiusOpCode::push: stack[++top] = op.value ? *op.value : op.constant; break;
            case RadiusOpCode::cos_: x = std::cos(x); break;
            case RadiusOpCode::sin_: x = std::sin(x); break;
            case RadiusOpCode::csaw: x = cosine_saw(x); break;
            case RadiusOpCode::ssaw: x = sine_saw(x); break;
            // Exactly 0 counts as the low half, giving -1, here and in ssquare.
            case RadiusOpCode::csquare: x = cosine_saw(x) > 0 ? 1 : -1; break;
            case RadiusOpCode::ssquare: x = sine_saw(x) > 0 ? 1 : -1; break;
            case RadiusOpCode::sqrt_:
                // A negative value stays as it is, which avoids a NaN radius.
                if (x >= 0) x = std::sqrt(x);
                break;
            case RadiusOpCode::clamp: x = x < 0 ? 0 : x >= 1 ? 1 : x; break;
            case RadiusOpCode::dup:
                stack[top + 1] = x;
                top++;
                break;
            case RadiusOpCode::exch: std::swap(stack[top - 1], stack[top]); break;
            default: {
                // The value pushed first is the left operand: "5 3 sub" has a = 5 and b = 3, and
                // the result 2 replaces both.
                const double a = stack[top - 1], b = stack[top];
                double r = 0;
                switch (op.code) {
                    case RadiusOpCode::add: r = a + b; break;
                    case RadiusOpCode::sub: r = a - b; break;
                    case RadiusOpCode::mul: r = a * b; break;
                    // Division by zero yields the dividend, so the radius does not become infinite
                    // at such a ring.
                    case RadiusOpCode::div: r = b == 0 ? a : a / b; break;
                    case RadiusOpCode::min: r = a < b ? a : b; break;
                    default: r = a > b ? a : b; break;
                }
                stack[--top] = r;
            }
        }
    }
    // Values left above the bottom are ignored: "1 2" gives 1. An empty program falls back to the
    // parameter radius.
    return top >= 0 ? stack[0] : prm::sradius;
}

// ---------------------------------------------------------------------------
// Per-bead colours

struct BeadColour {
    double rgb[3];  // red -1: no colour
};
// Indexed by bead number. The flag beside it tells whether colours are in use at all, which the
// size cannot tell when the store has no slots.
static std::vector<BeadColour> bead_colour_table;
static bool bead_colour_table_exists = false;

static void unset_colour_entries(size_t from) {
    for (size_t b = from; b < bead_colour_table.size(); b++) bead_colour_table[b] = BeadColour{{-1, 0, 0}};
}

// Makes the table when needed, with a slot for every bead slot of the store.
static void make_bead_colour_table() {
    bead_colour_table_exists = true;
    const size_t old = bead_colour_table.size();
    // The table only grows here, so colours already set survive. New slots must be unset at once,
    // because resize fills them with zeros, which would read as black.
    if ((size_t)model::bead_capacity > old) {
        bead_colour_table.resize((size_t)model::bead_capacity);
        unset_colour_entries(old);
    }
}

// Freeing also switches the program off through radius_mode, though its ops stay stored.
void reset_bead_colour_table(int free_table) {
    if (free_table) {
        radius_mode = 0;
        bead_colour_table.clear();
        bead_colour_table.shrink_to_fit();
        bead_colour_table_exists = false;
        return;
    }
    unset_colour_entries(0);
}

bool bead_colour(int bead, double rgb[3]) {
    if (!bead_colour_table_exists || bead < 0 || (size_t)bead >= bead_colour_table.size()) return false;
    const BeadColour& c = bead_colour_table[(size_t)bead];
    // Unset entries hold exactly -1 in red and real colours start at 0, so a limit halfway
    // separates them. The caller's rgb is left untouched when false is returned.
    if (c.rgb[0] <= -0.5) return false;
    for (int k = 0; k < 3; k++) rgb[k] = c.rgb[k];
    return true;
}

bool set_bead_colour(int bead, double red, double green, double blue) {
    make_bead_colour_table();
    if (bead < 0 || (size_t)bead >= bead_colour_table.size()) return false;
    bead_colour_table[(size_t)bead] = BeadColour{{red, green, blue}};
    return true;
}

namespace render {
void (*tube_colour_hook)(double red, double green, double blue) = set_smooth_tube_colour;
}  // namespace render

// ---------------------------------------------------------------------------
// The radius of a ring

void compute_tube_radius() {
    if (radius_mode == 1) {
        tube_radius = run_radius_program();
        // The hook runs when the bead changes, not at every ring. The bead is remembered even if
        // it has no colour, in which case the hook is not called and the colour set before stays
        // in force.
        if (bead_colour_table_exists && drawing_bead != last_coloured_bead) {
            double rgb[3];
            if (bead_colour(drawing_bead, rgb) && tube_colour_hook) tube_colour_hook(rgb[0], rgb[1], rgb[2]);
            last_coloured_bead = drawing_bead;
        }
        return;
    }
    // With sradius 2 and vcA 0.25 the radius swings between 1.5 and 2.5; when vcn is 0 there is no
    // wave and vcA and vcphi have no effect.
    if (prm::vcn != 0)
        tube_radius = prm::sradius * (1 + prm::vcA * std::cos(prm::vcn * tube_arc_parameter + prm::vcphi));
    else
        tube_radius = prm::sradius;
}

// ---------------------------------------------------------------------------
// `surface` options

static void set_bead_colours(const CommandArgs& args) {
    // Takes the words in pairs of bead and colour; a last bead without a colour is ignored, and a
    // bad pair is skipped while the others still apply.
    for (int k = 2; k + 1 <= args.count(); k += 2) {
        int bead = 0;
        double real = 0;
        if (parse_word_value(args.word(k), &bead, &real) != kKindInteger) continue;
        if (bead < 0 || (size_t)bead >= bead_colour_table.size()) continue;
        int r = 0, g = 0, b = 0, a = 0;
        const int saved_silent = prm::silent;
        // Silent only during the parse, and restored before the result is tested so that a failed
        // parse cannot leave it on.
        prm::silent = 1;
        const int parsed = parse_colour_spec(args.word(k + 1), &r, &g, &b, &a);
        prm::silent = saved_silent;
        if (!parsed) continue;
        // Components of 0 to 255 become 0 to 1, so 51 is stored as 0.2.
        set_bead_colour(bead, r / 255.0, g / 255.0, b / 255.0);
        print_printf("colour at bead #%d set to (%.2f, %.2f, %.2f)\n", bead, r / 255.0, g / 255.0, b / 255.0);
    }
}

namespace {
enum class SurfaceWord { radfunction, init, colour };
// init is a whole word
constexpr OptionRow<SurfaceWord> kSurfaceWords[] = {
    {"radfunction", SurfaceWord::radfunction},
    {"init", SurfaceWord::init, OptionMatch::exact},
    {"colour", SurfaceWord::colour},
    {"color", SurfaceWord::colour},
};
constexpr OptionRow<bool> kInitWord[] = {{"init", true}};
}  // namespace

// Expects the option in word 1 and its arguments from word 2 on.
void surface_options(const CommandArgs& args) {
    const std::optional<SurfaceWord> option = args.option(1, kSurfaceWords);
    if (option == SurfaceWord::radfunction) {
        free_radius_program();
        // Both flags must be cleared here, since compile_radius_word resets only compile_error and
        // a set compile_overflow makes it refuse every word but init.
        compile_error = compile_overflow = false;
        for (int k = 2; k <= args.count(); k++)
            if (!compile_radius_word(args.word(k))) break;
        // Empty after an error, or when no words were given; either way the tube returns to the
        // parameter radius.
        radius_mode = radius_program.empty() ? 0 : 1;
        request_window_redisplay(kViewWindow);
    } else if (option == SurfaceWord::init) {
        free_radius_program();
    } else if (option == SurfaceWord::colour) {
        // Must come before set_bead_colours, which checks bead numbers against the table size.
        make_bead_colour_table();
        if (args.option(2, kInitWord))
            unset_colour_entries(0);
        else
            set_bead_colours(args);
        request_window_redisplay(kViewWindow);
    } else {
        report_formatted("!unknown option `%s', choose one of: init radfunc colour", args.word(1));
    }
}
