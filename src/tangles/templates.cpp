/*
 * Keeps a list of tangle templates, each a copy of a link with holders where tangles go, and joins
 * tangles from the calculator stack into one link. A template enters the list through the install
 * step, from the current link or from a polyhedron file loaded first. Placement takes one tangle
 * per holder from the stack top, magnifies the template until they fit, links the beads and
 * gathers the result into the top record. The cube placement does this for six tangles without a
 * template. A placement also leaves holder 0's radius and centre behind for the Quorvix view.
 */
#include "tangles/templates.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "io/load.h"
#include "model/bead_store.h"
#include "tangles/placed_tangle_frames.h"
#include "tangles/tangle_calculator.h"
#include "tangles/tangle_commands.h"

using namespace tangles;

namespace tangles {
// The list runs in order of first installation. install_tangle_template refills an existing entry
// in place, so letters stay unique and pointers to an entry stay valid.
TangleTemplate* tangle_templates_first = nullptr;
TangleTemplate* tangle_templates_last = nullptr;
double template_first_holder_radius = 0;
Point template_first_holder_centre{};
std::string template_name_suffix;
}  // namespace tangles

namespace {

BasicPolyhedron polyhedron_table[11];
// Doubles as the mark that the table is filled. The rows in fill_polyhedron_table and the table
// size of 11 have to change together.
int polyhedron_count = 0;

void fill_polyhedron_table() {
    if (polyhedron_count) return;
    static const struct {
        int v, s;
        char letter;
    } rows[] = {{1, 1, 'N'}, {3, 1, 'S'},  {6, 1, 'a'},  {6, 2, 'b'},  {6, 3, 'c'}, {8, 1, 'f'},
                {9, 1, 'g'}, {10, 1, 'h'}, {10, 2, 'j'}, {10, 3, 'k'}, {11, 1, 'm'}};
    static const char* const stars[] = {"*", "**", "***"};
    // The row {6, 2, 'b'} picks stars[1], so its name becomes "6**".
    for (const auto& r : rows) {
        BasicPolyhedron& p = polyhedron_table[polyhedron_count++];
        p.vertices = r.v, p.stars = r.s, p.letter = r.letter;
        std::snprintf(p.name, sizeof p.name, "%d%s", r.v, stars[r.s - 1]);
    }
}

constexpr OptionRow<int> kTemplateWords[] = {{"auto", 1, OptionMatch::exact}};

// Does nothing without the exact word "auto". The order of the lines matters: the third scale
// factor is 0.01 while beads are refined and crossings cut, and drops to 0 afterwards, before the
// holders are dealt with.
COMMAND_HANDLER(template_command) {
    if (!args.option(1, kTemplateWords)) return;
    prm::panic = 0;
    execute_command_string("scale 1 1 0.01");
    execute_formatted_command("refine %d", 8);
    execute_formatted_command("cut xings %f", 1.0);
    execute_command_string("scale 1 1 0");
    execute_command_string("refine equilateral");
    execute_command_string("tholder auto");
    execute_command_string("show +tholders");
}

constexpr const char* kReserved = "e><#*rxy@_0i?co!~zZ+-.,ND";

}  // namespace

const BasicPolyhedron* basic_polyhedra(int& count) {
    fill_polyhedron_table();
    count = polyhedron_count;
    return polyhedron_table;
}

// name_out stays untouched when no polyhedron has the letter. The longest name, "10***", takes six
// bytes with its end mark.
int basic_polyhedron_holders(char* name_out, char letter) {
    fill_polyhedron_table();
    for (int k = 0; k < polyhedron_count; k++)
        if (polyhedron_table[k].letter == letter) {
            if (name_out) std::snprintf(name_out, 8, "%s", polyhedron_table[k].name);
            return polyhedron_table[k].vertices;
        }
    return 0;
}

// An unknown letter gives an empty string. With the suffix "-v" the letter j gives "10**tpoly-v.k"
// and then "10sstpoly-v.k".
std::string polyhedron_template_file(char letter) {
    char name[8];
    if (!basic_polyhedron_holders(name, letter)) return "";
    std::string file = std::string(name) + "tpoly" + template_name_suffix + ".k";
    for (char& c : file)
        if (c == '*') c = 's';
    return file;
}

