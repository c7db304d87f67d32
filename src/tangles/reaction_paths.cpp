/*
 * Grows and keeps trees of reaction paths from a knot towards the unknot, and sends the
 * knot-distance requests behind them. Each request is built and printed as a command line;
 * quorvix_settings.legacy decides whether that line runs in the interpreter or its numbers go to
 * the in-process engine. Answers with children arrive through read_reaction_children, which
 * attaches them to reaction_node_expanding, so that pointer must be set before the request. A tree
 * belongs to growing while it is built and to history afterwards. register_reaction_path_commands
 * connects the solver command to these functions.
 */
#include "tangles/reaction_paths.h"

#include <cmath>
#include <cstdio>
#include <numeric>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/resources.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "tangles/distance_engine.h"
#include "tangles/distance_files.h"
#include "tangles/fraction_tables.h"
#include "tangles/graph_script.h"
#include "tangles/quorvix_panels.h"
#include "tangles/quorvix_path_engine.h"
#include "tangles/quorvix_solver_panels.h"
#include "tangles/quorvix_zoo.h"
#include "tangles/ravelspan_protocol.h"
#include "tangles/reaction_tree_view.h"
#include "tangles/tsolver_command.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"

using namespace tangles;

namespace tangles {
// These pointers own nothing: the nodes belong to growing or to a history slot. Nodes of a tree
// are linked through next in order of arrival, and the tail is where the next child is attached.
ReactionNode* reaction_tree_root = nullptr;
ReactionNode* reaction_tree_tail = nullptr;
ReactionNode* reaction_node_expanding = nullptr;
ReactionNode* reaction_node_picked = nullptr;
int reaction_request_number = 0;
}  // namespace tangles

namespace {

// The distance file choice is kept because the tree was computed from that file; a stored tree is
// reused only when knot and choice both agree.
struct HistorySlot {
    std::unique_ptr<ReactionNode> root;
    int distance_choice = 0;
};
// Slot 0 holds the newest tree.
HistorySlot history[kReactionTreeHistory];
// A tree being grown, owned here until it is remembered.
std::unique_ptr<ReactionNode> growing;

// The pair of the last legacy request that filled table 0; asking for it again returns without a
// new request.
int answered_a = kNoAnsweredPair, answered_b = kNoAnsweredPair;
// -999 means that no shortest-path request was made since the start or the last reset. The first
// one then sets reaction_request_number back to 0.
int shortest_marker = -999;

int crossings_of(int p, int q) {
    bool ok = true;
    return engine_crossing_number(p, q, ok);
}

// The zoo name, when there is one, goes in front of the fraction; snprintf cuts the label at 159
// characters.
void label_node(ReactionNode& node) {
    node.zoo_entry = find_quorvix_zoo_entry(node.p, node.q);
    char text[160];
    if (node.zoo_entry)
        std::snprintf(text, sizeof text, "%s %d/%d", node.zoo_entry->name.c_str(), node.p, node.q);
    else
        std::snprintf(text, sizeof text, "%d/%d", node.p, node.q);
    node.label = text;
}

// Requests A, B and C all carry these bits, so the settings they stand for are read afresh for
// each request.
int common_flags() {
    int flags = 0;
    if (prm::Debug) flags |= kPathRequestDebug;
    if (distance_file_choice == kDistanceFileCompressed) flags |= kPathRequestCompressed;
    if (quorvix_zoo_settings.zoo_mode == kZooModeCatalogue) flags |= kPathRequestCatalogue;
    return flags;
}

enum class GraphRequestWord { neighbours, shortest };
constexpr OptionRow<GraphRequestWord> kGraphRequestWords[] = {
    {"neighbours", GraphRequestWord::neighbours},
    {"shortest", GraphRequestWord::shortest},
};

// The escaped preferences folder, "." when there is none (the line keeps its words).
std::string escaped_scratch_folder() {
    return core::preferences_folder.empty() ? std::string(".")
                                            : escape_request_word(core::preferences_folder);
}

std::string request_line(const std::vector<int>& numbers_before, int flags,
                         const std::vector<int>& numbers_after, const char* tag) {
    // The program reads its words by position, so this order must match its main function, with
    // exactly two numbers ahead of the file. Numbers {5, 3} before and {4} after give: construct
    // Ravelspan 1504282 5 3 FILE FOLDER FLAGS 4 % TAG.
    std::string line = "construct Ravelspan";
    auto add = [&line](const std::string& word) {
        line += ' ';
        line += word;
    };
    add(std::to_string(kRavelspanGuard));
    for (int n : numbers_before) add(std::to_string(n));
    add(escaped_distance_file);
    add(escaped_scratch_folder());
    add(std::to_string(flags));
    for (int n : numbers_after) add(std::to_string(n));
    add("%");
    add(tag);
    return line;
}

// The refusal of secure mode comes before any lookup, for the constructor program as for
// the scripts written in process.
bool refused_in_secure_mode(bool writes_scripts) {
    // A legacy request starts a program, whatever it asks for, so it is subject to the refusal
    // every time; in process only the requests that write scripts are.
    if (quorvix_settings.legacy) return secure_mode_refuses("starting a constructor program");
    return writes_scripts && secure_mode_refuses("writing the graph scripts");
}

// Runs a request line through the interpreter (legacy) and says whether it ran.
void run_request(const std::string& line) { execute_command_string(line.c_str()); }

// Hands a request to the in-process engine; its error is shown (the constructor program
// shows its own in its reply).
void run_in_process(const std::vector<int>& numbers) {
    find_lzwe_distance_file();
    if (distance_engine_run(numbers, lzwe_distance_file)) return;
    std::string error = distance_engine_error_text();
    while (!error.empty() && error.back() == '\n') error.pop_back();
    if (!error.empty()) report_formatted("!%s", error.c_str());
}

}  // namespace

