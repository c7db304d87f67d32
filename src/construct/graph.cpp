// Graph mode's commands: `graph` chooses the representation, `tree` grows a random
// tree, `penta` builds rings of 5, 10, 20, ... vertices, `cgraph` colours the edges by
// spreading hues from vertex 0.
#include "construct/graph.h"

#include <algorithm>

#include "construct/centring.h"
#include "core/commands.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/graph_store.h"
#include "physics/step_hooks.h"
#include "render/knot_drawer.h"

using namespace construct;

namespace construct {
// The default lies far above the vertex numbers in use, so no vertex is held in the plane until
// `penta constrain' lowers it.
int graph_zfree_limit = 1000000;
std::vector<double> graph_vertex_hues;
bool graph_colouring_on = false;
}  // namespace construct

namespace {

constexpr int kPentaLevelLimit = 20;  // 5 x (2^20 - 1) vertices: beyond any store

constexpr OptionRow<int> kRepresentationWords[] = {{"matrix", 1}, {"list", 2}};
enum class PentaOption { constrain, join };
constexpr OptionRow<PentaOption> kPentaWords[] = {{"constrain", PentaOption::constrain},
                                                  {"join", PentaOption::join}};

// Returns true after reporting, so a caller just returns.
bool refuse_outside_graph_mode() {
    if (core::graph_mode) return false;
    report_message("!Must be in graph mode.");
    return true;
}

// Every vertex a random position, each coordinate uniform in [-pgsize, pgsize].
void scatter_vertices(int n) {
    for (int v = 0; v < n; v++) {
        Point& p = model::bead_positions[v];
        p.x = random_uniform(-prm::pgsize, prm::pgsize);
        p.y = random_uniform(-prm::pgsize, prm::pgsize);
        p.z = random_uniform(-prm::pgsize, prm::pgsize);
    }
}

void print_representation() {
    print_output_text("Graph representation is ");
    print_output_text(model::graph_representation == 2 ? "ADJACENCY_LIST.\n" : "ADJACENCY_MATRIX.\n");
}

}  // namespace

// Each stack entry is a vertex from which one chain grows. Every new vertex draws one number u:
// below pcon the chain goes on from it, below pcon + pbra it branches in two, otherwise the chain
// ends. With pcon 0.5 and pbra 0.3, 0.4 continues, 0.7 branches and 0.9 ends. Vertex 0 is the root
// and exists from the start.
TreeResult grow_random_tree(const TreeSettings& s) {
    TreeResult t;
    const int w = s.limit;
    // Depth first, as a recursion would: the two growths of a branch wait on a stack.
    // A growth adds a vertex or stops before drawing anything, so roots beyond the limit
    // add nothing: at most that many wait.
    std::vector<int> pending((size_t)std::clamp(s.roots, 0, std::max(w, 0)), 0);
    while (!pending.empty()) {
        int v = pending.back();
        pending.pop_back();
        double u = 1.0;
        int b = -1;
        bool stopped = false;
        for (;;) {
            b = t.vertices;
            // With a limit of 5 the vertices 1, 2 and 3 can be added and the count ends at 4 at
            // most.
            if (b >= w - 1) {
                // A chain cut off here still holds the u that let it continue, which is below pcon
                // + pbra too; without the flag it would be counted as a branch.
                stopped = true;
                break;
            }
            t.vertices++;
            t.edges.emplace_back(v, b);
            u = random_next_uniform();
            if (u < s.pcon)
                v = b;
            else
                break;
        }
        if (!stopped && u < s.pcon + s.pbra) {
            // The same vertex goes on the stack twice, once per arm. The last entry is taken
            // first, so one arm is grown with all its own branches before the other begins.
            pending.push_back(b);
            pending.push_back(b);
            t.branches++;
        }
    }
    return t;
}

