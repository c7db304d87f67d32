// `ldna`: the settings of the DNA looping search, the search itself, the solution files,
// the CSV record of solutions, the loop masses; and the reader of .afm height files.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "core/window_requests.h"
#include "dna/dna.h"
#include "dna/looping.h"
#include "dna/looping_display.h"
#include "io/load.h"
#include "io/save.h"
#include "model/bead_store.h"
#include "model/store_edit.h"
#include "physics/utility_sphere.h"
#include "physics/writhe.h"
#include "render/materials.h"
#include "ui/windows.h"

using namespace dna;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kToDegrees = 180 / kPi;
constexpr double kToRadians = kPi / 180;

// Several spellings share one entry: minmaxA, acnA and acnI all give acn_i, and `load` gives read.
// A new entry needs a row in the table below and a case in run_sub_word.
enum class Sub {
    edges,
    acn_i,
    acn_d,
    length,
    parallel,
    arc,
    cone,
    fangle,
    intangle,
    close,
    write,
    browse,
    svlevel,
    mass,
    acnsplit,
    pre,
    post,
    read,
    draw,
    remake,
    join,
    figure,
    fopen,
    fclose,
    exclude,
    method,
};

constexpr OptionMatch kCase = OptionMatch::ignore_case;
// Tried in this order, letters compared without case; the first match wins.
constexpr OptionRow<Sub> kSubWords[] = {
    {"Nedges", Sub::edges, kCase},      {"minmaxA", Sub::acn_i, kCase},   {"acnA", Sub::acn_i, kCase},
    {"acnI", Sub::acn_i, kCase},        {"minmaxB", Sub::acn_d, kCase},   {"acnB", Sub::acn_d, kCase},
    {"acnD", Sub::acn_d, kCase},        {"length", Sub::length, kCase},   {"parallel", Sub::parallel, kCase},
    {"arc", Sub::arc, kCase},           {"cone", Sub::cone, kCase},       {"fangle", Sub::fangle, kCase},
    {"intangle", Sub::intangle, kCase}, {"close", Sub::close, kCase},     {"write", Sub::write, kCase},
    {"browse", Sub::browse, kCase},     {"svlevel", Sub::svlevel, kCase}, {"mass", Sub::mass, kCase},
    {"acnsplit", Sub::acnsplit, kCase}, {"pre", Sub::pre, kCase},         {"post", Sub::post, kCase},
    {"read", Sub::read, kCase},         {"load", Sub::read, kCase},       {"draw", Sub::draw, kCase},
    {"remake", Sub::remake, kCase},     {"join", Sub::join, kCase},       {"figure", Sub::figure, kCase},
    {"fopen", Sub::fopen, kCase},       {"fclose", Sub::fclose, kCase},   {"exclude", Sub::exclude, kCase},
    {"method", Sub::method, kCase},
};

// The values are stored directly in the loop settings' join and method fields, so these numbers
// must agree with the tests made on those fields.
constexpr OptionRow<int> kJoinWords[] = {{"bezier", 1}, {"line", 2}};
constexpr OptionRow<int> kMethodWords[] = {{"default", 1}, {"planar", 2}};
constexpr OptionRow<bool> kTryWord[] = {{"try", true, OptionMatch::exact}};

constexpr char kUsage[] = "usage: ldna SUBWORD [VALUES], ldna N | T, ldna try N | T\n";
// Loops longer than this many edges are refused (the store would not take them).
constexpr long long kMostEdges = 1000000;

// The CSV record of solutions.
FILE* csv_file = nullptr;
std::string csv_name;
// csv_record is the number the next row will get, so csv_record minus csv_first_record is the
// count of rows written.
int csv_first_record = 0, csv_record = 0;
double csv_opened_at = 0;

// Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
// clamp turns 1.0000001 into an angle of 0.
double acos_degrees(double c) { return std::acos(std::clamp(c, -1.0, 1.0)) * kToDegrees; }

// Cosine falls as the angle grows from 0 to 180, so the largest cosine is printed first, as the
// smallest angle.
void print_interior_window() {
    dna_verbose_printf("Requiring I to have interior angle from %.2f to %.2f degrees\n",
                       acos_degrees(loop_settings.interior_cos_max),
                       acos_degrees(loop_settings.interior_cos_min));
}

