/*
 * Glues beads into clusters that share one point and keeps the signed per-bead marks that record
 * them. The glue command line enters at glue_command_worker, which handles fixclusters, auto and
 * list first, then turns its words into bead numbers for glue_beads unless the first is another
 * keyword. glue_beads checks the pair before it marks anything, then flags both beads and their
 * neighbours and moves one bead onto the other. Automatic gluing sends close component ends down
 * the same path, so the same refusals apply.
 */
#include "physics/clusters.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/snapshots.h"

namespace {

bool is_open_first_bead(int b, const Component& k) { return !k.closed && b == k.first_bead; }
bool is_open_last_bead(int b, const Component& k) { return !k.closed && b == k.last_bead; }

// i and j are the two ends of one open component (the glue that closes it).
bool are_ends_of_one_open_component(int i, int j) {
    const Component& k = model::component_table[find_component_of_bead(i)];
    // A one-bead component is excluded because its single bead would count as both ends.
    if (k.closed || k.first_bead == k.last_bead) return false;
    return (i == k.first_bead && j == k.last_bead) || (i == k.last_bead && j == k.first_bead);
}

void refuse(const char* message) {
    if (prm::verbose) report_message(message);
}

}  // namespace

bool parse_component_end_bead(int* out, const char* word) {
    if (!word) return true;
    const char letter = (char)std::tolower((unsigned char)word[0]);
    if (letter != 'f' && letter != 'l' && letter != 'm') return true;
    const char* digits = word + 1;
    const char* d = digits;
    // A sign is accepted so that "f-1" counts as a component number and fails the range test
    // below, while a word such as "fix" leaves at the next test untouched.
    if (*d == '-' || *d == '+') d++;
    if (!std::isdigit((unsigned char)*d)) return true;
    while (std::isdigit((unsigned char)*d)) d++;
    if (*d) return true;  // more than a number follows the letter
    // strtol reports overflow through errno and does not clear it on success, so it must be zero
    // beforehand. The message prints an int, hence the clamping of a larger long.
    errno = 0;
    const long n = std::strtol(digits, nullptr, 10);
    if (errno || n < 0 || n >= model::component_count) {
        report_formatted_int("!bad value (%d) for component number", n < INT_MIN   ? INT_MIN
                                                                     : n > INT_MAX ? INT_MAX
                                                                                   : (int)n);
        return false;
    }
    // The middle bead is the mean rounded down: for beads 10 to 15, (10 + 15) / 2 gives 12.
    const Component& k = model::component_table[n];
    *out = letter == 'f' ? k.first_bead : letter == 'l' ? k.last_bead : (k.first_bead + k.last_bead) / 2;
    return true;
}

void mark_cluster_neighbours(int bead, int flag) {
    const int c = find_component_of_bead(bead);
    if (prm::verbose >= 2) print_printf("bead #%d in component #%d\n", bead, c);
    const Component& k = model::component_table[c];
    auto set = [flag](int b) {
        model::bead_flags[b] = (int8_t)flag;
        if (prm::verbose >= 2) print_printf("setting bead #%d to %d\n", b, flag);
    };
    if (!is_open_first_bead(bead, k)) set(model::bead_prev[bead]);
    if (!is_open_last_bead(bead, k)) set(model::bead_next[bead]);
}

void clear_clusters() {
    // Old marks would make the beads of a new cluster 1 members of the old one.
    if (model::bead_flags)
        std::memset(model::bead_flags, 0, (size_t)(model::bead_capacity > 0 ? model::bead_capacity : 1));
    model::cluster_count = 0;
    if (prm::verbose >= 2) print_output_text("freeing clusters...\n");
}

bool glue_beads(int i, std::optional<int> second) {
    int j = second.value_or(0);
    if (i < 0) i = random_integer(0, model::bead_count);
    if (j < 0) j = random_integer(0, model::bead_count);
    // Ranges are tested after the random picks. Without a second bead j is 0 merely to give the
    // message a number; the empty optional is what refuses the pair.
    if (!(second && i != j && i < model::bead_count && j < model::bead_count && i >= 0 && j >= 0)) {
        if (prm::verbose) report_formatted_two_ints("!invalid arguments (2): %d %d", i, j);
        return false;
    }
    // Adjacent beads share a segment, which would shrink to zero length if both sat on one point.
    // The two ends of an open component are exempt even where the store links them, since gluing
    // them closes the curve.
    if ((model::bead_prev[j] == i || model::bead_next[j] == i) && !are_ends_of_one_open_component(i, j)) {
        refuse("!beads can't be adjacent");
        return false;
    }
    // An id is stored with either sign in one signed byte, and 127 is the largest value for which
    // both k and -k fit.
    if (model::cluster_count >= kMaxClusters) {
        refuse("!too many clusters");
        return false;
    }
    // Without flags no cluster can be in use, whatever the count says.
    if (!model::bead_flags) model::cluster_count = 0;
    if (model::cluster_count == 0 && !allocate_cluster_array()) return false;
    const int fi = model::bead_flags[i], fj = model::bead_flags[j];
    if (fi < 0 || fj < 0) {
        refuse("!one of those beads is already adjacent to a cluster");
        return false;
    }
    // Two members are refused even when they share a cluster. glue_ends_auto depends on this: once
    // a component's first and last beads are glued, its later last-to-first pair is turned away
    // and not counted twice.
    if (fi > 0 && fj > 0) {
        refuse("!union of clusters not yet implemented");
        return false;
    }
    int k;
    if (fi > 0 || fj > 0) {
        k = fi > 0 ? fi : fj;
    } else {
        k = ++model::cluster_count;
    }
    model::bead_flags[i] = model::bead_flags[j] = (int8_t)k;
    mark_cluster_neighbours(i, -k);
    mark_cluster_neighbours(j, -k);
    // The new bead goes to the cluster's point, so its members keep sharing one.
    if (fj > 0)
        model::bead_positions[i] = model::bead_positions[j];
    else
        model::bead_positions[j] = model::bead_positions[i];
    prm::dirty = 1;
    return true;
}