// Sums rings of 5, 10, 20 and so on: 1 level gives 5, 2 give 15, 3 give 35. For k levels it is
// also the number of the first vertex of ring k, counted from 0.
int penta_vertex_count(int levels) { return 5 * ((1 << levels) - 1); }

std::vector<PentaEdge> penta_edges(int levels, bool join) {
    std::vector<PentaEdge> edges;
    if (join) {
        // With 3 levels the outer ring starts at 15 and has 20 vertices, so 15 joins 25, 16 joins
        // 26, up to 24 and 34. The test i < o keeps each pair from being stored twice.
        const int first = penta_vertex_count(levels - 1), f = 5 << (levels - 1);
        for (int i = 0; i < f; i++) {
            const int o = (i + f / 2) % f;
            if (i < o) edges.push_back({first + i, first + o, 1});
        }
    }
    // For each vertex its higher neighbours in increasing order: the next on its ring,
    // its child on the next ring (position 2p + 1, an even number), and, for the first
    // of a ring, the last of it.
    for (int k = 0; k < levels; k++) {
        const int first = penta_vertex_count(k), size = 5 << k, last = first + size - 1;
        for (int p = 0; p < size; p++) {
            const int a = first + p;
            // Three slots suffice: next, child and last. Vertex 0 of 3 levels collects 1, 6 and 4,
            // which the sort turns into 1, 4, 6. Each edge is listed from its lower vertex only.
            int near[3], count = 0;
            if (a < last) near[count++] = a + 1;
            if (k + 1 < levels) near[count++] = penta_vertex_count(k + 1) + 2 * p + 1;
            if (p == 0) near[count++] = last;
            std::sort(near, near + count);
            for (int j = 0; j < count; j++) edges.push_back({a, near[j], 0});
        }
    }
    return edges;
}

// `graph` [matrix | list]
COMMAND_HANDLER(graph_command) {
    if (args.count() >= 1) {
        if (const std::optional<int> r = args.option(1, kRepresentationWords))
            set_graph_representation(*r);
        else
            report_message("Unknown parameter, use one of (matrix, list).");
    }
    // Printed in every case, so an unknown word still shows which representation is in force.
    print_representation();
}

// `tree` PCON PBRA ROOTS LIMIT
COMMAND_HANDLER(tree_command) {
    if (refuse_outside_graph_mode()) return;
    if (model::graph_representation == 2) {
        report_message("This command only works for MATRIX repr.");
        return;
    }
    int limit = 102;
    // A limit of 0 asks for the whole store. Whatever is given is then held to one below the
    // capacity, and values under 4 become 3, which leaves room for vertex 0 and one more.
    if (args.count() >= 4) limit = args.integer(4) == 0 ? model::bead_capacity : args.integer(4);
    limit = std::min(limit, model::bead_capacity - 1);
    TreeSettings s;
    s.pcon = args.real(1), s.pbra = args.real(2), s.roots = args.integer(3);
    s.limit = limit < 4 ? 3 : limit;
    print_printf("Constructing a random tree with P (con, bra) =  (%.3g, %.3g).\n", s.pcon, s.pbra);
    print_printf("Number of branches at root is %d.  Bead limit set to %d.\n", s.roots, s.limit);
    const TreeResult t = grow_random_tree(s);
    // The matrix must be sized for the final vertex count before edges are entered; on refusal the
    // bead and component counts are still the old ones.
    if (t.vertices > model::bead_capacity || !size_graph_matrix(t.vertices)) {
        report_message("Memory not allocated.");
        return;
    }
    print_printf("Number of binary branches is %d.\n", t.branches);
    print_printf("Number of beads is %d.\n", t.vertices);
    if (t.vertices > 0) print_printf("Branch to bead ratio is %.3g\n", (double)t.branches / t.vertices);
    for (const auto& [a, b] : t.edges) set_graph_matrix_edge(a, b, 1);
    model::component_count = 0;
    model::bead_count = t.vertices;
    scatter_vertices(t.vertices);
    reset_after_edit();
}

