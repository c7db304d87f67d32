// Start polygons of the catalogue entries: from a PD code to a closed bead polygon whose view
// along z is the code's diagram.
#pragma once

#include <string>
#include <vector>

#include "catalogue_table.h"

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// One pass of a component through a crossing.
struct Passage {
    int crossing = 0;
    int in_edge = 0;   // label of the edge that enters the crossing
    int out_edge = 0;  // label of the edge that leaves it
    bool over = false;
};

struct DiagramComponent {
    int first_edge = 0;  // labels first_edge..last_edge, increasing along the orientation
    int last_edge = 0;
    std::vector<Passage> passages;  // passages[i]: at the head of edge first_edge + i
};

// A corner of a face: the face leaves `crossing` along the edge at `slot` (0..3 for a, b, c, d).
struct FaceCorner {
    int crossing = 0;
    int slot = 0;
    int edge = 0;
};

struct Diagram {
    int crossings = 0;
    std::vector<PdCrossing> pd;
    std::vector<int> edge_component;  // by label (index 0 unused)
    std::vector<int> edge_tail;       // crossing the edge leaves
    std::vector<int> edge_head;       // crossing the edge enters
    std::vector<int> sign;            // per crossing: +1 or -1
    std::vector<DiagramComponent> components;
    std::vector<std::vector<FaceCorner>> faces;
};

// Components, directions, signs and faces of a PD code. False with a message when the code is not
// a connected planar diagram (loop edges and faces meeting a crossing twice are refused as well).
bool analyse_pd_code(const std::vector<PdCrossing>& pd, Diagram& out, std::string& error);

// The straight-line drawing of the diagram's triangulation: points 0..n-1 are the crossings,
// n..3n-1 the edge points (label e at n + e - 1), then the centres of all faces but the outer one,
// then the fixed ring around the outer face.
struct TutteDrawing {
    std::vector<double> x, y;
    std::vector<std::vector<int>> neighbours;
    std::vector<bool> fixed;
    int outer_face = 0;
};

bool tutte_drawing(const Diagram& diagram, TutteDrawing& out, std::string& error);

struct StartPolygon {
    std::vector<std::vector<Vec3>> components;
    std::vector<Vec3> crossing_points;  // per crossing, its point in the plane (z = 0)
    double spacing = 0;                 // the bead spacing the plane was scaled for
};

constexpr double kBeadSpacing = 1.2;
constexpr int kMinimumComponentBeads = 16;

// The bead count of an entry with n crossings.
inline int catalogue_bead_count(int crossings) { return 40 + 12 * crossings; }

// The start polygon of a diagram (at least one crossing).
bool build_start_polygon(const Diagram& diagram, const TutteDrawing& drawing, StartPolygon& out,
                         std::string& error);

// k round circles of 80 beads and radius 8.25 in the xy plane, centres 20 apart along x.
StartPolygon unlink_polygon(int components);

// The whole of stage 1 for one entry.
bool entry_start_polygon(const CatalogueEntry& entry, StartPolygon& out, std::string& error);

// Plain coordinates: one "%.15g %.15g %.15g" line per bead, an empty line between components.
std::string plain_coordinates(const StartPolygon& polygon);
