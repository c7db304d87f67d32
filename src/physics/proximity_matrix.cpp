// The proximity map's matrix, colours, view and the input of its window.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/window_requests.h"
#include "model/bead_store.h"
#include "model/segment.h"
#include "physics/proximity_map.h"
#include "physics/relaxation_state.h"

using namespace physics;

namespace physics {
// Holds one of the bit values 1, 2, 4 or 8, not an index from 0 to 3; proximity_kind_index
// converts it where an index is needed.
int proximity_map_kind = kMapEdges;
std::vector<double> proximity_matrix;
// The item count the packed matrix was laid out for. Cell positions depend on it, so lookups must
// use this count and not the current bead count, which can have changed since the last
// computation.
int proximity_map_size = 0;
int map_bead_limit = 1500;
// Keeps only the last count reported, so going from 1600 to 1700 beads and back to 1600 reports
// three times, while repeated calls at one count stay quiet.
int map_limit_reported_count = -1;

double map_clamp_distance = 20;
double map_hue_start = 0;
double map_hue_range = 258;
double map_band_step = 0.2;
int map_band_count = 9;
double map_band_centre = 8;
double map_band_width = 2.5;
int map_heatmap = 0;
int map_heatmap_radio = 1;

double map_offset[2] = {0, 0};
double map_angle = 0;
double map_scale = 1;
int map_shift[2] = {0, 0};
int map_on_top = 0;
// All zero until the first reshape, so code that divides by these has to guard against it.
int map_window_width = 0, map_window_height = 0, map_window_side = 0;

int map_highlight = 0;
int map_pick_x = 0, map_pick_y = 0;
int proximity_map_in_use = 0;
int map_dragging = 0;
int map_drag_kind = 0;

ProximityMapWindow proximity_map_window;
}  // namespace physics

