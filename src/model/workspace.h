// The knot workspace: process-wide knot values beside the current link, with developer
// operations on them (the `copy` command), and the medial-axis tracer.
//
// workspace_knot is loaded from and sent to the current link, reordered, cut and
// respaced; its first filament is the boundary of the tracing operations. The tracer
// grows medial_axis through the interior of a closed planar boundary in steps of 0.2,
// always towards the point farthest from the boundary and from its own path.
#pragma once

#include <vector>

#include "core/commands.h"
#include "model/knot.h"

namespace model {
extern Knot workspace_knot;
// The traced axis; named "medial axis".
extern Filament medial_axis;
// 1 while the tracer prints its progress; 1 from the first completed trace (`copy A`) on.
extern unsigned char axis_chatty;
// Drawing values of draw_workspace (render/workspace_drawing.h): material display lists and radii of the edge
// cylinders and vertex spheres.
extern int workspace_edge_material;
extern double workspace_edge_radius;
extern int workspace_vertex_material;
extern double workspace_vertex_radius;
}  // namespace model
void set_workspace_style(int edge_material, double edge_radius, int vertex_material, double vertex_radius);
namespace model {
// Knots of the builder operations and of add_component_point.
extern Knot builder_knot;
extern Knot added_component_knot;
// The number after "Knot #" in the name of the next link add_component_point begins.
extern int knot_counter;
}  // namespace model

// Successful steps after which a trace stops: the tracer has no other bound when every
// step finds a way on.
constexpr int kMaxTraceSteps = 1024;

// The one-letter operations of `copy` (the first character of the word selects one).
void run_workspace_operation(const char* word);

// medial_axis becomes a new empty filament named "medial axis".
void reset_medial_axis();
// One search of the tracer from the current point: the best of 360 points at 0.2 around
// it that lie inside the boundary. False when none lies inside, and (with a previous
// point) when a direction is degenerate or, with stop set, the path turns by more than
// 102.2 degrees.
bool best_axis_step(const Filament& boundary, Point& best, const Point& current, const Point& previous,
                    bool has_previous, bool stop);
// One step at the end (or the start) of the axis; false, with the axis unchanged, when
// the search fails or the boundary has no edges.
bool medial_axis_step(const Filament& boundary, bool at_end, bool stop);
// Four steps at the end, then drops the first two edges (which begin on the boundary).
void start_medial_axis(const Filament& boundary);
// Steps at the end until one fails, then at the start until one fails; stops after
// kMaxTraceSteps successful steps with a message. Returns the number of successful steps.
int trace_medial_axis(const Filament& boundary);
void report_workspace_sanity();
void print_axis_distances();

// What draw_filament (render/workspace_drawing.h) draws for a filament: one cylinder
// per edge, and spheres.
struct WorkspacePrimitive {
    bool sphere;  // else a cylinder from a to b
    Point a, b;
};
std::vector<WorkspacePrimitive> filament_primitives(const Filament& f);

// Builds a link with one component added, point by point: flags 1 begins (the current
// components are read into added_component_knot), 2 adds a point, 4 finishes and loads
// the knot as the current link, 12 finishes and closes the new component.
void add_component_point(const Point& p, int flags);
void clear_builder_knot();
void builder_add_filament(const std::vector<Point>& points, bool close);
void builder_knot_to_scene();

// Edge and point tests of the workspace, bound to no command.
bool edge_near_yz_plane(const Edge& e);
bool point_near_z_axis(const Point& p);
bool edge_near_z_axis(const Edge& e);

DECLARE_COMMAND_HANDLER(copy_command);
DECLARE_COMMAND_HANDLER(ijoin_command);
DECLARE_COMMAND_HANDLER(iquery_command);