bool request_distance_one_knots(int a, int b) {
    fraction_table(0);
    // Widening before abs keeps the lowest int from overflowing. A = 0 with B = 1 passes here, as
    // gcd(0, 1) is 1, and is then refused as even.
    if (std::gcd(std::abs((long long)a), std::abs((long long)b)) != 1) {
        report_message("!A and B must be co-prime");
        return false;
    }
    if (a % 2 == 0) {
        report_message("!A must be odd");
        return false;
    }
    // When the request is refused, the short circuit skips the search for the distance file.
    if (refused_in_secure_mode(false) || !find_distance_file()) return false;
    if (a == answered_a && b == answered_b) return true;
    const int flags = common_flags();
    const std::string line = request_line({a, b}, flags, {}, "A");
    print_printf("A: %s\n", line.c_str());
    if (quorvix_settings.legacy) {
        // the pair counts as answered only when an answer filled table 0 during the request
        const FractionTable& table = fraction_table(0);
        // run_request returns nothing, so success is judged by the table itself: its contents are
        // copied here and compared after the request.
        const std::vector<int32_t> before_p = table.numerators, before_q = table.denominators;
        const int before_count = table.count;
        run_request(line);
        const bool filled = table.count > 0 && (table.count != before_count || table.numerators != before_p ||
                                                table.denominators != before_q);
        if (filled) {
            answered_a = a;
            answered_b = b;
        }
        return filled;
    }
    print_printf("%s\n", line.c_str());
    run_in_process({a, b, flags});
    return false;
}

void find_reaction_path(int p, int q, int maxx, int numbers) {
    // Cleared first, so that an early return leaves neither a root nor a picked node of the former
    // tree behind.
    reaction_node_picked = nullptr;
    reaction_tree_root = nullptr;
    for (const HistorySlot& slot : history)
        if (slot.root && slot.root->p == p && slot.root->q == q &&
            slot.distance_choice == distance_file_choice) {
            // A hit shows the stored tree without moving it to the front. The history stays in
            // order of creation, and a tree just viewed may still be the next to be dropped.
            reaction_tree_root = slot.root.get();
            enter_reaction_tree_view(false);
            return;
        }
    if (refused_in_secure_mode(false) || !find_distance_file()) return;
    const double start = program_clock_now();
    if (numbers < 3) maxx = crossings_of(p, q);
    print_printf("Reaction pathway from N(%d/%d) to unknot, maximum crossing number of %d\n", p, q, maxx);
    ReactionNode* root = begin_reaction_tree(p, q);
    reaction_path_add_children(root);
    // an answer arriving after the search has no node to grow
    reaction_node_expanding = nullptr;
    if (prm::Debug) {
        print_output_text("\n");
        for (const ReactionNode* n = root; n; n = n->next) {
            print_printf("%d/%d: ", n->p, n->q);
            for (const auto& c : n->children) print_printf("%d/%d: ", c->p, c->q);
            print_output_text("\n");
        }
    }
    layout_reaction_tree(root, 0, 0, 0, 2 * M_PI);
    enter_reaction_tree_view(true);
    // the history owns the tree from here on
    HistorySlot& oldest = history[kReactionTreeHistory - 1];
    oldest.root.reset();
    // Running from the back moves each tree on before its slot is overwritten. Moving a unique_ptr
    // leaves the node where it is, so reaction_tree_root remains valid when growing is handed over
    // below.
    for (int k = kReactionTreeHistory - 1; k > 0; --k) history[k] = std::move(history[k - 1]);
    history[0].root = std::move(growing);
    history[0].distance_choice = distance_file_choice;
    reaction_node_picked = nullptr;
    if (core::graphics_on) redraw_control_panel();
    const double elapsed = program_clock_now() - start;
    print_printf("found rpath in %s (%f s)\n", format_duration(elapsed).c_str(), elapsed);
}

