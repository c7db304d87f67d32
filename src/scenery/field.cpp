/*
 * Traces curves through one of four fields or maps and draws them with the frame. A pass of
 * draw_field_lines gathers the start points, refreshes the wire table when the magnetic field is
 * chosen, and hands the points one by one to trace_field_lines, which picks the tracer by type.
 * The tracers know only the FieldLineOutput interface, so the OpenGL calls stay in GlFieldOutput.
 * The `field` command edits the shared field_settings that the next pass reads, and it reports the
 * counters the last pass left.
 */
#include "scenery/field.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "construct/lorenz.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "render/colours.h"
#include "render/knot_drawer.h"

using namespace scenery;

namespace scenery {
FieldLineSettings field_settings;
double field_K = 0.6;
std::vector<Point> field_custom_locations;
unsigned int field_colour = 0xffffffff;
int field_points_drawn = 0;
int field_lines_drawn = 0;
}  // namespace scenery

// Indexed by the FieldType and FieldTracer values, and field_command stores the index of a matched
// name straight back as the setting. The order here must therefore follow the two enums, with four
// names in both tables.
static const char* const kFieldTypeNames[] = {"lorenz", "magnetic", "standardmap", "3dstandardmap"};
static const char* const kTracerNames[] = {"beads", "grid", "cubic", "custom"};

// The dump of `Debug` 8888: every magnetic line's points, open for one drawing pass.
static FILE* field_dump = nullptr;

void reset_field_lines() {
    field_settings = FieldLineSettings{};
    field_custom_locations.clear();
    // clear() alone keeps the capacity, so this asks for the memory back as well.
    field_custom_locations.shrink_to_fit();
}

// ---------------------------------------------------------------------------
// The magnetic field of the link

void MagneticWires::build_from_link() {
    // Only the first `count` entries of the arrays are valid: the arrays grow but do not shrink,
    // so after a smaller link their tails hold old wires.
    count = 0;
    size_t edges = 0;
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        // Beads 0 to 4 give four edges when the component is open and five when it is closed, the
        // fifth running from bead 4 back to bead 0. The filling loop below must produce exactly
        // this many, or it writes past the arrays.
        edges += (size_t)(k.last_bead - k.first_bead) + (k.closed ? 1 : 0);
    }
    for (std::vector<double>* v : {&ax, &ay, &az, &bx, &by, &bz, &ex, &ey, &ez, &length, &tolerance2})
        if (v->size() < edges) v->resize(edges);
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        const int last = k.closed ? k.last_bead : k.last_bead - 1;
        for (int i = k.first_bead; i <= last; i++) {
            const Point& a = model::bead_positions[i];
            const Point& b = model::bead_positions[i < k.last_bead ? i + 1 : k.first_bead];
            Point d;
            point_subtract(d, b, a);
            const double len = point_length(d);
            const double tol = 1e-9 * (1 + len);
            // Two beads at the same place give a zero direction instead of a division by zero. The
            // distance field_at then finds is 0, which is below the tolerance, so such a wire adds
            // nothing.
            const double inv = len > 0 ? 1 / len : 0;
            ax[count] = a.x, ay[count] = a.y, az[count] = a.z;
            bx[count] = b.x, by[count] = b.y, bz[count] = b.z;
            ex[count] = d.x * inv, ey[count] = d.y * inv, ez[count] = d.z * inv;
            length[count] = len;
            tolerance2[count] = tol * tol;
            count++;
        }
    }
}