// Takes the two angles in degrees in either order and keeps the cosine bounds in step with them.
// For 120 and 60 the angles become 60 to 120 and the cosines -0.5 to 0.5, the minimum cosine
// coming from the maximum angle.
void set_interior_angles(double a, double b) {
    LoopSettings& s = loop_settings;
    s.interior_angle_min = std::min(a, b);
    s.interior_angle_max = std::max(a, b);
    s.interior_cos_min = std::cos(s.interior_angle_max * kToRadians);
    s.interior_cos_max = std::cos(s.interior_angle_min * kToRadians);
}

void print_save_level() {
    dna_verbose_printf("DNA save level set to %d.\nSaving: ", loop_record.save_level);
    if (loop_record.save_level == 1 || loop_record.save_level == 2)
        print_if_verbose("ACN, space writhe, loop lengths, sphere radius, ");
    print_if_verbose("loop type, points, directions\n");
}

void print_join_type() {
    print_printf("Join type set to `%s", loop_settings.join == 1 ? "bezier'.\n" : "line'.\n");
}

// True when the edge counts of both loops stay in bounds for these target lengths.
bool lengths_acceptable(double l0, double l1, int edges) {
    // Written as a negated comparison so that NaN is refused too, since it fails `> 0`; the
    // isfinite tests catch infinity.
    if (!(l0 > 0) || !(l1 > 0) || !std::isfinite(l0) || !std::isfinite(l1)) {
        report_message("!target lengths must be positive");
        return false;
    }
    // The edge setting belongs to the shorter loop, and the longer one gets more in proportion to
    // its length. With lengths 2 and 4 and 600000 edges the ratio is 2, which makes 1200000 edges
    // and is refused.
    const double ratio = std::max(l0 / l1, l1 / l0);
    if (ratio * edges > kMostEdges) {
        report_printf("!absurd number (%.0f) of edges", ratio * edges);
        return false;
    }
    return true;
}

// Gives every bead mass 1, then works inward from both ends of each component. The end beads get 0
// and the given values follow, so `ldna mass 0.2 0.5` sets 0, 0.2, 0.5 from each end.
void set_masses(const CommandArgs& args) {
    for (int b = 0; b < model::bead_count; b++) model::bead_rmass[b] = 1.0;
    const int values = args.count();
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        for (int l = 0; l < values; l++) {
            // The count includes the word `mass`, so the step l = 0 stands for the end beads and
            // step l reads word l + 1. Without any values only the ends are changed.
            const double value = l == 0 ? 0.0 : args.real(l + 1);
            const int a = k.first_bead + l, b = k.last_bead - l;
            // The two sides have crossed, so a short component stops here. With three beads, the
            // second step has a equal to b and sets the middle bead, and the third step breaks.
            if (a > b) break;
            model::bead_rmass[a] = model::bead_rmass[b] = value;
            print_printf("Setting masses of beads #%d and #%d to %f\n", a, b, value);
        }
    }
    prm::locdirty = 1;
    prm::dirty = 1;
    execute_command_string("mass on");
}

// ---------------------------------------------------------------------------
// Solution files

// Loads NAME + suffix quietly; true when it loaded.
bool load_quietly(const std::string& name) {
    // A missing file is an expected outcome here, because dna_read tries a second pair of names
    // and can go on without a partner.
    quiet_next_open_failure();
    return load_command_worker(name.c_str()) == 1;
}

// Fits the utility sphere to the loaded loop, taking the distance of the very first bead from the
// origin as the radius. Differences within a factor of 1.0001 are left alone: with radius 1, a
// bead at 1.00005 changes nothing.
void check_sphere_radius() {
    if (model::bead_count == 0) return;
    const double a = point_length(model::bead_positions[0]);
    const double r = utility_sphere_radius;
    if (a > 1.0001 * r || a < r / 1.0001) {
        set_utility_sphere_radius(a);
        print_printf("Setting radius of utility sphere to %f.\n", a);
    }
}

