// The hedgehog generator: n/2 random unit vectors and their negatives, shuffled, laid
// end to end; they sum to zero, so the polygon closes. An odd n fails.
#include <cmath>
#include <utility>
#include <vector>

#include "links/plugin_interface.h"

extern "C" bool genHH(int n, PluginPoint* positions, double (*uniform)()) {
    if (n < 2 || n % 2) return false;
    std::vector<PluginPoint> edges;
    for (int k = 0; k < n / 2; k++) {
        const double z = 2 * uniform() - 1, phi = 2 * M_PI * uniform();
        const double r = std::sqrt(1 - z * z);
        const PluginPoint v{r * std::cos(phi), r * std::sin(phi), z};
        edges.push_back(v);
        edges.push_back({-v.x, -v.y, -v.z});
    }
    for (int k = n - 1; k > 0; k--) std::swap(edges[k], edges[(int)(uniform() * (k + 1)) % (k + 1)]);
    PluginPoint p{0, 0, 0};
    for (int k = 0; k < n; k++) {
        positions[k] = p;
        p = {p.x + edges[k].x, p.y + edges[k].y, p.z + edges[k].z};
    }
    return true;
}