// Adds up the closed formula for a straight wire, without any constant factor for the current. For
// a wire from (-1,0,0) to (1,0,0) and P = (0,1,0), ape is -1, the cross product is (0,0,1) and
// both end distances are the root of 2, so the result is (0, 0, 1.414).
Point MagneticWires::field_at(const Point& p) const {
    double fx = 0, fy = 0, fz = 0;
    const double px = p.x, py = p.y, pz = p.z;
    const double *Ax = ax.data(), *Ay = ay.data(), *Az = az.data();
    const double *Bx = bx.data(), *By = by.data(), *Bz = bz.data();
    const double *Ex = ex.data(), *Ey = ey.data(), *Ez = ez.data();
    const double *L = length.data(), *T = tolerance2.data();
    for (int k = 0; k < count; k++) {
        const double apx = Ax[k] - px, apy = Ay[k] - py, apz = Az[k] - pz;
        const double bpx = Bx[k] - px, bpy = By[k] - py, bpz = Bz[k] - pz;
        const double ape = apx * Ex[k] + apy * Ey[k] + apz * Ez[k];
        // (A - P) x e: its length is d, so u / d = c / d^2
        const double cx = apy * Ez[k] - apz * Ey[k];
        const double cy = apz * Ex[k] - apx * Ez[k];
        const double cz = apx * Ey[k] - apy * Ex[k];
        const double d2 = cx * cx + cy * cy + cz * cz;
        const double a2 = apx * apx + apy * apy + apz * apz;
        const double b2 = bpx * bpx + bpy * bpy + bpz * bpz;
        // The distance test also catches points on the wire's line beyond its ends, where the
        // cross product vanishes anyway. Without these tests a start point on a bead, which is
        // what the beads tracer supplies, would divide by zero and spoil the rest of its line.
        const bool near = d2 < T[k] || a2 < T[k] || b2 < T[k];
        // the skipped wires divide by 1 and add nothing
        const double sd2 = near ? 1.0 : d2, sa2 = near ? 1.0 : a2, sb2 = near ? 1.0 : b2;
        // L + ape equals (B - P).e, so the bracket is the difference of the cosines at the two
        // ends. Dividing by d squared rather than d makes up for the cross product having length
        // d.
        const double s = ((L[k] + ape) / std::sqrt(sb2) - ape / std::sqrt(sa2)) / sd2;
        const double w = near ? 0.0 : s;
        fx += cx * w;
        fy += cy * w;
        fz += cz * w;
    }
    return Point{fx, fy, fz};
}

// ---------------------------------------------------------------------------
// Start points and tracers

void field_start_points(std::vector<Point>& out) {
    out.clear();
    const FieldLineSettings& s = field_settings;
    // The loops run to ncells inclusive so that both borders get points. With gsize 10 and ncells
    // 8 the spacing is 2.5 and a side has 9 points, which makes 81 starts for the grid and 729 for
    // the cubic one. ncells must not be 0; field_command refuses values below 1.
    const double h = s.gsize, spacing = 2 * s.gsize / s.ncells;
    switch (s.tracer) {
        case kTraceBeads: out.assign(model::bead_positions, model::bead_positions + model::bead_count); break;
        case kTraceGrid:
            for (int i = 0; i <= s.ncells; i++)
                for (int j = 0; j <= s.ncells; j++)
                    out.push_back(Point{-h + i * spacing, -h + j * spacing, 0});
            break;
        case kTraceCubic:
            for (int i = 0; i <= s.ncells; i++)
                for (int j = 0; j <= s.ncells; j++)
                    for (int k = 0; k <= s.ncells; k++)
                        out.push_back(Point{-h + i * spacing, -h + j * spacing, -h + k * spacing});
            break;
        default: out = field_custom_locations; break;
    }
}

static void write_dump_point(const Point& p) {
    if (field_dump) std::fprintf(field_dump, "%f %f %f\n", p.x, p.y, p.z);
}

static void trace_lorenz(const Point& start, FieldLineOutput& out) {
    const FieldLineSettings& s = field_settings;
    const double sigma = construct::lorenz.sigma, r = construct::lorenz.r, b = construct::lorenz.b,
                 dt = s.deltat;
    double x = start.x, y = start.y, z = start.z;
    out.begin(false);
    out.vertex(start);
    for (int i = 0; i < s.npoints; i++) {
        // Twenty Euler steps go by between two vertices, which keeps the integration finer than
        // the drawn line. At the default deltat of 0.001 a segment covers 0.02 time units, and 432
        // points take 8640 steps.
        for (int k = 0; k < 20; k++) {
            // All three slopes are taken from the old position before any coordinate moves;
            // updating x first would change the scheme.
            const double dx = sigma * (y - x), dy = (r - z) * x - y, dz = x * y - b * z;
            x += dt * dx, y += dt * dy, z += dt * dz;
        }
        out.vertex(Point{x, y, z});
    }
    out.end();
    field_points_drawn += s.npoints + 1;
    field_lines_drawn++;
}