bool set_template_name_suffix(const char* suffix) {
    // The whole suffix is checked before it is stored. An empty one passes and brings back the
    // plain names. The cast is needed because isalnum is undefined for negative char values.
    for (const char* c = suffix; *c; c++)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_' && *c != '-' && *c != '.') {
            report_formatted("!template name suffix `%s' may hold only letters, digits, `_', `-' and `.'",
                             suffix);
            return false;
        }
    template_name_suffix = suffix;
    return true;
}

TangleTemplate* find_tangle_template(char letter) {
    for (TangleTemplate* t = tangle_templates_first; t; t = t->next)
        if (t->letter == letter) return t;
    return nullptr;
}

// All checks come first, so a refused call leaves the installed templates as they were. The link's
// beads, components and holders are copied, so later changes to the current link don't reach the
// template. Null or empty text means the letter t.
void install_tangle_template(const char* text) {
    if (tangle_holder_count == 0) {
        report_message("!need at least one tangle holder");
        return;
    }
    if (model::component_count < 2) {
        report_formatted_int("!too few components (%d) to install as tangle template",
                             model::component_count);
        return;
    }
    // put_tangles_in_template indexes the work array with these numbers unchecked, so each must
    // name an existing bead here.
    for (int h = 0; h < tangle_holder_count; h++)
        for (int k = 0; k < 4; k++) {
            const int b = tangle_holders[h].beads[k];
            if (b < 0 || b >= model::bead_count) {
                report_formatted_two_ints("!bad value of %d for bead index in tangle holder %d", b, h);
                return;
            }
        }
    char letter = text && *text ? text[0] : 't';
    if (std::strchr(kReserved, letter)) {
        print_printf("`%c' is a reserved tangle command\n", letter);
        letter = 't';
    } else if (letter >= 'a' && letter <= 'k') {
        // b needs 6 holders, so a link with 5 is installed as t instead. The letter d names no
        // polyhedron, gives 0 and is accepted with any holder count.
        const int v = basic_polyhedron_holders(nullptr, letter);
        if (v && v != tangle_holder_count) {
            print_printf("command `%c' expects %d tangle holders, current link has %d\n", letter, v,
                         tangle_holder_count);
            letter = 't';
        }
    }
    TangleTemplate* t = find_tangle_template(letter);
    if (t) {
        if (prm::verbose) print_output_text("overwriting previous template...\n");
    } else {
        t = new TangleTemplate();
        t->previous = tangle_templates_last;
        if (tangle_templates_last)
            tangle_templates_last->next = t;
        else
            tangle_templates_first = t;
        tangle_templates_last = t;
    }
    t->letter = letter;
    t->holder_count = tangle_holder_count;
    t->holders.assign(tangle_holders, tangle_holders + tangle_holder_count);
    t->bead_count = model::bead_count;
    t->positions.assign(model::bead_positions, model::bead_positions + model::bead_count);
    t->component_count = model::component_count;
    t->first_bead.resize(model::component_count);
    t->last_bead.resize(model::component_count);
    t->closed.resize(model::component_count);
    for (int c = 0; c < model::component_count; c++) {
        t->first_bead[c] = model::component_table[c].first_bead;
        t->last_bead[c] = model::component_table[c].last_bead;
        t->closed[c] = model::component_table[c].closed;
    }
    t->work.assign(model::bead_count, nullptr);
    execute_command_string("name init");
    execute_command_string("meta -init");
    if (prm::verbose)
        print_printf("current link installed as tangle template with tangle calculator command `%c'\n",
                     letter);
}

TangleTemplate* load_polyhedron_template(char letter) {
    const int vertices = basic_polyhedron_holders(nullptr, letter);
    if (!vertices) return nullptr;
    const std::string file = polyhedron_template_file(letter);
    // Cleared before loading so that the count tested below can't come from holders of the
    // previous link.
    tangle_holder_count = 0;
    if (!load_command_worker(file.c_str(), LoadMode::replace)) return nullptr;
    if (tangle_holder_count != vertices) {
        report_formatted("!file `%s' loaded, but has wrong number of tangle holders (has %d, expecting %d)",
                         file.c_str(), tangle_holder_count, vertices);
        tangle_holder_count = 0;
        return nullptr;
    }
    const char text[2] = {letter, 0};
    install_tangle_template(text);
    tangle_holder_count = 0;
    return tangle_templates_last;
}

