/*
 * Repeats dna_create_arcs until a trial succeeds or a trial or time limit is reached, completes
 * the measures of a solution in loop_record, and carries the loop geometry through knot files as
 * the DNAL section. A failed search can queue itself again as a timed command, so control returns
 * to the program between attempts. On reading, the handler parses and checks into staged data, and
 * a commit listener later copies that into the shared record. register_dnal_section must run
 * before the section can be read or written.
 */
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/stopwatch.h"
#include "core/timed_commands.h"
#include "core/window_requests.h"
#include "dna/looping.h"
#include "dna/looping_display.h"
#include "io/byte_order.h"
#include "io/knot_file.h"
#include "io/knot_sections.h"
#include "model/store_edit.h"
#include "physics/utility_sphere.h"
#include "physics/writhe.h"
#include "ui/windows.h"

using namespace dna;

namespace {

constexpr double kToDegrees = 180 / 3.14159265358979323846;
// Stand for "no limit" in the search loop. The time is about a hundred years in seconds, and the
// trial count still fits in a 32-bit int.
constexpr double kNoTimeLimit = 3225098419.2;
constexpr int kNoTrialLimit = 1123456789;

double acos_degrees(double c) {
    // Rounding can push a cosine slightly past 1 or -1, where acos would return NaN.
    if (c > 1) c = 1;
    if (c < -1) c = -1;
    return std::acos(c) * kToDegrees;
}

void print_loop_pair(const char* head, const LoopPairMeasures& m) {
    print_if_verbose(head);
    dna_verbose_printf("comp #%d, len %f R, sep %f R, len/sep %f; ", 0, m.length0, m.chord0,
                       m.length0 / m.chord0);
    dna_verbose_printf("comp #%d, len %f R, sep %f R, len/sep %f; ", 1, m.length1, m.chord1,
                       m.length1 / m.chord1);
}

// The totals over both loop pairs and the post-recombination knot of a success.
void complete_solution_record() {
    LoopRecord& rec = loop_record;
    const int split = loop_settings.acn_split;
    // Works on the direct knot that is current on entry. physics::writhe_sum is overwritten by
    // each writhe computation, so it has to be copied before the next one runs.
    rec.direct.acn_total = compute_writhe_subdivided(split);
    rec.direct.writhe_total = physics::writhe_sum;
    // Replaces the current knot with the post form, so the direct totals must be taken before
    // this. The two restores then bring in the inverse knot for its totals and leave the direct
    // one on show.
    dna_make_pre_post(104);
    rec.acn_d_post = compute_writhe_subdivided_pairs(split);
    rec.writhe_d_post = physics::writhe_sum;
    restore_loop_snapshot("inv");
    rec.inverse.acn_total = compute_writhe_subdivided(split);
    rec.inverse.writhe_total = physics::writhe_sum;
    restore_loop_snapshot("dir");
}

}  // namespace

void dna_verbose_printf(const char* format, ...) {
    if (!prm::verbose) return;
    char buffer[800];
    // Text beyond 799 characters is cut off by vsnprintf and does not overrun the buffer.
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buffer, sizeof buffer, format, ap);
    va_end(ap);
    print_if_verbose(buffer);
}

