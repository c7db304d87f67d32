/*
 * Builds tangles as strands of linked beads and combines them on a stack held in shared globals. A
 * push function creates a record on top of the stack, the twists and mirrors then change its beads
 * and end slots, and a sum moves the top tangle's beads into the one below and pops the emptied
 * record. Each bead sits in two structures at once: the owner's list, which decides freeing and
 * counting, and the a/b links, which give the strand. The geometry comes from the tcalc values, so
 * these must be loaded before building if the current parameters are to count.
 */
#include "tangles/tangle_chains.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/output.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "tangles/tangle_calculator.h"

using namespace tangles;

namespace tangles {
Tangle* tangle_stack_top = nullptr;
Tangle* tangle_stack_bottom = nullptr;
int tangle_stack_count = 0;
// Kept in step by append_tangle_bead, which adds one, and pop_tangle, which subtracts the record's
// bead_count. Code that moves beads between records must move their count too, or this total
// drifts.
long long tangle_stack_beads = 0;
double tcalc_spacing = 0.6, tcalc_zlow = -0.6, tcalc_offset = 2.0, tcalc_zhigh = 0.6, tcalc_zshift = 0;
int tangle_sense = 1;
int tangle_padding = 0;
}  // namespace tangles

namespace {

int next_tangle_serial = 1;

// Frees by the ownership list, not by the strand links, so beads that were linked into another
// tangle's strand are not followed. The successor is read before the delete because the bead is
// gone afterwards.
void free_bead_list(TangleBead* b) {
    while (b) {
        TangleBead* next = b->next;
        delete b;
        b = next;
    }
}

// The new record becomes the top; it is also the bottom when the stack was empty. It has no beads
// and null end slots until the caller fills them.
Tangle* new_pushed_tangle() {
    Tangle* t = new Tangle();
    t->serial = next_tangle_serial++;
    t->next = tangle_stack_top;
    if (!tangle_stack_top) tangle_stack_bottom = t;
    tangle_stack_top = t;
    tangle_stack_count++;
    return t;
}

// Depth is left alone on purpose: z tells which strand passes under, and a shift in the plane must
// not change a crossing.
void translate_tangle(Tangle* t, double dx, double dy) {
    for (TangleBead* b = t->head; b; b = b->next) {
        b->position.x += dx;
        b->position.y += dy;
    }
}

}  // namespace

// The working values are copies, so a changed parameter has no effect on the geometry until this
// runs again. tcalc_zshift is not loaded here; the push functions set it just before they mirror.
void load_tcalc_geometry_params() {
    tcalc_spacing = prm::tgspace;
    tcalc_zlow = prm::tgzlow;
    tcalc_offset = prm::tg1offset;
    tcalc_zhigh = prm::tgzhigh;
}

void set_tangle_sense(int sense) { tangle_sense = sense; }
void set_tangle_padding(int on) { tangle_padding = on; }

// The bead joins the list but no strand; the caller links it. Since the stack's total grows as
// well, t should be a tangle on the stack.
TangleBead* append_tangle_bead(Tangle* t, double x, double y, double z) {
    TangleBead* b = new TangleBead();
    b->position = Point{x, y, z};
    if (t->tail)
        t->tail->next = b;
    else
        t->head = b;
    t->tail = b;
    t->bead_count++;
    tangle_stack_beads++;
    return b;
}

// Each bead has two slots and the first free one is taken, a before b, so the order of the calls
// decides which way a later walk sets out. If either bead is null or already has two neighbours,
// neither is changed and nothing is reported.
void link_tangle_beads(TangleBead* a, TangleBead* b) {
    if (!a || !b) return;
    TangleBead** slot_a = !a->a ? &a->a : !a->b ? &a->b : nullptr;
    TangleBead** slot_b = !b->a ? &b->a : !b->b ? &b->b : nullptr;
    if (!slot_a || !slot_b) return;
    *slot_a = b;
    *slot_b = a;
}