// Loads a solution as two links, NAMEI.k with NAMED.k or else NAMEA.k with NAMEB.k, and stores
// them as the snapshots "inv" and "dir" that dna_write_info later restores. The loop type is
// zeroed before each load, so a non-zero value afterwards came from the file and is kept.
void dna_read(const std::string& name) {
    // Cleared before loading, so the flag is set again only when both halves have been read; with
    // the first file alone, `ldna write` still reports no solution.
    dna_solution_found = 0;
    dna_loop_type = 0;
    std::string first = name + "I.k", partner = name + "D.k";
    if (!load_quietly(first)) {
        first = name + "A.k";
        partner = name + "B.k";
        if (!load_quietly(first)) {
            report_printf("!Can't load either `%sI.k' or '%sA.k'.", name.c_str(), name.c_str());
            return;
        }
    }
    if (dna_loop_type == 0) {
        dna_loop_type = kLoopInverse;
        print_printf("Setting loop type to INVERSE.\n");
    }
    // The snapshot is taken before the partner is loaded, while the first loop is still the
    // current link and dna_loop_type still describes it.
    save_loop_snapshot("inv");
    // The partner's own DNAL section gives its state; without one it is the DIRECT pair.
    const int first_state = dna_loop_type;
    dna_loop_type = 0;
    if (!load_quietly(partner)) {
        // No partner was loaded, so the type goes back to that of the first file instead of
        // staying at the 0 set for the attempt.
        dna_loop_type = first_state;
    } else {
        if (dna_loop_type == 0) {
            dna_loop_type = kLoopDirect;
            print_printf("Setting loop type to DIRECT.\n");
        }
        save_loop_snapshot("dir");
        dna_solution_found = 1;
    }
    check_sphere_radius();
}

std::string with_suffix(const std::string& name, const char* suffix) {
    char buffer[1200];
    // A long name is cut to 1183 characters, which keeps 16 bytes of the buffer free for the
    // suffix.
    std::snprintf(buffer, sizeof buffer - 16, "%s", name.c_str());
    append_suffix_unless_present(suffix, buffer);
    return buffer;
}

// Measures one restored loop pair for the report; false after the messages when it is
// not there or of the wrong type.
bool measure_pair(const char* snapshot, int type, LoopPairMeasures& m, const char* missing,
                  const char* wrong) {
    // Emptying the link first means that a snapshot which restores nothing is noticed by the
    // component count below, not mistaken for the loops that were there before.
    execute_command_string("delete all");
    restore_loop_snapshot(snapshot);
    if (model::component_count != 2) {
        print_printf("%s\n", missing);
        return false;
    }
    if (dna_loop_type != type) {
        report_message(wrong);
        return false;
    }
    m.acn = dna_chosen_acn(7);
    m.writhe = physics::writhe_sum;
    for (int c = 0; c < 2; c++) {
        const Component& k = model::component_table[c];
        double len = 0;
        // Adds the edges between consecutive beads only. No edge from the last bead back to the
        // first is counted, and a component of one bead has length 0.
        for (int b = k.first_bead + 1; b <= k.last_bead; b++)
            len += point_distance(model::bead_positions[b - 1], model::bead_positions[b]);
        (c == 0 ? m.length0 : m.length1) = len;
    }
    return true;
}

// Turns the saver's result into a bool; only 1 counts as saved.
bool save_as(const std::string& name) { return save_knot_file(name.c_str()) == 1; }

