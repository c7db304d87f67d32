/*
 * Brings a link into memory from a file, a snapshot or a DNA letter sequence, and builds the
 * connected sum of two links. A load first resolves its name word, then picks a reader from the
 * first bytes. The NEWSUD, knot-file and plain-coordinate readers fill a StagedLink, which
 * replaces or joins the present link only at the commit, after which come the stored commands and
 * the adjustments the parameters ask for. Vxqm sequences and registered text formats go to readers
 * of their own and return before those steps. The connected sum runs the same loader twice and
 * keeps its intermediate links in snapshots.
 */
#include "io/load.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "construct/centring.h"
#include "construct/component_order.h"
#include "construct/connected_sum.h"
#include "construct/reflect.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/resources.h"
#include "core/stopwatch.h"
#include "io/io.h"
#include "io/knot_file.h"
#include "io/knot_file_state.h"
#include "io/sequence.h"
#include "io/text_formats.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "model/segment.h"
#include "model/snapshots.h"
#include "physics/data.h"
#include "render/materials.h"
#include "render/twist_fixing.h"

using namespace io;

namespace {

// Stored command lines may load further files whose lines load further files: a file
// that loads itself would never end.
constexpr int kMaxNestedStoredCommands = 8;
// Shared by all nested loads, since a stored `load` re-enters load_command_worker while the outer
// call is still running.
int stored_command_depth = 0;
// Knot files committed so far: a load whose stored commands loaded others sees it grow.
long long knot_files_committed = 0;

// With memolast off, loads do not record their names, so there is nothing of this load to clear.
void forget_last_loaded_file() {
    if (prm::memolast) last_loaded_file.clear();
}

const char* knot_or_link_word() {
    return model::component_count == 1 ? "knot" : model::component_count >= 2 ? "link" : "";
}

// strchr also finds the terminating zero of the list, so without the second test a zero byte would
// count as a letter.
bool is_newsud_letter(int c) { return std::strchr("densuwDENSUW", c) != nullptr && c != 0; }

enum class NameOutcome { file, done_ok, done_failed };

// Applies the naming rules to the name word. For a file name the result is `file`
// and *name holds the file to open; snapshots and refused names end the load with
// `done_ok` or `done_failed`.
NameOutcome resolve_load_name(std::string* name, bool combine) {
    std::string& n = *name;
    // "&name" becomes a path in the preferences folder. The result then goes through the tests
    // below like a name that was typed in full.
    if (!n.empty() && n[0] == '&') {
        if (core::preferences_folder.empty()) {
            report_message("!prefences folder not set");
            return NameOutcome::done_failed;
        }
        if (n.size() == 1) {
            report_message("!no file name given");
            return NameOutcome::done_failed;
        }
        n = core::preferences_folder + "/" + n.substr(1);
    }
    // One leading character out of these four marks a snapshot and is removed: "|.r" asks for the
    // snapshot ".r". Names that begin with ".." are exempt, so relative paths to a parent folder
    // still reach the file reader.
    if (!n.empty() && std::strchr("-|\\.", n[0]) && n.compare(0, 2, "..") != 0) {
        const std::string snapshot = n.substr(1);
        return restore_snapshot(snapshot.c_str(), combine, true, false) ? NameOutcome::done_ok
                                                                        : NameOutcome::done_failed;
    }
    // Taken after the snapshot branch has returned, so this call serves loads from files only, and
    // before the link can change.
    take_undo_snapshot();
    if (!n.empty() && n[0] == '*') {
        // The names with a star stand for remembered files: "*" and "*l" for the last one loaded,
        // "*s" for the last one saved. Another letter after the star leaves the name unchanged,
        // and it is then opened as a file.
        if (n == "*" || n == "*l") {
            if (last_loaded_file.empty()) {
                report_message("!no last file loaded");
                return NameOutcome::done_failed;
            }
            n = last_loaded_file;
        } else if (n.compare(0, 2, "*s") == 0) {
            if (n.size() == 2) {
                if (last_saved_file.empty()) {
                    report_message("!no last file saved");
                    return NameOutcome::done_failed;
                }
                n = last_saved_file;
            } else if (std::isdigit(static_cast<unsigned char>(n[2]))) {
                const int back = n[2] - '0';
                // recent_save_names is a ring of ten and recent_save_next is the place to be
                // written next, so "*s0" is the newest entry. Adding 10 before the second
                // remainder keeps the index from going negative: with next at 3 and back at 5 the
                // sum is -3, which becomes 7.
                const std::string& saved = recent_save_names[((recent_save_next - 1 - back) % 10 + 10) % 10];
                if (saved.empty()) {
                    report_formatted_int("!nothing found looking back %d saves", back);
                    return NameOutcome::done_failed;
                }
                n = saved;
            } else {
                report_message("!bad usage");
                return NameOutcome::done_failed;
            }
        }
    } else if (!n.empty() && n[0] == '/' && n.size() <= 4) {
        n = n.size() == 1 ? last_day_save + ".k" : day_load_prefix + n.substr(1) + ".k";
    }
    return NameOutcome::file;
}

// Joins the two components of the link into one closed component, their connected sum.
void join_two_components_as_sum() {
    // The code expects exactly two components, which the caller checks, with the beads of
    // component 0 stored directly before those of component 1.
    shift_component_beads(0, 0, "maxx");
    shift_component_beads(0, 1, "minx");
    translate_components(true, 0, Point{-1, 0, 0});
    translate_components(true, 1, Point{1, 0, 0});
    // Gives the fall in y from a component's first bead to the next one. It reads bead_next, so it
    // has to run while the neighbour arrays still describe two separate components.
    auto y_drop = [](int c) {
        const int f = model::component_table[c].first_bead;
        return model::bead_positions[f].y - model::bead_positions[model::bead_next[f]].y;
    };
    // A positive product means that both first edges run the same way in y, as with drops of 0.5
    // and 0.3. One component is then reversed so that the two can be walked as one loop.
    if (y_drop(0) * y_drop(1) > 0) reverse_component_beads(0);
    // No bead moves in memory: component 0 simply grows to cover all the beads. The neighbour
    // arrays still hold two loops until they are rebuilt on the next lines.
    model::component_count = 1;
    model::component_table[0].last_bead = model::bead_count - 1;
    rebuild_neighbour_arrays();
    centre_link_on_bounding_box();
}

// Runs the file's stored command lines once its link is in place.
void run_stored_commands(const StagedLink& link) {
    if (link.command_lines.empty()) return;
    // The depth is 0 for a file loaded by the user, so stored lines run at depths 0 to 7 and are
    // skipped at 8. The skipped file's link stays loaded.
    if (stored_command_depth >= kMaxNestedStoredCommands) {
        report_formatted_int("!knot files' stored commands nested more than %d deep, not running them",
                             kMaxNestedStoredCommands);
        return;
    }
    ++stored_command_depth;
    run_staged_command_lines(link);
    --stored_command_depth;
}

// The DNA letter walk: a unit direction per letter a, c, g, t (tetrahedron corners)
// and its weight, kept from one walk to the next so that a second walk of the same
// data has no drift.
const double kInverseRoot3 = 1.0 / std::sqrt(3.0);
// Each direction has length 1, and every coordinate is positive twice and negative twice, so the
// four add up to zero. A sequence in which all letters are equally frequent thus ends where it
// began when the weights are equal.
const Point kDnaWalkDirections[4] = {{kInverseRoot3, kInverseRoot3, kInverseRoot3},
                                     {kInverseRoot3, -kInverseRoot3, -kInverseRoot3},
                                     {-kInverseRoot3, kInverseRoot3, -kInverseRoot3},
                                     {-kInverseRoot3, -kInverseRoot3, kInverseRoot3}};
double dna_walk_weights[4] = {1.0, 1.0, 1.0, 1.0};
bool dna_walk_directions_checked = false;

// Weight total / count per letter; a letter that never occurs keeps its weight.
void set_dna_walk_weights(double total, const long long counts[4]) {
    // The weight makes count times weight the same for every letter that occurs. With 400 letters,
    // of which 100 are a and 50 are c, a gets 4 and c gets 8, and both add up to 400 along their
    // directions. Since the directions cancel, a walk with all four letters present closes up. The
    // count test also avoids a division by zero.
    std::string line = "Weights: ";
    char text[64];
    for (int l = 0; l < 4; l++) {
        if (counts[l] > 0) dna_walk_weights[l] = total / static_cast<double>(counts[l]);
        std::snprintf(text, sizeof text, "%lld %f  ", counts[l], dna_walk_weights[l]);
        line += text;
    }
    print_output_string(line + "\n");
}

int dna_letter_index(int c) {
    switch (std::tolower(c)) {
        case 'a': return 0;
        case 'c': return 1;
        case 'g': return 2;
        case 't': return 3;
        default: return -1;
    }
}

}  // namespace

