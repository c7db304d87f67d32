// The graph file: its bytes, and `save` / `load_graph_file` between the bytes and the
// graph store.
#include <cstdio>
#include <cstring>

#include "construct/centring.h"
#include "construct/graph.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/graph_store.h"

using namespace construct;

namespace {

// Vertex counts a file may give: the store's largest, and 12 bits for lists.
constexpr long long kGraphFileVertexLimit = 100000;
// Files larger than this are not read at all.
constexpr long kGraphFileByteLimit = 512L * 1024 * 1024;

// Low byte first, whatever the byte order of the host: 0x1234 goes out as 34 12. ByteReader::u16
// undoes this.
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back((uint8_t)(v & 0xff));
    out.push_back((uint8_t)(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int k = 0; k < 4; k++) out.push_back((uint8_t)(v >> (8 * k)));
}
// The bit pattern of the double is copied into an integer, so the value survives exactly and the
// shifts fix the byte order.
void put64(std::vector<uint8_t>& out, double d) {
    uint64_t v;
    std::memcpy(&v, &d, sizeof v);
    for (int k = 0; k < 8; k++) out.push_back((uint8_t)(v >> (8 * k)));
}

// Little-endian reads from a byte span with a cursor; false past the end.
struct ByteReader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
    // Comparing what is left with n, rather than adding n to the cursor, cannot overflow as long
    // as `at` stays within the span. The reads below check nothing themselves, so a caller must
    // ask here first.
    bool has(size_t n) const { return bytes.size() - at >= n; }
    uint16_t u16() {
        const uint16_t v = (uint16_t)(bytes[at] | (bytes[at + 1] << 8));
        at += 2;
        return v;
    }
    uint32_t u32() {
        uint32_t v = 0;
        // The cast comes before the shift: a byte of 0x80 or more shifted by 24 as a plain int
        // would not fit.
        for (int k = 0; k < 4; k++) v |= (uint32_t)bytes[at + k] << (8 * k);
        at += 4;
        return v;
    }
    double f64() {
        uint64_t v = 0;
        for (int k = 0; k < 8; k++) v |= (uint64_t)bytes[at + k] << (8 * k);
        at += 8;
        double d;
        std::memcpy(&d, &v, sizeof d);
        return d;
    }
};

}  // namespace

// Layout: a 4-byte vertex count, the edges in one of two forms, then 24 bytes of position per
// vertex. Nothing in the bytes tells which form was used, so the reader must be given the same
// as_lists. Three vertices as a matrix take 4 + 18 + 72 = 94 bytes.
std::vector<uint8_t> encode_graph_file(const GraphFileContents& graph, bool as_lists) {
    std::vector<uint8_t> out;
    const int n = graph.vertices;
    put32(out, (uint32_t)n);
    if (as_lists) {
        for (int v = 0; v < n; v++) {
            // A vertex without a list of its own is written with a count of zero, which keeps the
            // lists in step with the vertex numbers.
            const std::vector<uint16_t> none;
            const std::vector<uint16_t>& list =
                (size_t)v < graph.lists.size() ? graph.lists[(size_t)v] : none;
            put16(out, (uint16_t)list.size());
            for (uint16_t e : list) put16(out, e);
        }
    } else {
        // The packed triangle, then zeros to the end of the n x n block.
        const size_t block = (size_t)n * (size_t)n;
        // With n = 3 the block holds 9 values: the 3 pairs first, then 6 zeros.
        for (size_t k = 0; k < block; k++) put16(out, k < graph.pairs.size() ? graph.pairs[k] : 0);
    }
    for (int v = 0; v < n; v++) {
        const Point p = (size_t)v < graph.positions.size() ? graph.positions[(size_t)v] : Point{};
        put64(out, p.x), put64(out, p.y), put64(out, p.z);
    }
    return out;
}

// Everything is read into a local and moved to `graph` at the very end, so a false return leaves
// the caller's graph alone and gives the reason in `error`. Bytes after the last position are
// ignored.
bool decode_graph_file(std::span<const uint8_t> bytes, bool as_lists, GraphFileContents& graph,
                       std::string& error) {
    ByteReader in{bytes};
    if (!in.has(4)) {
        error = "graph file too short";
        return false;
    }
    // Read as signed, so a count such as 0xffffffff becomes -1 and is refused below, before
    // anything is sized from it.
    const int32_t n = (int32_t)in.u32();
    const long long limit = as_lists ? kGraphListVertexLimit : kGraphFileVertexLimit;
    if (n < 0 || n > limit) {
        error = "bad number of vertices (" + std::to_string(n) + ") in graph file";
        return false;
    }
    GraphFileContents read;
    read.vertices = n;
    if (as_lists) {
        read.lists.resize((size_t)n);
        for (int v = 0; v < n; v++) {
            if (!in.has(2)) {
                error = "graph file too short";
                return false;
            }
            // Signed again: counts from 0x8000 up turn negative and are refused.
            const int16_t k = (int16_t)in.u16();
            if (k < 0 || k > kGraphListNeighbours) {
                error =
                    "bad number of neighbours (" + std::to_string(k) + ") for vertex " + std::to_string(v);
                return false;
            }
            // One check for the whole list lets the loop below read its entries without asking
            // again.
            if (!in.has((size_t)k * 2)) {
                error = "graph file too short";
                return false;
            }
            for (int e = 0; e < k; e++) {
                const uint16_t entry = in.u16();
                // The low 12 bits name the neighbour and the top 4 carry a kind. 0x1005 is
                // neighbour 5 with kind 1, so it is refused at vertex 5 itself and in a file of 5
                // vertices or fewer. An end marker is refused too, since the loops over stored
                // lists stop at it.
                if (entry == kGraphListEnd || (entry & 0x0fff) >= n || (entry & 0x0fff) == v) {
                    error = "bad neighbour entry for vertex " + std::to_string(v);
                    return false;
                }
                read.lists[(size_t)v].push_back(entry);
            }
        }
    } else {
        const size_t block = (size_t)n * (size_t)n, pairs = graph_pair_count(n);
        // The full block must be present although only the triangle is used: 100 vertices need
        // 20000 bytes, of which the 4950 pairs fill 9900.
        if (bytes.size() - in.at < block * 2) {
            error = "graph file too short";
            return false;
        }
        read.pairs.resize(pairs);
        for (size_t k = 0; k < pairs; k++) read.pairs[k] = in.u16();
        // The cursor still has to pass the padding, because the positions start after the full
        // block.
        in.at += (block - pairs) * 2;  // the rest of the block is not read
    }
    // Three 8-byte doubles for each vertex, checked once for the whole loop below.
    if (!in.has((size_t)n * 24)) {
        error = "graph file too short";
        return false;
    }
    read.positions.resize((size_t)n);
    for (Point& p : read.positions) p.x = in.f64(), p.y = in.f64(), p.z = in.f64();
    graph = std::move(read);
    return true;
}