ReactionNode* begin_reaction_tree(int p, int q) {
    // Replacing growing frees a tree that was never remembered. The tail must then be the new
    // root, so that the first child is linked behind it.
    growing = std::make_unique<ReactionNode>();
    ReactionNode* root = growing.get();
    root->p = p;
    root->q = q;
    label_node(*root);
    reaction_tree_root = reaction_tree_tail = root;
    reaction_node_expanding = root;
    return root;
}

void reaction_path_add_children(ReactionNode* node) {
    const int c = crossings_of(node->p, node->q);
    node->crossings = c;
    if (prm::Debug) print_printf("finding children of %d/%d (%d xings)", node->p, node->q, c);
    // A crossing number of 1 or less is the unknot, where a branch ends.
    if (c <= 1) {
        if (prm::Debug) print_output_text(" unknot\n");
        return;
    }
    // A fraction can turn up in several branches. Only the first one visited is expanded and later
    // ones stay leaves. This node is in the list as well, but it is not marked yet and so does not
    // match itself.
    for (const ReactionNode* n = reaction_tree_root; n; n = n->next)
        if (n->p == node->p && n->q == node->q && n->expanded) {
            if (prm::Debug) print_output_text(" already seen\n");
            return;
        }
    node->expanded = true;
    // The program returns only neighbours with fewer crossings than the node and none above the
    // limit. A 5-crossing node under a 7-crossing root sends min(5, 7) = 5 and gets children of at
    // most 4. Every level loses at least one crossing, which ends the recursion.
    const int limit = std::min(c, crossings_of(reaction_tree_root->p, reaction_tree_root->q));
    // Each call sets this for itself right before its request, because the recursion into an
    // earlier sibling has left it on another node.
    reaction_node_expanding = node;
    const int flags = kPathRequestChildren | common_flags();
    const std::string line = request_line({node->p, node->q}, flags, {limit}, "B");
    print_printf("B: %s\n", line.c_str());
    if (quorvix_settings.legacy) {
        run_request(line);
        if (prm::Debug)
            print_printf("adding %d children to %d/%d\n", int(node->children.size()), node->p, node->q);
        // The recursion adds to the children of child and not to this vector, so the loop stays
        // valid. The search is depth first, yet all children of a node are linked before the first
        // of them is expanded.
        for (const auto& child : node->children) reaction_path_add_children(child.get());
        return;
    }
    print_printf("%s\n", line.c_str());
    run_in_process({node->p, node->q, flags, limit});
}

void read_reaction_children(int count, const char* file) {
    // The caller passes only a count and a file, so the node waiting for the answer is taken from
    // the global pointer.
    ReactionNode* node = reaction_node_expanding;
    if (!node) {
        report_message("!no reaction-path node is being expanded");
        return;
    }
    // A second answer would double the children and their links. An answer with no pairs leaves
    // the node open to another.
    if (!node->children.empty()) {
        report_formatted_two_ints("!reaction-path node %d/%d has its children already", node->p, node->q);
        return;
    }
    FILE* f = nullptr;
    // On failure the node keeps no children, and the legacy search goes on as if it were a leaf.
    if (!open_file_on_path(file, "rb", &f)) {
        report_message("!Can't open temporary file.");
        return;
    }
    if (prm::Debug) print_printf("To node %d/%d adding: ", node->p, node->q);
    for (int k = 0; k < count; ++k) {
        int32_t pq[2];
        // The pairs are raw 32-bit integers, p before q, as the program writes them. With count 3
        // and a file of 20 bytes, two pairs are taken and the half pair is dropped.
        if (std::fread(pq, sizeof(int32_t), 2, f) != 2) break;  // the complete pairs only
        auto child = std::make_unique<ReactionNode>();
        child->p = pq[0];
        child->q = pq[1];
        child->parent = node;
        child->depth = node->depth + 1;
        label_node(*child);
        // The links have to be set before child is moved into the vector, which leaves child
        // empty; the node's address stays the same.
        reaction_tree_tail->next = child.get();
        reaction_tree_tail = child.get();
        if (prm::Debug) print_printf("%d/%d ", child->p, child->q);
        node->children.push_back(std::move(child));
    }
    std::fclose(f);
    if (prm::Debug) print_output_text("\n");
}