NamedRegistry<LoadFormatReader>& load_format_readers() {
    // A function-local static is built on first use, so a reader can be registered from another
    // file's start-up code whatever the order of initialisation.
    static NamedRegistry<LoadFormatReader> readers;
    return readers;
}

ListenerList<>& after_load_listeners() {
    static ListenerList<> listeners;
    return listeners;
}

ListenerList<>& beads_replaced_listeners() {
    static ListenerList<> listeners;
    return listeners;
}

// Words 2 to 8 are the file, the sampling step, the maximum and the counts of a, c, g and t. The
// counts are used only when all four are given. The result is 0 only when the file cannot be
// opened; after that the link is replaced even if no letter is found.
int load_dna_letter_walk(const CommandArgs& args) {
    const int nargs = args.count();
    FILE* f = nullptr;
    if (!open_regular_file_on_path(args.word(2), "r", kKnotFileSizeLimit, &f)) return 0;
    int sample = nargs >= 3 ? args.integer(3) : 102200;
    // The step is used as a divisor below, so it has to be at least 1.
    if (sample < 1) sample = 1;
    long long max_letters = nargs >= 4 ? args.integer(4) : 0;
    // A maximum of 0, given or by default, means no limit set by the user; the walk then stops at
    // a thousand million letters.
    const bool no_maximum = max_letters == 0;
    if (no_maximum) max_letters = 1000000000;
    const bool weights_given = nargs == 8;
    double expected = 1000000000.0;
    if (weights_given) {
        print_output_text("Setting weights.\n");
        const long long counts[4] = {args.integer(5), args.integer(6), args.integer(7), args.integer(8)};
        expected = static_cast<double>(counts[0] + counts[1] + counts[2] + counts[3]);
        set_dna_walk_weights(expected, counts);
    } else {
        print_output_text("Using weights previously set.\n");
    }
    // The lengths and the sum of the fixed directions are printed on the first walk of the program
    // only.
    if (!dna_walk_directions_checked) {
        dna_walk_directions_checked = true;
        Point sum{};
        for (int l = 0; l < 4; l++) {
            std::printf("fa %d: %f\n", l, point_length(kDnaWalkDirections[l]));
            point_add(sum, sum, kDnaWalkDirections[l]);
        }
        std::printf("fa: %f %f %f \n", sum.x, sum.y, sum.z);
        std::fflush(stdout);
    }
    Point mean{};
    for (int l = 0; l < 4; l++) {
        Point step;
        point_scale(step, kDnaWalkDirections[l], dna_walk_weights[l]);
        point_add(mean, mean, step);
    }
    point_scale(mean, mean, 0.25);
    print_printf("centre check: %f %f %f \n", mean.x, mean.y, mean.z);
    print_printf("Reading data, sampling every %d letters to a maximum of %lld letters.\n", sample,
                 max_letters);

    // The walk is built apart and replaces the link at the end.
    std::vector<Point> beads;
    long long counts[4] = {0, 0, 0, 0};
    // Counts accepted letters, not bytes, so line breaks and other characters affect neither the
    // sampling nor the maximum.
    long long i = 0;
    const long long progress_every = static_cast<long long>(expected / 102);
    Point walk{};
    bool full = false;
    for (int c; !full && i < max_letters;) {
        c = std::getc(f);
        if (c == EOF) {
            print_output_text("End of data reached.\n");
            break;
        }
        const int l = dna_letter_index(c);
        if (l < 0) continue;
        Point step;
        point_scale(step, kDnaWalkDirections[l], dna_walk_weights[l]);
        point_add(walk, walk, step);
        counts[l]++;
        // The bead is taken after the step of its letter. With a step of 3 the letters 0, 3 and 6
        // give beads, so any sequence with at least one letter gives one.
        if (i % sample == 0) {
            // The test keeps one place of the store free: a capacity of 100 allows 99 beads. When
            // it is reached the reading stops, and the beads collected so far still become the
            // link.
            if (static_cast<int>(beads.size()) + 1 >= model::bead_capacity) {
                report_message("!Too many beads.");
                full = true;
            } else {
                beads.push_back(walk);
            }
        }
        i++;
        // When fewer than 102 letters are expected the interval is 0, and the first test then
        // prevents a remainder by zero.
        if (progress_every > 0 && i % progress_every == 0) print_percentage(static_cast<double>(i), expected);
    }
    std::fclose(f);
    if (no_maximum && static_cast<double>(i) != expected)
        report_formatted_two_ints("!Warning: number read (%d) does not equal number expected (%d).",
                                  static_cast<int>(i), static_cast<int>(expected));
    // Weights depend on the totals, which are known only at the end. They therefore apply to the
    // next walk, and running the same file twice gives a second walk without drift.
    if (!weights_given) {
        print_output_text("Setting weights for next load.\n");
        set_dna_walk_weights(static_cast<double>(i), counts);
    }
    // The old link is emptied before the listeners are called, so they see no components, and the
    // new beads are copied in after they return.
    model::bead_count = 0;
    model::component_count = 0;
    beads_replaced_listeners().call();
    if (!beads.empty()) {
        for (size_t b = 0; b < beads.size(); b++) model::bead_positions[b] = beads[b];
        model::bead_count = static_cast<int>(beads.size());
        Component& c = model::component_table[0];
        c.first_bead = 0;
        c.last_bead = model::bead_count - 1;
        // The walk is an open strand: its last bead is not joined to its first.
        c.closed = 0;
        model::component_count = 1;
        rebuild_neighbour_arrays();
        translate_components(true, std::nullopt, Point{0, 0, 0});
    }
    write_store_mirrors();
    prm::dirty = 1;
    prm::locdirty = 1;
    return 1;
}