// Takes either a number of trials or a number of seconds, and the other limit stays open. A count
// of 5 means five trials however long they take; 2.5 seconds means as many trials as fit.
void run_dna_search(bool is_integer, int count, double seconds, bool retry) {
    int trial_limit = kNoTrialLimit;
    double time_limit = kNoTimeLimit;
    if (is_integer)
        trial_limit = count;
    else
        time_limit = seconds;
    // Zero or a negative value in either form selects the search time from the settings with no
    // trial limit, which is what "ldna try -1.0" relies on.
    if (trial_limit < 1 || time_limit <= 0) {
        trial_limit = kNoTrialLimit;
        time_limit = loop_settings.search_time;
    }
    const LoopSettings& s = loop_settings;
    dna_verbose_printf("trial limit = %d, time limit = %.2fs (%s)\n", trial_limit, time_limit,
                       format_duration(time_limit).c_str());
    dna_verbose_printf("looking for %.3f < acnI < %.3f, ", s.acn_i_min, s.acn_i_max);
    // The larger cosine belongs to the smaller angle, so the maximum is printed first to show the
    // range in rising degrees.
    dna_verbose_printf("int angle %.2f-%.2f deg", acos_degrees(s.interior_cos_max),
                       acos_degrees(s.interior_cos_min));
    dna_verbose_printf(", %.3f < acnD < %.3f, Nedges = %d, lengths = %.3f,%.3f R.\n", s.acn_d_min,
                       s.acn_d_max, s.edges, s.length0, s.length1);
    const double start = program_clock_now();
    const double deadline = start + time_limit;
    dna_solution_found = 0;
    int trials = 0;
    bool success = false;
    // The clock is checked only between trials, so the last trial may run past the deadline.
    while (program_clock_now() < deadline) {
        success = dna_create_arcs();
        trials++;
        if (success || trials >= trial_limit) break;
    }
    // Measured before the totals and the report, so the printed rate covers the trials alone.
    const double elapsed = program_clock_now() - start;
    LoopRecord& rec = loop_record;
    if (success) {
        dna_solution_found = 1;
        rec.from_file = false;
        // The totals come before the CSV record and the printed report, since both follow a
        // finished solution.
        complete_solution_record();
        if (dna_csv_is_open()) dna_record_solution();
        prm::svdate = 1;
        dna_verbose_printf("Success after %d trials, acnA = %f, acnB = %f.  Interior angle = %.2f degrees\n",
                           trials, rec.inverse.acn, rec.direct.acn, acos_degrees(rec.interior_cos));
        print_loop_pair("I: ", rec.inverse);
        print_loop_pair("\nD: ", rec.direct);
        print_if_verbose("\n");
    } else {
        dna_verbose_printf("Search failed after %d trials.", trials);
        delete_all_components();
        if (retry) {
            dna_verbose_printf(" Trying again in %.2f seconds...\n", 0.2);
            // The limit again as its number, never the word as typed.
            char line[64];
            // The caller's own argument is passed on, not the limits derived from it, so a
            // non-positive value picks up the current search time at the next attempt. Seventeen
            // significant digits bring a double back unchanged.
            if (is_integer)
                std::snprintf(line, sizeof line, "ldna try %d", count);
            else
                std::snprintf(line, sizeof line, "ldna try %.17g", seconds);
            schedule_timed_command(0.2, line);
        } else {
            print_if_verbose("\n");
        }
    }
    dna_update_text();
    // A coarse clock may show no time passed, and the rate would then divide by zero.
    if (elapsed > 0)
        dna_verbose_printf("Search took %.1f seconds (%.1f trials per second)\n", elapsed, trials / elapsed);
}

void remake_dna_loops() {
    if (!dna_solution_found) {
        report_message("!No solution found.");
        return;
    }
    print_if_verbose("Remaking loops with new parameters, may change ACN.\n");
    // make_loop is given the squared sphere radius. The direct loop is made last, and both
    // snapshots used by the "inv" and "dir" buttons are replaced.
    const double r2 = utility_sphere_radius * utility_sphere_radius;
    if (!make_loop(kLoopInverse, false, r2)) report_message("!make_loop(INVERSE) failed for some reason.");
    save_loop_snapshot("inv");
    if (!make_loop(kLoopDirect, false, r2)) report_message("!make_loop(DIRECT) failed for some reason.");
    save_loop_snapshot("dir");
}

// ---------------------------------------------------------------------------
// The DNAL section