// Writes the text report from the loop record, the settings and the pair measures. It measures
// nothing itself, so both measure_pair calls must have succeeded before it runs.
void write_report(FILE* f, const std::string& iname, const std::string& dname) {
    const LoopRecord& rec = loop_record;
    const LoopGeometry& g = rec.geometry;
    const LoopSettings& s = loop_settings;
    const double r = utility_sphere_radius;
    const Point* pts[4] = {&g.t0, &g.u0, &g.v0, &g.w0};
    const Point* dirs[4] = {&g.dir_t, &g.dir_u, &g.dir_v, &g.dir_w};
    const char* pnames[4] = {"t0", "u0", "v0", "w0"};
    const char* dnames[4] = {"dir_t", "dir_u", "dir_v", "dir_w"};
    std::fprintf(f, "Point locations (on unit sphere)\n");
    for (int i = 0; i < 4; i++)
        std::fprintf(f, "%s = %f %f %f\n", pnames[i], pts[i]->x, pts[i]->y, pts[i]->z);
    // Starting j at i + 1 gives each of the six pairs once. The angle is taken from the plain dot
    // product, which is right only while the points have unit length.
    std::fprintf(f, "\nLinear and angular distances (on unit sphere)\n");
    for (int i = 0; i < 4; i++)
        for (int j = i + 1; j < 4; j++)
            std::fprintf(f, "%s to %s = %f   %f\n", pnames[i], pnames[j], point_distance(*pts[i], *pts[j]),
                         acos_degrees(point_dot(*pts[i], *pts[j])));
    std::fprintf(f, "\nLoop end vectors\n");
    for (int i = 0; i < 4; i++)
        std::fprintf(f, "%s = %f %f %f\n", dnames[i], dirs[i]->x, dirs[i]->y, dirs[i]->z);
    std::fprintf(f, "\nDirection cosines and angles\n");
    for (int i = 0; i < 4; i++)
        for (int j = i + 1; j < 4; j++) {
            const double c = point_dot(*dirs[i], *dirs[j]);
            std::fprintf(f, "%s to %s  %f  %f\n", dnames[i], dnames[j], c, acos_degrees(c));
        }
    std::fprintf(f, "\nUser set parameters\n");
    std::fprintf(f, "Arc angle t0/u0 and v0/w0 range = %f to %f\n", s.arc_min, s.arc_max);
    std::fprintf(f, "Cone angle range = %f\n", s.cone);
    std::fprintf(f, "Fan angle range = %f\n", s.fangle);
    std::fprintf(f, "Angle between dir_t and dir_w = %f\n", acos_degrees(point_dot(g.dir_t, g.dir_w)));
    std::fprintf(f, "Angle between dir_u and dir_v = %f\n", acos_degrees(point_dot(g.dir_u, g.dir_v)));
    // The larger cosine gives the lower end of the range, so the two bounds are printed in swapped
    // order.
    std::fprintf(f, "Angle between w0-v0 and t0-u0 (interior angle) range = %f to %f\n",
                 acos_degrees(s.interior_cos_max), acos_degrees(s.interior_cos_min));
    std::fprintf(f, "Closest arc distance allowed between t0/v0, t0/w0, u0/v0, u0/w0 = %f\n", s.close_angle);
    std::fprintf(f, "Radius of utility sphere, R = %f\n", r);
    // The target lengths are already in sphere radii and are printed unscaled, unlike the measured
    // lengths further down, which are divided by the radius.
    std::fprintf(f, "Target lengths of component 0: %f R\n", s.length0);
    std::fprintf(f, "Target lengths of component 1: %f R\n", s.length1);
    std::fprintf(f, "Number of edges = %d and %d\n", rec.edges0, rec.edges1);
    std::fprintf(f, "\nRandomly chosen parameters\n");
    std::fprintf(f, "Arc angle t0/u0 and v0/w0 = %f\n", rec.arc);
    std::fprintf(f, "Cone angle at t0 = %f\n", rec.cone_t);
    std::fprintf(f, "Cone angle at v0 = %f\n", rec.cone_v);
    std::fprintf(f, "Fan angle at u0 = %f\n", rec.fan_u);
    std::fprintf(f, "Fan angle at w0 = %f\n", rec.fan_w);
    std::fprintf(f, "Angle between w0-v0 and t0-u0 (interior angle) = %f\n", acos_degrees(rec.interior_cos));
    // Writes the block for one knot. The post flag adds the two values held in the record itself,
    // not in the pair's measures, and is set for the direct knot alone.
    auto pair = [&](const char* head, const std::string& name, const LoopPairMeasures& m, bool post) {
        std::fprintf(f, "\n%s %s\n", head, name.c_str());
        std::fprintf(f, "ACN = %f (interdomainal)\n", m.acn);
        std::fprintf(f, "space writhe = %f (interdomainal)\n", m.writhe);
        std::fprintf(f, "ACN = %f (total)\n", m.acn_total);
        std::fprintf(f, "space writhe = %f (total)\n", m.writhe_total);
        if (post) {
            std::fprintf(f, "ACN = %f (post, interdomainal)\n", rec.acn_d_post);
            std::fprintf(f, "space writhe = %f (post, interdomainal)\n", rec.writhe_d_post);
        }
        // Each length appears in radii and then in model units: with radius 2, a length of 6 is
        // written as 3 R, 6.
        std::fprintf(f, "length component 0 = %f R, %f\n", m.length0 / r, m.length0);
        std::fprintf(f, "length component 1 = %f R, %f\n", m.length1 / r, m.length1);
    };
    pair("I knot (inverse)", iname, rec.inverse, false);
    pair("D knot (direct)", dname, rec.direct, true);
}

// Writes two knot files and a text report. Each measure_pair leaves its pair as the current link,
// and save_as writes that link, so a save must directly follow its own measurement. The report
// comes last because it needs both results. A failure on the way stops the rest but leaves files
// already written, and after a full run the direct pair remains loaded.
void dna_write_info(const std::string& name) {
    if (secure_mode_refuses("writing the DNA looping solution")) return;
    if (!dna_solution_found) {
        report_message("!No DNA loop solution found");
        return;
    }
    const std::string tname = with_suffix(name, ".txt");
    const std::string iname = with_suffix(name, "I.k");
    const std::string dname = with_suffix(name, "D.k");
    LoopRecord& rec = loop_record;
    if (!measure_pair("inv", kLoopInverse, rec.inverse, "`inv' knot (inverse) not found",
                      "!DNA loop type is not INVERSE as expected."))
        return;
    if (!save_as(iname)) return;
    if (!measure_pair("dir", kLoopDirect, rec.direct, "`dir' knot (direct) not found",
                      "!DNA loop type is not DIRECT as expected."))
        return;
    if (!save_as(dname)) return;
    FILE* f = nullptr;
    if (!open_file_on_path(tname.c_str(), "w", &f)) return;
    write_report(f, iname, dname);
    // The success message waits for the checked close, since buffered output may fail only when it
    // is flushed there.
    if (!close_file_checked(f)) return;
    print_printf("Data written to files `%s', `%s', and `%s'.\n", tname.c_str(), iname.c_str(),
                 dname.c_str());
}

