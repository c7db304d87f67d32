/*
 * Turns the edges and beads of the link into convex brushes, each a list of bounding planes, and
 * draws the slab form on screen. qmap_command points map_out at the open file and calls one family
 * of brush writers. A brush writer opens a brush, sends its planes through write_brush_plane,
 * which scales them to integers and picks a texture, and closes it, advancing the shared brush
 * count. The options are globals changed by qmop_command; ensure_options fills in their defaults
 * before first use. The wall list uses neither planes nor scale and writes a text line per edge.
 */
#include "export/qmap.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "export/text_out.h"
#include "model/bead_store.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/primitives.h"

using namespace exports;

namespace exports {
std::string qmap_wall_texture, qmap_ceiling_texture, qmap_floor_texture, qmap_cylinder_texture,
    qmap_bead_texture, qmap_unseen_texture, qmap_current_texture;
// While true, write_brush_plane keeps the texture its caller put in qmap_current_texture instead
// of choosing one by orientation.
bool qmap_texture_fixed = false;
bool qmap_preview = false;
Point qmap_up{0, 0, 1};
double qmap_scale = 10;
// Slab thickness divided by slab width; both half sizes are derived from it and prm::cradius.
double qmap_slab_aspect = 0.125;
// Doubles as the number printed in the brush comments, so qmap_command restarts it at 0 for each
// map.
int qmap_brush_count = 0;
int qmap_entity_count = 0;
}  // namespace exports