namespace {

// Where a drag started: the press position and the view at the press.
struct DragStart {
    // Motions are worked out from these values and the total pointer travel, not from the previous
    // motion. Rounding therefore does not build up during a drag, and the steps of a turn do not
    // swallow small movements.
    int x = 0, y = 0;
    double angle = 0, offset[2] = {0, 0}, scale = 1;
} drag_start;

const char* const kKindNames[] = {"edges", "beads", "lattice", "angle"};

Point bead_difference(int i, int j) {
    Point d;
    point_subtract(d, model::bead_positions[i], model::bead_positions[j]);
    return d;
}

// The unit tangent of the edge that ends at bead k; a zero edge gives the zero vector.
Point tangent_into(int k) {
    Point t = bead_difference(k, model::bead_prev[k]);
    const double l = point_length(t);
    if (l > 0) point_scale(t, t, 1.0 / l);
    return t;
}

// Rounds each axis separately before adding: a difference of (1.4, -0.5, 2.0) gives 1 + 1 + 2 = 4.
double lattice_distance(const Point& d) {
    // std::round rounds halves away from zero
    return std::round(std::fabs(d.x)) + std::round(std::fabs(d.y)) + std::round(std::fabs(d.z));
}

// Positions by coordinate, so that the beads kind runs as a vector loop. Grown, never
// shrunk.
struct MapBeads {
    std::vector<double> x, y, z;
    void load(int n) {
        // Testing x alone is enough, because the three arrays are resized together.
        if ((int)x.size() < n)
            for (auto* v : {&x, &y, &z}) v->resize(n);
        for (int i = 0; i < n; i++)
            x[i] = model::bead_positions[i].x, y[i] = model::bead_positions[i].y,
            z[i] = model::bead_positions[i].z;
    }
} map_beads;

// Expects proximity_matrix to hold n(n+1)/2 cells already. The __restrict pointers promise the
// compiler that the matrix and the coordinate arrays do not overlap, which lets it vectorise the
// inner loop.
void fill_bead_distances(int n) {
    map_beads.load(n);
    const double* __restrict xs = map_beads.x.data();
    const double* __restrict ys = map_beads.y.data();
    const double* __restrict zs = map_beads.z.data();
    double* __restrict m = proximity_matrix.data();
    for (int i = 0; i < n; i++) {
        // Shifted back by i so that row[j] is the cell (i, j) for j >= i. With n = 5 and i = 2 the
        // diagonal lies at 10 - 1 = 9, so row is m + 7 and row[3] is cell 10, the pair (2, 3).
        double* __restrict row = m + proximity_matrix_index(n, i, i) - i;
        const double xi = xs[i], yi = ys[i], zi = zs[i];
        row[i] = 0;
        for (int j = i + 1; j < n; j++) {
            const double dx = xs[j] - xi, dy = ys[j] - yi, dz = zs[j] - zi;
            // The cast drops the value to single precision although the cell is a double, so a
            // stored value can differ slightly from what proximity_pair_distance returns for the
            // same pair.
            row[j] = (float)std::sqrt(dx * dx + dy * dy + dz * dz);
        }
    }
}

// Fills the upper triangle only, as the distance does not depend on the order of the pair. n must
// equal the current bead count: for indices beyond it proximity_pair_distance reads the matrix
// itself, which is being written here.
void fill_matrix(int kind, int n) {
    if (kind == kMapBeads) {
        fill_bead_distances(n);
        return;
    }
    double* m = proximity_matrix.data();
    for (int i = 0; i < n; i++) {
        size_t at = proximity_matrix_index(n, i, i);
        m[at++] = 0;
        for (int j = i + 1; j < n; j++) {
            const double d = proximity_pair_distance(kind, i, j);
            m[at++] = kind == kMapAngle ? d : (double)(float)d;
        }
    }
}

void redisplay_map_and_view() {
    redisplay_proximity_map();
    request_window_redisplay(kViewWindow);
}

// Measures the pair anew in full precision while its beads exist, instead of printing the rounded
// matrix value.
void print_picked_distance() {
    const int n = proximity_map_size;
    if (map_pick_x < 0 || map_pick_x >= n || map_pick_y < 0 || map_pick_y >= n) return;
    print_printf("distance between %s %d and %d is %f\n", proximity_kind_name(proximity_map_kind), map_pick_x,
                 map_pick_y, proximity_pair_distance(proximity_map_kind, map_pick_x, map_pick_y));
}

// The % operator keeps the sign of v, hence the second step: v = -1 with n = 10 gives -1, then 9.
// n must not be 0.
int wrapped(int v, int n) { return ((v % n) + n) % n; }

// Moves the pick to the cell of the nine around it (itself included) with the largest
// (or smallest) distance; the first of equal ones in x-major order wins, and the pick
// stays where no other cell is strictly better.
void move_to_extreme_neighbour(bool largest) {
    const int n = proximity_map_size;
    const int kind = proximity_map_kind;
    int best_x = map_pick_x, best_y = map_pick_y;
    // Starting from the picked cell itself means that a tie leaves the pick where it is.
    double best = proximity_pair_distance(kind, best_x, best_y);
    for (int dx = -1; dx <= 1; dx++) {
        for (int dy = -1; dy <= 1; dy++) {
            const int x = wrapped(map_pick_x + dx, n), y = wrapped(map_pick_y + dy, n);
            const double d = proximity_pair_distance(kind, x, y);
            if (largest ? d > best : d < best) best = d, best_x = x, best_y = y;
        }
    }
    // Written only after the loops, which use the pick as the fixed centre of the neighbourhood.
    map_pick_x = best_x;
    map_pick_y = best_y;
}

// The input handlers check this before they use the size as a modulus or as the upper bound of a
// clamp. More than 3 matches the four beads that compute_proximity_map requires.
bool matrix_exists() { return proximity_map_size > 3 && !proximity_matrix.empty(); }

// Brings the pick into the matrix (after a change of size by another route).
void keep_pick_inside() {
    const int n = proximity_map_size;
    map_pick_x = std::clamp(map_pick_x, 0, n - 1);
    map_pick_y = std::clamp(map_pick_y, 0, n - 1);
}

}  // namespace

const char* proximity_kind_name(int kind) { return kKindNames[proximity_kind_index(kind)]; }

int proximity_kind_index(int kind) {
    for (int k = 0; k < 4; k++)
        if (kind == 1 << k) return k;
    return 0;
}