void glue_ends_auto(const char* threshold_text) {
    double t = 0;
    if (!threshold_text || std::sscanf(threshold_text, "%lf", &t) != 1) t = 0;
    // The distance test below is strict, so a threshold of 0, which also stands for missing or
    // unreadable text, glues nothing, not even coincident ends.
    const double t2 = t * t;
    take_undo_snapshot();
    const int saved_verbose = prm::verbose;
    // Refused pairs are normal in this search, so the messages of glue_beads are muted until the
    // loops end.
    prm::verbose = 0;
    int count = 0;
    for (int a = 0; a < model::component_count; a++) {
        if (model::component_table[a].closed) continue;
        // Starting at a visits two different components once and also pairs a component with
        // itself, so a nearly closed one can be glued shut. An end paired with itself is refused
        // by glue_beads because i equals j.
        for (int b = a; b < model::component_count; b++) {
            if (model::component_table[b].closed) continue;
            const Component &ka = model::component_table[a], &kb = model::component_table[b];
            const struct {
                int i, j;
                char end_a, end_b;
            } pairs[] = {
                {ka.first_bead, kb.first_bead, 'f', 'f'},
                {ka.first_bead, kb.last_bead, 'f', 'l'},
                {ka.last_bead, kb.first_bead, 'l', 'f'},
                {ka.last_bead, kb.last_bead, 'l', 'l'},
            };
            for (const auto& p : pairs) {
                if (point_distance_squared(model::bead_positions[p.i], model::bead_positions[p.j]) >= t2)
                    continue;
                if (!glue_beads(p.i, p.j)) continue;
                print_printf("glue %c%d %c%d\n", p.end_a, a, p.end_b, b);
                count++;
            }
        }
    }
    prm::verbose = saved_verbose;
    print_printf("glue count was %d\n", count);
}

void show_clusters() {
    if (model::cluster_count <= 0 || !model::bead_flags) {
        print_output_text("Identity clusters not enabled.\n");
        return;
    }
    int shown = 0;
    for (int b = 0; b < model::bead_count; b++) {
        if (!model::bead_flags[b]) continue;
        print_printf("Bead #%d in cluster %d. ", b, model::bead_flags[b]);
        if (++shown % 4 == 0) print_output_text("\n");
    }
    if (shown % 4 != 0) print_output_text("\n");
}

void fix_clusters() {
    if (!model::bead_flags) return;
    // Indexed by cluster id from 1 to kMaxClusters, hence the extra slot; -1 means no member has
    // been met yet.
    int first_member[kMaxClusters + 1];
    for (int& f : first_member) f = -1;
    for (int b = 0; b < model::bead_count; b++) {
        const int k = model::bead_flags[b];
        if (k <= 0) continue;
        if (first_member[k] < 0)
            first_member[k] = b;
        else
            model::bead_positions[b] = model::bead_positions[first_member[k]];
    }
    prm::dirty = 1;
}

namespace {
enum class GlueWord { initialize, show };
constexpr OptionRow<GlueWord> kGlueWords[] = {{"initialize", GlueWord::initialize}, {"show", GlueWord::show}};
}  // namespace

void glue_command_worker(const CommandArgs& line) {
    const int nargs = line.count();
    const char* word1 = line.word(1);
    const char* word2 = line.word(2);
    // a table row cannot ask for a shortest prefix: "fixclusters" needs three letters or more
    if (std::strlen(word1) >= 3 && is_abbreviation_of(word1, "fixclusters")) {
        if (model::cluster_count > 0) fix_clusters();
        return;
    }
    if (std::strcmp(word1, "auto") == 0) {
        if (nargs == 2)
            glue_ends_auto(word2);
        else
            print_output_text("Usage: glue auto THRESHOLD-DISTANCE\n");
        return;
    }
    if (std::strcmp(word1, "list") == 0) {
        if (model::cluster_count <= 0 || !model::bead_flags) return;
        // One point per cluster is enough because its members share a position, so the first
        // member found prints it and later ones are skipped.
        bool listed[kMaxClusters + 1] = {};
        for (int b = 0; b < model::bead_count; b++) {
            const int k = model::bead_flags[b];
            if (k <= 0 || listed[k]) continue;
            listed[k] = true;
            const Point& p = model::bead_positions[b];
            print_printf("%f %f %f\n", p.x, p.y, p.z);
        }
        return;
    }
    // Plain numbers are read first and an F, L or M word then overrides them. A bad component
    // number ends the command before anything is glued.
    int i = line.integer(1), j = line.integer(2);
    if (!parse_component_end_bead(&i, word1) || !parse_component_end_bead(&j, word2)) return;
    const std::optional<GlueWord> word = match_option_row(word1, kGlueWords);
    if (word == GlueWord::initialize)
        clear_clusters();
    else if (word == GlueWord::show)
        show_clusters();
    else
        glue_beads(i, nargs > 1 ? std::optional<int>(j) : std::nullopt);
}