namespace {

// What a DNAL section gives, put in place at the commit.
struct StagedDnal {
    int length = 0;
    double values[4] = {0, 0, 0, 0};  // ACN, space writhe, two loop lengths
    bool radius_given = false;
    double radius = 0;
    int loop_state = 0;
    LoopGeometry geometry;
    double length0 = 0, length1 = 0;
};

bool read_real(double& value, FILE* f) { return read_float_be_as_double(&value, f) != 0; }
bool read_point(Point& p, FILE* f) { return read_real(p.x, f) && read_real(p.y, f) && read_real(p.z, f); }

void write_real(double value, FILE* f) { write_double_as_float_be(&value, f); }
void write_point(const Point& p, FILE* f) {
    write_real(p.x, f);
    write_real(p.y, f);
    write_real(p.z, f);
}

// The order of this table is the order of the points in the file, and reading, checking and
// writing all go through it. The index must be 0 to 7.
Point* geometry_points(LoopGeometry& g, int i) {
    Point* points[8] = {&g.t0, &g.u0, &g.v0, &g.w0, &g.dir_t, &g.dir_u, &g.dir_v, &g.dir_w};
    return points[i];
}

int refuse_short_read() {
    report_message("!read failed");
    return 0;
}

void print_staged_points(const LoopGeometry& g) {
    // The printing below does not test verbosity itself, so quiet runs have to leave here.
    if (!prm::verbose) return;
    const Point* p[4] = {&g.t0, &g.u0, &g.v0, &g.w0};
    const Point* d[4] = {&g.dir_t, &g.dir_u, &g.dir_v, &g.dir_w};
    const char* names[4] = {"t0", "u0", "v0", "w0"};
    for (int i = 0; i < 4; i++) {
        print_printf("\n%s: ", names[i]);
        print_point_with_length(*p[i]);
        print_printf(", dir_%c: ", names[i][0]);
        print_point_with_length(*d[i]);
    }
}

void commit_dnal_section(const StagedLink& link) {
    const StagedDnal* staged = link.find_owner_data<StagedDnal>("DNAL");
    if (!staged) {
        // A knot loaded in place of the current one without a DNAL section must not keep the old
        // from_file mark; a knot added to the current one leaves it alone.
        if (!link.add_to_current) loop_record.from_file = false;
        return;
    }
    LoopRecord& rec = loop_record;
    if (staged->radius_given && staged->radius != utility_sphere_radius) {
        set_utility_sphere_radius(staged->radius);
        post_window_redisplay(kViewWindow);
    }
    dna_loop_type = staged->loop_state;
    // The oldest layout, in size, has no loop state or measures, so the record keeps its measures.
    // A 108-byte section has a state but no measures, and its zeros are stored.
    if (staged->length != 104) {
        // The same test picks the pair in save_DNAL_section, so measures return to the pair they
        // were written from.
        LoopPairMeasures& m = staged->loop_state == kLoopInverse ? rec.inverse : rec.direct;
        m.acn = staged->values[0];
        m.writhe = staged->values[1];
        m.length0 = staged->values[2];
        m.length1 = staged->values[3];
    }
    rec.geometry = staged->geometry;
    loop_settings.length0 = staged->length0;
    loop_settings.length1 = staged->length1;
    // dna_solution_found stays untouched; this mark alone lets the writer save the section again.
    rec.from_file = true;
}

}  // namespace

