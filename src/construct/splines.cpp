/*
 * Keeps a list of B-spline curves beside the beads and turns them into lines on screen, lengths or
 * new components. The reader gathers vertices, indices and knots in shared buffers; at an "end"
 * line spline_create checks the curve and appends it to the list, and the curve buffers are
 * emptied for the next one. Drawing, measuring and bead sampling all go through spline_point,
 * which finds the knot span holding t and blends the control points acting there. The spline
 * command drives all of this, and its `_p' and `_c' words write into the same buffers as the
 * reader.
 */
#include "construct/splines.h"

#include <GL/gl.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "construct/construction_room.h"
#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/store_edit.h"
#include "render/colours.h"
#include "render/specials.h"

using namespace construct;

namespace construct {

// Kept in order of creation: new curves go to the end, so the reader can rename just those it
// added.
std::list<Spline> splines;
// Number for the next unnamed spline; it advances only when spline_create accepts one, and `spline
// init' sets it back to 1.
int spline_name_counter = 1;
int spline_max_size = 300;
// Shifts curves by their centroid when they are drawn or sampled into beads; the stored control
// points stay as they were read.
bool spline_centring = true;
Point spline_polygon_colour{1, 0, 0};
Point spline_curve_colour{0, 1, 0};
std::vector<Point> spline_vertices;
std::vector<int> spline_indices;
std::vector<double> spline_knots;
double spline_reader_t_min = 0, spline_reader_t_max = 0;
// Starts at -2 because the first two curve values are tMin and tMax; from 0 on it equals the
// number of indices stored.
int spline_index_count = -2;

}  // namespace construct

// Recursion over the degree: each level blends two functions of the degree below. With knots 0, 1,
// 2 and t = 0.5, N(0, 1) is 0.5 / 1 * 1 from the first span plus 1.5 / 1 * 0 from the second, so
// 0.5. The knots must reach index i + k + 1.
double cox_de_boor(int i, int k, const std::vector<double>& x, double t) {
    // Spans are half open, so a t on a knot belongs to one span only, and at the very last knot
    // every function is 0.
    if (k == 0) return x[i] <= t && t < x[i + 1] ? 1.0 : 0.0;
    double a = 0, b = 0;
    const double d1 = x[i + k] - x[i], d2 = x[i + k + 1] - x[i + 1];
    if (d1 != 0) a = (t - x[i]) / d1 * cox_de_boor(i, k - 1, x, t);
    if (d2 != 0) b = (x[i + k + 1] - t) / d2 * cox_de_boor(i + 1, k - 1, x, t);
    return a + b;
}

// Visits every control point and recurses for each, so it costs far more than spline_point, but it
// reads no knot or control point outside the arrays in any span.
Point spline_point_by_full_sum(const Spline& s, double t) {
    Point p{0, 0, 0};
    for (int i = 0; i <= s.K(); i++) {
        const double w = cox_de_boor(i, s.degree, s.knots, t);
        p = Point{p.x + w * s.control[i].x, p.y + w * s.control[i].y, p.z + w * s.control[i].z};
    }
    return p;
}