// Only x and y are moved, though the returned box is relative to the old middle in z as well. For
// x from 0 to 6 the middle is 3, the beads shift by -3 and the box returns -3 to 3. An empty
// tangle gives a zero box.
void centre_tangle(Point& min_out, Point& max_out, Tangle* t) {
    if (!t->head) {
        min_out = max_out = Point{0, 0, 0};
        return;
    }
    Point lo = t->head->position, hi = lo;
    for (TangleBead* b = t->head; b; b = b->next) {
        const Point& p = b->position;
        lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y), lo.z = std::min(lo.z, p.z);
        hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y), hi.z = std::max(hi.z, p.z);
    }
    const Point m{(hi.x + lo.x) / 2, (hi.y + lo.y) / 2, (hi.z + lo.z) / 2};
    translate_tangle(t, -m.x, -m.y);
    min_out = Point{lo.x - m.x, lo.y - m.y, lo.z - m.z};
    max_out = Point{hi.x - m.x, hi.y - m.y, hi.z - m.z};
}

// Lays the four ends on the corners of a square of side 3s and four inner beads on a square of
// side s within it. With s = 0.6 the corners lie at 0 and 1.8, the inner beads at 0.6 and 1.2.
// kind only decides how the inner beads are joined, and so which ends share a strand.
Tangle* push_elementary_tangle(int kind) {
    Tangle* t = new_pushed_tangle();
    const double s = tcalc_spacing;
    TangleBead* e0 = append_tangle_bead(t, 0, 3 * s, 0);
    TangleBead* e1 = append_tangle_bead(t, 3 * s, 3 * s, 0);
    TangleBead* e2 = append_tangle_bead(t, 3 * s, 0, 0);
    TangleBead* e3 = append_tangle_bead(t, 0, 0, 0);
    TangleBead* b4 = append_tangle_bead(t, 2 * s, 2 * s, 0);
    TangleBead* b5 = append_tangle_bead(t, 2 * s, s, 0);
    TangleBead* b6 = append_tangle_bead(t, s, s, 0);
    TangleBead* b7 = append_tangle_bead(t, s, 2 * s, 0);
    t->end[kNW] = e0, t->end[kNE] = e1, t->end[kSE] = e2, t->end[kSW] = e3;
    // Each corner is tied to its nearest inner bead first, which leaves one free slot per inner
    // bead for the link that the switch makes.
    link_tangle_beads(e0, b7);
    link_tangle_beads(e2, b5);
    link_tangle_beads(b6, e3);
    link_tangle_beads(e1, b4);
    switch (kind) {
        case 1:
            link_tangle_beads(b7, b5);
            link_tangle_beads(b4, b6);
            // The strand NW-b7-b5-SE goes under, while NE-b4-b6-SW stays at depth 0.
            b5->position.z = b7->position.z = tcalc_zlow;
            break;
        case 2:
            // Two upright strands, NE to SE and NW to SW, without a crossing.
            link_tangle_beads(b4, b5);
            link_tangle_beads(b6, b7);
            break;
        case 4:
            // The same links as kind 1 but with both strands left at depth 0, so neither passes
            // over the other.
            link_tangle_beads(b7, b5);
            link_tangle_beads(b4, b6);
            break;
        case 3:
            link_tangle_beads(b4, b7);
            link_tangle_beads(b5, b6);
            // Moves the inner beads out to the corners' heights, which makes both level strands
            // straight; the default case has the same links but keeps the strands bent inwards.
            b4->position.y = b7->position.y = 3 * s;
            b5->position.y = b6->position.y = 0;
            break;
        default:
            link_tangle_beads(b4, b7);
            link_tangle_beads(b5, b6);
            break;
    }
    return t;
}

