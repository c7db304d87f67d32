/*
 * Reads the edge skeleton of a four-dimensional polytope from a text file and draws it as
 * cylinders. load_polytope is the entry for drawing: it reads a file when the index changes, then
 * sends each edge through the installed 4-D projection. The text is parsed into a local value and
 * moved into place only when complete, so a refused file leaves the earlier polytope usable. The
 * parser also guarantees that edge indices lie inside the vertex list, and the drawing loop relies
 * on this.
 */
#include "fourd/polytopes.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/files.h"
#include "core/output.h"
#include "core/parameters.h"
#include "render/primitives.h"

using namespace fourd;

namespace fourd {
Polytope4d loaded_polytope;
int loaded_polytope_index = -1;
int polytope_loaded = 0;
}  // namespace fourd

int polytope_cell_count(int index) {
    // These counts also form the file names, so changing a number changes which file is read.
    static constexpr int kCells[kPolytopeIndexCount] = {5, 8, 16, 24, 120, 600, 108, 109};
    return index >= 0 && index < kPolytopeIndexCount ? kCells[index] : 0;
}

namespace {

// The lines of a text, one at a time, without their line ends (LF or CR LF).
class LineReader {
  public:
    // Keeps a view and not a copy, so the text must outlive the reader.
    explicit LineReader(std::string_view text) : text_(text) {}
    bool next(std::string& line) {
        // A line end closes a line and starts no empty one after it: "5\n" yields one line. After
        // a last line without a line end, at_ is one past the size, hence >= and not ==.
        if (at_ >= text_.size()) return false;
        size_t end = text_.find('\n', at_);
        if (end == std::string_view::npos) end = text_.size();
        line.assign(text_.substr(at_, end - at_));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        at_ = end + 1;
        number_++;
        return true;
    }
    // The number of the line last returned, counted from 1, as the error messages need it.
    int number() const { return number_; }

  private:
    std::string_view text_;
    size_t at_ = 0;
    int number_ = 0;
};

// The first COUNT numbers of a line (blanks or tabs between them): finite reals, or
// integers within int range when INTEGERS. False when the line holds fewer.
bool numbers_of_line(const std::string& line, int count, bool integers, double* out) {
    const char* p = line.c_str();
    for (int k = 0; k < count; k++) {
        while (*p == ' ' || *p == '\t') p++;
        if (*p == '\0') return false;
        char* end = nullptr;
        errno = 0;
        if (integers) {
            const long long v = std::strtoll(p, &end, 10);
            // strtoll accepts more than an int holds, so the range is tested before the callers
            // cast back to int. Each int fits a double exactly, so the detour through OUT loses
            // nothing.
            if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
            out[k] = (double)v;
        } else {
            const double v = std::strtod(p, &end);
            // The finite test refuses "inf" and "nan", and also numbers too large for a double,
            // which strtod returns as infinity.
            if (end == p || !std::isfinite(v)) return false;
            out[k] = v;
        }
        // A number must end at a blank, a tab or the end of the line, so "3.5" is refused as an
        // integer because reading stops at the point. Anything after the last wanted number is
        // ignored.
        if (*end != '\0' && *end != ' ' && *end != '\t') return false;
        p = end;
    }
    return true;
}

// The count line: one integer, at least 0; -1 when the line is no such count.
long long count_of_line(const std::string& line) {
    double v = 0;
    if (!numbers_of_line(line, 1, true, &v) || v < 0) return -1;
    return (long long)v;
}

}  // namespace