// Finds the span j with x[j] <= t < x[j + 1], then builds the degree + 1 basis values in place. A
// t before the first knot, or at or after the last one, has no span and gives the origin, so
// callers that sample a curve have to stay below the last knot.
Point spline_point(const Spline& s, double t) {
    const int n = s.degree, q = s.q();
    const std::vector<double>& x = s.knots;
    // the span holding t: the only degree-0 function that is not zero there
    int j = -1;
    // Binary search, which relies on the knots never decreasing. Spans of zero width cannot match:
    // with knots 0 0 0 1 1 1 and t = 0 the answer is j = 2, the last of the repeated zeros.
    for (int lo = 0, hi = q - 1; lo <= hi;) {
        const int m = (lo + hi) / 2;
        if (t < x[m])
            hi = m - 1;
        else if (t >= x[m + 1])
            lo = m + 1;
        else {
            j = m;
            break;
        }
    }
    if (j < 0) return Point{0, 0, 0};
    // The triangle needs control points j - n to j and the knots around them, which do not all
    // exist near the ends. For a spline accepted by spline_create and t from tMin to just below
    // tMax, j lies between n and K, so this branch is not taken.
    if (j < n || j + n + 1 > q) return spline_point_by_full_sum(s, t);
    // Six slots hold the values of degree 5, the highest that spline_create accepts; raising that
    // limit means enlarging these arrays too.
    double basis[6] = {1}, left[6], right[6];
    // Each pass raises the degree by one. For degree 1 with knots 1 and 2 around t = 1.25, left is
    // 0.25 and right is 0.75, so the basis becomes 0.75 and 0.25.
    for (int r = 1; r <= n; r++) {
        left[r] = t - x[j + 1 - r];
        right[r] = x[j + r] - t;
        double saved = 0;
        for (int k = 0; k < r; k++) {
            // The denominator is the distance between a knot at or before x[j] and one at or after
            // x[j + 1]. It cannot be 0, as the span found above has a positive width.
            const double temp = basis[k] / (right[k + 1] + left[r - k]);
            basis[k] = saved + right[k + 1] * temp;
            saved = left[r - k] * temp;
        }
        basis[r] = saved;
    }
    Point p{0, 0, 0};
    for (int k = 0; k <= n; k++) {
        // Basis value k belongs to control point j - n + k: with degree 3 in span 5, points 2 to 5
        // are blended.
        const int i = j - n + k;
        if (i < 0 || i > s.K()) continue;
        p = Point{p.x + basis[k] * s.control[i].x, p.y + basis[k] * s.control[i].y,
                  p.z + basis[k] * s.control[i].z};
    }
    return p;
}

// Adds up the chords between closely spaced samples, so the result approaches the arc length from
// below. Each call evaluates the curve about ten thousand times.
double spline_length(const Spline& s) {
    const int m = s.closed ? 10000 : 9999;
    double l = 0;
    Point last = spline_point(s, s.t_min);
    // Stops at m - 1, so t stays below tMax; where tMax is the last knot, spline_point would
    // return the origin and add a false chord.
    for (int i = 1; i < m; i++) {
        const Point p = spline_point(s, s.t_min + i * (s.t_max - s.t_min) / m);
        l += std::sqrt((p.x - last.x) * (p.x - last.x) + (p.y - last.y) * (p.y - last.y) +
                       (p.z - last.z) * (p.z - last.z));
        last = p;
    }
    return l;
}