// The first crossing comes from the elementary tangle, so a digit d adds d - 1 twists: '3' gives
// two twists and three crossings. Digits matter for kind 1 only.
void push_primitive_tangle(char ch, int kind) {
    Tangle* t = push_elementary_tangle(kind);
    if (kind == 1 && ch >= '2' && ch <= '9')
        for (int k = 0; k < ch - '1'; k++) twist_tangle_right(t);
    if (tangle_sense == 2) {
        // reflect_tangle_depth reads the shift from this global, so it has to be set first. When
        // it equals tcalc_zlow the two cancel and z simply becomes -z.
        tcalc_zshift = prm::tgzlow;
        reflect_tangle_depth(t);
    }
}

bool push_integer_tangle(int n) {
    if (n == 0) return apply_tangle_operator('0');
    // 6 |n| + 2 beads: refused before any is made when the bead store could not hold them
    const long long beads = 6 * std::llabs(static_cast<long long>(n)) + 2;
    // The first crossing takes 8 beads and each twist 6 more, so n = 3 needs 8 + 2 * 6 = 20.
    if (beads > model::bead_capacity) {
        report_formatted("!too many beads (%lld) in tangle", beads);
        return false;
    }
    Tangle* t = push_elementary_tangle(1);
    // Widened before the absolute value is taken, because the most negative int has no positive
    // counterpart in int.
    const long long twists = std::llabs(static_cast<long long>(n)) - 1;
    for (long long k = 0; k < twists; k++) twist_tangle_right(t);
    // Mirrors when exactly one of the two reversals applies: a negative n, or sense 2. With sense
    // 1, n = -3 is mirrored and n = 3 is not; with sense 2 it is the other way round.
    if ((n >= 0) == (tangle_sense == 2)) {
        tcalc_zshift = prm::tgzlow;
        reflect_tangle_depth(t);
    }
    return true;
}

// Crosses the two right-hand ends once more and moves the NE and SE slots to the new beads. The
// heights are fixed at 0, s, 2s and 3s, so they match a tangle still in the position where
// push_elementary_tangle laid it.
void twist_tangle_right(Tangle* t) {
    const double s = tcalc_spacing, zl = tcalc_zlow;
    TangleBead* ne = t->end[kNE];
    TangleBead* se = t->end[kSE];
    // The new beads start from the end lying further right. With s = 0.6 and xr = 1.8 the crossing
    // lies between 2.4 and 3.0 and the new ends at 3.6.
    const double xr = std::max(ne ? ne->position.x : 0.0, se ? se->position.x : 0.0);
    TangleBead* m1 = append_tangle_bead(t, xr + 3 * s, 3 * s, 0);
    TangleBead* m2 = append_tangle_bead(t, xr + 3 * s, 0, 0);
    TangleBead* m3 = append_tangle_bead(t, xr + 2 * s, 2 * s, 0);
    TangleBead* m4 = append_tangle_bead(t, xr + 2 * s, s, zl);
    TangleBead* m5 = append_tangle_bead(t, xr + s, s, 0);
    TangleBead* m6 = append_tangle_bead(t, xr + s, 2 * s, zl);
    // The old NE end runs down through m6 and m4 at the low depth to the new SE, while the old SE
    // end climbs over it at depth 0 to the new NE.
    link_tangle_beads(ne, m6);
    link_tangle_beads(m6, m4);
    link_tangle_beads(m4, m2);
    link_tangle_beads(se, m5);
    link_tangle_beads(m5, m3);
    link_tangle_beads(m3, m1);
    t->end[kNE] = m1;
    t->end[kSE] = m2;
    // The stored box no longer covers the beads, so it is marked stale, as in the other operations
    // that change the geometry.
    t->extent_valid = 0;
}