int handle_DNAL_section(FILE* f, StagedLink& link) {
    int32_t length = 0;
    if (!read_int_be(&length, f)) return refuse_short_read();
    if (length < 0) {
        report_printf("!bad length (%d) of DNAL section", length);
        return 0;
    }
    // The length counts the bytes after itself. Eight points of three 4-byte floats and two arc
    // lengths make 96 + 8 = 104, the loop state adds 4 for 108, and four measures with the radius
    // add 20 for 128.
    if (length != 104 && length != 108 && length != 128) {
        print_printf("Don't know how to handle DNAL section of length %d.\n", length);
        // An unknown length is stepped over and counts as success, so the sections after it can
        // still be read.
        if (length > 0) skip_file_bytes(f, length);
        return 1;
    }
    StagedDnal d;
    d.length = length;
    if (length == 128) {
        for (double& v : d.values)
            if (!read_real(v, f)) return refuse_short_read();
        dna_verbose_printf("ACN = %f, swrithe = %f, len0 = %f, len1 = %f\n", d.values[0], d.values[1],
                           d.values[2], d.values[3]);
        if (!read_real(d.radius, f)) return refuse_short_read();
        // A NaN compares false with 0, so the finiteness test is needed beside the sign test. A
        // zero radius is refused too.
        if (!std::isfinite(d.radius) || d.radius <= 0) {
            report_printf("!non-finite %s in %s section", "radius", "DNAL");
            return 0;
        }
        d.radius_given = true;
        if (d.radius != utility_sphere_radius)
            dna_verbose_printf("Changing radius of utility sphere to %f.\n", d.radius);
    }
    if (length != 104) {
        int32_t state = 0;
        if (!read_int_be(&state, f)) return refuse_short_read();
        d.loop_state = state;
    }
    for (int i = 0; i < 8; i++)
        if (!read_point(*geometry_points(d.geometry, i), f)) return refuse_short_read();
    if (!read_real(d.length0, f) || !read_real(d.length1, f)) return refuse_short_read();
    // The numbers are tested together once the section has been read, and one infinity or NaN
    // refuses the whole section.
    bool finite = std::isfinite(d.length0) && std::isfinite(d.length1);
    for (double v : d.values) finite = finite && std::isfinite(v);
    for (int i = 0; i < 8; i++) {
        const Point& p = *geometry_points(d.geometry, i);
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    }
    if (!finite) {
        report_printf("!non-finite %s in %s section", "values", "DNAL");
        return 0;
    }
    print_staged_points(d.geometry);
    dna_verbose_printf("\nLength of arcs is %f and %f (target lengths), loop type is ", d.length0, d.length1);
    print_if_verbose(d.loop_state == 2 ? "inverse.\n" : d.loop_state == 1 ? "direct.\n" : "unknown.\n");
    // Staged only after the last check, so the commit listener finds either a complete section or
    // none.
    link.owner_data_of<StagedDnal>("DNAL") = d;
    return 1;
}

bool save_DNAL_section(FILE* f) {
    LoopRecord& rec = loop_record;
    // Save levels 1 and 2 give the 128-byte form with measures and radius; other levels give 108
    // bytes. The fields written below must add up to the length announced first.
    const bool values = rec.save_level == 1 || rec.save_level == 2;
    const int32_t length = values ? 128 : 108;
    write_int_be(&length, f);
    if (values) {
        const LoopPairMeasures& m = dna_loop_type == kLoopInverse ? rec.inverse : rec.direct;
        write_real(m.acn, f);
        write_real(m.writhe, f);
        write_real(m.length0, f);
        write_real(m.length1, f);
        write_real(utility_sphere_radius, f);
    }
    const int32_t state = dna_loop_type;
    write_int_be(&state, f);
    for (int i = 0; i < 8; i++) write_point(*geometry_points(rec.geometry, i), f);
    write_real(loop_settings.length0, f);
    write_real(loop_settings.length1, f);
    // The stream's error mark stays set after a failed write, so one test at the end covers the
    // writes above.
    return std::ferror(f) == 0;
}

void register_dnal_section() {
    add_knot_section_reader("DNAL", handle_DNAL_section);
    // The section is written for a solution found by searching or for one that came from a file;
    // other knots are saved without it.
    add_knot_section_writer(
        "DNAL", {[] { return dna_solution_found != 0 || loop_record.from_file; }, save_DNAL_section},
        kKnotSectionRankDnal);
    knot_file_commit_listeners().enter("dna looping", commit_dnal_section);
}
