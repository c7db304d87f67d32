/*
 * Writes the link as text in which each component is a chain of nested sticks, every stick placed
 * relative to the one before it. write_anim_file settles the name and passes write_anim_hierarchy
 * to the whole-file writer; that walks the edges and calls write_stick, which carries the running
 * AnimFrame from stick to stick. Edges must therefore be written in chain order.
 */
#include "export/anim_export.h"

#include <cmath>
#include <string>

#include "core/output.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "export/text_out.h"
#include "model/bead_store.h"
#include "model/vector.h"

namespace {

// The running frame of the chain: a translation and three axes.
struct AnimFrame {
    // Where the next stick starts, in the axes u, v, w of the stick before it; for the first
    // stick, the bead's own position.
    Point translation;
    Point u{1, 0, 0}, v{0, 1, 0}, w{0, 0, 1};
};

void put_three(TextOut& out, const Point& p) {
    out.put_point(p.x, p.y, p.z);
    out.put('\n');
}

// Opens a stick and leaves it open; the caller writes the matching `end`. Afterwards the frame
// holds this stick's axes, with w along the edge.
void write_stick(TextOut& out, AnimFrame& frame, const Point& from, const Point& to, const double* rgb) {
    out.put("begin\nstick ");
    out.put_point(rgb[0], rgb[1], rgb[2]);
    out.put('\n');
    put_three(out, frame.translation);
    const Point d{to.x - from.x, to.y - from.y, to.z - from.z};
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Written this way round so that a NaN length also lands here.
    if (!(length > 0)) {
        // no direction: the running axes unchanged, the next stick at this one's start
        out.put("1.000000 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 1.000000\n1 1 1\n");
        frame.translation = Point{0, 0, 0};
        return;
    }
    const Point w{d.x / length, d.y / length, d.z / length};
    Point u, v;
    point_perpendicular_strict(u, w);
    point_unit(u, u);
    point_cross(v, w, u);
    auto in_running = [&frame](const Point& p) {
        return Point{point_dot(p, frame.u), point_dot(p, frame.v), point_dot(p, frame.w)};
    };
    // Computed while the frame still holds the previous stick's axes; assigning the new ones first
    // would turn these three rows into the identity.
    const Point a = in_running(u), b = in_running(v), c = in_running(w), dd = in_running(d);
    out.put_point(a.x, a.y, a.z);
    out.put(' ');
    out.put_point(b.x, b.y, b.z);
    out.put(' ');
    out.put_point(c.x, c.y, c.z);
    out.put("\n1 1 1\n");
    frame.u = u;
    frame.v = v;
    frame.w = w;
    // The edge seen in its own axes, (0, 0, length) up to rounding: an edge from the origin to (0,
    // 3, 4) passes (0, 0, 5) to the next stick.
    frame.translation = Point{point_dot(dd, a), point_dot(dd, b), point_dot(dd, c)};
}

}  // namespace

void write_anim_hierarchy(FILE* f) {
    TextOut out(f);
    out.put("1\n");
    const bool root = model::component_count > 1;
    // Several components share one parent that neither moves nor turns them, so each first stick
    // still starts at its bead's absolute position.
    if (root) out.put("begin\nempty 0 0 0\n0 0 0\n1 0 0 0 1 0 0 0 1\n1 1 1\n");
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        AnimFrame frame;
        frame.translation = model::bead_positions[k.first_bead];
        long long sticks = 0;
        // Beads 0 to 4 give 5 sticks when closed, the last returning to bead 0, and 4 when open.
        const int last = k.closed ? k.last_bead : k.last_bead - 1;
        for (int j = k.first_bead; j <= last; j++) {
            const int next = j == k.last_bead ? k.first_bead : j + 1;
            write_stick(out, frame, model::bead_positions[j], model::bead_positions[next], k.rgb);
            sticks++;
        }
        // Closes the whole chain at once; with one `end` too few the next component would be
        // nested in this one.
        for (long long i = 0; i < sticks; i++) out.put("end\n");
    }
    if (root) out.put("end\n");
}

void write_anim_file(const char* word) {
    if (secure_mode_refuses("writing an animation file")) return;
    // A null or empty word becomes `test.anim`; `knot` becomes `knot.anim`, and `knot.ANIM` is
    // kept as typed.
    std::string name = word && *word ? word : "test";
    if (!ends_with_ignoring_case(".anim", name.c_str())) name += ".anim";
    if (write_file_whole(name.c_str(), false, [](FILE* f) {
            write_anim_hierarchy(f);
            return 1;
        }))
        print_printf("Data written to file `%s'.\n", name.c_str());
}
