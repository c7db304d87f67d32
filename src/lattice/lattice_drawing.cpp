/*
 * Draws the occupied and empty sites of the display region as OpenGL points, each kind switched by
 * its own bit of bfacf_show_flags. The region is in knot coordinates; adding the origin gives the
 * stored site, and a region that leaves the lattice draws nothing.
 */
#include "lattice/lattice_drawing.h"

#include <GL/gl.h>

#include "lattice/bfacf_front.h"
#include "lattice/bfacf_panel.h"

using namespace lattice;

namespace {

bool inside(int coordinate, int size) { return coordinate >= 0 && coordinate < size; }

bool site_inside(IntPoint p) {
    return inside(p.x, lattice_size_x) && inside(p.y, lattice_size_y) && inside(p.z, lattice_size_z);
}

// Issues only a colour and vertices, so it has to be called between glBegin and glEnd.
void draw_sites(const CubicLatticeKnot& knot, const Point& colour, unsigned char value) {
    glColor3d(colour.x, colour.y, colour.z);
    visit_display_sites(knot, lattice_display_min, lattice_display_max, value,
                        [](int x, int y, int z) { glVertex3i(x, y, z); });
}

}  // namespace

bool lattice::display_region_inside_lattice(const CubicLatticeKnot& knot, IntPoint low, IntPoint high) {
    return site_inside(point_plus(low, knot.origin)) && site_inside(point_plus(high, knot.origin));
}

void lattice::draw_bfacf_site_points() {
    if (!clkp || !clkp->occupancy) return;
    const CubicLatticeKnot& knot = *clkp;
    if (!display_region_inside_lattice(knot, lattice_display_min, lattice_display_max)) return;
    // plain colours: the points are markers, not lit surfaces
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glBegin(GL_POINTS);
    // Bytes are matched exactly, 1 for occupied and 0 for empty.
    if (bfacf_show_flags & 2) draw_sites(knot, lattice_occupied_colour, 1);
    if (bfacf_show_flags & 4) draw_sites(knot, lattice_empty_colour, 0);
    glEnd();
    glPopAttrib();
}