// ---------------------------------------------------------------------------
// The CSV record

void close_dna_csv() {
    // Having no open record is normal: dna_fopen calls this every time before it starts a new one.
    if (!csv_file) return;
    close_file_checked(csv_file);
    // Cleared at once, so that dna_csv_is_open and dna_record_solution see the record as closed
    // even if the close reported a failure.
    csv_file = nullptr;
    // A record started at 10 with three rows has csv_record at 13, so the count is 3 and the
    // message names #10 to #12.
    const int count = csv_record - csv_first_record;
    if (count == 0) {
        print_printf("No records written.\n");
        return;
    }
    print_printf("Data written (records #%d to #%d) to file `%s', (%d records total).\n", csv_first_record,
                 csv_record - 1, csv_name.c_str(), count);
    // The rate divides by the elapsed time, so nothing is printed when the clock has not advanced.
    const double elapsed = program_clock_now() - csv_opened_at;
    if (elapsed > 0)
        print_printf("Elapsed time between file open and close is %s (%.1f records per second)\n",
                     format_duration(elapsed).c_str(), count / elapsed);
}

void dna_fopen(const char* name, int start) {
    // The previous record is closed before anything can fail, so a refused or failed open leaves
    // no record running.
    close_dna_csv();
    if (secure_mode_refuses("writing the DNA looping record")) return;
    const std::string file = std::string(name) + ".csv";
    FILE* f = nullptr;
    if (!open_file_on_path(file.c_str(), "w", &f)) return;
    // The shared state changes only once the file is open. The start number becomes both the first
    // and the next record.
    csv_file = f;
    csv_name = file;
    csv_first_record = csv_record = start;
    print_printf("Recording data on file `%s' (starting at record #%d).\n", file.c_str(), start);
    // These 28 columns must keep the order of the values in dna_record_solution. The record number
    // stands at both ends of a row.
    std::fputs(
        "record, acni,swi,acni tot,swi tot,len0i,len1i,  "
        "acnd,swd,acnd tot,swd tot,acnd post,swd post,len0d,len1d,  "
        "angt,angu,angv,angw,  intang,arc,  t0-u0,t0-v0,t0-w0,u0-v0,u0-w0,v0-w0,  record\n",
        f);
    csv_opened_at = program_clock_now();
}

// ---------------------------------------------------------------------------
// The command

const char* name_or_loop(const CommandArgs& args) { return args.count() >= 2 ? args.word(2) : "loop"; }

// Handles what is not a sub-word: one number, or `try` and a number. Both readings of the number
// are passed on, with a flag telling which applies: `ldna 5` sends true and `ldna 2.5` sends
// false. No words, or more than two, print the usage.
void search_or_refuse(const CommandArgs& args) {
    const int n = args.count();
    if (n == 1) {
        if (!args.is_number(1)) {
            report_message("!Unrecognized option.");
            return;
        }
        run_dna_search(args.kind(1) == kKindInteger, args.integer(1), args.real(1), false);
        return;
    }
    if (n == 2) {
        if (!args.is_number(1) && args.option(1, kTryWord)) {
            run_dna_search(args.kind(2) == kKindInteger, args.integer(2), args.real(2), true);
            return;
        }
        report_message("!Unrecognized option.");
        return;
    }
    print_output_text(kUsage);
}

void redisplay_view() { post_window_redisplay(kViewWindow); }

