#include "celtic/star.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "celtic/box.h"
#include "celtic/cells.h"
#include "celtic/section.h"
#include "core/output.h"

namespace {

// Two corners are one point when every coordinate differs by at most this much.
constexpr double kSamePoint = 0.01;

bool same(const Point& a, const Point& b) {
    return std::abs(a.x - b.x) <= kSamePoint && std::abs(a.y - b.y) <= kSamePoint &&
           std::abs(a.z - b.z) <= kSamePoint;
}

// Links the two cells across every edge they run in opposite directions. The star's
// corners lie anywhere, so every pair of cells is compared (a star has few cells).
void identify_cells(CelticCell& a, CelticCell& b) {
    for (size_t k = 0; k < 4; k++) {
        for (size_t m = 0; m < 4; m++) {
            if (same(a.corners[k], b.corners[(m + 1) % 4]) && same(a.corners[(k + 1) % 4], b.corners[m])) {
                a.neighbours[k] = b.index;
                a.shared_edge[k] = static_cast<int8_t>(m);
                b.neighbours[m] = a.index;
                b.shared_edge[m] = static_cast<int8_t>(k);
            }
        }
    }
}

Point at_angle(float radius, float angle) { return {radius * std::cos(angle), radius * std::sin(angle), 0}; }

}  // namespace

std::string build_celtic_star_stream(int sectors, int size, double scale, double phi0) {
    if (sectors < 3 || size < 1 || !(scale > 0)) {
        report_message("!bad value for parameter");
        return {};
    }
    CelticDesign star;
    const float radius = static_cast<float>(size * scale);
    const float step = 2 * static_cast<float>(M_PI) / static_cast<float>(sectors);
    for (int k = 0; k < sectors; k++) {
        const float phi = static_cast<float>(phi0) + static_cast<float>(k) * step;
        const Point p[4] = {Point{0, 0, 0}, at_angle(radius / 2, phi - step / 2), at_angle(radius, phi),
                            at_angle(radius / 2, phi + step / 2)};
        add_celtic_face_cells(p, size, size, star.cells);
    }
    for (size_t i = 0; i < star.cells.size(); i++)
        for (size_t j = i + 1; j < star.cells.size(); j++) identify_cells(star.cells[i], star.cells[j]);
    print_printf("number of cells is %d\n", static_cast<int>(star.cells.size()));
    return encode_mesh_stream(star);
}

bool build_celtic_star(int sectors, int size, double scale, double phi0) {
    const std::string stream = build_celtic_star_stream(sectors, size, scale, phi0);
    return !stream.empty() && read_mesh_stream(stream);
}