static void trace_magnetic(const Point& start, const MagneticWires& wires, FieldLineOutput& out) {
    const FieldLineSettings& s = field_settings;
    // Follows the field forwards and then backwards from the same start, as two separate strips,
    // so the start point lies inside the whole curve rather than at its end.
    for (double direction : {1.0, -1.0}) {
        Point p = start;
        const double step = direction * s.step;
        out.begin(false);
        out.vertex(p);
        write_dump_point(p);
        for (int i = 0; i < s.npoints; i++) {
            const Point f = wires.field_at(p);
            // The field vector is not normalised, so the stride is `step` times the field
            // strength: long close to a wire, short far from the link.
            p = Point{p.x + step * f.x, p.y + step * f.y, p.z + step * f.z};
            out.vertex(p);
            write_dump_point(p);
        }
        out.end();
        // A blank line ends a strip in the dump, keeping the two directions apart.
        if (field_dump) std::fputs("\n", field_dump);
    }
    field_points_drawn += 2 * s.npoints;
    // The two strips together count as one line.
    field_lines_drawn++;
}

// The standard map on the torus of p and t, shown on the square -10 .. 10; the
// three-dimensional variant takes K from the start point's height.
static void trace_standard_map(const Point& start, bool three_d, FieldLineOutput& out) {
    const FieldLineSettings& s = field_settings;
    const double two_pi = 2 * M_PI;
    // Over heights -10 to 10 this runs from 0.6 to 2.0, so the layers of a cubic grid show the map
    // at different strengths.
    const double k = three_d ? 1.3 + 0.07 * start.z : field_K;
    double x = start.x, y = start.y;
    // Maps -10 .. 10 onto 0 .. 2 pi and adds the offsets, which shift the part of the torus seen
    // at a given place; the end of the loop takes them off again.
    double p = floor_modulo((x + 10) * M_PI / 10 + s.poff, two_pi);
    double t = floor_modulo((y + 10) * M_PI / 10 + s.toff, two_pi);
    out.begin(true);
    for (int i = 0; i <= s.npoints; i++) {
        out.vertex(Point{x, y, three_d ? start.z : 0.0});
        // The new p feeds the step of t, as the standard map requires. With K = 0.6 and no
        // offsets, (0, -5) has p = pi and t = pi/2, so p becomes 3.742 and t becomes 5.312, which
        // is drawn at (1.91, 6.91).
        const double p_new = p + k * std::sin(t);
        t = floor_modulo(t + p_new, two_pi);
        p = floor_modulo(p_new, two_pi);
        x = floor_modulo(p + two_pi - s.poff, two_pi) * 10 / M_PI - 10;
        y = floor_modulo(t + two_pi - s.toff, two_pi) * 10 / M_PI - 10;
    }
    out.end();
    field_points_drawn += s.npoints + 1;
    field_lines_drawn++;
}

void trace_field_lines(const Point& start, const MagneticWires& wires, FieldLineOutput& out) {
    switch (field_settings.type) {
        case kFieldLorenz: trace_lorenz(start, out); break;
        case kFieldMagnetic: trace_magnetic(start, wires, out); break;
        case kFieldStandardMap: trace_standard_map(start, false, out); break;
        // Takes in kField3dStandardMap, the one remaining type.
        default: trace_standard_map(start, true, out); break;
    }
}

// ---------------------------------------------------------------------------
// The drawing pass

namespace {
// OpenGL accepts little besides vertex data between glBegin and glEnd, so a tracer must change no
// other GL state between begin and end.
struct GlFieldOutput : FieldLineOutput {
    void begin(bool points) override { glBegin(points ? GL_POINTS : GL_LINE_STRIP); }
    void vertex(const Point& p) override { glVertex3d(p.x, p.y, p.z); }
    void end() override { glEnd(); }
};
}  // namespace