// Nothing is stored until every check has passed, so a refused curve leaves the list and the name
// counter untouched. The order of the checks matters: the count check ties K to q, and the later
// ones index the knots by that relation. Names are not compared with those in the list, so two
// splines may share one.
bool spline_create(const std::string& name, int n, const std::vector<Point>& control,
                   const std::vector<double>& x, double t_min, double t_max) {
    const int K = static_cast<int>(control.size()) - 1, q = static_cast<int>(x.size()) - 1;
    if (n < 1 || n > 5) {
        report_formatted_int("!can't handle degree %d curves", n);
        return false;
    }
    // Each control point needs one basis function, which spans n + 1 knot intervals. Degree 3 with
    // 7 control points needs 11 knots: K = 6, q = 10 and 10 - 3 - 1 = 6.
    if (K != q - n - 1) {
        report_formatted("!bad data: K (%d) != q (%d) - n (%d) - 1", K, q, n);
        return false;
    }
    // Written as a negated comparison, here and below, so that a NaN fails the check as well.
    if (!(t_min < t_max)) {
        report_formatted("!tMin (%f) not less than tMax (%f)", t_min, t_max);
        return false;
    }
    for (int i = 0; i < q; i++)
        if (!(x[i] <= x[i + 1])) {
            report_formatted("!x [%d] (%f) > x [%d] (%f)", i, x[i], i + 1, x[i + 1]);
            return false;
        }
    // The first basis function lives on x[0] to x[n + 1] and the last on x[K] to x[q]; if either
    // stretch had no width, its control point would have no influence on the curve.
    if (!(x[0] < x[n + 1])) {
        report_formatted("!x [0] (%f) >= x [%d] (%f)", x[0], n + 1, x[n + 1]);
        return false;
    }
    if (!(x[K] < x[q])) {
        report_formatted("!x [%d] (%f) >= x [%d] (%f)", K, x[K], q, x[q]);
        return false;
    }
    // Between the ends no n + 1 knots may coincide, since the curve could jump at such a knot.
    for (int k = 1; k <= K - 1; k++)
        if (!(x[k] < x[k + n])) {
            report_formatted("!x [%d] (%f) >= x [%d] (%f)", k, x[k], k + n, x[k + n]);
            return false;
        }
    // Between x[n] and x[K + 1] each point is governed by a full set of n + 1 basis functions,
    // which sum to 1. With degree 3 and 11 knots, tMin and tMax must lie within x[3] to x[7].
    if (!(t_min >= x[n])) {
        report_formatted("!x [%d] (%f) > tMin (%f)", n, x[n], t_min);
        return false;
    }
    if (!(t_max <= x[K + 1])) {
        report_formatted("!tMax (%f) > x [%d] (%f)", t_max, K + 1, x[K + 1]);
        return false;
    }
    Spline s;
    s.name = name.empty() ? "spline " + std::to_string(spline_name_counter++) : name;
    s.degree = n;
    s.control = control;
    s.knots = x;
    s.t_min = t_min;
    s.t_max = t_max;
    for (const Point& p : control)
        s.centroid = Point{s.centroid.x + p.x, s.centroid.y + p.y, s.centroid.z + p.z};
    s.centroid = Point{s.centroid.x / (K + 1), s.centroid.y / (K + 1), s.centroid.z / (K + 1)};
    // Open or closed is judged from the knots alone, not from where the control points lie. If the
    // first n + 1 knots are equal and the last n + 1 are too, the curve is open; any difference
    // among them makes it closed. With degree 2, knots 0 0 0 1 1 1 are open, while 0 1 2 3 4 5 are
    // closed.
    for (int k = 0; k < n; k++) {
        const bool a = x[k] != x[k + 1], b = x[q - 1 - k] != x[q - k];
        if (a || b) s.closed = true;
        if (prm::verbose > 1)
            print_printf("%c %d %d ... %d %d %c\n", a ? '*' : ' ', k, k + 1, q - 1 - k, q - k, b ? '*' : ' ');
    }
    // Printed before the move below, which takes the name out of s.
    print_printf("%s degree %d bspline `%s' with %d control points added\n", s.closed ? "closed" : "open", n,
                 s.name.c_str(), K + 1);
    splines.push_back(std::move(s));
    prm::dirty = 1;
    return true;
}

namespace {

// The reader's buffers, sized by the maximum size (also for `_p' and `_c' typed before
// any load).
int buffers_sized_for = -1;
// Empties the buffers when the maximum size has changed since they were last set up, and otherwise
// leaves their contents, so that values typed over several commands add up.
void size_reader_buffers() {
    if (buffers_sized_for == spline_max_size) return;
    spline_vertices.clear();
    spline_indices.clear();
    spline_knots.clear();
    spline_vertices.reserve(spline_max_size + 5);
    buffers_sized_for = spline_max_size;
}

// Leaves the vertices alone: the curves of one OBJ file index a common vertex list, while indices,
// range and knots belong to a single curve.
void clear_curve_state() {
    spline_indices.clear();
    spline_knots.clear();
    spline_index_count = -2;
    spline_reader_t_min = spline_reader_t_max = 0;
}

}  // namespace

bool append_spline_knot(double value) {
    size_reader_buffers();
    if (static_cast<int>(spline_knots.size()) > spline_max_size) {
        report_formatted_int("!maximum number of bspline knots (%d) exceeded", spline_max_size);
        return false;
    }
    spline_knots.push_back(value);
    return true;
}