// Most cases store the values if there are some and then print the setting, so a sub-word alone
// serves as a query. A refused number of edges, length or split returns before storing, which
// keeps the old setting and skips that line.
void run_sub_word(Sub sub, const CommandArgs& args) {
    LoopSettings& s = loop_settings;
    // The count includes the sub-word, so 2 means that at least one value follows it.
    const bool values = args.count() >= 2;
    switch (sub) {
        case Sub::edges:
            if (values) {
                const int n = args.integer(2);
                // The bound on n is tested first, so lengths_acceptable is called only for a
                // positive count. It reports its own refusals, which is why the message below
                // covers n < 1 alone.
                if (n < 1 || !lengths_acceptable(s.length0, s.length1, n)) {
                    if (n < 1) report_printf("!absurd number (%d) of edges", n);
                    return;
                }
                s.edges = n;
            }
            dna_verbose_printf("Number of edges in shorter loop set to %d.\n", s.edges);
            break;
        case Sub::acn_i:
            if (values) {
                // The limits may come in either order: `ldna acnI 5 2` requires 2 to 5.
                s.acn_i_min = std::min(args.real(2), args.real(3));
                s.acn_i_max = std::max(args.real(2), args.real(3));
            }
            dna_verbose_printf("Requiring %f < acnI < %f\n", s.acn_i_min, s.acn_i_max);
            break;
        case Sub::acn_d:
            if (values) {
                s.acn_d_min = std::min(args.real(2), args.real(3));
                s.acn_d_max = std::max(args.real(2), args.real(3));
            }
            dna_verbose_printf("Requiring %f < acnD < %f\n", s.acn_d_min, s.acn_d_max);
            break;
        case Sub::length:
            if (values) {
                // A single length makes the second loop twice the first, so `ldna length 3` sets 3
                // and 6. Both are checked before either is stored.
                const double l0 = args.real(2), l1 = args.count() >= 3 ? args.real(3) : 2 * l0;
                if (!lengths_acceptable(l0, l1, s.edges)) return;
                s.length0 = l0;
                s.length1 = l1;
            }
            dna_verbose_printf("Length of arcs %f / %f sphere radii.\n", s.length0, s.length1);
            break;
        case Sub::parallel:
            if (values) {
                // A non-zero value allows cosines 0 to 1, that is angles 0 to 90 degrees. Zero
                // lowers the bound to -1 and so opens the full 0 to 180.
                s.interior_cos_min = args.real(2) != 0 ? 0 : -1;
                s.interior_cos_max = 1;
                s.interior_angle_min = 0;
                s.interior_angle_max = acos_degrees(s.interior_cos_min);
            }
            print_interior_window();
            break;
        case Sub::arc:
            if (values) {
                s.arc_min = args.real(2);
                // One value fixes the arc, with both ends of the range equal. Two values are
                // stored in the order given, without sorting.
                s.arc_max = args.count() >= 3 ? args.real(3) : s.arc_min;
            }
            dna_verbose_printf("Arc length between t0 and u0 (v0 and w0) set from %.2f to %.2f degrees.\n",
                               s.arc_min, s.arc_max);
            break;
        case Sub::cone:
            if (values) s.cone = args.real(2);
            dna_verbose_printf("Cone angle at t0 and v0 set to %.2f degrees.\n", s.cone);
            // Further words shape the drawn cone only. Fewer than 3 slices or fewer than 1 stack
            // are ignored, and the old number stays.
            if (args.count() >= 3) {
                loop_display.cone_height = args.real(3);
                if (args.count() >= 4 && args.integer(4) > 2) loop_display.cone_slices = args.integer(4);
                if (args.count() >= 5 && args.integer(5) >= 1) loop_display.cone_stacks = args.integer(5);
                dna_verbose_printf("Cone height = %.2f R, slices = %d, stacks = %d\n",
                                   loop_display.cone_height, loop_display.cone_slices,
                                   loop_display.cone_stacks);
            }
            break;
        case Sub::fangle:
            if (values) s.fangle = args.real(2);
            dna_verbose_printf("Fan angle at u0 and w0 set to %.2f degrees.\n", s.fangle);
            if (args.count() >= 3) {
                loop_display.fan_height = args.real(3);
                dna_verbose_printf("Fan height = %.2f\n", loop_display.fan_height);
            }
            break;
        case Sub::intangle:
            if (values) set_interior_angles(args.real(2), args.real(3));
            print_interior_window();
            break;
        case Sub::close:
            if (values) {
                // The angle and its cosine are stored together and must stay in step; 60 degrees
                // gives 0.5. The slider is updated after both have their new values.
                s.close_angle = args.real(2);
                s.close_cos = std::cos(s.close_angle * kToRadians);
                dna_slider_set_close();
            }
            // Printed back from the cosine, so the angle shown lies between 0 and 180: a setting
            // of 300 appears as 60.
            dna_verbose_printf("Closest arc distance t0-v0, u0-v0, t0-w0, u0-w0 is %.2f degrees.\n",
                               acos_degrees(s.close_cos));
            break;
        case Sub::write: dna_write_info(name_or_loop(args)); break;
        case Sub::browse: break;
        case Sub::svlevel:
            if (values) loop_record.save_level = args.integer(2);
            print_save_level();
            break;
        case Sub::mass: set_masses(args); break;
        case Sub::acnsplit:
            if (values) {
                if (args.integer(2) < 1 || args.integer(2) > 16) {
                    report_message("!Bad value for number of splits.");
                    return;
                }
                s.acn_split = args.integer(2);
            }
            dna_verbose_printf("ACN sgauss split value is %d\n", s.acn_split);
            break;
        case Sub::pre: dna_make_pre_post(103); break;
        case Sub::post: dna_make_pre_post(104); break;
        case Sub::read: dna_read(name_or_loop(args)); break;
        case Sub::draw:
            if (values) {
                // Only an integer changes the mode; another word just asks for a redraw. Bit 0
                // also controls the ordinary knot drawing, so 6 turns that off while the DNA steps
                // of the frame, which test for non-zero, keep running.
                if (args.kind(2) == kKindInteger) {
                    dna_drawmode = args.integer(2);
                    set_knot_drawing_mode(static_cast<unsigned>(dna_drawmode & 1));
                }
                redisplay_view();
            } else {
                dna_verbose_printf("Draw mode set to %d.\n", dna_drawmode);
            }
            break;
        case Sub::remake: remake_dna_loops(); break;
        case Sub::join:
            if (values) {
                // An unknown word is reported and leaves the setting alone, and the join type
                // still in force is printed afterwards.
                const std::optional<int> j = args.option(2, kJoinWords);
                if (j)
                    s.join = *j;
                else
                    report_message("!Unrecognized option.");
            }
            print_join_type();
            break;
        case Sub::figure:
            dna_make_figure(args.integer(2), args.integer(3), args.real(4), args.real(5));
            break;
        // Row numbering starts at 0 unless a third word gives another start, which lets a new file
        // continue the numbers of an earlier one.
        case Sub::fopen: dna_fopen(name_or_loop(args), args.count() >= 3 ? args.integer(3) : 0); break;
        case Sub::fclose: close_dna_csv(); break;
        case Sub::exclude:
            // Any non-zero integer is stored as 1.
            if (values) s.exclude = args.integer(2) != 0 ? 1 : 0;
            dna_verbose_printf("Calculation of ACN set to %s intradomainal crossings.\n",
                               s.exclude ? "exclude" : "include");
            break;
        case Sub::method:
            if (values) {
                const std::optional<int> m = args.option(2, kMethodWords);
                if (m)
                    s.method = *m;
                else
                    report_message("!Unrecognized method.");
            }
            dna_verbose_printf("Method set to %s\n", s.method == 2 ? "`planar'." : "`default'.");
            break;
    }
}

}  // namespace