// `penta` [LEVELS [constrain | join]]
COMMAND_HANDLER(penta_command) {
    if (refuse_outside_graph_mode()) return;
    const int levels = args.count() >= 1 ? args.integer(1) : 3;
    if (levels < 1) {
        report_message("!penta needs at least one level");
        return;
    }
    std::optional<PentaOption> option;
    if (args.count() >= 2 &&
        !(option = args.option(2, kPentaWords, "!unknown option `%s', choose from: constrain  join")))
        return;
    const bool lists = model::graph_representation == 2;
    if (option == PentaOption::join && !lists) {
        report_message("!join only works for LIST repr.");
        return;
    }
    // Lists have their own vertex limit, so the smaller of the two bounds applies.
    const int store = lists ? std::min(model::bead_capacity, kGraphListVertexLimit) : model::bead_capacity;
    // The level test comes first, so a huge level count never reaches the shift in
    // penta_vertex_count. At 20 levels the product is 5242875, which fits an int.
    if (levels > kPentaLevelLimit || penta_vertex_count(levels) > store) {
        report_formatted_two_ints("!%d levels are more than the store holds (%d vertices)", levels, store);
        return;
    }
    const int n = penta_vertex_count(levels);
    if (lists ? !graph_lists_ready() : !size_graph_matrix(n)) {
        report_message("Memory not allocated.");
        return;
    }
    if (lists) clear_graph_lists();
    // Undoes the limit of an earlier `penta constrain' before this call may set its own.
    graph_zfree_limit = 1000000;
    model::component_count = 0;
    scatter_vertices(n);
    // With 3 levels the limit is 14, the last vertex of the inner rings, so the outer ring 15 to
    // 34 stays flat. A single level has no inner ring and keeps the default.
    if (option == PentaOption::constrain && levels >= 2)
        graph_zfree_limit = penta_vertex_count(levels - 1) - 1;
    const std::vector<PentaEdge> edges = penta_edges(levels, option == PentaOption::join);
    size_t e = 0;
    // Relies on penta_edges putting the joins first: the loop stops at the first ordinary edge and
    // the next loop carries on from e. Joins were refused above for the matrix, so the list call
    // is enough.
    for (; e < edges.size() && edges[e].kind == 1; e++) {
        add_graph_list_edge(edges[e].a, edges[e].b, 1);
        print_printf("Making adjacent: (%d, %d).\n", edges[e].a, edges[e].b);
    }
    model::bead_count = n;
    print_printf("Number of beads is %d.\n", n);
    for (; e < edges.size(); e++) {
        if (lists)
            add_graph_list_edge(edges[e].a, edges[e].b, 0);
        else
            set_graph_matrix_edge(edges[e].a, edges[e].b, 1);
    }
    reset_after_edit();
    centre_link_on_bounding_box();
}

// `cgraph` [HSTART [HINCR]]
COMMAND_HANDLER(cgraph_command) {
    // The values are stored as program parameters, so a later `cgraph' without them uses the same
    // ones.
    if (args.count() >= 1) prm::hstart = args.real(1);
    if (args.count() >= 2) prm::hincr = args.real(2);
    // At least one entry is made so that setting vertex 0 is valid even without beads. The fill
    // value lies below -102.2 and marks a hue as not yet assigned; only vertex 0 starts with one.
    graph_vertex_hues.assign((size_t)std::max(model::bead_count, 1), -1022.0);
    graph_vertex_hues[0] = prm::hstart;
    graph_colouring_on = true;
    prm::dirty = 1;
}

void register_graph_commands() {
    // The drawer and the relaxation reach graph mode through these two pointers.
    render::graph_mode_drawer = draw_graph_edges;
    physics::graph_step_hook = graph_relaxation_step;
    register_command("graph", graph_command);
    register_command("tree", tree_command);
    register_command("penta", penta_command);
    register_command("cgraph", cgraph_command);
}