// Crosses the two lower ends once below the whole tangle; op selects which strand goes under.
// Without both lower ends the tangle is left unchanged.
void twist_tangle_bottom(char op, Tangle* t) {
    const double s = tcalc_spacing, zl = tcalc_zlow;
    TangleBead* sw = t->end[kSW];
    TangleBead* se = t->end[kSE];
    if (!sw || !se) return;
    double lowest = sw->position.y;
    for (TangleBead* b = t->head; b; b = b->next) lowest = std::min(lowest, b->position.y);
    // A lower end above the lowest bead is first carried straight down to that height:
    // the twist's links must not cross the strands below it at the same depth.
    if (sw->position.y > lowest || se->position.y > lowest) {
        TangleBead* sw_low = append_tangle_bead(t, sw->position.x, lowest, sw->position.z);
        TangleBead* se_low = append_tangle_bead(t, se->position.x, lowest, se->position.z);
        link_tangle_beads(sw, sw_low);
        link_tangle_beads(se, se_low);
        sw = sw_low;
        se = se_low;
    }
    // About a third of the way from SW to SE, so that q1 and q2 lie between the ends. For ends at
    // x = 0 and 1.8 with s = 0.6, q1 is near 0.6, q2 near 1.2, and the new ends q5 and q6 near 0
    // and 1.8.
    const double xa = 0.667 * sw->position.x + 0.333 * se->position.x;
    const double yb = std::min(se->position.y, sw->position.y);
    TangleBead* q1 = append_tangle_bead(t, xa, yb - s, 0);
    TangleBead* q2 = append_tangle_bead(t, xa + s, yb - s, 0);
    TangleBead* q3 = append_tangle_bead(t, xa, yb - 2 * s, 0);
    TangleBead* q4 = append_tangle_bead(t, xa + s, yb - 2 * s, 0);
    TangleBead* q5 = append_tangle_bead(t, xa - s, yb - 3 * s, 0);
    TangleBead* q6 = append_tangle_bead(t, xa + 2 * s, yb - 3 * s, 0);
    link_tangle_beads(sw, q1);
    link_tangle_beads(q2, se);
    link_tangle_beads(q4, q1);
    link_tangle_beads(q2, q3);
    link_tangle_beads(q4, q6);
    link_tangle_beads(q3, q5);
    // '+' sends the strand from the old SW (q1, q4) under; any other op sends the one from the old
    // SE (q2, q3).
    if (op == '+')
        q1->position.z = q4->position.z = zl;
    else
        q2->position.z = q3->position.z = zl;
    t->end[kSE] = q6;
    t->end[kSW] = q5;
    t->extent_valid = 0;
}

// Mirrors in the line from NW to SE, which keeps those two ends in their corners and exchanges NE
// with SW. For example (1, 1) goes to (-1, -1). The right-hand ends are then extended to a common
// x just outside the box, ready to be joined or twisted.
void reflect_tangle_diagonal(Tangle* t) {
    for (TangleBead* b = t->head; b; b = b->next) {
        const double x = b->position.x, y = b->position.y;
        b->position.x = -y;
        b->position.y = -x;
    }
    Point lo, hi;
    // Centring comes before the new beads, since they are placed from hi, which is relative to the
    // new centre.
    centre_tangle(lo, hi, t);
    std::swap(t->end[kNE], t->end[kSW]);
    const double s = tcalc_spacing;
    TangleBead* ne = t->end[kNE];
    TangleBead* se = t->end[kSE];
    TangleBead* p = append_tangle_bead(t, hi.x + s, ne ? ne->position.y : 0, 0);
    TangleBead* q = append_tangle_bead(t, hi.x + s, se ? se->position.y : 0, 0);
    link_tangle_beads(p, ne);
    link_tangle_beads(q, se);
    t->end[kNE] = p;
    t->end[kSE] = q;
    t->extent_valid = 0;
}

// With tcalc_zlow = -0.6 and no shift, depths 0 and -0.6 change places, so over becomes under
// within the same two layers. With a shift of -0.6, depth 0 stays and -0.6 becomes 0.6.
void reflect_tangle_depth(Tangle* t) {
    for (TangleBead* b = t->head; b; b = b->next) b->position.z = tcalc_zlow - b->position.z - tcalc_zshift;
    t->extent_valid = 0;
}

