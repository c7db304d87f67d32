/*
 * Cuts the chosen faces of a box into square cells, links the cells along their common edges and
 * passes the design on as a mesh stream. build_celtic_box_stream checks the sizes and the cell
 * count, has add_celtic_face_cells append each face to one list, then calls identify_cells on the
 * whole list. The linking depends on two things made earlier: indices equal to list positions, and
 * corners that go round every face in the same sense.
 */
#include "celtic/box.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "celtic/cells.h"
#include "celtic/section.h"
#include "core/output.h"

namespace {

// The bit selects the face in the mask; rows and columns are indices into the sizes array of
// build_celtic_box_stream.
struct Face {
    int bit;
    // p0 .. p3 as multiples of (a, b, c)
    int p[4][3];
    // rows and columns as products of the half sizes: 0 a, 1 b, 2 c
    int rows, columns;
};

// The corners go round each face counterclockwise as seen from outside. Faces that meet therefore
// run their common edge in opposite directions, which identify_cells relies on; a face listed the
// other way round would not be linked to its neighbours.
constexpr Face kFaces[] = {
    {16, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}, 1, 0},
    {32, {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}, 0, 1},
    {1, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}, 2, 1},
    {2, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}, 1, 2},
    {4, {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}, 0, 2},
    {8, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, 2, 0},
};

Point lerp(const Point& p, const Point& q, float t) {
    return {(1 - t) * p.x + t * q.x, (1 - t) * p.y + t * q.y, (1 - t) * p.z + t * q.z};
}

}  // namespace

void add_celtic_face_cells(const Point (&p)[4], int rows, int columns, std::vector<CelticCell>& out) {
    for (int i = 0; i < rows; i++) {
        const float e = static_cast<float>(i) / static_cast<float>(rows);
        const float f = static_cast<float>(i + 1) / static_cast<float>(rows);
        const Point q = lerp(p[3], p[0], e), r = lerp(p[3], p[0], f);
        const Point s = lerp(p[2], p[1], e), u = lerp(p[2], p[1], f);
        for (int k = 0; k < columns; k++) {
            const float h = static_cast<float>(k) / static_cast<float>(columns);
            const float l = static_cast<float>(k + 1) / static_cast<float>(columns);
            CelticCell cell;
            cell.corners = {lerp(r, u, h), lerp(r, u, l), lerp(q, s, l), lerp(q, s, h)};
            // Taken before the push, so it equals the cell's position in the list, also when the
            // list already holds other faces.
            cell.index = static_cast<int>(out.size());
            out.push_back(cell);
        }
    }
}

namespace {

// Corners closer than 0.01 in every coordinate are one point: keys on a grid of that
// size (the corners lie far from its cell boundaries, on multiples of 2).
struct EdgeKey {
    std::array<int64_t, 6> k;
    bool operator==(const EdgeKey&) const = default;
};
struct EdgeHash {
    size_t operator()(const EdgeKey& e) const {
        size_t h = 1469598103934665603ull;
        for (int64_t v : e.k) h = (h ^ static_cast<size_t>(v)) * 1099511628211ull;
        return h;
    }
};
EdgeKey edge_key(const Point& from, const Point& to) {
    // The rounding absorbs small float errors: 1.999 and 2.001 both become 200.
    auto r = [](double v) { return static_cast<int64_t>(std::llround(v * 100)); };
    return {{r(from.x), r(from.y), r(from.z), r(to.x), r(to.y), r(to.z)}};
}

// Links every two cells that run an edge in opposite directions, through a hash of the
// edges' end points in place of comparing every pair of cells.
void identify_cells(std::vector<CelticCell>& cells) {
    std::unordered_map<EdgeKey, std::pair<int, int>, EdgeHash> edges;
    edges.reserve(cells.size() * 4);
    for (CelticCell& a : cells) {
        for (size_t k = 0; k < 4; k++) {
            const Point& from = a.corners[k];
            const Point& to = a.corners[(k + 1) % 4];
            // Looks for the reversed edge stored by an earlier step and writes both sides of the
            // link at once. An edge with no partner, as on the rim of an open box, gets no link.
            auto it = edges.find(edge_key(to, from));
            if (it != edges.end()) {
                CelticCell& b = cells[static_cast<size_t>(it->second.first)];
                const int m = it->second.second;
                a.neighbours[k] = b.index;
                a.shared_edge[k] = static_cast<int8_t>(m);
                b.neighbours[static_cast<size_t>(m)] = a.index;
                b.shared_edge[static_cast<size_t>(m)] = static_cast<int8_t>(k);
            }
            edges[edge_key(from, to)] = {a.index, static_cast<int>(k)};
        }
    }
}

}  // namespace

std::string build_celtic_box_stream(int a, int b, int c, int mask) {
    if (a <= 0 || b <= 0 || c <= 0 || mask == 0) {
        report_message("!Hideous values for parameters.");
        return encode_mesh_stream(CelticDesign{});
    }
    const int sizes[3] = {a, b, c};
    // Counted before a cell is made, in long long because a product such as 50000 x 50000
    // overflows int. Sizes 1, 2, 3 with every face give 2 x (2 + 3 + 6) = 22.
    long long count = 0;
    for (const Face& face : kFaces)
        if (mask & face.bit) count += static_cast<long long>(sizes[face.rows]) * sizes[face.columns];
    if (count > kMostBuiltCells) {
        report_message("!Hideous values for parameters.");
        return encode_mesh_stream(CelticDesign{});
    }
    const float half[3] = {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c)};
    CelticDesign box;
    for (const Face& face : kFaces) {
        if (!(mask & face.bit)) continue;
        Point p[4];
        for (int k = 0; k < 4; k++)
            p[k] = {face.p[k][0] * half[0], face.p[k][1] * half[1], face.p[k][2] * half[2]};
        add_celtic_face_cells(p, sizes[face.rows], sizes[face.columns], box.cells);
    }
    // Linking waits for the last face, because cells of different faces share edges too.
    identify_cells(box.cells);
    print_printf("number of cells is %d\n", static_cast<int>(box.cells.size()));
    return encode_mesh_stream(box);
}

// 63 is 1 + 2 + 4 + 8 + 16 + 32, the six face bits together; build_celtic_box_stream itself
// refuses a mask of 0.
bool build_celtic_box(int a, int b, int c, int mask) {
    // An empty box still goes to the reader, which refuses its count.
    return read_mesh_stream(build_celtic_box_stream(a, b, c, mask <= 0 ? 63 : mask));
}