void request_3d_reaction_graph(const std::vector<std::string>& words, const std::vector<int>& numbers) {
    if (refused_in_secure_mode(true)) return;
    if (!find_distance_file()) {
        report_message("!no way!");
        return;
    }
    // Only bit 7 survives the mask, so just the lowest bit of graph_option counts: 1 gives 128, 2
    // gives 256 & 255 = 0, and 3 gives 128 again.
    int flags = ((quorvix_zoo_settings.graph_option << 7) & 0xff) | common_flags() | kPathRequest3d;
    const int count = int(words.size());
    // A leading keyword takes position 0, so its first number is number(1); a missing number reads
    // as 0.
    auto number = [&](int k) { return k < int(numbers.size()) ? numbers[size_t(k)] : 0; };
    std::vector<int> before, after;
    const char* tag = "C1";
    // The keyword is looked at only from three words on, so an empty list never reaches words[0].
    if (count <= 2) {
        before = {number(0), number(1)};
    } else if (match_option_row(words[0].c_str(), kGraphRequestWords) == GraphRequestWord::neighbours) {
        flags |= kPathRequestNeighbours;
        before = {number(1), number(2)};
        tag = "C2";
    } else if (match_option_row(words[0].c_str(), kGraphRequestWords) == GraphRequestWord::shortest) {
        flags |= kPathRequestShortest;
        // Three words are the keyword and its two numbers, with nothing given for the further
        // ones.
        if (count == 3) flags |= kPathRequestSlots;
        if (shortest_marker == -999) reaction_request_number = 0;
        shortest_marker = number(1);
        before = {number(1), number(2)};
        // The program reads these three, in this order, as third, fourth and number of its graph
        // request.
        after = {number(3), number(4), reaction_request_number};
        tag = "C3";
    } else
        return;
    const std::string line = request_line(before, flags, after, tag);
    print_printf("C: %s\n", line.c_str());
    if (quorvix_settings.legacy) {
        // the navigation history can run the request again
        const TsolverServices& services = tsolver_services();
        if (services.record_command_in_history) services.record_command_in_history(line.c_str());
        run_request(line);
        return;
    }
    print_printf("%s\n", line.c_str());
    // The engine gets the numbers in the order of the line, without the guard and the two file
    // words: the pair, the flags, then the rest.
    std::vector<int> request = before;
    request.push_back(flags);
    request.insert(request.end(), after.begin(), after.end());
    run_in_process(request);
}

void step_reaction_request_number(int step) {
    // The number wraps within 0 to 99: from 0 a step of -1 gives 99, and from 99 a step of 1 gives
    // 0. The added 100 covers steps down to -100.
    reaction_request_number = (reaction_request_number + step + 100) % 100;
}

const ReactionNode* reaction_tree_in_history(int k) {
    // An index out of range and an unused slot both give nullptr. The history keeps ownership, so
    // the pointer lasts only until the tree is dropped or the paths are reset.
    return k >= 0 && k < kReactionTreeHistory ? history[k].root.get() : nullptr;
}

void reset_reaction_paths() {
    // The raw pointers are cleared first, so none is left on a node freed below.
    reaction_tree_root = reaction_tree_tail = reaction_node_expanding = reaction_node_picked = nullptr;
    growing.reset();
    for (HistorySlot& slot : history) slot = HistorySlot{};
    answered_a = answered_b = kNoAnsweredPair;
    shortest_marker = -999;
    reaction_request_number = 0;
}

void register_reaction_path_commands() {
    // what the solver command reaches of the paths, the zoo lists and the panels
    TsolverServices& solver = tsolver_services();
    solver.find_reaction_path = find_reaction_path;
    // This is how the answer to request B gets back to the node that is waiting for it.
    solver.read_reaction_children = read_reaction_children;
    solver.request_3d_reaction_graph = request_3d_reaction_graph;
    solver.memo_path_pair = memo_path_pair;
    solver.set_zoo_mode = set_quorvix_zoo_mode;
    solver.read_zoo_lists = ensure_quorvix_zoo_lists;
    solver.update_free_parameter_buttons = update_free_parameter_buttons;
    solver.hide_free_parameter_buttons = [] { show_free_parameter_buttons(false); };
    solver.dynamics_auto_radius = [] { return tangles::quorvix_dyna.auto_radius != 0; };
    solver.dynamics_radius = [] { return tangles::quorvix_dyna.sphere_radius; };
    set_graph_script_run(write_path_graph_scripts);
    // the zoo lists name the fractions (the lookup checks whether naming is on)
    set_zoo_name_lookup([](int p, int q) {
        const QuorvixZooEntry* entry = find_quorvix_zoo_entry(p, q);
        return entry ? entry->name : std::string();
    });
    install_reaction_tree_view();
    install_quorvix_zoo_grid();
    PanelPageActions quorvix;
    quorvix.enter = enter_quorvix_page_paths;
    set_panel_page_actions(kPageQuorvix, quorvix);
}