// The graph as it stands, for the file.
static GraphFileContents current_graph(bool as_lists) {
    GraphFileContents g;
    const int n = model::bead_count;
    g.vertices = n;
    if (as_lists) {
        g.lists.resize((size_t)n);
        for (int v = 0; v < n; v++)
            for (uint16_t e : graph_list_of(v)) {
                // The file gives a count in front of each list, so the end marker of the stored
                // list is left out.
                if (e == kGraphListEnd) break;
                g.lists[(size_t)v].push_back(e);
            }
    } else {
        g.pairs.resize(graph_pair_count(n));
        size_t k = 0;
        // Row by row above the diagonal: (0,1), (0,2), ..., (1,2), ... load_graph_file walks the
        // pairs in the same order, and the two must change together.
        for (int a = 0; a < n; a++)
            for (int b = a + 1; b < n; b++) g.pairs[k++] = graph_matrix_edge(a, b) ? 1 : 0;
    }
    g.positions.assign(model::bead_positions, model::bead_positions + n);
    return g;
}

// Returns 1 on success and 0 when the binary data could not be written in full. The file stays
// open for the caller. Format 3 is plain text with one line of coordinates per vertex and no
// edges.
int save_graph_file(FILE* file, const char* name) {
    const int n = model::bead_count;
    if (prm::sformat == 3) {
        for (int v = 0; v < n; v++)
            std::fprintf(file, "%f %f %f\n", model::bead_positions[v].x, model::bead_positions[v].y,
                         model::bead_positions[v].z);
        return 1;
    }
    const bool as_lists = model::graph_representation == 2;
    print_output_text(as_lists ? "saving as adjacency list...\n" : "saving as adjacency maxtrix...\n");
    const std::vector<uint8_t> bytes = encode_graph_file(current_graph(as_lists), as_lists);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return 0;
    print_printf("Graph saved to file `%s'.\n", name);
    return 1;
}

// Returns 1 on success, or 0 after a report. The file is read, decoded and given room before the
// vertex count, edges and positions are replaced, so a bad file does not get that far.
int load_graph_file(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        report_formatted("can't open file `%s'", path);
        return 0;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got;
    bool too_large = false;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        // Tested before the chunk is added, so the buffer does not grow past the limit.
        if (bytes.size() + got > (size_t)kGraphFileByteLimit) {
            too_large = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(f);
    if (too_large) {
        report_formatted("!graph file `%s' is too large", path);
        return 0;
    }
    // The representation now in force decides how the bytes are understood; it has to match the
    // one in force when the file was saved.
    const bool as_lists = model::graph_representation == 2;
    GraphFileContents g;
    std::string error;
    if (!decode_graph_file(bytes, as_lists, g, error)) {
        report_formatted("!%s", error.c_str());
        return 0;
    }
    // Only the edge storage of the representation in use is prepared: the matrix is sized for the
    // new count, or the lists must be ready.
    if (!ensure_store_room(g.vertices, 0) || (!as_lists && !size_graph_matrix(g.vertices)) ||
        (as_lists && !graph_lists_ready())) {
        report_message("Memory not allocated.");
        return 0;
    }
    // The vertices of a graph are counted as beads but belong to no component.
    model::component_count = 0;
    model::bead_count = g.vertices;
    if (as_lists) {
        for (int v = 0; v < g.vertices; v++) set_graph_list(v, g.lists[(size_t)v]);
    } else {
        size_t k = 0;
        // k advances for pairs without an edge as well, since it follows the position in the
        // packed triangle.
        for (int a = 0; a < g.vertices; a++)
            for (int b = a + 1; b < g.vertices; b++, k++)
                if (g.pairs[k]) set_graph_matrix_edge(a, b, g.pairs[k]);
    }
    for (int v = 0; v < g.vertices; v++) model::bead_positions[v] = g.positions[(size_t)v];
    print_printf("Graph loaded from `%s'.\n", path);
    reset_after_edit();
    // Fitting comes before centring, so the bounding box that gets centred is that of the final
    // size.
    if (prm::afflag) fit_link_to_size(true, prm::afsize);
    if (prm::afcentre) centre_link_on_bounding_box();
    return 1;
}
