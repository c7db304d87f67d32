/*
 * Finds all shortest paths between two slots by searching breadth-first from each end and adding
 * the two distances of every node. A node lies on a shortest path when its sum equals the distance
 * between the ends. The matrix and the last error text are shared by the whole file, and reporting
 * an error through distance_engine_error also drops the matrix. The matrix therefore has to be
 * loaded again after such an error, and a reference to it must not be used any more.
 */
#include "tangles/distance_engine.h"

#include <cstdlib>

#include "core/output.h"
#include "tangles/lzwe_file.h"

namespace {

std::string engine_error;
std::optional<DistanceMatrix> matrix;

// The search's queue: first-in first-out through the nodes' queue links.
struct NodeQueue {
    GraphNode* first = nullptr;
    GraphNode* last = nullptr;
    void push(GraphNode* n) {
        n->queue_link = nullptr;
        if (last)
            last->queue_link = n;
        else
            first = n;
        last = n;
    }
    // Popping sets the visited flag, which is how the start node gets marked; search_from flags
    // the others before it pushes them.
    GraphNode* pop() {
        GraphNode* n = first;
        if (!n) return nullptr;
        first = n->queue_link;
        if (!first) last = nullptr;
        n->queue_link = nullptr;
        n->flag = 1;
        return n;
    }
};

// Breadth-first distances from start; false (error set) when the search runs away.
bool search_from(std::vector<GraphNode>& nodes, const DistanceMatrix& m, int start, const char* loop_error) {
    const int size = int(nodes.size());
    NodeQueue queue;
    nodes[size_t(start)].distance = 0;
    queue.push(&nodes[size_t(start)]);
    long long taken = 0;
    while (GraphNode* node = queue.pop()) {
        // Nodes are flagged before they are queued, so each is taken at most once and this limit
        // is only a backstop.
        if (++taken - 1 > (long long)size * size) {
            distance_engine_error(loop_error);
            return false;
        }
        for (int k = 0; k < size; ++k) {
            GraphNode& next = nodes[size_t(k)];
            // Flagged nodes are skipped, so the first distance a node receives is its shortest.
            if (k == node->slot || next.flag || !next.rational || !m.at(node->slot, k)) continue;
            next.parent = node;
            next.distance = node->distance + 1;
            next.flag = 1;
            queue.push(&next);
        }
    }
    return true;
}

void echo_flush(FILE* script) {
    if (!script) return;
    // Flushed at once, so the line leaves the buffer before the search that follows.
    std::fputs("echo -f\n", script);
    std::fflush(script);
}

}  // namespace

const std::string& distance_engine_error_text() { return engine_error; }
void clear_distance_engine_error() { engine_error.clear(); }

// Callers may have been given the matrix by reference, so they return right after this call
// without reading it again.
void distance_engine_error(const std::string& text) {
    engine_error = text;
    matrix.reset();
}

const DistanceMatrix* loaded_distance_matrix() { return matrix ? &*matrix : nullptr; }

void set_distance_matrix_bits(const std::vector<uint8_t>& bits) {
    DistanceMatrix m;
    m.size = kRationalKnotSlots;
    // Entry i is bit i % 8 of byte i / 8, so entry 10 is bit 2 of byte 1. Entries beyond the end
    // of a short vector stay 0.
    m.entries.assign(size_t(m.size) * size_t(m.size), 0);
    for (size_t i = 0; i < m.entries.size() && i / 8 < bits.size(); ++i)
        m.entries[i] = (bits[i / 8] >> (i % 8)) & 1;
    matrix = std::move(m);
}

bool unpack_distance_matrix(const std::string& path) {
    const auto bytes = read_lzwe_file(path, true);
    if (!bytes) {
        matrix.reset();
        return false;
    }
    // A failed load also discards any matrix loaded before, so stale data is never used in its
    // place.
    if (int(bytes->size()) != kDistanceMatrixBytes) {
        report_formatted("!oh no! %d != %d!!\n", int(bytes->size()), kDistanceMatrixBytes);
        matrix.reset();
        return false;
    }
    set_distance_matrix_bits(*bytes);
    return true;
}