// The position of a value decides its meaning. After the values 0 4 1 2 3 4, tMin is 0, tMax is 4,
// the indices are 1 2 3 4 and the count has gone from -2 to 4. Fractions are cut off; a value too
// large for an int is stored as 0, which the reader later rejects as out of range.
bool append_spline_curve_value(double value) {
    size_reader_buffers();
    if (spline_index_count > spline_max_size) {
        report_formatted_int("!maximum number of control points (%d) exceeded", spline_max_size);
        return false;
    }
    if (spline_index_count == -2)
        spline_reader_t_min = value;
    else if (spline_index_count == -1)
        spline_reader_t_max = value;
    else
        // an index beyond the integers is out of range like any other (no vertex has it)
        spline_indices.push_back(std::fabs(value) < 2e9 ? static_cast<int>(value) : 0);
    spline_index_count++;
    return true;
}

namespace {

// The numbers of a "parm u" or "curv" line; a word beginning with "\" (the continuation)
// is skipped. False when a word is no finite number.
bool append_numbers(const char* text, bool (*append)(double), int line) {
    const char* p = text;
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == '\r') p++;
        if (!*p) return true;
        const char* end = p;
        while (*end && *end != ' ' && *end != '\t' && *end != '\r') end++;
        // A carriage return counts as a blank above, so files with CR LF line ends read the same.
        if (*p != '\\') {
            const std::string word(p, end);
            char* stop = nullptr;
            errno = 0;
            const double v = std::strtod(word.c_str(), &stop);
            // The whole word has to be a number: "1.5x" stops strtod early and is refused.
            if (stop == word.c_str() || *stop || !std::isfinite(v)) {
                report_formatted_int("bad data on line %d", line);
                return false;
            }
            if (!append(v)) return false;
        }
        p = end;
    }
}

// Drops the newline but returns a last line that lacks one; false means the end of the file with
// nothing left to give.
bool read_whole_line(std::FILE* f, std::string& line) {
    line.clear();
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    return c != EOF || !line.empty();
}

bool begins(const std::string& s, const char* head) { return s.compare(0, std::strlen(head), head) == 0; }

}  // namespace

