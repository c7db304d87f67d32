/*
 * Measures the current lattice knot and reports the results as text, plot values, snapshots,
 * markers or lines in a record file. The sub-word functions read their arguments, check that a
 * knot exists where they need one, and then call the measuring functions or walk the sites with a
 * callback. The minimum search keeps the best size so far and runs stored command lines when it
 * improves. Recombination statistics build up in shared counters over several calls: set the
 * range, open the file, count sites for each knot, then write a line, which clears the counters.
 */
#include "lattice/bfacf_statistics.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "construct/bead_moves.h"
#include "core/files.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "core/utilities.h"
#include "lattice/bfacf_command.h"
#include "lattice/bfacf_front.h"
#include "lattice/lattice_convert.h"
#include "lattice/lattice_sites.h"
#include "lattice/news.h"
#include "lattice/passages.h"
#include "lattice/recombination.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "physics/data.h"
#include "physics/geometry.h"
#include "physics/writhe.h"
#include "scenery/plots.h"
#include "scenery/scenery.h"
#include "scenery/scenery_command.h"
#include "sound/midi.h"
#include "ui/txt_objects.h"

using namespace lattice;

namespace lattice {
// Ring buffer of recent edge counts; empty means that no window is in use.
std::vector<int> length_window;
// The next slot to overwrite, which holds the oldest entry once the window has filled.
int length_window_index = 0;
// Non-null exactly while a record is open; the range below may not change during that time.
FILE* recombo_record_file = nullptr;
std::string recombo_record_path;
// Both ends are inclusive.
int recombo_record_min = 0, recombo_record_max = 108;
int recombo_sites_below = 0, recombo_sites_within = 0, recombo_sites_above = 0;
// Slot i counts the sites at distance recombo_record_min + i. It gets its size when a file is
// opened.
std::vector<int> recombo_record_counts;
// Numbers only the lines written without a label.
int recombo_record_lines = 0;
StoredLine bfacf_tclasp_command, bfacf_parsite_command;
}  // namespace lattice