// The stack top goes into holder 0, the next tangle into holder 1, and so on. The first pass
// centres the tangles and finds the magnification K. If the stack runs out there, the call ends
// before anything is linked.
void put_tangles_in_template(TangleTemplate* tp) {
    const int h = tp->holder_count;
    const double s = tcalc_spacing;
    std::vector<Tangle*> tangles_in(h);
    std::vector<double> ratio(h);
    double K = 0;
    Tangle* t = tangle_stack_top;
    for (int i = 0; i < h; i++, t = t->next) {
        if (!t) {
            report_message("!put_tangles_in_template (): null TanglePtr");
            return;
        }
        Point lo, hi;
        centre_tangle(lo, hi, t);
        // With tcalc_spacing 1, prm::close 0.1 and hi at (3, 4), r is 5 and the tangle needs 0.2 +
        // 5 + 0.1 = 5.3. A holder of radius 0.5 then gives the ratio 10.6. K is the largest ratio,
        // so the tightest holder decides.
        const double r = std::sqrt(hi.x * hi.x + hi.y * hi.y);
        ratio[i] = (0.2 * s + r + prm::close) / tp->holders[i].radius;
        t->placement_scale = ratio[i];
        if (ratio[i] > K) K = ratio[i];
        tangles_in[i] = t;
    }
    for (int i = 0; i < h; i++) {
        const TangleHolder& th = tp->holders[i];
        // K multiplies the holder's centre but not the bead's own offset, so the template grows
        // around the tangles. This has to run before the template's beads are appended: they go to
        // the top tangle, which is also the one in holder 0, and would be moved with it.
        for (TangleBead* b = tangles_in[i]->head; b; b = b->next) {
            const Point p = b->position;
            b->position = Point{K * th.centre.x + th.u.x * p.x + th.v.x * p.y + th.w.x * p.z,
                                K * th.centre.y + th.u.y * p.x + th.v.y * p.y + th.w.y * p.z,
                                K * th.centre.z + th.u.z * p.x + th.v.z * p.y + th.w.z * p.z};
            b->holder = i + 1;
        }
        tangles_in[i]->extent_valid = 0;
    }
    Tangle* top = tangle_stack_top;
    for (int j = 0; j < tp->bead_count; j++) {
        const Point& p = tp->positions[j];
        tp->work[j] = append_tangle_bead(top, K * p.x, K * p.y, K * p.z);
    }
    // Both bead bounds are inclusive. A component from 4 to 7 gets the links 4-5, 5-6 and 6-7, and
    // also 4-7 if it is closed.
    for (int c = 0; c < tp->component_count; c++) {
        for (int j = tp->first_bead[c]; j < tp->last_bead[c]; j++)
            link_tangle_beads(tp->work[j], tp->work[j + 1]);
        if (tp->closed[c]) link_tangle_beads(tp->work[tp->first_bead[c]], tp->work[tp->last_bead[c]]);
    }
    for (int i = 0; i < h; i++) {
        // A holder lists its beads as NE, NW, SW, SE; each tangle end joins the template bead of
        // its own corner.
        const int* b = tp->holders[i].beads;
        Tangle* ti = tangles_in[i];
        link_tangle_beads(ti->end[kNW], tp->work[b[1]]);
        link_tangle_beads(ti->end[kNE], tp->work[b[0]]);
        link_tangle_beads(ti->end[kSE], tp->work[b[3]]);
        link_tangle_beads(ti->end[kSW], tp->work[b[2]]);
    }
    if (h > 0) {
        template_first_holder_radius = K * tp->holders[0].radius;
        const Point& c0 = tp->holders[0].centre;
        template_first_holder_centre = Point{K * c0.x, K * c0.y, K * c0.z};
    }
    placed_tangle_frames.assign(h, PlacedTangleFrame());
    for (int i = 0; i < h; i++) {
        PlacedTangleFrame& f = placed_tangle_frames[i];
        const TangleHolder& th = tp->holders[i];
        // Multiplying by the radius undoes the division above: 0.5 * 10.6 gives back 5.3, the room
        // this tangle needs, whatever K became.
        f.scale = th.radius * ratio[i];
        f.centre = th.centre;
        f.u = th.u, f.v = th.v, f.w = th.w;
        f.bead_count = 0;
    }
    // the joined tangles now point into each other: one record holds all their beads
    gather_beads_into_top(h);
}