bool dna_csv_is_open() { return csv_file != nullptr; }

// Adds one row for the solution now in loop_record and does nothing while no record is open, so it
// may be called for every solution. The values must follow the column line written by dna_fopen.
void dna_record_solution() {
    if (!csv_file) return;
    const LoopRecord& r = loop_record;
    const LoopGeometry& g = r.geometry;
    const LoopPairMeasures &i = r.inverse, &d = r.direct;
    std::fprintf(
        csv_file,
        "%d, %f,%f,%f,%f,%f,%f, %f,%f,%f,%f,%f,%f,%f,%f,  %f,%f,%f,%f, %f,%f, %f,%f,%f,%f,%f,%f,  %d\n",
        csv_record, i.acn, i.writhe, i.acn_total, i.writhe_total, i.length0, i.length1, d.acn, d.writhe,
        d.acn_total, d.writhe_total, r.acn_d_post, r.writhe_d_post, d.length0, d.length1,
        acos_degrees(point_dot(g.dir_t, g.t0)), acos_degrees(point_dot(g.dir_u, g.u0)),
        acos_degrees(point_dot(g.dir_v, g.v0)), acos_degrees(point_dot(g.dir_w, g.w0)),
        acos_degrees(r.interior_cos), r.arc, point_distance(g.t0, g.u0), point_distance(g.t0, g.v0),
        point_distance(g.t0, g.w0), point_distance(g.u0, g.v0), point_distance(g.u0, g.w0),
        point_distance(g.v0, g.w0), csv_record);
    // Flushed after each row, so that rows already recorded are not left in the program's buffer
    // if a long search ends abruptly.
    std::fflush(csv_file);
    csv_record++;
}

