// Worms: chains of straight segments given by a start point and, per segment, a length
// and three turning angles. The beads of a worm are generated from its angles.
#pragma once

#include <cstdint>

#include "core/random.h"
#include "dna/dna.h"  // free_all_worms
#include "model/vector.h"

namespace dna {

// One segment of a worm. start, u, v, w and bead_index are written by the embedding;
// w is the segment's direction, and bead_index (the segment's start bead) is its ID.
struct WormSegment {
    WormSegment* next = nullptr;
    Point start;
    double length = 0;
    Point u, v, w;
    double theta = 0, phi = 0, tau = 0;  // radians
    int32_t bead_index = 0;
};

struct Worm {
    Worm* prev = nullptr;
    Worm* next = nullptr;
    Point start;
    WormSegment* segments = nullptr;
    int32_t count = 0;
    int32_t number = 0;  // its place in the list when created, from 0
};

// A mean and a spread of the normal draws of new worms (angles in degrees).
struct WormDraw {
    double mean;
    double spread;
};

extern Worm* worm_head;
extern Worm* worm_tail;
// Set when a worm is created, cleared when the list is freed.
extern int has_worms;
extern WormDraw worm_count_draw, worm_length_draw, worm_theta_draw, worm_phi_draw, worm_tau_draw;

constexpr int kMaxWormSegments = 2000000000;
// The most segments a worm is given memory for (about 1.4 GB of segments).
constexpr int kMaxWormSegmentsHeld = 10000000;
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kRadiansToDegrees = 57.29577951308232;

}  // namespace dna

// The rotation of one segment: the transpose of Rx(theta) Ry(phi) Rz(tau).
void worm_update_matrix(Matrix3& a, double theta, double phi, double tau);
// Appends a worm at the tail with the start point; a count of 0 or less is drawn. The
// segments' lengths and angles are drawn in order. With rebuild the bead store is then
// replaced by every worm. Null (after a report) when the segments cannot be allocated.
dna::Worm* create_worm(const Point& start, bool rebuild, int count);
// Appends the worm to the bead store as one open component; false (after a report)
// when there is no room or a frame is not orthonormal.
bool embed_worm(dna::Worm& worm);
// Empties the bead store and embeds every worm in list order; posts a redisplay.
void rebuild_worm_beads();
// The first segment whose start bead is the key, over the worms in order; null for none.
dna::WormSegment* worm_find_segment(int bead);
// True while worms exist.
bool worms_present();
// Fits theta, phi and tau of every segment to the segments' frames (u, v, w).
void worm_uvw_to_angles(dna::Worm& worm);
// Replaces the worms by one worm per component of the current link, its beads
// regenerated from the fitted angles.
void worm_use_current();
// Sets the angles (radians) of the segment keyed first and of each following segment of
// its worm while its key is at most last (only the first when last < first); with
// whole_worm every segment from the first to the end of its chain. False when no
// segment has the key (after a report).
bool worm_set_angles(int first, int last, bool whole_worm, double theta, double phi, double tau);
// The three lines of every segment's frame, for the worms element of the specials.
void render_worms();
// Hands the worm segments to the mouse editing's pivot tool.
void install_worm_pivot_services();