std::optional<ShortestPaths> shortest_path_graph(const DistanceMatrix& m, const RationalKnotTable& table,
                                                 int a, int b, FILE* script, bool debug, int most_knots) {
    const int size = m.size;
    ShortestPaths result;
    std::vector<GraphNode>& nodes = result.nodes;
    nodes.resize(size_t(size));
    for (int k = 0; k < size; ++k) {
        GraphNode& n = nodes[size_t(k)];
        n.slot = k;
        n.p = table.numerators[size_t(k)];
        n.q = table.denominators[size_t(k)];
        n.rational = is_rational_slot(table, k);
    }
    // Both ends are checked before they index the nodes; an index out of range is reported as 0/0.
    for (int end : {a, b}) {
        if (end < 0 || end >= size || !nodes[size_t(end)].rational) {
            char text[128];
            const int p = end >= 0 && end < size ? nodes[size_t(end)].p : 0;
            const int q = end >= 0 && end < size ? nodes[size_t(end)].q : 0;
            std::snprintf(text, sizeof text, "Knot %d/%d with index %d is non-rational!", p, q, end);
            distance_engine_error(text);
            return std::nullopt;
        }
    }
    echo_flush(script);
    if (!search_from(nodes, m, a, "knotA: Infinite loop?")) return std::nullopt;
    // Saves the first distances and clears the search fields for the second run. Slots with a zero
    // numerator or denominator start out flagged, which keeps them out of it.
    for (GraphNode& n : nodes) {
        n.distance_from_first = n.distance;
        n.distance = 0;
        n.parent = n.queue_link = nullptr;
        n.flag = (n.p == 0 || n.q == 0) ? 1 : 0;
    }
    echo_flush(script);
    if (!search_from(nodes, m, b, "knotB: Infinite loop?")) return std::nullopt;
    // With the path a, x, b the distances from a are 0, 1, 2 and from b 2, 1, 0, so every sum is
    // 2. The flag is cleared because from here on it means "on a shortest path".
    for (GraphNode& n : nodes) {
        n.distance_from_second = n.distance;
        n.distance = n.distance_from_first + n.distance_from_second;
        n.flag = 0;
    }
    const GraphNode &na = nodes[size_t(a)], &nb = nodes[size_t(b)];
    if (debug && script)
        std::fprintf(script, "echo \"distances are %d/%d: %d %d %d   %d/%d: %d %d %d\"\n", na.p, na.q,
                     na.distance_from_first, na.distance_from_second, na.distance, nb.p, nb.q,
                     nb.distance_from_first, nb.distance_from_second, nb.distance);
    echo_flush(script);
    const int d = na.distance;
    // One sum holds the distance from b to a, the other from a to b; they agree when the matrix is
    // symmetric.
    if (nb.distance != d) {
        distance_engine_error("Distances don't match!");
        return std::nullopt;
    }
    result.distance = d;
    result.path.assign(size_t(size) * size_t(size), 0);
    if (d > 0) {
        for (int e = 0; e < size; ++e) {
            GraphNode& ne = nodes[size_t(e)];
            if (!ne.rational || ne.distance != d) continue;
            for (int h = e + 1; h < size; ++h) {
                GraphNode& nh = nodes[size_t(h)];
                // Two knots on shortest paths may be neighbours at equal depth, say x and y both 1
                // from a; the edge between them is on no shortest path, hence the required
                // difference of 1.
                if (!nh.rational || nh.distance != d || !m.at(h, e) ||
                    std::abs(nh.distance_from_first - ne.distance_from_first) != 1)
                    continue;
                result.path[size_t(e) + size_t(size) * size_t(h)] = 1;
                result.path[size_t(h) + size_t(size) * size_t(e)] = 1;
                ne.flag = nh.flag = 1;
            }
        }
    } else {
        // the second knot was not reached: the sums of the unreached knots are 0 too
        for (const GraphNode& n : nodes)
            if (n.rational && n.distance == 0) {
                distance_engine_error("non rat r found");
                return std::nullopt;
            }
    }
    // Flags are 0 or 1, so their sum counts the marked knots; ends at distance 1 give 2.
    for (const GraphNode& n : nodes) result.knot_count += n.flag;
    if (most_knots > 0 && result.knot_count > most_knots) {
        char text[96];
        std::snprintf(text, sizeof text, "Graph is excessively large with %d knots!", result.knot_count);
        distance_engine_error(text);
        return std::nullopt;
    }
    return result;
}

// Adds up the quotients of Euclid's algorithm on the absolute values, two division steps per
// round. For 17/5 the sum starts at 3, the round adds 2 and 2, the remainder is then 0 and the
// result is 7.
int engine_crossing_number(int p, int q, bool& ok) {
    ok = true;
    if (p == 0 && q == 0) {
        // Sets the text directly, not through distance_engine_error, so the loaded matrix
        // survives.
        engine_error = "Nxings called with 0, 0";
        ok = false;
        return 0;
    }
    if (p == 0 || q == 0) return 0;
    long long m = std::llabs((long long)p), n = std::llabs((long long)q);
    // 1/1 is singled out as 0; the quotient alone would give 1.
    if (n == 1) return m == 1 ? 0 : int(m);
    long long r = m % n, sum = m / n;
    for (int round = 0; round < 512; ++round) {
        if (r == 0) return int(sum);
        const long long s = n % r;
        if (s == 0) return int(sum + n / r);
        sum += n / r + r / s;
        n = s;
        r = r % s;
    }
    engine_error = "mistake in Nxings()";
    ok = false;
    return 0;
}