bool read_polytope_text(std::string_view text, const char* name, Polytope4d& out) {
    LineReader lines(text);
    std::string line;
    auto ends_early = [&] {
        report_printf("!polytope file `%s' ends early", name);
        return false;
    };
    auto bad_line = [&] {
        report_printf("!bad line %d in polytope file `%s'", lines.number(), name);
        return false;
    };
    Polytope4d read;
    if (!lines.next(line)) return ends_early();
    const long long vertex_count = count_of_line(line);
    if (vertex_count < 0) return bad_line();
    // the vectors grow with the lines read, so a count larger than the file costs nothing
    for (long long k = 0; k < vertex_count; k++) {
        if (!lines.next(line)) return ends_early();
        double v[4];
        if (!numbers_of_line(line, 4, false, v)) return bad_line();
        read.vertices.push_back(vector4{v[1], v[2], v[3], v[0]});  // w comes first
    }
    if (!lines.next(line)) return ends_early();
    const long long edge_count = count_of_line(line);
    if (edge_count < 0) return bad_line();
    // The count was read as an int, so the number of vertices fits one too.
    const int n = (int)read.vertices.size();
    // an edge needs a vertex for its ends, even for the 0 a bad index becomes
    if (n == 0 && edge_count > 0) return bad_line();
    for (long long k = 0; k < edge_count; k++) {
        if (!lines.next(line)) return ends_early();
        double v[2];
        if (!numbers_of_line(line, 2, true, v)) return bad_line();
        PolytopeEdge e{(int)v[0], (int)v[1]};
        // Each end is repaired on its own, so with 5 vertices the edge "7 2" becomes 0-2.
        // load_polytope indexes the vertices without a check and depends on this.
        if (e.a < 0 || e.a >= n) {
            report_printf("!bad value of %d found for a!", e.a);
            e.a = 0;
        }
        if (e.b < 0 || e.b >= n) {
            report_printf("!bad value of %d found for b!", e.b);
            e.b = 0;
        }
        read.edges.push_back(e);
    }
    // The only write to OUT, reached after the last edge has been read. Lines after that edge are
    // not looked at.
    out = std::move(read);
    return true;
}

static void load_polytope_file(int index) {
    char name[32];
    // Index 2 gives "16cell.ascii". The index must already be in range, as load_polytope ensures.
    std::snprintf(name, sizeof name, "%dcell.ascii", polytope_cell_count(index));
    FILE* f = nullptr;
    if (!open_regular_file_on_path(name, "r", kTextFileSizeLimit, &f)) return;
    std::string text;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    // Closed before parsing, so the early return for a refused text leaves no file open.
    std::fclose(f);
    Polytope4d read;
    if (!read_polytope_text(text, name, read)) return;
    loaded_polytope = std::move(read);
    polytope_loaded = 1;
    if (prm::Debug) {
        vector4 sum;
        for (const vector4& v : loaded_polytope.vertices) {
            sum.x += v.x;
            sum.y += v.y;
            sum.z += v.z;
            sum.w += v.w;
        }
        // The divisor 1 avoids 0/0 for a file with no vertices.
        const double n = loaded_polytope.vertices.empty() ? 1.0 : (double)loaded_polytope.vertices.size();
        std::printf("loaded %d-cell, centre of mass is (%f, %f, %f, %f)\n", polytope_cell_count(index),
                    sum.x / n, sum.y / n, sum.z / n, sum.w / n);
        std::fflush(stdout);
    }
}

void load_polytope(int index) {
    if (index < 0 || index >= kPolytopeIndexCount) return;
    if (index != loaded_polytope_index) {
        // Recorded before the attempt, so a missing or bad file is not opened again at each
        // redraw.
        loaded_polytope_index = index;
        load_polytope_file(index);
    }
    // Stays 0 until a first file has been read successfully; after that a failed read still draws
    // the earlier polytope.
    if (!polytope_loaded) return;
    const std::vector<vector4>& v = loaded_polytope.vertices;
    for (const PolytopeEdge& e : loaded_polytope.edges) draw_4d_segment(v[e.a], v[e.b]);
}

void draw_4d_segment(const vector4& a, const vector4& b) {
    // Only the two ends are projected. The cylinder between them is straight, even under the Hopf
    // mapping, which would bend the true image of the edge.
    Point p, q;
    project_to_3D(p, a);
    project_to_3D(q, b);
    draw_cylinder_between(p, q, prm::cradius);
}