// The six tangles from the stack top go to the cube's faces in the order +z, -z, +y, -y, +x, -x.
// With fewer than six on the stack nothing is moved.
void place_tangles_on_cube() {
    Tangle* tk[6];
    Tangle* t = tangle_stack_top;
    for (int k = 0; k < 6; k++, t = t->next) {
        if (!t) {
            report_message("This can't happen!!");
            return;
        }
        tk[k] = t;
    }
    print_output_text("Centering tangles ... ");
    TangleBead* ends[6][4];
    for (int k = 0; k < 6; k++) {
        for (int e = 0; e < 4; e++) ends[k][e] = tk[k]->end[e];
        Point lo, hi;
        centre_tangle(lo, hi, tk[k]);
    }
    print_output_text("Done.\n");
    print_output_text("Rotating beads ... ");
    // This is the cosine of 45 degrees. The turn brings a corner at (1, 1) to (0, 1.414), so the
    // four ends point at the edges of the face, where the neighbours' ends meet them.
    const double c = 0.7071067811865475;
    double rmax = 0;
    for (int k = 0; k < 6; k++)
        for (TangleBead* b = tk[k]->head; b; b = b->next) {
            const double x = b->position.x, y = b->position.y;
            b->position.x = c * (x - y);
            b->position.y = c * (x + y);
            rmax = std::max(rmax, std::sqrt(b->position.x * b->position.x + b->position.y * b->position.y));
        }
    print_output_text("Done.\n");
    const double R = 1.2 * rmax;
    print_output_text("Placing beads ... ");
    static const Point D[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int k = 0; k < 6; k++) {
        // For k = 2 the three directions are +y, +z and +x, so a bead at (x, y, z) goes to (y, z +
        // R, x), on the +y face.
        const Point& a = D[k];
        const Point& b2 = D[(k + 2) % 6];
        const Point& c2 = D[(k + 4) % 6];
        for (TangleBead* b = tk[k]->head; b; b = b->next) {
            const Point m{b->position.x, b->position.y, b->position.z + R};
            auto dot = [&m](const Point& d) { return m.x * d.x + m.y * d.y + m.z * d.z; };
            b->position = Point{dot(a), dot(b2), dot(c2)};
        }
        tk[k]->extent_valid = 0;
    }
    print_output_text("Done.\n");
    // One join for each of the cube's twelve edges, in which each of the 24 ends appears exactly
    // once. A changed entry must keep that balance.
    static const int joins[12][4] = {{0, kNW, 5, kSW}, {0, kNE, 2, kSE}, {0, kSE, 4, kNE}, {0, kSW, 3, kNW},
                                     {1, kNW, 4, kSW}, {1, kNE, 3, kSE}, {1, kSE, 5, kNE}, {1, kSW, 2, kNW},
                                     {2, kNE, 4, kSE}, {2, kSW, 5, kNW}, {3, kNE, 5, kSE}, {3, kSW, 4, kNW}};
    for (const auto& j : joins) link_tangle_beads(ends[j[0]][j[1]], ends[j[2]][j[3]]);
    // the six tangles now point into each other: one record holds all their beads
    gather_beads_into_top(6);
}

// Changes the stored template, so it affects placements made afterwards.
void configure_s_template(bool set_bead_masses) {
    TangleTemplate* t = find_tangle_template('s');
    if (!t) {
        report_message("!tangle template `s' not installed");
        return;
    }
    if (t->holder_count != 2) {
        report_formatted_int("!tangle template has wrong number (%d) of tangle holders", t->holder_count);
        return;
    }
    t->holders[0].mass = set_bead_masses ? 0.0 : 1.0;
}

void register_template_commands() { register_command("template", template_command); }