// Moves the top tangle's beads and then reassigns the end slots, so that each slot again names the
// bead now in that corner. An op other than r, @, x or y moves nothing.
void apply_tangle_symmetry(char op) {
    Tangle* t = tangle_stack_top;
    if (!t) return;
    if (op == 'r') {
        reflect_tangle_diagonal(t);
        return;
    }
    TangleBead* const* e = t->end;
    // Copied first because the slots are overwritten one by one below while the old values are
    // still needed.
    TangleBead* old[4] = {e[0], e[1], e[2], e[3]};
    for (TangleBead* b = t->head; b; b = b->next) {
        const double x = b->position.x, y = b->position.y;
        if (op == '@') b->position.x = -y, b->position.y = x;
        if (op == 'x') b->position.x = -x;
        if (op == 'y') b->position.y = -y;
    }
    if (op == '@') {
        // The quarter turn is anticlockwise: a bead at (1, 1) goes to (-1, 1), so the old NE end
        // becomes NW.
        t->end[kNW] = old[kNE], t->end[kNE] = old[kSE], t->end[kSE] = old[kSW], t->end[kSW] = old[kNW];
    } else if (op == 'x') {
        t->end[kNW] = old[kNE], t->end[kNE] = old[kNW], t->end[kSE] = old[kSW], t->end[kSW] = old[kSE];
    } else if (op == 'y') {
        t->end[kNW] = old[kSW], t->end[kNE] = old[kSE], t->end[kSE] = old[kNE], t->end[kSW] = old[kNW];
    }
    t->extent_valid = 0;
}

// Puts top to the right of second and makes them one tangle, owned by second. When top is the
// stack's top its record is deleted here, so the caller must not use that pointer afterwards.
void add_tangles(Tangle* top, Tangle* second) {
    Point b_lo, b_hi, a_lo, a_hi;
    centre_tangle(b_lo, b_hi, second);
    const double h_b = b_hi.y - b_lo.y;
    centre_tangle(a_lo, a_hi, top);
    const double h_a = a_hi.y - a_lo.y;
    const double s = tcalc_spacing;
    // Leaves a gap of one spacing between the boxes. With s = 0.6, second ending at 0.9 and top
    // starting at -0.9, the shift is 2.4 and top then starts at 1.5.
    translate_tangle(top, b_hi.x + s - a_lo.x, 0);
    // The facing ends must be linked before second's right-hand slots are replaced by top's, as
    // the old values are lost then. This can close a loop: with kind 2 on both sides, second's
    // right strand and top's left strand become a ring.
    link_tangle_beads(second->end[kNE], top->end[kNW]);
    link_tangle_beads(second->end[kSE], top->end[kSW]);
    second->end[kNE] = top->end[kNE];
    second->end[kSE] = top->end[kSE];
    // the top record's beads join the second's list; the emptied record is popped
    if (top->head) {
        if (second->tail)
            second->tail->next = top->head;
        else
            second->head = top->head;
        second->tail = top->tail;
        second->bead_count += top->bead_count;
    }
    // Emptied before the pop: pop_tangle frees what is on the list and subtracts bead_count from
    // the stack's total, but these beads live on in second.
    top->head = top->tail = nullptr;
    top->bead_count = 0;
    if (tangle_stack_top == top) pop_tangle();
    second->extent_valid = 0;
    if (!tangle_padding) return;
    Point lo, hi;
    centre_tangle(lo, hi, second);
    // Both parts were centred in y, so this is the height of the taller one. A part shorter by
    // more than a tenth of the spacing gets two beads that carry its outer ends to the full
    // height.
    const double h = hi.y - lo.y;
    bool right = false;
    if (h - h_a > 0.1 * s) {
        TangleBead* p1 = append_tangle_bead(second, hi.x + s, hi.y, 0);
        TangleBead* p2 = append_tangle_bead(second, hi.x + s, lo.y, 0);
        link_tangle_beads(p1, second->end[kNE]);
        link_tangle_beads(p2, second->end[kSE]);
        second->end[kNE] = p1, second->end[kSE] = p2;
        right = true;
    }
    if (h - h_b > 0.1 * s) {
        TangleBead* p3 = append_tangle_bead(second, lo.x - s, hi.y, 0);
        TangleBead* p4 = append_tangle_bead(second, lo.x - s, lo.y, 0);
        link_tangle_beads(p3, second->end[kNW]);
        link_tangle_beads(p4, second->end[kSW]);
        second->end[kNW] = p3, second->end[kSW] = p4;
        if (right) print_output_text("padded left and right\n");
    }
}