// Indices beyond the current beads can still lie in an older, larger matrix; its stored value is
// then returned, whatever kind was asked for.
double proximity_pair_distance(int kind, int i, int j) {
    if (i < 0 || j < 0 || i >= model::bead_count || j >= model::bead_count)
        return proximity_matrix_value(i, j);
    if (i == j) return 0;
    switch (kind) {
        // Item i stands for the edge from bead i to the bead after it.
        case kMapEdges:
            return segment_segment_distance(
                model::bead_positions[i], model::bead_positions[model::bead_next[i]],
                model::bead_positions[j], model::bead_positions[model::bead_next[j]]);
        case kMapLattice: return lattice_distance(bead_difference(i, j));
        case kMapAngle: {
            // The weight is 1 - |cos| of the angle between the tangents: beads 10 apart give 5 at
            // 60 degrees, 10 at right angles and 0 when parallel or opposed. A zero tangent has a
            // dot product of 0 and leaves the distance unweighted.
            const Point ti = tangent_into(i), tj = tangent_into(j);
            // |cos| may pass 1 by a rounding: the distance stays at 0, not below
            return point_length(bead_difference(i, j)) * (1 - std::min(1.0, std::fabs(point_dot(ti, tj))));
        }
        default: return point_length(bead_difference(i, j));
    }
}

double proximity_matrix_value(int i, int j) {
    const int n = proximity_map_size;
    if (i < 0 || j < 0 || i >= n || j >= n || proximity_matrix.empty()) return 0;
    return proximity_matrix[proximity_matrix_index(n, i, j)];
}

void compute_proximity_map() {
    const int n = model::bead_count;
    if (n < 4) return;
    // A count equal to the limit is still computed. Above it the function returns before touching
    // the matrix, so the previous matrix, its size and the pick remain.
    if (n > map_bead_limit) {
        if (n != map_limit_reported_count) {
            map_limit_reported_count = n;
            report_message("!map: too many beads!");
            print_printf("only allowing %d but you have %d, use `map nbeads NEWMAX' to increase limit\n",
                         map_bead_limit, n);
        }
        return;
    }
    redisplay_proximity_map();
    if (n != proximity_map_size) {
        // Four beads need 10 cells, diagonal included. The cast comes first so that the product is
        // formed in size_t and cannot overflow an int.
        proximity_matrix.assign((size_t)n * (n + 1) / 2, 0.0);
        proximity_map_size = n;
        // A pick made for the old size could lie outside the new matrix.
        reset_proximity_pick();
    }
    // Runs even when the count is unchanged, since the beads may have moved or the kind may have
    // changed.
    fill_matrix(proximity_map_kind, n);
}

void refresh_proximity_map(int) { compute_proximity_map(); }

// ---------------------------------------------------------------------------
// Colours

namespace {

void hsv_colour(double h, double s, double v, double* r, double* g, double* b) {
    if (proximity_map_window.hsv) {
        proximity_map_window.hsv(r, g, b, h, s, v);
    } else {
        *r = *g = *b = std::clamp(v, 0.0, 1.0);
    }
}

void sine_colour(double h, double s, double v, double* r, double* g, double* b) {
    if (proximity_map_window.sine) {
        proximity_map_window.sine(r, g, b, h, s, v);
    } else {
        *r = *g = *b = std::clamp(v, 0.0, 1.0);
    }
}

}  // namespace

void proximity_map_colour(double v, double* r, double* g, double* b) {
    // Distances at or beyond the clamp distance share the end colour. With the defaults, a
    // distance of 5 gives x = 0.25, hue 64.5 and value 0.75 for the default function.
    const double x = std::min(1.0, v / map_clamp_distance);
    const double hue = map_hue_start + x * map_hue_range;
    switch (map_heatmap) {
        case 1: *r = *g = *b = 1 - x; return;
        case 2: sine_colour(hue, 1, 1 - x, r, g, b); return;
        case 3: {
            // Truncation puts a distance of 0.9 with step 0.2 into band 4, which with 9 steps is
            // 5/9 red and 4/9 blue. Band 0 is pure red, band 9 pure blue, and from band 10 on the
            // colour is black.
            const int k = (int)(v / map_band_step);
            const double N = map_band_count;
            if (k > map_band_count) {
                *r = *g = *b = 0;
            } else {
                *r = (N - k) / N, *g = 0, *b = k / N;
            }
            return;
        }
        case 4: {
            // Measures how far the distance is from the centre, on either side. With the defaults,
            // 8 gets full value, 9 gives w = 0.4, hue 103.2 and value 0.6, and anything 2.5 or
            // more away gets value 0.
            const double w = std::min(1.0, std::fabs(v - map_band_centre) / map_band_width);
            hsv_colour(map_hue_start + w * map_hue_range, 1, 1 - w, r, g, b);
            return;
        }
        default: hsv_colour(hue, 1, 1 - x, r, g, b); return;
    }
}