int load_command_worker(const char* file, LoadMode mode) {
    const bool combine = mode != LoadMode::replace;
    const bool osum = mode == LoadMode::direct_sum;
    std::string name = file ? file : "";

    if (prm::sformat == 11) {
        report_message("sformat 11 is obsolete, use something like `load |tmp'");
        return 1;
    }
    switch (resolve_load_name(&name, combine)) {
        case NameOutcome::done_ok: return 1;
        case NameOutcome::done_failed: return 0;
        case NameOutcome::file: break;
    }
    bool reflected = false;
    // This comes after the name rules, so a lone "*" has already been replaced. "trefoil*" opens
    // "trefoil" and is mirrored once loaded; the star is not kept in last_loaded_file.
    if (name.size() > 1 && name.back() == '*') {
        name.pop_back();
        reflected = true;
    }
    // Recorded before the file is opened, which is why failures further down clear it again.
    if (prm::memolast) last_loaded_file = name;

    FILE* f = nullptr;
    if (!open_regular_file_on_path(name.c_str(), "rb", kKnotFileSizeLimit, &f)) {
        forget_last_loaded_file();
        return 0;
    }

    // Vxqm sequences go to the sequence reader, NEWSUD words to their own reader; each
    // gets the name as it stands.
    char head[kKnotFileMagicLength + 1] = {0};
    const size_t got = std::fread(head, 1, 4, f);
    if (got == 4 && std::memcmp(head, "Vxqm", 4) == 0) {
        std::fclose(f);
        if (combine) {
            report_message("!a Vxqm sequence replaces the link, it cannot be added to it");
        } else if (load_2sap_file(name.c_str())) {
            return 1;
        }
        report_message("!aborting load");
        forget_last_loaded_file();
        return 0;
    }
    // NEWSUD data has no header, so the file is recognised by its first four bytes all being
    // direction letters. The count is tested first, because a shorter file leaves zeros in head.
    const bool newsud = got == 4 && is_newsud_letter(head[0]) && is_newsud_letter(head[1]) &&
                        is_newsud_letter(head[2]) && is_newsud_letter(head[3]);
    std::rewind(f);
    // A NEWSUD file can be shorter than the knot file header, so it is exempt from this read. The
    // rewind before it lets the header be read whole from the start.
    if (!newsud &&
        std::fread(head, 1, kKnotFileMagicLength, f) != static_cast<size_t>(kKnotFileMagicLength)) {
        report_formatted("!error reading file header from `%s'", name.c_str());
        std::fclose(f);
        return 0;
    }

    StagedLink link;
    // From here until the commit the readers write to link, and the link in memory stays as it is.
    // With combine set, the staged components are added to it.
    begin_staged_link(link, combine);
    int ok;
    if (newsud) {
        std::rewind(f);
        ok = read_newsud(f, link);
    } else if (std::memcmp(head, kKnotFileMagic, kKnotFileMagicLength) == 0) {
        ok = read_knot_file_sections(f, link);
    } else {
        if (prm::verbose >= 2) print_output_text("Loading ascii coord data.\n");
        std::rewind(f);
        for (const auto& format : load_format_readers().items()) {
            // Text formats are told apart by the ending of the name. Their reader gets the name
            // and not the stream, so the file is closed first, and the load returns at once
            // without the steps that follow a commit.
            if (!ends_with_ignoring_case(format.name.c_str(), name.c_str())) continue;
            std::fclose(f);
            format.entry(name.c_str());
            return 1;
        }
        ok = read_plain_coordinates(f, link);
    }
    std::fclose(f);
    // Looked at only when the reader succeeded, since a failed read may leave the staging half
    // filled.
    const bool empty_component = ok && staged_link_has_empty_component(link);
    if (empty_component) report_message("!null component found (no beads)");
    auto abort_load = [] {
        report_message("!aborting load");
        forget_last_loaded_file();
        return 0;
    };
    // The whole file was read: it takes the place of the link once the store has room.
    if (!ok || empty_component || !make_room_for_staged_link(link)) return abort_load();
    // Placed after the checks, so a file refused by them does not change the drawing mode.
    if (render::knot_drawing_mode == 0x800u) {
        set_knot_drawing_mode(0x12u);
        prm::cyl_rad = prm::cthin;
    }
    if (!commit_staged_link(link)) return abort_load();
    // Each level keeps the count as it was at its own commit. If this load was number 5 and a
    // stored line loaded another file, the total is 6 after the commands run, and the difference
    // shows that the name has to be put back.
    const long long committed = ++knot_files_committed;
    run_stored_commands(link);
    // A file loaded by a stored command named the link after itself; the link is this
    // file's, as the user asked for it.
    if (knot_files_committed != committed)
        replace_heap_string(&model::knot_name, link.name_given ? link.name.c_str() : nullptr);
    // Set a second time because a load among the stored commands records its own name.
    if (prm::memolast) last_loaded_file = name;

    if (osum) {
        // Exactly two components are joined. With more, the message is given and the combined link
        // stays loaded as separate components; with one there is nothing to join.
        if (model::component_count == 2)
            join_two_components_as_sum();
        else if (model::component_count > 2)
            report_message("!direct sum not implemented for links yet!");
    }
    set_last_load_seconds(program_clock_now());
    if (prm::verbose && prm::memolast) {
        std::string line = std::string(knot_or_link_word()) + " loaded from `" + last_loaded_file + "'";
        if (reflected) line += " (actually, `" + name + "' reflected in z-direction)";
        print_output_string(line + "\n");
    }
    set_knot_name_label(false);
    // The mirror is applied after the stored commands and the sum, and before the fitting and
    // centring, which thus work on the final shape.
    if (reflected) reflect_link("z", 0, "", 1);
    if (physics::data_recording_on) record_data_text('f', last_loaded_file.c_str());
    if (prm::afflag) fit_link_to_size(true, prm::afsize);
    if (prm::afcentre) centre_link_on_bounding_box();
    apply_auto_colour_after_load();
    if (prm::aftwist) {
        measure_component_twists(1, prm::twdefault);
    } else {
        // When twists are not measured anew, those of the file are kept if it had a twist section.
        // Otherwise the twist is set to 0, so that the value of the link loaded before does not
        // carry over.
        if (twist_section_seen) {
            prm::itw = 1;
        } else {
            prm::twist = 0;
            prm::itw = 0;
        }
    }
    // The listeners run when the geometry, colours and twist of the new link are settled.
    after_load_listeners().call();
    reset_after_edit();
    if (model::knot_name && prm::verbose) print_output_string(std::string(model::knot_name) + "\n");
    // A denominator of 0 stands for no fraction.
    if (file_fraction_denominator != 0) {
        set_knot_fraction(file_fraction_numerator, file_fraction_denominator);
        print_printf("Rational knot with fraction %d/%d.\n", model::knot_fraction_numerator,
                     model::knot_fraction_denominator);
    }
    return 1;
}

