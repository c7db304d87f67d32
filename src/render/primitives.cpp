#include "render/primitives.h"

#include <GL/freeglut.h>

#include <cmath>

#include "core/runtime.h"

unsigned int material_display_lists[kMaterialListCount] = {};

void call_display_list(int index) {
    if (!graphics_on || index < 0 || index >= kMaterialListCount) return;
    if (material_display_lists[index]) glCallList(material_display_lists[index]);
}

// Sides of the cylinders' cross-section.
constexpr int kCylinderSides = 12;

void draw_cylinder_between(const Point& p, const Point& q, double radius) {
    if (!graphics_on || points_equal(p, q)) return;
    Point axis, u, v, helper;
    point_subtract(axis, q, p);
    point_unit(axis, axis);
    // a frame (u, v) across the axis: start from the coordinate axis least parallel to it
    helper = std::fabs(axis.x) < 0.9 ? x_axis : y_axis;
    point_cross(u, axis, helper);
    point_unit(u, u);
    point_cross(v, axis, u);
    glBegin(GL_QUADS);
    for (int k = 0; k < kCylinderSides; k++) {
        const double a0 = 2 * M_PI * k / kCylinderSides, a1 = 2 * M_PI * (k + 1) / kCylinderSides;
        const Point n0{std::cos(a0) * u.x + std::sin(a0) * v.x, std::cos(a0) * u.y + std::sin(a0) * v.y,
                       std::cos(a0) * u.z + std::sin(a0) * v.z};
        const Point n1{std::cos(a1) * u.x + std::sin(a1) * v.x, std::cos(a1) * u.y + std::sin(a1) * v.y,
                       std::cos(a1) * u.z + std::sin(a1) * v.z};
        glNormal3d(n0.x, n0.y, n0.z);
        glVertex3d(p.x + radius * n0.x, p.y + radius * n0.y, p.z + radius * n0.z);
        glVertex3d(q.x + radius * n0.x, q.y + radius * n0.y, q.z + radius * n0.z);
        glNormal3d(n1.x, n1.y, n1.z);
        glVertex3d(q.x + radius * n1.x, q.y + radius * n1.y, q.z + radius * n1.z);
        glVertex3d(p.x + radius * n1.x, p.y + radius * n1.y, p.z + radius * n1.z);
    }
    glEnd();
}

void draw_bead_sphere(const Point& centre, double radius) {
    if (!graphics_on) return;
    glPushMatrix();
    glTranslated(centre.x, centre.y, centre.z);
    glutSolidSphere(radius, 16, 12);
    glPopMatrix();
}