// '*' is a sum after second has been mirrored in its diagonal. '&' works on the stack through a
// calculator string and uses the two pointers only for the null check.
void combine_two_tangles(char op, Tangle* top, Tangle* second) {
    if (!top || !second) {
        report_message("Null pointer in tangle binary operation.");
        return;
    }
    if (op == '#') {
        add_tangles(top, second);
    } else if (op == '*') {
        reflect_tangle_diagonal(second);
        add_tangles(top, second);
    } else if (op == '&') {
        run_tcalc_string_silently("@e@e#@@@");
    }
}

// Joins NW to NE by an arc above and SW to SE by one below. Setting free_ends to 0 makes a second
// closure fail the test for 4. The end slots keep pointing at the old ends, not at the arcs.
void close_tangle_numerator(Tangle* t) {
    if (!t) {
        print_output_text("No tangles on tangle stack.\n");
        return;
    }
    if (t->free_ends != 4) {
        report_formatted_int("!Tangle has %d free ends, expecting 4.", t->free_ends);
        return;
    }
    t->free_ends = 0;
    // The offset moves the arcs clear of the tangle: with offset 2.0, upper ends at y = 1.8 get
    // their arc at 3.8 and lower ends at 0 get theirs at -2.0.
    const double o = tcalc_offset, zh = tcalc_zhigh;
    TangleBead *nw = t->end[kNW], *ne = t->end[kNE], *se = t->end[kSE], *sw = t->end[kSW];
    auto at = [](TangleBead* b) { return b ? b->position : Point{0, 0, 0}; };
    TangleBead* c1 = append_tangle_bead(t, at(nw).x, at(nw).y + o, zh);
    TangleBead* c2 = append_tangle_bead(t, at(ne).x, at(ne).y + o, zh);
    TangleBead* c3 = append_tangle_bead(t, at(se).x, at(se).y - o, zh);
    TangleBead* c4 = append_tangle_bead(t, at(sw).x, at(sw).y - o, zh);
    link_tangle_beads(nw, c1);
    link_tangle_beads(c1, c2);
    link_tangle_beads(ne, c2);
    link_tangle_beads(sw, c4);
    link_tangle_beads(c4, c3);
    link_tangle_beads(se, c3);
    t->extent_valid = 0;
}

namespace {

// A set mark means "not copied yet" during duplication, so copying clears it on the source. Links
// are not copied; the caller rebuilds them between the copies.
TangleBead* copy_of_bead(Tangle* to, TangleBead* from) {
    from->mark = 0;
    return append_tangle_bead(to, from->position.x, from->position.y, from->position.z);
}

// Copies the strand from the source end `start` (whose copy is start_copy) up to the
// first other end; gives that end's slot, or -1 after "!Null bead.".
int copy_strand(Tangle* copy, const Tangle* source, int start, TangleBead* const* end_copies) {
    TangleBead* prev = source->end[start];
    // A free end has a single neighbour, which may sit in either slot.
    TangleBead* cur = prev->a ? prev->a : prev->b;
    TangleBead* prev_copy = end_copies[start];
    while (cur) {
        for (int k = 0; k < 4; k++)
            if (k != start && cur == source->end[k]) {
                // The ends were copied beforehand, so the walk links to the existing copy instead
                // of making a second one.
                link_tangle_beads(prev_copy, end_copies[k]);
                return k;
            }
        TangleBead* c = copy_of_bead(copy, cur);
        link_tangle_beads(prev_copy, c);
        prev_copy = c;
        TangleBead* next = other_neighbour(cur, prev);
        if (next == prev) next = nullptr;  // a bead with one neighbour: no further step
        prev = cur;
        cur = next;
    }
    report_message("!Null bead.");
    return -1;
}

}  // namespace