COMMAND_HANDLER(ldna_command) {
    // A leading number skips the word table and goes to the search, and so do `try` and words that
    // match no row. With no words at all the result is also empty, and search_or_refuse prints the
    // usage.
    const std::optional<Sub> sub =
        args.count() >= 1 && !args.is_number(1) ? args.option(1, kSubWords) : std::nullopt;
    if (sub)
        run_sub_word(*sub, args);
    else
        search_or_refuse(args);
    // Set after every call, including plain queries and refused values.
    prm::locdirty = 1;
    prm::dirty = 1;
}

// ---------------------------------------------------------------------------
// AFM height maps

namespace {

// Points per row and rows per map, so a complete file holds 65536 heights.
constexpr int kAfmSide = 256;

// One integer as "%d" reads it (blanks first, an optional sign, digits); values beyond
// the int range are clamped. False at the end of the data or before anything else.
bool read_afm_integer(FILE* f, int& value) {
    // An int, not a char, so that EOF stays distinct from every byte and isspace and isdigit get a
    // valid argument.
    int c;
    do c = std::getc(f);
    while (c != EOF && std::isspace(c));
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = std::getc(f);
    }
    // A sign must be followed directly by a digit, so "- 5" fails.
    if (c == EOF || !std::isdigit(c)) return false;
    long long v = 0;
    while (c != EOF && std::isdigit(c)) {
        // Once v reaches ten thousand million it stops growing, though the remaining digits are
        // still consumed. It therefore stays far inside long long, and the clamp below turns
        // 99999999999 into 2147483647.
        if (v < 10000000000LL) v = 10 * v + (c - '0');
        c = std::getc(f);
    }
    // The character that ended the number is put back for the next call, so "12-5" reads as 12 and
    // then -5.
    if (c != EOF) std::ungetc(c, f);
    if (negative) v = -v;
    value = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    return true;
}

}  // namespace

// Reads the heights into a vector first and touches the link only when at least one was read. A
// file that ends early is reported but still gives a chain of the points found, and the result is
// 1.
int read_afm_file(const char* name, const int*, const double*) {
    char file[1100];
    std::snprintf(file, sizeof file - 8, "%s", name);
    append_suffix_unless_present(".afm", file);
    FILE* f = nullptr;
    if (!open_regular_file_on_path(file, "r", kTextFileSizeLimit, &f)) return 0;
    const int total = kAfmSide * kAfmSide;
    print_printf("Reading AFM data %d x %d points (%d points total).\n", kAfmSide, kAfmSide, total);
    std::vector<Point> points;
    // The break below leaves only the inner loop, so the size test is what ends the outer one.
    // With 300 values, row 1 stops after 44 points, and 300 is not 512, so row 2 never starts.
    for (int r = 0; r < kAfmSide && static_cast<int>(points.size()) == r * kAfmSide; r++)
        for (int c = 0; c < kAfmSide; c++) {
            int z = 0;
            if (!read_afm_integer(f, z)) {
                report_printf("!End of data unexpected, only read %d points.",
                              static_cast<int>(points.size()));
                break;
            }
            // Columns run along x and rows along y from -12.8 in steps of 0.1, so the last of each
            // is at 12.7. The height is used unscaled as z.
            points.push_back(Point{-12.8 + 0.1 * c, -12.8 + 0.1 * r, static_cast<double>(z)});
        }
    std::fclose(f);
    // Nothing read: the link stays as it was.
    if (points.empty()) return 0;
    // Room for the full map is requested even after a short read, and before the old components
    // are deleted, so a failure here keeps the link.
    if (!allocate_beads(total)) return 0;
    delete_all_components();
    if (!ensure_store_room(static_cast<int>(points.size()), 1)) return 0;
    std::copy(points.begin(), points.end(), model::bead_positions);
    // All points form one open component in reading order, so the end of each row is joined to the
    // start of the next.
    Component& k = model::component_table[0];
    k.first_bead = 0;
    k.last_bead = static_cast<int>(points.size()) - 1;
    k.closed = 0;
    model::bead_count = static_cast<int>(points.size());
    model::component_count = 1;
    prm::dirty = 1;
    // Must follow the new component table and counts, because the neighbours of each bead depend
    // on where its component begins and ends.
    rebuild_neighbour_arrays();
    reset_after_edit();
    print_printf("Read %d points from file `%s'.\n", static_cast<int>(points.size()), file);
    return 1;
}

void register_ldna_command() { register_command("ldna", ldna_command); }