namespace {

// A site at this distance is labelled "inf". It lies beyond the largest permitted range end,
// 16008, so record_site counts it as above.
constexpr int kFar = 1000000000;
bool plot_values_cleared = false;  // "plot numvalues 0" runs once per program

// The pitch rises two semitones per item: one gives note 62, three give note 66. A count of zero
// is silent and prints nothing.
void play_count(int k) {
    if (k <= 0) return;
    if (midi_playable()) play_MIDI(2 * k + 60, 127);
    if (prm::verbose) print_printf("kount is %d\n", k);
}

// Shifts lattice coordinates so that the knot's origin becomes (0, 0, 0), the frame in which the
// markers are placed.
Point knot_point(const CubicLatticeKnot& knot, const IntPoint& p) {
    return Point{(double)(p.x - knot.origin.x), (double)(p.y - knot.origin.y), (double)(p.z - knot.origin.z)};
}
Point midpoint(const Point& a, const Point& b) {
    return Point{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

// A stored line run with extra words after its text, keeping its secure mark.
void run_with_words(const StoredLine& line, int a, int b) {
    // Extend a copy, otherwise the stored command would grow by two words at each run. With 24 and
    // 1, "foo" runs as "foo 24 1".
    StoredLine extended = line;
    extended.text += " " + std::to_string(a) + " " + std::to_string(b);
    run_stored_line(extended);
}

// The codes are single bits, matching the plot radio on the panel. An unknown code gives null, and
// the caller then prints no name.
const char* plot_kind_name(int kind) {
    switch (kind) {
        case 1: return "nothing";
        case 2: return "length";
        case 4: return "radius of gyration";
        case 8: return "ACN";
        case 16: return "space writhe";
        case 32: return "entropy";
        case 64: return "stick to step ratio";
        case 128: return "volume to step ratio";
        default: return nullptr;
    }
}

}  // namespace

// ---- ratios, counts and the plot

int lattice::bfacf_save_stick(int limit, CubicLatticeKnot& knot) {
    const int sticks = bfacf_number_sticks(knot);
    // The limit itself is accepted. Zero tells the caller that nothing was reported.
    if (sticks > limit) return 0;
    execute_command_string("bfacf news");
    return sticks;
}

// Computed as edges per stick, so 24 edges in 12 sticks give 2. No knot or no sticks gives 0
// instead of a division by zero.
double lattice::bfacf_stick_to_step_ratio(const CubicLatticeKnot* knot) {
    if (!knot) return 0;
    const int sticks = bfacf_number_sticks(*knot);
    return sticks ? (double)knot->edge_count / sticks : 0;
}

double lattice::bfacf_volume_to_step_ratio(const CubicLatticeKnot* knot) {
    if (!knot) return 0;
    int a, b, c;
    clk_bounding_box(a, b, c, *knot);
    // The number of unit edges in a solid a by b by c block of cells. A 1 by 1 by 1 block has 3 +
    // 6 + 3 = 12, so a loop of 6 edges in it scores 50 percent.
    const double edges = a + b + c + 2.0 * (a * b + b * c + c * a) + 3.0 * a * b * c;
    return edges > 0 ? 100.0 * knot->edge_count / edges : 0;
}

// Puts the chosen plot kind into effect as well as announcing it; both the radio button and the
// plot sub-word end here.
void lattice::bfacf_plot_report() {
    if (!plot_values_cleared) {
        plot_values_cleared = true;
        execute_command_string("plot numvalues 0");
    }
    const char* name = plot_kind_name(bfacf_plot_kind);
    print_output_text("currently plotting ");
    if (name) print_printf("%s\n", name);
    if (bfacf_plot_kind == 1) {
        execute_command_string("plot off");
    } else {
        execute_command_string("plot on");
        execute_command_string("txt on");
    }
}

// Adds one value of the chosen kind to the plot. Kind 1 and unknown kinds leave through the
// default case without pushing anything.
void lattice::bfacf_push_plot_value() {
    if (!clkp) return;
    double v;
    switch (bfacf_plot_kind) {
        case 2: v = clkp->edge_count; break;
        case 4: v = radius_of_gyration_first_component(); break;
        case 8:
        case 16:
            // Both kinds share this step: the beads are jittered only for a positive amount, and
            // before the sum is computed.
            if (bfacf_jitter > 0) jitter_beads(bfacf_jitter);
            v = bfacf_plot_kind == 8 ? compute_acn_exact() : compute_writhe_exact();
            break;
        case 32: {
            int m, z, p;
            bfacf_number_moves(*clkp, &m, &z, &p);
            // What is plotted as entropy is the plain total of the three move counts, with no
            // logarithm taken.
            v = m + z + p;
            break;
        }
        case 64: v = bfacf_stick_to_step_ratio(clkp.get()); break;
        case 128: v = bfacf_volume_to_step_ratio(clkp.get()); break;
        default: return;
    }
    push_plot_value(v);
}

// ---- the minimum search

namespace {

// Steps 1 and 2 of both checks (alt: the check after astep); true when a new best
// candidate was saved.
bool save_candidate(bool alt) {
    const int n = model::bead_count;
    // Only a strictly smaller size counts, so a tie with the best is ignored: with a best of 30,
    // 30 is refused and 28 is saved. Sizes up to 3, or up to 5 in the alt check, are refused
    // whatever the best is.
    if (n <= (alt ? 5 : 3) || n >= bfacf_best_steps) return false;
    bfacf_best_steps = n;
    // The target can only go down here. After 28 steps a target of 40 becomes 26, while a target
    // of 20 stays. A closed loop on the cubic lattice has an even number of steps, so n - 2 is the
    // next shorter length.
    bfacf_target = std::min(bfacf_target, n - 2);
    // The name matters: bfacf_minimum_check loads this snapshot back as |min.
    save_snapshot("min", false);
    if (alt)
        print_printf(
            "Found min stick candidate with %d sticks (alt), saving to |min (minimum possible is %d, "
            "target is %d).\n",
            n, bfacf_min_possible, bfacf_target);
    else
        print_printf(
            "Found min step candidate with %d steps, saving to |min (minimum possible is %d, target is "
            "%d).\n",
            n, bfacf_min_possible, bfacf_target);
    return true;
}

}  // namespace

// Runs the stored commands, but only when a new best was saved. Reaching the new target and merely
// improving exclude each other; the search-find command runs in addition to either.
void lattice::bfacf_minimum_check() {
    if (!save_candidate(false)) return;
    // Read before any command runs, because loading |min or a user's command can change the bead
    // count that is passed on at the end.
    const int n = model::bead_count;
    // A size equal to the target counts as reached. The run is stopped and the saved minimum
    // loaded and moved to the lattice first, so the user's command starts from that conformation.
    if (!bfacf_found_target_command.text.empty() && bfacf_target_new >= n) {
        execute_command_string("bfacf stop");
        execute_command_string("load |min");
        execute_command_string("centre");
        execute_command_string("trans to lattice");
        run_stored_line(bfacf_found_target_command);
    } else if (!bfacf_improvement_command.text.empty()) {
        run_stored_line(bfacf_improvement_command);
    }
    if (!bfacf_search_find_command.text.empty())
        run_with_words(bfacf_search_find_command, n, clkp ? clkp->lattice_component_count : 0);
}

// Saves a candidate under the alt rules; unlike the step check, it runs no stored commands.
void lattice::bfacf_stick_check() { save_candidate(true); }

void lattice::set_target_commands(const std::string& found, const std::string& improve) {
    // Both are cleared first, so an empty argument removes the earlier command instead of keeping
    // it.
    bfacf_found_target_command = StoredLine{};
    bfacf_improvement_command = StoredLine{};
    if (!found.empty()) {
        bfacf_found_target_command = store_command_line(found);
        print_printf("found target command set to `%s'\n", found.c_str());
    }
    if (!improve.empty()) {
        bfacf_improvement_command = store_command_line(improve);
        print_printf("found improvement command set to `%s'\n", improve.c_str());
    }
}

void lattice::bfacf_record_length_window(int edge_count) {
    // Besides skipping the work, this keeps the remainder below from dividing by zero.
    if (length_window.empty()) return;
    length_window[length_window_index] = edge_count;
    // Wraps round at the end: in a window of 3, index 2 is followed by (2 + 1) % 3 = 0.
    length_window_index = (length_window_index + 1) % (int)length_window.size();
}

// The search's own state is what `init' resets (the front end's globals); the length
// window, the recombination record and the marker commands live until they are
// replaced, so there is nothing more to put back here.
void lattice::bfacf_reset_statistics() {}

// ---- sub-words

void lattice::bfacf_subword_plot(const CommandArgs& args) {
    if (!core::graphics_on) return;
    // Without a word the current kind is kept and only reported and reapplied.
    if (args.count() >= 2) {
        // The values are the codes used by plot_kind_name. The kinds 64 and 128 have no word here
        // and are chosen on the panel.
        static constexpr OptionRow<int> kKinds[] = {
            {"length", 2, OptionMatch::ignore_case},  {"swrithe", 16, OptionMatch::ignore_case},
            {"acn", 8, OptionMatch::ignore_case},     {"rog", 4, OptionMatch::ignore_case},
            {"nothing", 1, OptionMatch::ignore_case}, {"entropy", 32, OptionMatch::ignore_case}};
        const std::optional<int> kind =
            args.option(2, kKinds,
                        "!unknown option `%s', choose from:  nothing  length  rog  "
                        "swrithe  acn  entropy\n     or use the radio button on the "
                        "control panel");
        if (!kind) return;
        bfacf_plot_kind = *kind;
    }
    bfacf_plot_report();
}

void lattice::bfacf_subword_statistics(const CommandArgs&) {
    if (!clkp) return;
    int s, u, o, t;
    clk_get_statistics(*clkp, &s, &u, &o, &t);
    // Converting the first term makes the whole sum a double, so large counts cannot overflow an
    // int. If all four are zero, each percentage is given as 0.
    const double sum = (double)s + u + o + t;
    auto pc = [&](int v) { return sum > 0 ? 100.0 * v / sum : 0.0; };
    print_printf("case 1: %d (%.1f%%), case 2: %d (%.1f%%), case 3: %d (%.1f%%), case 4: %d (%.1f%%)\n", s,
                 pc(s), u, pc(u), o, pc(o), t, pc(t));
}

void lattice::bfacf_subword_moves(const CommandArgs& args) {
    if (!bfacf_guard()) return;
    int m, z, p;
    bfacf_number_moves(*clkp, &m, &z, &p);
    // The sub-word's own first letter selects the format: with counts 4, 10 and 6, one starting
    // with m prints "4 10 6 20", any other prints "20".
    if (args.word(1)[0] == 'm')
        print_printf("%d %d %d %d\n", m, z, p, m + z + p);
    else
        print_printf("%d\n", m + z + p);
    if (physics::data_recording_on) {
        // The total is recorded first, then each count under the change in length its moves cause:
        // -2, 0 or +2.
        data_int_slot_default('T', m + z + p);
        data_int_slot('B', m, -2);
        data_int_slot('B', z, 0);
        data_int_slot('B', p, 2);
    }
}

void lattice::bfacf_subword_nsticks(const CommandArgs&) {
    if (!clkp) return;
    print_printf("%d\n", bfacf_number_sticks(*clkp));
}

void lattice::bfacf_subword_stick(const CommandArgs& args) {
    if (!clkp) return;
    const int found = bfacf_save_stick(args.integer(2), *clkp);
    // The knot is tested again because bfacf_save_stick runs a command before it returns.
    if (!found || !clkp) return;
    print_printf("at %s, found stick candidate with %d sticks (%d steps)\n",
                 format_duration(program_clock_seconds()).c_str(), found, clkp->edge_count);
}

void lattice::bfacf_subword_stos(const CommandArgs&) {
    // No test for a knot is needed: the ratio function turns null into 0, which is printed.
    print_printf("%f\n", bfacf_stick_to_step_ratio(clkp.get()));
}
void lattice::bfacf_subword_vtos(const CommandArgs&) {
    print_printf("%f\n", bfacf_volume_to_step_ratio(clkp.get()));
}

void lattice::bfacf_subword_search(const CommandArgs& args) {
    const int n = args.integer(2);
    bfacf_search = n != 0;
    // A value above any real size makes the next eligible knot the first new best. Turning the
    // search off keeps the best found.
    if (bfacf_search) bfacf_best_steps = 2000000000;
    if (prm::verbose)
        print_printf("Searching for minimal step candidate is turned %s", bfacf_search ? "on.\n" : "off.\n");
    // The command is replaced only when the search is switched on with exactly one further word;
    // otherwise an earlier command stays in force.
    if (args.count() == 3 && bfacf_search) {
        bfacf_search_find_command = store_command_line(args.word(3));
        print_printf("will execute command `%s' when new minimum found\n", args.word(3));
    }
}

// This target is separate from bfacf_target: bfacf_minimum_check compares it with a new best to
// decide whether the found-target command runs.
void lattice::bfacf_subword_ntarget(const CommandArgs& args) {
    bfacf_target_new = args.integer(2);
    print_printf("targetNew set to %d\n", bfacf_target_new);
}

void lattice::bfacf_subword_target(const CommandArgs& args) {
    enum class T { min, savem2, stop, run };
    static constexpr OptionRow<T> kWords[] = {
        {"min", T::min}, {"savem2", T::savem2}, {"stop", T::stop}, {"run", T::run}};
    // A number is recognised first, so it is never looked up as a word. An empty result then fails
    // the comparisons below and reaches the numeric branch.
    const std::optional<T> w = args.is_number(2) ? std::nullopt : args.option(2, kWords);
    if (w == T::stop) {
        // The switch helper works on an unsigned char, so the bool goes through a temporary and is
        // copied back.
        unsigned char flag = bfacf_stop_at_target ? 1 : 0;
        set_or_show_switch(&flag, args.count() >= 3 ? args.word(3) : nullptr, args.integer(3),
                           "stop when target is reached");
        bfacf_stop_at_target = flag != 0;
        return;
    }
    if (w == T::run) {
        // If the second command is missing, the empty string clears any earlier improvement
        // command.
        set_target_commands(args.word(3), args.count() >= 4 ? args.word(4) : "");
        return;
    }
    if (w == T::min)
        bfacf_target = bfacf_min_possible;
    else if (w == T::savem2)
        bfacf_target = bfacf_best_steps - 2;
    else if (args.is_number(2))
        bfacf_target = args.integer(2);
    else
        return;
    if (prm::verbose) print_printf("target set to %d\n", bfacf_target);
}

void lattice::bfacf_subword_length(const CommandArgs& args) {
    enum class L { window, average, saverage, show };
    static constexpr OptionRow<L> kWords[] = {
        {"window", L::window}, {"average", L::average}, {"saverage", L::saverage}, {"show", L::show}};
    const std::optional<L> w = args.option(2, kWords);
    if (!w) return;
    if (*w == L::window) {
        // The old window is dropped before the new size is checked, so a refused size leaves no
        // window at all.
        length_window.clear();
        length_window.shrink_to_fit();
        length_window_index = 0;
        const int n = args.integer(3);
        // The upper limit amounts to about 200 MB with four-byte ints.
        if (n < 1 || n > 50000000) {
            report_formatted("!Inappropriate length of %d for window size", n);
            return;
        }
        try {
            length_window.assign(n, 0);
        } catch (const std::bad_alloc&) {
            report_message("!failed to get memory!");
            return;
        }
        print_printf("Length window of size %d allocated\n", n);
        return;
    }
    if (*w == L::show) {
        // At most 30 entries are shown, in slot order rather than by age, so the newest may stand
        // anywhere in the row.
        const int n = std::min((int)length_window.size(), 30);
        for (int i = 0; i < n; ++i) print_printf("%d ", length_window[i]);
        print_output_text("\n");
        return;
    }
    if (length_window.empty()) {
        report_message("!length window not allocated");
        return;
    }
    double sum = 0;
    for (int v : length_window) sum += v;
    // Divides by the full size, including slots still zero: after 10 and 12 in a window of 4 the
    // mean is 22 / 4 = 5.5. It is a true average only once the window has filled.
    const double mean = sum / (double)length_window.size();
    // "average" prints the mean, "saverage" does not; both record it while data recording is on.
    if (*w == L::average) print_printf("%f\n", mean);
    if (physics::data_recording_on) record_data_value('M', mean);
}

// ---- recombination sites

namespace {

// Callback that sorts one site by the distance between its edges. With a range of 10 to 20, 13
// goes to slot 3, 20 to slot 10, and 21 counts as above.
void record_site(_edge* a, _edge* b, void*) {
    const int d = edge_chain_distance(a, b);
    if (d < recombo_record_min) {
        ++recombo_sites_below;
    } else if (d <= recombo_record_max) {
        ++recombo_sites_within;
        const int i = d - recombo_record_min;
        // The bounds test matters when the slots do not match the range, as before a file has been
        // opened; the three totals are still kept then.
        if (i >= 0 && i < (int)recombo_record_counts.size()) ++recombo_record_counts[i];
    } else {
        ++recombo_sites_above;
    }
}

void show_site(_edge* a, _edge* b, void*) {
    if (!core::graphics_on) return;
    // The marker goes halfway between the centres of the two edges. For edges (0,0,0)-(1,0,0) and
    // (0,1,0)-(1,1,0) that is (0.5, 0.5, 0).
    const Point ma = midpoint(knot_point(*clkp, a->start), knot_point(*clkp, edge_end(a)));
    const Point mb = midpoint(knot_point(*clkp, b->start), knot_point(*clkp, edge_end(b)));
    const Point m = midpoint(ma, mb);
    add_resident_marker(m, kLatticeMarkerSet);
    const int d = edge_chain_distance(a, b);
    // The font, group and offset set for this label are enclosed between push and pop, so they do
    // not carry over to later text.
    execute_command_string("txt push");
    if (d == kFar)
        execute_formatted_command("txt voffset 0 0 1;txt group %d;txt font 4;txt cent;txt %f %f %f inf",
                                  kLatticeMarkerSet, m.x, m.y, m.z);
    else
        execute_formatted_command("txt voffset 0 0 1;txt group %d;txt font 4;txt cent;txt %f %f %f %d",
                                  kLatticeMarkerSet, m.x, m.y, m.z, d);
    execute_command_string("txt pop");
}

void list_site(_edge* a, _edge* b, void*) {
    const IntPoint p = point_minus(a->start, clkp->origin), q = point_minus(b->start, clkp->origin);
    // Edges running in opposite directions make a site direct, edges with the same direction make
    // it inverted; any other pair is reported as erroneous.
    const char* kind = direction_is_opposite[a->direction][b->direction] ? "direct"
                       : a->direction == b->direction                    ? "inverted"
                                                                         : "erroneous";
    print_printf("edge (%d, %d, %d) --> (%d, %d, %d) in %s %s\n", p.x, p.y, p.z, q.x, q.y, q.z, kind, kind);
}

// Carries the first site's axes and starting point out of the callback; found stays false if the
// walk meets no site.
struct Frame {
    bool found = false;
    IntPoint u, v, w, start;
};

void first_site_frame(_edge* a, _edge* b, void* context) {
    Frame& f = *static_cast<Frame*>(context);
    // The walk may call this for further sites; only the first one fills the frame.
    if (f.found) return;
    f.found = true;
    // The first axis runs from the start of a to the end of b, the second along a, and the third
    // is their cross product. With u = (0,1,0) and v = (1,0,0), w is (0,0,-1).
    f.u = point_minus(b->next->start, a->start);
    f.v = a->step;
    f.w = {f.u.y * f.v.z - f.u.z * f.v.y, f.u.z * f.v.x - f.u.x * f.v.z, f.u.x * f.v.y - f.u.y * f.v.x};
    f.start = point_minus(a->start, clkp->origin);
}

// Pass true for an explicit close, so that the user hears when nothing is open; reopening passes
// false and stays quiet.
void close_record_file(bool announce_missing) {
    if (!recombo_record_file) {
        if (announce_missing) report_message("!nothing open that can be closed");
        return;
    }
    print_printf("closing recombo record file `%s'\n", recombo_record_path.c_str());
    close_file_checked(recombo_record_file);
    // The null pointer marks the record as closed, which prevents a second close and permits the
    // range to change again.
    recombo_record_file = nullptr;
}

void open_record_file(const char* name) {
    if (secure_mode_refuses("writing a recombination record")) return;
    // The previous record is closed before the new file is tried, so a failed open leaves no
    // record open.
    close_record_file(false);
    FILE* f = nullptr;
    if (!open_file_on_path(name, "w", &f) || !f) return;
    recombo_record_file = f;
    recombo_record_path = name;
    print_printf("writing recombo data to file `%s'\n", name);
    std::fprintf(f, "ID, d < %d,  <= d <= , %d < d, total", recombo_record_min, recombo_record_max);
    for (int d = recombo_record_min; d <= recombo_record_max; ++d) std::fprintf(f, ", d = %d", d);
    std::fprintf(f, "\n");
    // Both ends of the range are counted, hence the + 1: 0 to 108 needs 109 slots, one for each
    // distance column in the header. Counts gathered before opening are discarded.
    recombo_record_counts.assign(recombo_record_max - recombo_record_min + 1, 0);
    recombo_sites_below = recombo_sites_within = recombo_sites_above = 0;
    recombo_record_lines = 0;
}

// Writes the counts gathered since the last line, in the header's column order, and then clears
// them. Without an open file it does nothing and the counts remain.
void write_record_line(const char* label) {
    if (!recombo_record_file) return;
    FILE* f = recombo_record_file;
    if (label)
        std::fprintf(f, "%s", label);
    else
        std::fprintf(f, "thing %d", ++recombo_record_lines);
    std::fprintf(f, ", %d, %d, %d, %d", recombo_sites_below, recombo_sites_within, recombo_sites_above,
                 recombo_sites_below + recombo_sites_within + recombo_sites_above);
    for (int c : recombo_record_counts) std::fprintf(f, ", %d", c);
    std::fprintf(f, "\n");
    // Flushing hands each line over at once, so finished lines are not left in the program's
    // buffer if it ends abruptly.
    std::fflush(f);
    print_printf("%d sites < distance %d, %d sites within range, %d sites > distance %d\n",
                 recombo_sites_below, recombo_record_min, recombo_sites_within, recombo_sites_above,
                 recombo_record_max);
    recombo_sites_below = recombo_sites_within = recombo_sites_above = 0;
    std::fill(recombo_record_counts.begin(), recombo_record_counts.end(), 0);
}

void recombo_stats(const CommandArgs& args) {
    // The count includes the sub-word and "stats": "recombo stats open x" has 4 words, so extra is
    // 2.
    const int extra = args.count() - 2;  // words after "stats"
    const char* w = args.word(3);
    if (extra == 1 && option_word_matches(w, "close", OptionMatch::prefix, 0)) {
        close_record_file(true);
        return;
    }
    if (extra == 2 && option_word_matches(w, "open", OptionMatch::prefix, 0)) {
        open_record_file(args.word(4));
        return;
    }
    if ((extra == 1 || extra == 2) && option_word_matches(w, "write", OptionMatch::prefix, 0)) {
        write_record_line(extra == 2 ? args.word(4) : nullptr);
        return;
    }
    if (extra >= 1 && option_word_matches(w, "range", OptionMatch::prefix, 0)) {
        if (args.numbers_after(3, 2)) {
            // The header and the slots were laid out for the current range, so changing it now
            // would put counts under the wrong columns.
            if (recombo_record_file) {
                report_message("!operation not permitted whilst data recording!");
            } else {
                const int a = args.integer(4), b = args.integer(5);
                if (a < 0 || b < 0 || a > 16008 || b > 16008)
                    report_formatted("!one or both of the values `%d' or `%d' are absurd", a, b);
                else
                    recombo_record_min = std::min(a, b), recombo_record_max = std::max(a, b);
            }
        }
        print_printf("recording recombo sites at distances from %d to %d\n", recombo_record_min,
                     recombo_record_max);
        return;
    }
    if (extra == 0) {
        if (!bfacf_guard()) return;
        // The plain form adds the present knot's sites to the counters and prints nothing; "write"
        // later turns the sum over all such calls into one line.
        find_recombination_sites(*clkp, record_site);
        return;
    }
    report_message("!invalid usage");
}

}  // namespace

void lattice::bfacf_subword_recombo(const CommandArgs& args) {
    enum class R { showsites, orient, stats, limit, direct, distance, list };
    static constexpr OptionRow<R> kWords[] = {
        {"showsites", R::showsites}, {"orient", R::orient},     {"stats", R::stats}, {"limit", R::limit},
        {"direct", R::direct},       {"distance", R::distance}, {"list", R::list}};
    if (args.count() < 2) {
        if (!bfacf_guard()) return;
        // The bare sub-word performs a recombination step, and the result is then copied to the
        // link so that the beads follow the lattice knot.
        const int n = recombination_step(*clkp);
        if (prm::verbose) print_printf("number of sites is: %d\n", n);
        copy_lattice_knot_to_link(clkp.get());
        return;
    }
    const std::optional<R> w = args.option(2, kWords);
    if (!w) {
        report_message("!unknown option");
        return;
    }
    // These options change or show settings and return before the knot check, so they also work
    // without a knot; stats makes its own check where needed.
    switch (*w) {
        case R::limit:
            set_or_show_switch(&clk_recombo_limit, args.count() >= 3 ? args.word(3) : nullptr,
                               args.integer(3), "recombo limiting");
            return;
        case R::direct:
            set_or_show_switch(&clk_recombo_direct, args.count() >= 3 ? args.word(3) : nullptr,
                               args.integer(3), "recombo direct");
            return;
        case R::distance:
            if (args.count() >= 3) {
                clk_min_arc_length_distance = args.integer(3);
                // A left-out upper limit is set to 0, which the report below treats as no upper
                // bound.
                clk_max_arc_length_distance = args.count() >= 4 ? args.integer(4) : 0;
            }
            print_printf("%d <= arc length distance", clk_min_arc_length_distance);
            if (clk_max_arc_length_distance) print_printf(" <= %d", clk_max_arc_length_distance);
            print_output_text("\n");
            return;
        case R::stats: recombo_stats(args); return;
        default: break;
    }
    if (!bfacf_guard()) return;
    switch (*w) {
        case R::showsites: {
            if (core::graphics_on) {
                // Old markers and labels go first, so the view shows only the sites of this
                // search. One number serves as both the scenery set and the text group.
                delete_scenery_set(kLatticeMarkerSet);
                delete_txt_group(kLatticeMarkerSet);
            }
            const int k = find_recombination_sites(*clkp, show_site);
            if (k > 0) {
                play_count(k);
                // Any further word after "showsites" requests idle, but only when at least one
                // site was found.
                if (args.count() >= 3) execute_command_string("idle");
            }
            return;
        }
        case R::orient: {
            Frame frame;
            find_recombination_sites(*clkp, first_site_frame, &frame);
            if (!frame.found) {
                print_printf("can't find a suitable site\n");
                return;
            }
            // The beads are taken afresh from the lattice knot, so repeating the command does not
            // turn positions that were already turned.
            copy_lattice_knot_to_link(clkp.get());
            for (int i = 0; i < model::bead_count; ++i) {
                Point& p = model::bead_positions[i];
                // All three differences are saved before p is overwritten, since each new
                // coordinate needs all the old ones. The start of the site's first edge lands at
                // (0, 0, 0).
                const double x = p.x - frame.start.x, y = p.y - frame.start.y, z = p.z - frame.start.z;
                // + 0.0 turns a product's -0 into 0
                auto dot = [&](const IntPoint& a) { return x * a.x + y * a.y + z * a.z + 0.0; };
                p = Point{dot(frame.u), dot(frame.v), dot(frame.w)};
            }
            prm::dirty = 1;
            return;
        }
        case R::list: find_recombination_sites(*clkp, list_site); return;
        default: return;
    }
}

// ---- clasps and parallel sites

void lattice::bfacf_subword_tclasp(const CommandArgs& args) {
    // Two sub-words share this function; a first letter t selects clasps, anything else parallel
    // sites. Each has its own stored command.
    const bool clasp = args.word(1)[0] == 't';
    enum class M { mark, whenfound, strpass };
    static constexpr OptionRow<M> kWords[] = {
        {"mark", M::mark}, {"whenfound", M::whenfound}, {"strpass", M::strpass}};
    const std::optional<M> w = args.count() >= 2 ? args.option(2, kWords) : std::nullopt;
    StoredLine& command = clasp ? bfacf_tclasp_command : bfacf_parsite_command;
    // Storing a command needs no knot, so this comes before the guard.
    if (w == M::whenfound) {
        command = store_command_line(args.word(3));
        return;
    }
    if (!bfacf_guard()) return;
    if (w == M::strpass) {
        // The note is a sign of success: it sounds only if a strand pass was really made.
        if (clasp ? bfacf_strand_pass(clkp.get()) : bfacf_parsite_pass(clkp.get())) play_MIDI(102, 127);
        return;
    }
    int k;
    if (w == M::mark) {
        // Markers from an earlier search are removed so that they do not mix with the new ones.
        if (core::graphics_on) delete_scenery_set(kLatticeMarkerSet);
        CubicLatticeKnot& knot = *clkp;
        if (clasp) {
            k = for_each_tclasp(knot, [&](const IntPoint& a, const IntPoint& b) {
                if (core::graphics_on)
                    add_resident_marker(midpoint(knot_point(knot, a), knot_point(knot, b)),
                                        kLatticeMarkerSet);
            });
        } else {
            k = for_each_parsite(knot, [&](_edge* e, _edge* g) {
                std::printf("%d\n", e->id);
                if (core::graphics_on)
                    add_resident_marker(midpoint(knot_point(knot, e->start), knot_point(knot, g->start)),
                                        kLatticeMarkerSet);
            });
        }
        // The command runs only when at least this many sites are found: "mark 3" needs three, and
        // plain "mark" needs one.
        const int n = args.count() >= 3 ? args.integer(3) : 1;
        if (k >= n && !command.text.empty()) run_stored_line(command);
    } else {
        // Without the word "mark" the sites are only counted, and neither markers nor the stored
        // command come into play.
        k = clasp ? count_tclasps(*clkp) : count_parsites(*clkp);
    }
    play_count(k);
}

void lattice::bfacf_subword_news(const CommandArgs& args) {
    const char* word = args.word(2);
    // A capital first letter means that the word is itself a string of steps to load. It is
    // handled before the guard because loading needs no existing knot.
    if (word[0] >= 'A' && word[0] <= 'Z') {
        bfacf_load_news(word);
        return;
    }
    if (!bfacf_guard()) return;
    // The standard forms are made on this copy; the knot changes only if "load" follows.
    std::string news = get_NEWS(*clkp);
    // The test of the first character keeps an absent option from being tried as a prefix.
    if (word[0] && (option_word_matches(word, "canonical", OptionMatch::prefix, 0) ||
                    option_word_matches(word, "standard", OptionMatch::prefix, 0)))
        newsstand(news, false);
    else if (word[0] && (option_word_matches(word, "acanonical", OptionMatch::prefix, 0) ||
                         option_word_matches(word, "astandard", OptionMatch::prefix, 0)))
        newsstand(news, true);
    print_printf("%s\n", news.c_str());
    // Loads the string just printed, so the knot takes on the chosen standard form.
    if (args.count() >= 3 && option_word_matches(args.word(3), "load", OptionMatch::prefix, 0))
        bfacf_load_news(news);
}