// Copies in three stages: the four ends, the two strands that join them, then whatever is still
// marked. The last stage is needed for rings, which no walk from an end can reach.
bool duplicate_top_tangle() {
    Tangle* src = tangle_stack_top;
    if (!src) {
        report_message("!No tangle to duplicate.");
        return false;
    }
    // the copy doubles the stack's beads; refuse what the bead store could never hold
    const long long total = tangle_stack_beads + src->bead_count;
    if (total > model::bead_capacity) {
        report_formatted("!too many beads (%lld) in tangle", total);
        return false;
    }
    for (TangleBead* b = src->head; b; b = b->next) b->mark = 1;
    Tangle* copy = new_pushed_tangle();
    copy->free_ends = src->free_ends;
    TangleBead* end_copies[4] = {nullptr, nullptr, nullptr, nullptr};
    bool ok = true;
    for (int k = 0; k < 4; k++) {
        if (!src->end[k]) {
            report_message("!Null bead.");
            ok = false;
            continue;
        }
        end_copies[k] = copy_of_bead(copy, src->end[k]);
        copy->end[k] = end_copies[k];
    }
    if (ok) {
        const int reached = copy_strand(copy, src, kNW, end_copies);
        if (reached < 0) {
            ok = false;
        } else {
            // Starts the second strand at an end the first did not use. If NW led to SE, it runs
            // from NE to SW; if NW led to NE, it starts at SE.
            const int second = reached == kNE ? kSE : kNE;
            if (copy_strand(copy, src, second, end_copies) < 0) ok = false;
        }
    }
    if (ok) {
        // One pass over the list is enough, because marks are only cleared here and so no bead
        // behind scan can need copying again.
        TangleBead* scan = src->head;
        for (;;) {
            while (scan && !scan->mark) scan = scan->next;
            if (!scan) break;
            TangleBead* start = scan;
            TangleBead* first_copy = copy_of_bead(copy, start);
            TangleBead* prev_copy = first_copy;
            TangleBead* prev = start;
            TangleBead* cur = start->b ? start->b : start->a;
            while (cur && cur != start && cur->mark) {
                TangleBead* c = copy_of_bead(copy, cur);
                link_tangle_beads(prev_copy, c);
                prev_copy = c;
                TangleBead* next = other_neighbour(cur, prev);
                if (next == prev) next = nullptr;
                prev = cur;
                cur = next;
            }
            // Closes the ring of copies; a lone bead is not linked to itself.
            if (prev_copy != first_copy) link_tangle_beads(prev_copy, first_copy);
        }
    }
    if (!ok) {
        // the partial copy goes; the source keeps no marks
        for (TangleBead* b = src->head; b; b = b->next) b->mark = 0;
        // The unfinished copy is still the top of the stack, so popping it frees its beads and
        // corrects the totals.
        pop_tangle();
        return false;
    }
    return true;
}

// Frees the top record with its beads and returns how many tangles remain, which is also 0 when
// the stack was empty already.
int pop_tangle() {
    Tangle* t = tangle_stack_top;
    if (!t) return 0;
    if (tangle_stack_count == 1) tangle_stack_bottom = nullptr;
    tangle_stack_top = t->next;
    tangle_stack_count--;
    tangle_stack_beads -= t->bead_count;
    free_bead_list(t->head);
    delete t;
    return tangle_stack_count;
}

void clear_tangle_stack() {
    while (tangle_stack_top) pop_tangle();
}