// When the check refuses, field_dump stays null and write_dump_point does nothing, so the pass
// still draws normally.
bool open_field_line_dump() {
    print_output_text("opening file for saving!\n");
    {
        // the frame runs outside the line that set `Debug`: that line's secure mode holds
        SecureModeScope set_by(core::debug_set_in_secure_mode != 0);
        if (secure_mode_refuses("the field-line dump")) return false;
    }
    return open_file_on_path("f", "w", &field_dump) != 0;
}

// Runs after a refused opening too. Clearing `Debug` limits the dump to one pass; otherwise the
// next frame would open the file for writing again and replace its contents.
void close_field_line_dump() {
    print_output_text("closing file!\n");
    if (field_dump) close_file_checked(field_dump);
    field_dump = nullptr;
    prm::Debug = 0;
    clear_debug_set_in_secure_mode();
}

void draw_field_lines() {
    // Zeroed before the graphics test, so a pass without graphics leaves both counts at 0.
    field_points_drawn = 0;
    field_lines_drawn = 0;
    if (!core::graphics_on) return;
    // Static so that the storage is reused from frame to frame. The contents are rebuilt in a
    // magnetic pass because the beads may have moved since the last one.
    static MagneticWires wires;
    static std::vector<Point> starts;
    const bool dumping = prm::Debug == 8888;
    if (dumping) open_field_line_dump();
    if (field_settings.type == kFieldMagnetic) wires.build_from_link();
    field_start_points(starts);
    GlFieldOutput gl;
    glDisable(GL_LIGHTING);
    set_gl_colour_packed(field_colour);
    // The magnetic type is costly here: 100 start points with 432 points per line need 86400 field
    // sums a frame, and a sum runs over the whole link.
    for (const Point& p : starts) trace_field_lines(p, wires, gl);
    if (field_settings.start > 0.5) {
        glPointSize((float)field_settings.start);
        glColor3d(1, 0, 0);
        glBegin(GL_POINTS);
        for (const Point& p : starts) glVertex3d(p.x, p.y, p.z);
        glEnd();
        // The standard map draws its points at whatever size is current, so the marker size must
        // not leak into the next pass.
        glPointSize(1);
    }
    glEnable(GL_LIGHTING);
    if (dumping) close_field_line_dump();
}

// ---------------------------------------------------------------------------
// The command

// `field [type NAME] [tracer NAME] [npoints N] [ncells N] [step S] [deltat D] [K K]
// [poff P] [toff T] [gsize G] [start S] [install] [save]`.
// The words of `field`; K is the one that must be written whole.
enum FieldWord {
    kType,
    kTracer,
    kNpoints,
    kNcells,
    // kStep to kStart must stay consecutive and in the order of the settings table in
    // field_command, which is indexed by the distance from kStep.
    kStep,
    kDeltat,
    kPoff,
    kToff,
    kGsize,
    kStart,
    kInstall,
    kSave,
    kK
};
constexpr OptionRow<FieldWord> kFieldWords[] = {
    {"K", kK, OptionMatch::exact},
    {"type", kType},
    {"tracer", kTracer},
    {"npoints", kNpoints},
    {"ncells", kNcells},
    {"step", kStep},
    {"deltat", kDeltat},
    {"poff", kPoff},
    {"toff", kToff},
    {"gsize", kGsize},
    {"start", kStart},
    {"install", kInstall},
    {"save", kSave},
};