// ---------------------------------------------------------------------------
// View, window and pick

void reset_proximity_pick() {
    map_highlight = 0;
    map_pick_x = map_pick_y = 0;
    map_dragging = 0;
    map_drag_kind = 0;
}

void redisplay_proximity_map() {
    if (!proximity_map_window_open) return;
    if (proximity_map_window.post_redisplay) proximity_map_window.post_redisplay();
    if (map_on_top && proximity_map_window.raise) proximity_map_window.raise();
    make_window_current(kViewWindow);
}

// Only updates the state and does not call the close hook, as the window no longer exists at this
// point.
void proximity_map_window_closed() {
    proximity_map_window_open = 0;
    reset_proximity_pick();
}

void proximity_map_reshaped(int width, int height) {
    map_window_width = width;
    map_window_height = height;
    map_window_side = std::min(width, height);
}

void proximity_map_projection(int width, int height, double* x0, double* x1, double* y0, double* y1) {
    // The shorter side spans exactly 0 to 1 and the longer one is widened equally at both ends,
    // keeping the square centred and undistorted: 800 by 400 gives x from -0.5 to 1.5.
    const double a = height > 0 ? (double)width / height : 1.0;
    if (a >= 1) {
        *x0 = -(a - 1) / 2, *x1 = (a - 1) / 2 + 1, *y0 = 0, *y1 = 1;
    } else {
        *x0 = 0, *x1 = 1, *y0 = -(1 / a - 1) / 2, *y1 = (1 / a - 1) / 2 + 1;
    }
}

void proximity_map_unproject(double x, double y, double* map_x, double* map_y) {
    double x0, x1, y0, y1;
    // Avoids a division by zero before the first reshape.
    const int w = std::max(1, map_window_width), h = std::max(1, map_window_height);
    proximity_map_projection(w, h, &x0, &x1, &y0, &y1);
    // the unit square's coordinates of the point
    double u = x0 + x / w * (x1 - x0), v = y0 + y / h * (y1 - y0);
    // back through: scale 1/n, translate (offset + n/2), rotate, scale, translate -n/2
    const double n = proximity_map_size;
    // From here on the units are items, measured from the centre of the map. In a square window
    // with n = 100, scale 2 and no offset or turn, u = 0.75 becomes 25, then 12.5, and ends as
    // 62.5.
    u = u * n - (map_offset[0] + n / 2);
    v = v * n - (map_offset[1] + n / 2);
    const double a = -map_angle * M_PI / 180, c = std::cos(a), s = std::sin(a);
    const double ru = c * u - s * v, rv = s * u + c * v;
    // A scale of 0 has no inverse; every point then maps to the centre, n/2.
    const double k = map_scale != 0 ? 1 / map_scale : 0;
    *map_x = ru * k + n / 2;
    *map_y = rv * k + n / 2;
}

// ---------------------------------------------------------------------------
// Keys

void proximity_map_special_key(MapKey key) {
    if (!matrix_exists()) return;
    const int n = proximity_map_size;
    // Must come before the moves, which measure distances at the pick and its neighbours.
    keep_pick_inside();
    switch (key) {
        case MapKey::kLeft: map_pick_x = wrapped(map_pick_x - 1, n); break;
        case MapKey::kRight: map_pick_x = wrapped(map_pick_x + 1, n); break;
        case MapKey::kDown: map_pick_y = wrapped(map_pick_y - 1, n); break;
        case MapKey::kUp: map_pick_y = wrapped(map_pick_y + 1, n); break;
        case MapKey::kPageUp: move_to_extreme_neighbour(true); break;
        case MapKey::kPageDown: move_to_extreme_neighbour(false); break;
        // Leaves the pick in place but still highlights it and prints its distance, which is what
        // the space bar uses.
        case MapKey::kOther: break;
    }
    map_highlight = 1;
    redisplay_map_and_view();
    print_picked_distance();
}