namespace {

// False until reset_qmap_options has run once; the texture names get their defaults only there.
bool options_set = false;

Point sub(const Point& a, const Point& b) { return Point{a.x - b.x, a.y - b.y, a.z - b.z}; }
Point add(const Point& a, const Point& b) { return Point{a.x + b.x, a.y + b.y, a.z + b.z}; }
Point scaled(const Point& a, double s) { return Point{a.x * s, a.y * s, a.z * s}; }
Point cross(const Point& a, const Point& b) {
    return Point{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double norm(const Point& a) { return std::sqrt(dot(a, a)); }
// Gives the zero vector when the length is zero or NaN instead of dividing by it, so a caller can
// test the norm of the result to detect a missing direction.
Point unit(const Point& a) {
    const double n = norm(a);
    return n > 0 ? scaled(a, 1 / n) : Point{0, 0, 0};
}
Point midpoint(const Point& a, const Point& b) { return scaled(add(a, b), 0.5); }

void ensure_options() {
    if (!options_set) reset_qmap_options();
}

// The file being written.
TextOut* map_out = nullptr;

// Writes the plane through p + d * n as three points: the offset point x and two more, 30 units
// along b and along a. When a x b = n the points run clockwise seen from the side n points to,
// which makes that side the outside of the brush. Exchanging a and b, or setting swap, puts the
// outside on the other side.
void write_brush_plane(const Point& p, const Point& a, const Point& b, const Point& n, bool swap, double d) {
    const Point x = add(p, scaled(n, d));
    // The long legs limit the effect of rounding to integers: at the default scale of 10 they
    // measure 300 map units, so moving a point by half a unit hardly tilts the plane.
    Point points[3] = {x, add(x, scaled(b, 30)), add(x, scaled(a, 30))};
    if (swap) std::swap(points[0], points[1]);
    if (!qmap_texture_fixed) {
        // n has to be a unit vector, so that 0.8 is the cosine of about 37 degrees. With up (0, 0,
        // 1), a z component of 0.9 gives the floor texture, 0.6 the wall texture and -0.9 the
        // ceiling texture.
        const double up = dot(n, qmap_up);
        qmap_current_texture = up > 0.8    ? qmap_floor_texture
                               : up < -0.8 ? qmap_ceiling_texture
                                           : qmap_wall_texture;
    }
    TextOut& out = *map_out;
    out.put("  ");
    for (const Point& q : points) {
        out.put('(');
        out.put_int(qmap_coordinate(q.x));
        out.put(' ');
        out.put_int(qmap_coordinate(q.y));
        out.put(' ');
        out.put_int(qmap_coordinate(q.z));
        out.put(") ");
    }
    out.put(' ');
    out.put(qmap_current_texture);
    out.put(" 0 0 0 1.0 1.0\n");
}

// Starts a brush block, for example "{ // Brush 3 (cylinder 17)"; a null kind leaves out the
// bracketed part. Must be followed by close_brush, which repeats the number.
void open_brush(const char* kind, int index) {
    TextOut& out = *map_out;
    out.put("{ // Brush ");
    out.put_int(qmap_brush_count);
    if (kind) {
        out.put(" (");
        out.put(kind);
        out.put(' ');
        out.put_int(index);
        out.put(')');
    }
    out.put('\n');
}

void close_brush() {
    map_out->put("} // Brush ");
    map_out->put_int(qmap_brush_count);
    map_out->put('\n');
    // Advanced only after the number is printed, so the opening and closing comments agree and the
    // final value is the number of brushes.
    qmap_brush_count++;
}

// Cuts a brush at bead b with the plane halfway between the incoming and outgoing edge directions;
// for edges along x and then y the normal is (0.707, 0.707, 0). The brushes before and after the
// bead use this same plane, and near_end reverses the winding for the one that starts here. The
// bead needs an edge on both sides.
void write_mitre_plane(int b, bool near_end) {
    const Point& p = model::bead_positions[b];
    const Point a = unit(add(unit(sub(p, model::bead_positions[model::bead_prev[b]])),
                             unit(sub(model::bead_positions[model::bead_next[b]], p))));
    Point u, v;
    complete_orthogonal_frame(u, v, a);
    write_brush_plane(p, u, v, a, near_end, 0);
}

// An end bead of an open component has no second edge to mitre with, so the brush writers use
// these tests to put a plane square to the edge there.
bool is_open_last(const Component& k, int n) { return !k.closed && n == k.last_bead; }
bool is_open_first(const Component& k, int j) { return !k.closed && j == k.first_bead; }

// A zero-length edge gives no brush.
bool edge_has_length(int j, int n) {
    return norm(sub(model::bead_positions[n], model::bead_positions[j])) > 0;
}

// Bounds the slab with two end planes and four side planes, using the right-handed frame d (along
// the edge), s (across the width) and u = d x s (through the thickness).
void write_slab_brush(int j, int c) {
    const Component& k = model::component_table[c];
    const int n = model::bead_next[j];
    // Tested before open_brush, so a skipped edge uses no brush number and leaves no unfinished
    // block.
    if (!edge_has_length(j, n)) return;
    // Half width and half thickness, chosen so that w * w + t * t equals cradius squared: the long
    // corners of the slab lie on the cylinder of that radius. With aspect 0.125 and cradius 1, w
    // is about 0.992 and t about 0.124.
    const double w = prm::cradius / std::sqrt(qmap_slab_aspect * qmap_slab_aspect + 1),
                 t = qmap_slab_aspect * w;
    const Point& pj = model::bead_positions[j];
    const Point& pn = model::bead_positions[n];
    // For a level edge along (1, 0, 0) with up (0, 0, 1), s is (0, -1, 0) and u is (0, 0, -1). So
    // u points down: the face at u * t is the underside and gets the ceiling texture, and the face
    // at -u gets the floor texture.
    const Point m = midpoint(pj, pn), d = unit(sub(pn, pj)), s = qmap_side_direction(d), u = cross(d, s);
    open_brush("cylinder", j);
    if (is_open_last(k, n))
        write_brush_plane(pn, s, u, d, false, 0);
    else
        write_mitre_plane(n, false);
    if (is_open_first(k, j))
        write_brush_plane(pj, u, s, d, false, 0);
    else
        write_mitre_plane(j, true);
    // In these four calls the first two directions have the outward normal as their cross product.
    // Exchanging them in one call would turn that face inside out.
    write_brush_plane(m, d, s, u, false, t);
    write_brush_plane(m, s, d, scaled(u, -1), false, t);
    write_brush_plane(m, u, d, s, false, w);
    write_brush_plane(m, d, u, scaled(s, -1), false, w);
    close_brush();
}

// Treats the ends as write_slab_brush does, but the sides form a regular prism around the edge.
void write_cylinder_brush(int j, int c) {
    const Component& k = model::component_table[c];
    const int n = model::bead_next[j];
    if (!edge_has_length(j, n)) return;
    const Point& pj = model::bead_positions[j];
    const Point& pn = model::bead_positions[n];
    const Point m = midpoint(pj, pn), d = unit(sub(pn, pj));
    Point p2, q2;
    complete_orthogonal_frame(p2, q2, d);
    open_brush("cylinder", j);
    if (is_open_last(k, n))
        write_brush_plane(pn, p2, q2, d, false, 0);
    else
        write_mitre_plane(n, false);
    if (is_open_first(k, j))
        write_brush_plane(pj, q2, p2, d, false, 0);
    else
        write_mitre_plane(j, true);
    // Fewer than three side planes cannot enclose a prism.
    const int sides = std::max(prm::nsegments, 3);
    for (int i = 0; i < sides; i++) {
        const double x = i * 2 * M_PI / sides;
        const Point r = add(scaled(p2, std::cos(x)), scaled(q2, std::sin(x)));
        Point a, b;
        complete_orthogonal_frame(a, b, r);
        // The plane touches the cylinder of radius cradius, so the prism encloses that cylinder;
        // with 4 sides its corners stand at about 1.414 times cradius.
        write_brush_plane(m, a, b, r, false, prm::cradius);
    }
    close_brush();
}

// Unit vectors towards the corners of an icosahedron, with entry i opposite to entry 11 - i. Used
// as plane normals they bound a regular dodecahedron.
const double kIcosahedronDirections[12][3] = {
    {-0.975677, 0.177816, 0.128204},  {-0.623196, -0.436643, -0.648822}, {-0.550563, -0.758025, 0.349683},
    {-0.437594, 0.598061, -0.671442}, {-0.320072, 0.078054, 0.944172},   {-0.250253, 0.916162, 0.313083},
    {0.250253, -0.916162, -0.313083}, {0.320072, -0.078054, -0.944172},  {0.437594, -0.598061, 0.671442},
    {0.550563, 0.758025, -0.349683},  {0.623196, 0.436643, 0.648822},    {0.975677, -0.177816, -0.128204},
};

// Writes the bead as a dodecahedron whose faces touch the sphere of radius bradius around it. A
// random frame turns each bead its own way, so two runs on the same link can give different files.
void write_bead_brush(int bead) {
    map_out->put("{\n\"classname\" \"func_wall\"\n");
    open_brush("bead", bead);
    Point r, e1, e2;
    point_random_unit(r);
    complete_orthogonal_frame(e1, e2, r);
    for (const auto& t : kIcosahedronDirections) {
        const Point tp{t[0], t[1], t[2]};
        // The dot products are the direction's coordinates in the random frame. This change of
        // frame keeps lengths and angles, so q stays a unit vector and the solid keeps its shape.
        const Point q{dot(tp, e1), dot(tp, e2), dot(tp, r)};
        Point a, b;
        complete_orthogonal_frame(a, b, q);
        write_brush_plane(model::bead_positions[bead], a, b, q, false, prm::bradius);
    }
    close_brush();
    map_out->put("}\n");
    qmap_entity_count++;
}

// Leaves out the cylinders in drawing mode 16 and the beads in mode 2; other modes get both. The
// texture goes by the kind of part, so orientation is switched off meanwhile.
void write_bns_brushes() {
    qmap_texture_fixed = true;
    if (render::knot_drawing_mode != 16) {
        for (int c = 0; c < model::component_count; c++) {
            qmap_current_texture = qmap_cylinder_texture;
            const Component& k = model::component_table[c];
            // Edge j starts at bead j, and the beads of a component have consecutive indices. A
            // closed component has an edge for every bead; an open one with beads 5 to 9 has edges
            // 5 to 8.
            const int last = k.closed ? k.last_bead : k.last_bead - 1;
            for (int j = k.first_bead; j <= last; j++) write_cylinder_brush(j, c);
        }
    }
    if (render::knot_drawing_mode != 2) {
        for (int c = 0; c < model::component_count; c++) {
            qmap_current_texture = qmap_bead_texture;
            const Component& k = model::component_table[c];
            for (int b = k.first_bead; b <= k.last_bead; b++) write_bead_brush(b);
        }
        qmap_current_texture = qmap_cylinder_texture;
    }
    // later slabs and spans choose their textures by orientation again
    qmap_texture_fixed = false;
}

// Cuts a span at the rung whose middle is m2; m1 and m3 are the middles of the rungs before and
// after it. The caller lists them going outward from its own brush, so the normal points out at
// either end and no swap is needed.
void write_span_mitre_plane(const Point& m1, const Point& m2, const Point& m3) {
    Point n = unit(add(unit(sub(m2, m1)), unit(sub(m3, m2))));
    Point g, h;
    complete_orthogonal_frame(g, h, n);
    // Tilts the normal by 0.005 times a random number along each of g and h. The spans on the two
    // sides of a rung draw their own numbers, so their planes there differ slightly.
    const double u1 = random_next_uniform(), u2 = random_next_uniform();
    n = unit(add(n, add(scaled(g, 0.005 * u1), scaled(h, 0.005 * u2))));
    // The frame is rebuilt because g and h are no longer perpendicular to the tilted normal.
    complete_orthogonal_frame(g, h, n);
    write_brush_plane(m2, g, h, n, false, 0);
}

// Writes one quad of the band as a brush 2 units thick: a and b form one rung, d and c the next.
// For a = (0, 0, 0), b = (4, 0, 0), c = (4, 6, 0) and d = (0, 6, 0) the centre is (2, 3, 0), le is
// 2, lp is 3 and f is (0, 0, 1); with flat ends this gives a box 4 wide and 6 long.
void write_span_brush(int a, int b, int c, int d, bool flat_next, bool flat_prev) {
    const Point& pa = model::bead_positions[a];
    const Point& pb = model::bead_positions[b];
    const Point& pc = model::bead_positions[c];
    const Point& pd = model::bead_positions[d];
    const Point centre = midpoint(midpoint(pc, pb), midpoint(pa, pd));
    Point e = sub(midpoint(pc, pb), centre), p = sub(midpoint(pd, pc), centre);
    const double le = norm(e), lp = norm(p);
    const Point f = unit(cross(e, p));
    if (!(le > 0) || !(lp > 0) || norm(f) == 0) return;  // a degenerate quad gives no brush
    // Makes e, p and f a right-handed frame of unit vectors. e keeps its direction and p is turned
    // square to it, so a skewed or twisted quad becomes a flat slab through its centre. le and lp
    // had to be measured before this.
    p = unit(cross(f, e));
    e = cross(p, f);
    open_brush(nullptr, 0);
    write_brush_plane(centre, e, p, f, false, 1);
    // The normal stays f and the distance is negative; exchanging p and e is what puts the outside
    // on the -f side.
    write_brush_plane(centre, p, e, f, false, -1);
    write_brush_plane(centre, p, f, e, false, le);
    write_brush_plane(centre, f, p, e, false, -le);
    if (flat_next)
        write_brush_plane(centre, f, e, p, false, lp);
    else
        write_span_mitre_plane(
            midpoint(pa, pb), midpoint(pd, pc),
            midpoint(model::bead_positions[model::bead_next[d]], model::bead_positions[model::bead_next[c]]));
    if (flat_prev)
        write_brush_plane(centre, e, f, p, false, -lp);
    else
        write_span_mitre_plane(
            midpoint(pd, pc), midpoint(pa, pb),
            midpoint(model::bead_positions[model::bead_prev[a]], model::bead_positions[model::bead_prev[b]]));
    close_brush();
}

// Joins component i to component i + half, bead by bead, so six components pair up as (0, 3), (1,
// 4) and (2, 5). A pair that differs in size or in being closed is skipped and the others are
// still written.
void write_span_brushes() {
    if (model::component_count < 2 || model::component_count % 2 != 0) {
        report_message("!Must have even number (>=2) of components.");
        return;
    }
    const int half = model::component_count / 2;
    for (int i = 0; i < half; i++) {
        const Component& ka = model::component_table[i];
        const Component& kb = model::component_table[i + half];
        const int n = ka.last_bead - ka.first_bead + 1;
        if (n != kb.last_bead - kb.first_bead + 1 || ka.closed != kb.closed) {
            print_printf("!Each component pair must be same type and size, skipping (%d, %d).\n", i,
                         i + half);
            continue;
        }
        if (n < 2) continue;
        const bool open = !ka.closed;
        // Wrapping at n makes the last quad of a closed pair lead back to the first rung.
        auto bead_a = [&](int k) { return ka.first_bead + (k % n); };
        auto bead_b = [&](int k) { return kb.first_bead + (k % n); };
        // Handled apart from the loop because no later quad needs a flat start. In an open pair of
        // two beads this quad is also the last one: both ends are flat, and the loop stops at k =
        // 1.
        write_span_brush(bead_a(0), bead_b(0), bead_b(1), bead_a(1), open && bead_a(1) == ka.last_bead, open);
        for (int k = 1; k < n; k++) {
            if (open && k == n - 1) break;  // the quad from the last bead joins only a closed pair
            write_span_brush(bead_a(k), bead_b(k), bead_b(k + 1), bead_a(k + 1),
                             open && bead_a(k + 1) == ka.last_bead, false);
        }
    }
}

// Lists each edge as a wall in the x, y plane in the link's own units; z is dropped. Walls are
// added to the brush count so that the closing message reports them.
void write_wall_list(bool c_form) {
    TextOut& out = *map_out;
    char text[300];
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        if (c_form) {
            std::snprintf(text, sizeof text, "// Component #%d\n  set_vector (current_colour, %f, %f, %f);\n",
                          c, k.rgb[0], k.rgb[1], k.rgb[2]);
        } else {
            std::snprintf(text, sizeof text, "texture comp%d\n", c);
        }
        out.put(text);
        const int last = k.closed ? k.last_bead : k.last_bead - 1;
        for (int j = k.first_bead; j <= last; j++) {
            const Point& a = model::bead_positions[j];
            const Point& b = model::bead_positions[model::bead_next[j]];
            std::snprintf(text, sizeof text, c_form ? "  wall (%f, %f, %f, %f);\n" : "wall %f %f  %f %f\n",
                          a.x, a.y, b.x, b.y);
            out.put(text);
            qmap_brush_count++;
        }
    }
}

// Leaves the worldspawn block open for the brushes; the first brace of write_map_tail closes it,
// so the two belong together around the brush output.
void write_map_header(const std::string& name) {
    TextOut& out = *map_out;
    char text[400];
    out.put("// ");
    out.put(name);
    out.put("\n// Generated by Plexorum\n// ");
    out.put(format_utc_timestamp());
    std::snprintf(text, sizeof text,
                  "\n// cradius = %f, bradius = %f, nseg = %d\n// distance in MAP units = (distance in PX "
                  "units) * %.2f\n",
                  prm::cradius, prm::bradius, prm::nsegments, qmap_scale);
    out.put(text);
    out.put(
        "{\n \"classname\" \"worldspawn\"\n"
        "\"wad\" \"\\program files\\sierra\\valve\\halflife.wad;\\program "
        "files\\sierra\\valve\\decals.wad\"\n");
    qmap_entity_count++;
}

void write_map_tail() {
    map_out->put("}\n{\n \"classname\" \"info_player_start\"\n \"origin\" \"0 0 0\"\n}\n");
    map_out->put("{\n\"classname\" \"light\"\n\"_light\" \"255 255 128 300\"\n\"origin\" \"0 0 56\"\n}\n");
    // Together with worldspawn, counted in the header, a slab map reports 3 entities.
    qmap_entity_count += 2;
}

enum class MapKind { bns, slabs, span };
constexpr OptionRow<MapKind> kMapKinds[] = {
    {"bns", MapKind::bns},
    {"slabs", MapKind::slabs},
    {"span", MapKind::span},
};

COMMAND_HANDLER(qmap_command) {
    qmap_brush_count = 0;
    qmap_entity_count = 0;
    ensure_options();
    if (args.count() < 1) {
        report_message("needs more parameters");
        return;
    }
    if (secure_mode_refuses("writing a map file")) return;
    std::string name = args.count() >= 2 ? args.word(2) : "knot";
    if (!ends_with_ignoring_case(".map", name.c_str())) name += ".map";
    const char* option = args.word(1);
    const int written = write_file_whole(name.c_str(), false, [&](FILE* f) {
        TextOut out(f);
        // The brush writers reach the file only through this pointer. It refers to a local object,
        // so it is cleared again before the callback returns.
        map_out = &out;
        // Only three characters are compared, so a word beginning with 414 selects the wall list,
        // and exactly 414c selects its C form. No header or tail is written here, so the entity
        // count stays 0.
        if (std::strncmp(option, "414", 3) == 0) {
            write_wall_list(std::strcmp(option, "414c") == 0);
        } else {
            write_map_header(name);
            const std::optional<MapKind> kind = args.option(1, kMapKinds);
            if (!kind) {
                print_output_text("Unknown output option, choose from: (bns slabs span).\n");
            } else if (*kind == MapKind::bns) {
                write_bns_brushes();
            } else if (*kind == MapKind::slabs) {
                qmap_preview = false;
                for_each_edge([](int j, int c) { write_slab_brush(j, c); });
            } else {
                write_span_brushes();
            }
            write_map_tail();
        }
        map_out = nullptr;
        return 1;
    });
    if (written)
        print_printf("QMAP output (%d brushes, %d entities) written to file `%s'.\n", qmap_brush_count,
                     qmap_entity_count, name.c_str());
}

enum class QmopOption { wall, ceiling, floor, cylinder, bead, unseen, reset, scale, slaspect, up };
// The rows must keep the order of QmopOption, because qmop_command indexes this table with the
// enum value to print an option's word.
constexpr OptionRow<QmopOption> kQmopOptions[] = {
    {"wall", QmopOption::wall},         {"ceiling", QmopOption::ceiling},
    {"floor", QmopOption::floor},       {"cylinder", QmopOption::cylinder},
    {"bead", QmopOption::bead},         {"unseen", QmopOption::unseen},
    {"reset", QmopOption::reset},       {"scale", QmopOption::scale},
    {"slaspect", QmopOption::slaspect}, {"up", QmopOption::up},
};
enum class UpWord { random };
constexpr OptionRow<UpWord> kUpWords[] = {{"random", UpWord::random}};

// Maps a texture option to the global that holds its name. Null tells qmop_command that the option
// is not a texture and needs its own case.
std::string* texture_of(QmopOption option) {
    switch (option) {
        case QmopOption::wall: return &qmap_wall_texture;
        case QmopOption::ceiling: return &qmap_ceiling_texture;
        case QmopOption::floor: return &qmap_floor_texture;
        case QmopOption::cylinder: return &qmap_cylinder_texture;
        case QmopOption::bead: return &qmap_bead_texture;
        case QmopOption::unseen: return &qmap_unseen_texture;
        default: return nullptr;
    }
}

COMMAND_HANDLER(qmop_command) {
    ensure_options();
    const std::optional<QmopOption> option = args.option(1, kQmopOptions, "!unknown option `%s'");
    if (!option) return;
    if (std::string* texture = texture_of(*option)) {
        // Without a second word the current name is shown. Names of up to 30 characters are
        // accepted, and a longer one leaves the old name in place.
        if (args.count() < 2) {
            print_printf("%s %s\n", kQmopOptions[(int)*option].word, texture->c_str());
        } else if (std::strlen(args.word(2)) > 30) {
            report_message("Texture name too long.");
        } else {
            *texture = args.word(2);
        }
        return;
    }
    switch (*option) {
        case QmopOption::reset: reset_qmap_options(); break;
        case QmopOption::scale: qmap_scale = args.real(2); break;
        case QmopOption::slaspect:
            // Without a value the aspect is only printed. The preview reads the aspect and the up
            // direction, but neither the scale nor the textures.
            if (args.count() == 2) {
                qmap_slab_aspect = args.real(2);
                prm::dirty = 1;
            }
            print_printf("slab aspect is %f\n", qmap_slab_aspect);
            break;
        case QmopOption::up:
            if (args.numbers_after(1, 3)) {
                // Stored as a unit vector, which the 0.8 thresholds in write_brush_plane rely on.
                const Point up = unit(Point{args.real(2), args.real(3), args.real(4)});
                if (norm(up) > 0) qmap_up = up;  // a zero vector keeps the direction
                prm::dirty = 1;
            } else if (args.count() >= 2 && args.option(2, kUpWords)) {
                point_random_unit(qmap_up);
                prm::dirty = 1;
            }
            print_printf("%f %f %f\n", qmap_up.x, qmap_up.y, qmap_up.z);
            break;
        default: break;
    }
}

// Emits the corners centre ± ha * a ± hb * b. The caller may pass a and b in either order: when a
// x b points against the normal, the corners are taken in reverse.
void draw_slab_face(const Point& centre, const Point& normal, const Point& a, double ha, const Point& b,
                    double hb) {
    glNormal3d(normal.x, normal.y, normal.z);
    // counter-clockwise seen from the side the normal points to
    const double signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const bool turn = dot(cross(a, b), normal) < 0;
    for (int i = 0; i < 4; i++) {
        const double* s = signs[turn ? 3 - i : i];
        const Point p = add(centre, add(scaled(a, s[0] * ha), scaled(b, s[1] * hb)));
        glVertex3d(p.x, p.y, p.z);
    }
}

}  // namespace

long long qmap_coordinate(double v) {
    const double x = std::round(v * qmap_scale);
    // Written as a negated comparison so that NaN fails it as well. Below 9e15 a double holds
    // whole numbers exactly and they fit in a long long, so the cast is well defined.
    if (!(std::fabs(x) < 9e15)) return 0;  // no NaN or absurd value reaches a file
    return (long long)x;
}

Point qmap_side_direction(const Point& d) {
    Point s = unit(cross(d, qmap_up));
    // The cross product vanishes when d is parallel to up, and unit then returns zero. The frame
    // supplies s instead, and v is not used.
    if (norm(s) == 0) {
        Point v;
        complete_orthogonal_frame(s, v, d);
    }
    return s;
}

void reset_qmap_options() {
    // Set here as well as tested in ensure_options, so a later command or redraw does not
    // overwrite what qmop_command has changed.
    options_set = true;
    qmap_wall_texture = "CRETE3_WALL01";
    qmap_ceiling_texture = "CRETE4_FLR01";
    qmap_floor_texture = "CRETE2_FLR01";
    qmap_cylinder_texture = "C3A1_W3C";
    qmap_bead_texture = "CRYS_3B";
    qmap_unseen_texture = "C3A1_W3C";
    qmap_current_texture = qmap_unseen_texture;
    qmap_texture_fixed = false;
    qmap_up = Point{0, 0, 1};
    qmap_scale = 10;
    qmap_slab_aspect = 0.125;
}

// Draws the four long sides of each slab with the same half sizes as write_slab_brush. The ends
// stay open and are cut square at the beads, where the file has mitred planes.
void draw_qmap_preview() {
    ensure_options();
    qmap_preview = true;
    call_display_list(12);
    const double w = prm::cradius / std::sqrt(qmap_slab_aspect * qmap_slab_aspect + 1),
                 t = qmap_slab_aspect * w;
    glBegin(GL_QUADS);
    for_each_edge([&](int j, int) {
        const Point& pj = model::bead_positions[j];
        const Point& pn = model::bead_positions[model::bead_next[j]];
        const double length = norm(sub(pn, pj));
        // Leaves the lambda for this edge only; the remaining edges are still drawn.
        if (!(length > 0)) return;
        const Point m = midpoint(pj, pn), d = unit(sub(pn, pj)), s = qmap_side_direction(d), u = cross(d, s);
        draw_slab_face(add(m, scaled(u, t)), u, d, length / 2, s, w);
        draw_slab_face(sub(m, scaled(u, t)), scaled(u, -1), d, length / 2, s, w);
        draw_slab_face(add(m, scaled(s, w)), s, u, t, d, length / 2);
        draw_slab_face(sub(m, scaled(s, w)), scaled(s, -1), u, t, d, length / 2);
    });
    glEnd();
}

void measure_qmap_edge_slopes() { call_display_list(12); }

void register_qmap_commands() {
    single_purpose_layers().enter("qmap preview", KnotLayer{kDrawQmapPreview, draw_qmap_preview},
                                  kLayerQmapPreview);
    single_purpose_layers().enter("qmap slopes", KnotLayer{kDrawQmapSlopes, measure_qmap_edge_slopes},
                                  kLayerQmapSlopes);
    register_command("qmap", qmap_command);
    register_command("qmop", qmop_command);
}