// Goes through the text line by line and builds one spline at each "end" line; lines with other
// keywords are passed over. The first error stops the reading, but curves completed before it stay
// in the list.
bool read_spline_obj_stream(std::FILE* f, const std::string& file_name, const std::string& base_name) {
    // Has to come before slot 0 is filled, because it may clear the vertices.
    size_reader_buffers();
    spline_vertices.assign(1, Point{0, 0, 0});  // slot 0 is never filled
    clear_curve_state();
    bool seen_v = false, seen_cstype = false, seen_deg = false, seen_curv = false, seen_parm = false;
    int degree = 0, line_number = 0, made = 0;
    // Marks where this file's curves begin, for the renaming at the end.
    const size_t first_new = splines.size();
    std::string line;
    bool ok = true;
    while (ok && read_whole_line(f, line)) {
        line_number++;
        if (begins(line, "v ")) {
            double x, y, z;
            if (std::sscanf(line.c_str() + 2, "%lf %lf %lf", &x, &y, &z) != 3 || !std::isfinite(x) ||
                !std::isfinite(y) || !std::isfinite(z)) {
                report_formatted_int("bad vertex data on line %d", line_number);
                ok = false;
                break;
            }
            // The size includes the unused slot 0, so with a maximum of 300 the 300th vertex still
            // fits and the 301st is refused.
            if (static_cast<int>(spline_vertices.size()) > spline_max_size) {
                report_formatted_int("!maximum number of vertices (%d) exceeded", spline_max_size);
                ok = false;
                break;
            }
            spline_vertices.push_back(Point{x, y, z});
            seen_v = true;
        } else if (begins(line, "cstype ")) {
            if (line.find("bspline", 7) == std::string::npos) {
                report_message("unknown curve type, must be bspline");
                ok = false;
                break;
            }
            seen_cstype = true;
        } else if (begins(line, "deg ")) {
            if (std::sscanf(line.c_str() + 4, "%d", &degree) != 1) {
                report_formatted_int("bad data on line %d", line_number);
                ok = false;
                break;
            }
            if (degree < 1 || degree > 5) {
                report_formatted_int("!can't handle degree %d curves", degree);
                ok = false;
                break;
            }
            seen_deg = true;
        } else if (begins(line, "parm u ") || begins(line, "curv ")) {
            const bool parm = begins(line, "parm u ");
            (parm ? seen_parm : seen_curv) = true;
            std::string piece = line.substr(parm ? 7 : 5);
            // A backslash in the piece means that the statement goes on in the next line, which is
            // read here without a keyword. Counting these lines too keeps the line numbers in the
            // reports right.
            for (;;) {
                if (!append_numbers(piece.c_str(), parm ? append_spline_knot : append_spline_curve_value,
                                    line_number)) {
                    ok = false;
                    break;
                }
                if (piece.find('\\') == std::string::npos || !read_whole_line(f, piece)) break;
                line_number++;
            }
        } else if (begins(line, "end")) {
            // Only the vertices may come from before the previous "end"; type, degree, range and
            // knots must be given anew for each curve.
            if (!(seen_v && seen_cstype && seen_deg && seen_curv && seen_parm)) {
                report_formatted("something missing from file `%s'", file_name.c_str());
                ok = false;
                break;
            }
            // The index count leaves out tMin and tMax. Four indices with eight knots and degree 3
            // give K = 3 and q = 7, and 7 - 3 - 1 = 3 passes.
            const int K = spline_index_count - 1, q = static_cast<int>(spline_knots.size()) - 1;
            if (K != q - degree - 1) {
                report_message("!K != q - n - 1");
                ok = false;
                break;
            }
            if (spline_index_count < 4) {
                report_formatted_int("!too few control points (%d)", spline_index_count);
                ok = false;
                break;
            }
            std::vector<Point> control;
            for (const int index : spline_indices) {
                // vertices count from 1: slot 0 holds none
                if (index < 1 || index >= static_cast<int>(spline_vertices.size())) {
                    report_formatted_int("vertex index (%d) out of range", index);
                    ok = false;
                    break;
                }
                control.push_back(spline_vertices[index]);
            }
            if (!ok) break;
            if (!spline_create(base_name, degree, control, spline_knots, spline_reader_t_min,
                               spline_reader_t_max)) {
                ok = false;
                break;
            }
            print_printf("bspline read from `%s' (n = %d, K = %d, q = %d)\n", file_name.c_str(), degree, K,
                         q);
            made++;
            clear_curve_state();
            seen_cstype = seen_deg = seen_curv = seen_parm = false;
        }
    }
    // Several curves in one file would otherwise share the base name; they become "name-1",
    // "name-2" and so on. This also runs after an error, for the curves made before it.
    if (made > 1 && !base_name.empty()) {
        auto it = splines.begin();
        std::advance(it, first_new);
        for (int k = 1; it != splines.end(); ++it, ++k) it->name = base_name + "-" + std::to_string(k);
    }
    return ok;
}

bool read_spline_obj(const char* file, const char* base_name) {
    std::string name = file;
    if (!ends_with_ignoring_case(".obj", name.c_str())) name += ".obj";
    std::string base = base_name ? base_name : "";
    // The extension is four characters long, whether typed or added above, so cutting them off
    // leaves the default base name.
    if (!base_name) base = name.substr(0, name.size() - 4);
    FILE* f = nullptr;
    if (!open_file_on_path(name.c_str(), "r", &f)) return false;
    const bool ok = read_spline_obj_stream(f, name, base);
    std::fclose(f);
    return ok;
}