int load_knot_file_simple(const char* name) { return load_command_worker(name); }

int load_connected_sum(const CommandArgs& args) {
    const int nargs = args.count();
    const char* file = args.word(2);
    // With nothing in memory there is no left summand, so this is an ordinary load and the
    // component numbers are ignored.
    if (model::component_count == 0) return load_command_worker(file);
    const int numbers = nargs - 2;
    int p = 0, q = 0;
    // A single number goes where there is a choice. If the present link has one component, the
    // left one can only be 0 and the number selects from the new file; otherwise it selects from
    // the present link and q stays 0. Two numbers are p and then q.
    if (numbers == 1 && model::component_count == 1) {
        q = args.integer(3);
    } else if (numbers == 1) {
        p = args.integer(3);
    } else if (numbers == 2) {
        p = args.integer(3);
        q = args.integer(4);
    }
    // A negative number asks for a random component.
    if (p < 0) p = random_integer(0, model::component_count);
    // Nothing has been changed yet, so this refusal returns without the restoring that later
    // failures need.
    if (p >= model::component_count) {
        report_formatted_int("!bad value of %d for component number", p);
        return 0;
    }
    // ".L" is the snapshot the user sees; the failures put back the exact copy
    LinkBackup link_before;
    link_before.take();
    const std::string file_before = last_loaded_file;
    // The name is put back together with the link, because the load below overwrites
    // last_loaded_file.
    auto fail = [&] {
        link_before.restore();
        last_loaded_file = file_before;
        return 0;
    };
    // Capital letters name the snapshots of the two links before preparation, small letters those
    // after it; the joining further down uses the small ones.
    save_snapshot(".L", false);
    set_summand_minmaxh(1e19);
    if (!prepare_summand(p, true)) {
        report_formatted_real("!direct sum fails with a minmaxh of %f for left summand",
                              construct::summand_minmaxh);
        return fail();
    }
    save_snapshot(".l", false);
    // Has to be read before the load, which replaces the left link; from then on that link exists
    // only as a snapshot.
    const int left_components = model::component_count;
    if (!load_command_worker(file)) return fail();
    if (q < 0 && model::component_count > 0) q = random_integer(0, model::component_count);
    // q can be checked only now, because the number of components in the second link is not known
    // before its load.
    if (q < 0 || q >= model::component_count) {
        report_formatted_int("!bad value of %d for component number", q);
        return fail();
    }
    save_snapshot(".R", false);
    set_summand_minmaxh(1e18);
    if (!prepare_summand(q, false)) {
        report_formatted_real("!direct sum fails with a minmaxh of %f for right summand",
                              construct::summand_minmaxh);
        return fail();
    }
    save_snapshot(".r", false);
    if (prm::verbose)
        print_printf("direct sum of component #%d in first link to component #%d in second link\n", p, q);
    // The left link must come back first and the right one be added to it: the added components
    // are then numbered after the left ones. With 2 components on the left, component 1 of the
    // second link becomes number 3, which is the left_components + q passed to the join.
    restore_snapshot(".l", false, false, false);
    load_command_worker("|.r", LoadMode::combine);
    if (prm::Debug) print_printf("Join %d and %d\n", p, left_components + q);
    if (!join_summands(p, left_components + q)) return fail();
    return 1;
}