bool proximity_map_key(unsigned char key) {
    switch (key) {
        case 27: return false;
        case 'm': {
            // Steps through 1, 2, 4, 8 and back to 1; the command is given the bit value.
            const int kind = 1 << ((proximity_kind_index(proximity_map_kind) + 1) % 4);
            execute_formatted_command("map mode %d", kind);
            return true;
        }
        case ' ':
            if (matrix_exists()) proximity_map_special_key(MapKey::kOther);
            return true;
        case '.':
        case '>':
            if (matrix_exists()) proximity_map_special_key(MapKey::kPageUp);
            return true;
        case ',':
        case '<':
            if (matrix_exists()) proximity_map_special_key(MapKey::kPageDown);
            return true;
        default: complain_about_stray_keypress(); return true;
    }
}

// ---------------------------------------------------------------------------
// Mouse

int proximity_map_drag_kind(MapButton button, int modifiers) {
    // Modifiers are compared as a whole, so Shift and Control together with the left button match
    // none of these and pick. The order settles mixed cases: the right button zooms even with
    // Control, and the middle button zooms with Shift.
    if (modifiers == kMapShift || button == MapButton::kRight) return kMapDragZoom;
    if (modifiers == kMapControl || button == MapButton::kMiddle) return kMapDragPan;
    if (modifiers == kMapAlt) return kMapDragTurn;
    return kMapDragPick;
}

void proximity_map_press(MapButton button, int modifiers, int x, int y) {
    map_dragging = 1;
    drag_start.x = x;
    drag_start.y = y;
    drag_start.angle = map_angle;
    drag_start.offset[0] = map_offset[0];
    drag_start.offset[1] = map_offset[1];
    drag_start.scale = map_scale;
    map_drag_kind = proximity_map_drag_kind(button, modifiers);
    // Has to follow the saving of the start values, which the motion reads. With no travel yet, a
    // zoom or pan leaves the view as it is, while a pick selects its cell at once and a turn snaps
    // to a step.
    proximity_map_motion(x, y);
}

void proximity_map_release() { map_dragging = 0; }

void proximity_map_motion(int x, int y) {
    if (!map_dragging || !matrix_exists()) return;
    const int n = proximity_map_size;
    switch (map_drag_kind) {
        // Every 102.2 pixels to the right double the scale and the same distance to the left
        // halves it, so the scale never changes sign.
        case kMapDragZoom: map_scale = drag_start.scale * std::pow(2.0, (x - drag_start.x) / 102.2); break;
        case kMapDragPan: {
            // Items per pixel, so that the map follows the pointer: with 200 items on a side of
            // 400 pixels, a 10 pixel drag shifts it by 5 items.
            const double k = map_window_side > 0 ? (double)n / map_window_side : 0;
            map_offset[0] = drag_start.offset[0] + (x - drag_start.x) * k;
            map_offset[1] = drag_start.offset[1] + (y - drag_start.y) * k;
            break;
        }
        case kMapDragTurn: {
            // One pixel is one degree, reduced to 0..359 and cut down to a multiple of 15. From 30
            // degrees, 20 pixels to the right give 3650, then 50, then 45. The second addition of
            // 360 covers long drags to the left that make the sum negative.
            const long turned = std::lround(x - drag_start.x + drag_start.angle + 3600);
            const int r = (int)(((turned % 360) + 360) % 360);
            map_angle = 15 * (r / 15);
            break;
        }
        default: {
            double mx, my;
            proximity_map_unproject(x, y, &mx, &my);
            // Clamping does not remove a NaN, and converting one to int is undefined.
            if (!std::isfinite(mx) || !std::isfinite(my)) mx = my = 0;
            // a point far outside truncates to a huge value: limit it first
            map_pick_x = (int)std::clamp(mx, 0.0, (double)(n - 1));
            map_pick_y = (int)std::clamp(my, 0.0, (double)(n - 1));
            map_highlight = 1;
            if (prm::Debug) std::fprintf(stderr, "%d %d %f %f\n", x, y, mx, my);
            break;
        }
    }
    redisplay_map_and_view();
    request_window_redisplay(kPanelWindow);
}