namespace {

// A load with no base name: the curves keep their "spline %d" names.
bool read_spline_obj_any_name(const char* file) {
    std::string name = file;
    if (!ends_with_ignoring_case(".obj", name.c_str())) name += ".obj";
    FILE* f = nullptr;
    if (!open_file_on_path(name.c_str(), "r", &f)) return false;
    // The empty base name makes spline_create number each curve, and it also turns off the
    // renaming.
    const bool ok = read_spline_obj_stream(f, name, "");
    std::fclose(f);
    return ok;
}

// Called through the slot set in register_spline_commands. The curve is evaluated anew on each
// call, 400 points per spline, and nothing is cached.
void draw_named_splines() {
    if (!core::graphics_on) return;
    for (const Spline& s : splines) {
        // Push and pop confine the centring shift to this spline, as each has its own centroid.
        glPushMatrix();
        if (spline_centring) glTranslated(-s.centroid.x, -s.centroid.y, -s.centroid.z);
        glColor3d(spline_polygon_colour.x, spline_polygon_colour.y, spline_polygon_colour.z);
        glBegin(GL_LINE_STRIP);
        for (const Point& p : s.control) glVertex3d(p.x, p.y, p.z);
        glEnd();
        glColor3d(spline_curve_colour.x, spline_curve_colour.y, spline_curve_colour.z);
        glBegin(GL_LINE_STRIP);
        // The last of the 400 samples lies one step before tMax, which keeps t off the last knot.
        const double d = (s.t_max - s.t_min) / 400;
        for (int i = 0; i < 400; i++) {
            const Point p = spline_point(s, s.t_min + i * d);
            glVertex3d(p.x, p.y, p.z);
        }
        glEnd();
        glPopMatrix();
    }
}

void print_listing_head(const Spline& s) {
    print_printf("%s: deg %d, tMin %f, tMax %f, #cps %d, #knots %d, %s\n", s.name.c_str(), s.degree, s.t_min,
                 s.t_max, s.K() + 1, s.q() + 1, s.closed ? "closed" : "open");
}

void print_listing(const Spline& s) {
    print_listing_head(s);
    for (int i = 0; i <= s.K(); i++)
        print_printf("v [%d] = %f, %f, %f\n", i, s.control[i].x, s.control[i].y, s.control[i].z);
    for (int i = 0; i <= s.q(); i++) print_printf("p [%d] = %f\n", i, s.knots[i]);
    print_printf("length = %f\n", spline_length(s));
}

// Samples every spline into a component; every spline's room is made sure of before
// the link is deleted.
void evaluate_splines(int n, bool even_length) {
    if (n <= 3) {
        report_message("!too few beads");
        return;
    }
    // n + 22 beads per spline is more than either sampling below can produce. The sum is kept in a
    // long long so that many splines or a large n do not overflow it.
    long long need = 0;
    for (size_t k = 0; k < splines.size(); k++) need += n + 22;
    if (need > model::bead_capacity || static_cast<long long>(splines.size()) > model::component_capacity) {
        report_message("not enough room to create component");
        return;
    }
    // Comes after the checks above, so a refusal there leaves the present link as it was.
    execute_command_string("delete all");
    for (const Spline& s : splines) {
        const Point c = spline_centring ? s.centroid : Point{0, 0, 0};
        std::vector<Point> beads;
        if (!even_length) {
            // A closed curve gets n beads, and its sample at tMax is left out because the
            // component closes back to the first bead. For n = 200 they lie at 0/200 to 199/200 of
            // the range.
            const int m = s.closed ? n : n - 1;
            for (int i = 0; i < m; i++)
                beads.push_back(spline_point(s, s.t_min + i * (s.t_max - s.t_min) / m));
        } else {
            const double l = spline_length(s);
            const int g = s.closed ? n : n - 1;
            // The target spacing is the length divided by the number of gaps. The loop below walks
            // along fine samples and keeps a point once its straight distance from the last bead
            // exceeds this step; the size test caps the result at g + 1 beads.
            const double step = l / g;
            const int m = s.closed ? 10000 : 9999;
            beads.push_back(spline_point(s, s.t_min));
            for (int i = 1;
                 s.t_min + i * (s.t_max - s.t_min) / m <= s.t_max && static_cast<int>(beads.size()) < g + 1;
                 i++) {
                const Point p = spline_point(s, s.t_min + i * (s.t_max - s.t_min) / m);
                // Refers into the vector, so it must not be used after the push_back, which may
                // move the storage.
                const Point& last = beads.back();
                if (std::sqrt((p.x - last.x) * (p.x - last.x) + (p.y - last.y) * (p.y - last.y) +
                              (p.z - last.z) * (p.z - last.z)) > step)
                    beads.push_back(p);
            }
        }
        if (!reserve_construction_space(static_cast<int>(beads.size()), 1, false)) return;
        // Writes the new beads behind those in use, shifted by the centroid if centring is on,
        // before the component is made from them.
        for (size_t i = 0; i < beads.size(); i++)
            model::bead_positions[model::bead_count + i] =
                Point{beads[i].x - c.x, beads[i].y - c.y, beads[i].z - c.z};
        add_component_from_new_beads(static_cast<int>(beads.size()), s.closed ? 1 : 0);
    }
}

// Removes the first spline with that name; a second one of the same name stays.
void delete_spline(const char* name) {
    for (auto it = splines.begin(); it != splines.end(); ++it)
        if (it->name == name) {
            // The iterator is invalid after the erase, hence the return from inside the loop.
            splines.erase(it);
            prm::dirty = 1;
            print_printf("spline `%s' deleted\n", name);
            return;
        }
    report_formatted("!no spline with name `%s' found", name);
}

void clear_splines() {
    splines.clear();
    spline_name_counter = 1;
}
void set_centring(bool on) { spline_centring = on; }
// Changes only the limit; the buffers are emptied by size_reader_buffers at the next load or typed
// value.
void set_max_size(int n) { spline_max_size = n; }
void set_colour(Point& which, const Point& colour) { which = colour; }

// cp and k print what the stored splines hold, while v, c and p print the reader's buffers; knots
// and curve append to those buffers.
enum class SplineWord {
    init,
    remove,
    info,
    list,
    eval,
    eqeval,
    centre,
    maxsize,
    cpcolour,
    scolour,
    cp,
    k,
    v,
    c,
    p,
    knots,
    curve,
    load,
    length
};
constexpr OptionRow<SplineWord> kSplineWords[] = {
    {"init", SplineWord::init, OptionMatch::exact},
    {"delete", SplineWord::remove, OptionMatch::exact},
    {"info", SplineWord::info, OptionMatch::exact},
    {"list", SplineWord::list, OptionMatch::exact},
    {"eval", SplineWord::eval, OptionMatch::exact},
    {"eqeval", SplineWord::eqeval, OptionMatch::exact},
    {"centre", SplineWord::centre, OptionMatch::exact},
    {"center", SplineWord::centre, OptionMatch::exact},
    {"maxsize", SplineWord::maxsize, OptionMatch::exact},
    {"cpcolour", SplineWord::cpcolour, OptionMatch::min_length, 5},
    {"scolour", SplineWord::scolour, OptionMatch::min_length, 4},
    {"-cp", SplineWord::cp, OptionMatch::exact},
    {"-k", SplineWord::k, OptionMatch::exact},
    {"-v", SplineWord::v, OptionMatch::exact},
    {"-c", SplineWord::c, OptionMatch::exact},
    {"-p", SplineWord::p, OptionMatch::exact},
    {"_p", SplineWord::knots, OptionMatch::exact},
    {"_c", SplineWord::curve, OptionMatch::exact},
    {"load", SplineWord::load, OptionMatch::exact},
    {"length", SplineWord::length, OptionMatch::exact},
};

// `spline` WORD ...
COMMAND_HANDLER(spline_command) {
    // Word 1 is the option, so its own arguments start at word 2 and a count below 2 means that
    // none was given.
    const std::optional<SplineWord> word = args.option(1, kSplineWords, "!unknown option `%s'");
    if (!word) return;
    const int n = args.count();
    switch (*word) {
        case SplineWord::init: clear_splines(); break;
        case SplineWord::remove:
            if (n < 2) {
                report_message("!specify name of spline to delete");
                return;
            }
            delete_spline(args.word(2));
            break;
        case SplineWord::info: {
            if (n < 2) {
                report_message("!specify name of spline or -all for complete info");
                return;
            }
            const std::string name = args.word(2);
            bool found = false;
            // With "-all" each spline is listed; with a name the loop ends at the first match.
            for (const Spline& s : splines)
                if (name == "-all" || s.name == name) {
                    print_listing(s);
                    found = true;
                    if (name != "-all") break;
                }
            if (!found && name != "-all") report_formatted("!no spline with name `%s' found", name.c_str());
            break;
        }
        case SplineWord::list:
            for (const Spline& s : splines) print_listing_head(s);
            break;
        case SplineWord::eval:
        case SplineWord::eqeval:
            // Without a number each spline is sampled with n = 200.
            evaluate_splines(n >= 2 ? args.integer(2) : 200, *word == SplineWord::eqeval);
            break;
        case SplineWord::centre:
            if (n >= 2) set_centring(args.integer(2) != 0);
            print_printf("spline centering is turned %s\n", spline_centring ? "on" : "off");
            if (n < 2)
                print_printf("use `spline centre %s' to turn it %s\n", spline_centring ? "off" : "on",
                             spline_centring ? "off" : "on");
            break;
        case SplineWord::maxsize:
            if (n >= 2) {
                if (args.integer(2) < 10 || args.integer(2) > 100000) {
                    report_formatted_int("!absurd value of %d for maximum size", args.integer(2));
                    return;
                }
                set_max_size(args.integer(2));
            }
            print_printf("maximum size of vertices, control points or knots set to %d\n", spline_max_size);
            break;
        case SplineWord::cpcolour:
        case SplineWord::scolour: {
            const bool polygon = *word == SplineWord::cpcolour;
            Point colour;
            if (n != 2 || !parse_colour_spec_to_point(args.word(2), &colour)) {
                print_printf("usage: spline %s COLOUR-NAME\n", polygon ? "cpcolour" : "scolour");
                return;
            }
            set_colour(polygon ? spline_polygon_colour : spline_curve_colour, colour);
            prm::dirty = 1;
            break;
        }
        case SplineWord::cp:
            for (const Spline& s : splines) {
                print_printf("\nspline `%s', %d control points\n", s.name.c_str(), s.K() + 1);
                for (int i = 0; i <= s.K(); i++)
                    print_printf("%d: %f %f %f\n", i, s.control[i].x, s.control[i].y, s.control[i].z);
            }
            break;
        case SplineWord::k:
            for (const Spline& s : splines) {
                print_printf("\nbspline `%s', %d knots, tMin = %f, tMax = %f\n", s.name.c_str(), s.q() + 1,
                             s.t_min, s.t_max);
                for (int i = 0; i <= s.q(); i++) print_printf("%d: %f\n", i, s.knots[i]);
            }
            break;
        case SplineWord::v:
            for (size_t i = 1; i < spline_vertices.size(); i++)
                print_printf("v [%d] = (%f, %f, %f)\n", static_cast<int>(i), spline_vertices[i].x,
                             spline_vertices[i].y, spline_vertices[i].z);
            break;
        case SplineWord::c:
            for (size_t i = 0; i < spline_indices.size(); i++)
                print_printf("curv [%d] = %d\n", static_cast<int>(i), spline_indices[i]);
            break;
        case SplineWord::p:
            for (size_t i = 0; i < spline_knots.size(); i++)
                print_printf("parm [%d] = %f\n", static_cast<int>(i), spline_knots[i]);
            break;
        case SplineWord::knots:
        case SplineWord::curve:
            // Typed values gather in the reader's buffers over several commands; a load clears
            // them once its file is open. A lone backslash is skipped, as it is in a file.
            for (int k = 2; k <= n; k++) {
                if (args.word(k)[0] == '\\') continue;
                if (!(*word == SplineWord::knots ? append_spline_knot
                                                 : append_spline_curve_value)(args.real(k)))
                    continue;
            }
            break;
        case SplineWord::load:
            if (n < 2) {
                print_output_text(
                    "usage: spline load BSPLINE-OBJ-FILE\n       spline load BSPLINE-OBJ-FILE NAME\n");
                return;
            }
            if (n >= 4) {
                // several words after the file: no base name, the "spline %d" names stay
                read_spline_obj_any_name(args.word(2));
                return;
            }
            // Without a name the null pointer makes the reader derive one from the file name.
            read_spline_obj(args.word(2), n == 3 ? args.word(3) : nullptr);
            break;
        case SplineWord::length:
            for (const Spline& s : splines) print_printf("%s: %f\n", s.name.c_str(), spline_length(s));
            break;
    }
}

}  // namespace

void register_spline_commands() {
    // The renderer reaches the curves through this slot, the command interpreter through the word
    // registered next.
    render::special_element_slots.splines = draw_named_splines;
    register_command("spline", spline_command);
}