COMMAND_HANDLER(field_command) {
    FieldLineSettings& s = field_settings;
    const int count = args.count();
    if (count == 0) {
        print_printf("Current field type is `%s', traced using the `%s' method.\n", kFieldTypeNames[s.type],
                     kTracerNames[s.tracer]);
        print_printf("%d points drawn in %d field lines\n", field_points_drawn, field_lines_drawn);
        return;
    }
    // Words take effect as they are read, so a later bad word does not undo earlier ones.
    bool changed = false;
    for (int i = 1; i <= count; i++) {
        const std::optional<FieldWord> found = args.option(
            i, kFieldWords,
            "!unknown option `%s', choose from: type tracer npoints ncells step gsize start install");
        if (!found) return;
        const FieldWord option = *found;
        if (option == kInstall) {
            if (model::bead_count == 0) {
                report_message("!nothing to install");
                continue;
            }
            // A copy, so later changes to the link do not move these start points. They are used
            // once the tracer is `custom`.
            field_custom_locations.assign(model::bead_positions, model::bead_positions + model::bead_count);
            print_output_text("current link installed as custom locations\n");
            changed = true;
            continue;
        }
        if (option == kSave) continue;
        // Whatever word follows is taken as the value, so an option shows its current setting only
        // as the last word: `field step` prints it, `field step 0.01` sets it.
        const bool has_value = i < count;
        const char* value = has_value ? args.word(i + 1) : "";
        const int n = has_value ? args.integer(i + 1) : 0;
        const double x = has_value ? args.real(i + 1) : 0;
        if (has_value) i++;
        switch (option) {
            case kType:
            case kTracer: {
                const bool type = option == kType;
                const char* const* names = type ? kFieldTypeNames : kTracerNames;
                int& setting = type ? s.type : s.tracer;
                if (!has_value) {
                    print_printf(type ? "field type is `%s'\n" : "tracer method is `%s'\n", names[setting]);
                    break;
                }
                const int k = match_option(value, {names[0], names[1], names[2], names[3]});
                if (k < 0) {
                    report_formatted("!Unknown option `%s', choose from: %s %s %s %s ", value, names[0],
                                     names[1], names[2], names[3]);
                    break;
                }
                setting = k;
                changed = true;
                print_printf(type ? "field type set to `%s'\n" : "tracer method set to `%s'\n", names[k]);
                if (!type && k == kTraceCustom && field_custom_locations.empty())
                    print_output_text("no custom locations installed\n");
                break;
            }
            case kNpoints:
            case kNcells: {
                const bool npoints = option == kNpoints;
                int& setting = npoints ? s.npoints : s.ncells;
                const char* name = npoints ? "npoints" : "ncells";
                if (!has_value) {
                    print_printf("%s = %d\n", name, setting);
                    break;
                }
                if (n < 1) {
                    report_formatted("!absurd value of %d for %s (should be positive)", n, name);
                    // In `field npoints 100 ncells 0` the new npoints stands although the line
                    // stops here, so the change still has to be flagged.
                    if (changed) prm::dirty = 1;
                    return;
                }
                setting = n;
                changed = true;
                print_printf("%s set to %d\n", name, n);
                break;
            }
            default: {
                struct RealSetting {
                    double* value;
                    const char* name;
                    const char* joint;  // between the name and the value when it is set
                    bool verbose_only;
                };
                const RealSetting settings[] = {
                    {&s.step, "step", " set to ", false},   {&s.deltat, "deltat", " to ", false},
                    {&s.poff, "poff", " to ", true},        {&s.toff, "toff", " to ", true},
                    {&s.gsize, "gsize", " set to ", false}, {&s.start, "start", " set to ", false},
                    {&field_K, "K", " to ", true},
                };
                // gsize, for instance, lies four places after kStep and so picks row 4. K sits
                // apart at the end of the enum and is sent to row 6 by hand.
                const RealSetting& r = settings[option == kK ? 6 : option - kStep];
                if (!has_value) {
                    print_printf("%s = %f\n", r.name, *r.value);
                    break;
                }
                *r.value = x;
                changed = true;
                if (!r.verbose_only || prm::verbose) print_printf("%s%s%f\n", r.name, r.joint, x);
                break;
            }
        }
    }
    if (changed) prm::dirty = 1;
}

void register_field_commands() {
    // Makes the command known and enters the pass as a layer, through which the knot drawer
    // reaches draw_field_lines.
    register_command("field", field_command);
    single_purpose_layers().enter("field lines", KnotLayer{kDrawFieldLines, draw_field_lines},
                                  kLayerFieldLines);
}