// Only the links between records change. With exactly two tangles the old top becomes the bottom,
// so that pointer must follow.
void swap_top_tangles() {
    if (tangle_stack_count < 2) return;
    Tangle* a = tangle_stack_top;
    Tangle* b = a->next;
    a->next = b->next;
    b->next = a;
    tangle_stack_top = b;
    if (tangle_stack_count == 2) tangle_stack_bottom = a;
}

// '<' brings the bottom tangle to the top; any other op sends the top to the bottom. From A B C,
// top first, '<' gives C A B and the other gives B C A.
void cycle_tangle_stack(char op) {
    if (tangle_stack_count < 2) return;
    if (op == '<') {
        // The records link downwards only, so the one above the bottom has to be found by walking.
        // At least two tangles guarantee that it exists.
        Tangle* before = tangle_stack_top;
        while (before->next != tangle_stack_bottom) before = before->next;
        Tangle* bottom = tangle_stack_bottom;
        before->next = nullptr;
        bottom->next = tangle_stack_top;
        tangle_stack_top = bottom;
        tangle_stack_bottom = before;
    } else {
        Tangle* top = tangle_stack_top;
        tangle_stack_top = top->next;
        top->next = nullptr;
        tangle_stack_bottom->next = top;
        tangle_stack_bottom = top;
    }
}

// The top counts as the first of the n, so n = 3 empties two records. The stack's bead total stays
// the same because the beads remain on the stack.
void gather_beads_into_top(int n) {
    Tangle* top = tangle_stack_top;
    if (!top) return;
    Tangle* t = top->next;
    for (int k = 1; k < n && t; k++, t = t->next) {
        // An empty record must be skipped: taking over its null tail would lose the end of the
        // top's list.
        if (!t->head) continue;
        if (top->tail)
            top->tail->next = t->head;
        else
            top->head = t->head;
        top->tail = t->tail;
        top->bead_count += t->bead_count;
        t->head = t->tail = nullptr;
        t->bead_count = 0;
        // The beads now belong to the top, so the emptied record must not keep pointing at them.
        for (TangleBead*& e : t->end) e = nullptr;
    }
}

// Only sets marks and does not clear earlier ones, so the result counts the beads visited, not
// those newly marked. Fewer than n tangles from first on give 0, with the marks made so far left
// set.
long long mark_beads_in_tangles(Tangle* first, int n) {
    long long marked = 0;
    Tangle* t = first;
    for (int k = 0; k < n; k++, t = t->next) {
        if (!t) {
            report_message("!mark_beads_in_tangles (): null TanglePtr");
            return 0;
        }
        for (TangleBead* b = t->head; b; b = b->next) {
            b->mark = 1;
            marked++;
        }
    }
    return marked;
}

TangleBead* find_first_marked_bead_in_tangles(Tangle* first, int n) {
    Tangle* t = first;
    for (int k = 0; k < n; k++, t = t->next) {
        if (!t) {
            report_message("!find_first_marked_bead_in_tangles (): null TanglePtr");
            return nullptr;
        }
        for (TangleBead* b = t->head; b; b = b->next)
            if (b->mark) return b;
    }
    return nullptr;
}

// Gives an end of the bead's strand, or the bead itself if it is an end already or lies on a ring.
// From an inner bead the walk goes by way of slot a, so the link order decides which end is found.
TangleBead* find_strand_start(TangleBead* bead) {
    if (!bead->a && !bead->b) {
        report_message("!Bead has no neighbours!");
        return nullptr;
    }
    if (!bead->a || !bead->b) return bead;
    TangleBead* prev = bead;
    TangleBead* cur = bead->a;
    for (;;) {
        TangleBead* next = other_neighbour(cur, prev);
        if (!next || next == prev) return cur;  // no further neighbour
        if (next == bead) return bead;          // a closed loop
        prev = cur;
        cur = next;
    }
}

// Takes one step along a strand, away from from. At an end bead the result is null whichever slot
// is in use; if from is no neighbour at all, slot a is returned.
TangleBead* other_neighbour(TangleBead* bead, TangleBead* from) {
    return bead->a == from ? bead->b : bead->a;
}
