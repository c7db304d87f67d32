// The utility sphere as the view draws it: its kind (a lit solid, latitude and
// longitude lines, or the wire frame of a subdivided icosahedron), the settings of each
// kind, the drawers and the `sphere` command. Its centre and radius live with the
// physics (physics/utility_sphere.h), which reads them too.
#pragma once

#include "core/commands.h"
#include "model/vector.h"
#include "physics/utility_sphere.h"

// The bit of the show mask (specials.h) that shows the sphere.
constexpr int kShowUtilitySphere = 0x400;

namespace render {
// 1 luxo (solid), 2 cheapo (latitude and longitude lines), 4 icos (wire icosahedron).
extern int utility_sphere_kind;
// Subdivision depth of the icos and luxo spheres, 0..7.
extern int utility_sphere_refine;
// The cheapo sphere: colatitude circles, meridians, first colatitude (degrees).
extern int sphere_colatitudes;
extern int sphere_longitudes;
extern double sphere_colatitude_start;
// The drawers in use: a unit sphere at the origin (the caller translates and scales).
extern void (*utility_sphere_wire_drawer)();
extern void (*utility_sphere_solid_drawer)();
// The `sphere` bit as the control panel shows it.
extern int utility_sphere_shown;
// The next icos build also writes its triangles to "__icos-tmp.txt".
extern int eobj_dump_pending;
// Colour of the wire spheres (0xAABBGGRR).
extern unsigned int colus;
}  // namespace render

// The `sphere` command: on | off | toggle | cheapo [NLAT [NLON [START]]] | icos [N] |
// luxo [N] | reset | colour COLOUR [ALPHA] | eobj | R | X Y [Z] | R X Y Z.
void utility_sphere_command(const CommandArgs& args);
// Centre (0, 0, 0), radius 6, refine 2, the cheapo grid 9 / 20 / 10, cheapo wire and
// luxo solid drawers; the lists whose parameters changed are rebuilt at the next draw.
void reset_utility_sphere_defaults();
void draw_cheapo_sphere();
void draw_icos_sphere();
void draw_luxo_sphere();
// Latitude circles and meridians of the unit sphere (angles in degrees; colatitude t
// and longitude f give (cos f sin t, sin f sin t, cos t)): nlon strips through nlat
// points, then nlat loops through nlon points.
void draw_sphere_grid(int nlat, int nlon, double lat0, double dlat, double lon0, double dlon);
// Squared distance to the centre below the radius squared.
bool is_inside_utility_sphere(const Point& p);
// The panel's callbacks: the show-mask check boxes copy the `sphere` bit, the group's
// own controls apply the show flag, the kind and the refine value.
void sync_utility_sphere_flag(int new_value, int* old_value);
void apply_utility_sphere_panel();
namespace render {
// The panel's kind and refine (the values apply_utility_sphere_panel compares).
extern int utility_sphere_panel_kind;
extern int utility_sphere_panel_refine;
}  // namespace render

// Enters the `sphere` command into the command table.
void register_utility_sphere_commands();
