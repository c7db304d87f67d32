/*
 * Handles the console commands that act on components and their beads, and supplies the name
 * lookup and the bead range iteration that other code shares. A handler reads its line through
 * parallel arrays: words[0] is the command and words[1] the first argument, while kinds, ints and
 * doubles start at 0 with that same argument. Several handlers send a text argument through
 * find_component_by_name, which separates component names from selector words and reports unknown
 * names itself. Some handlers pass the job to a worker; others edit model::component_table
 * directly and then set prm::dirty. The handlers are local to this file, so
 * register_component_commands must run before a typed line can reach them.
 */
#include "construct/components.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "construct/component_order.h"
#include "construct/refine.h"
#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/store_edit.h"
#include "physics/clusters.h"
#include "physics/edge_pairs.h"
#include "physics/gauss_link.h"
#include "render/extras.h"
#include "render/knot_drawer.h"

using namespace construct;

namespace construct {
// The one range in progress. A second begin_component_bead_range replaces it, so two iterations
// cannot be interleaved.
BeadRangeIterator bead_range;
}  // namespace construct

namespace {

// These words are tested before component names, so a component that carries one of them as its
// name cannot be found by name.
const char* const kSelectorWords[] = {"all",    "bead", "us-bead", "minaccel", "downto",  "down", "rrob",
                                      "rrobin", "open", "random",  "collapse", "largest", "last", "toggle"};

// The count is tested first, so kinds[0] is not read for a line without arguments.
bool first_word_is_text(const signed char* kinds, int nargs) { return nargs >= 1 && kinds[0] == kKindText; }

// `delete,del,dele` COMPONENT_NAME | POLICY ...
COMMAND_HANDLER(delete_command) {
    // A found name deletes that component and an unknown one has already been reported. A selector
    // word or a number falls through to the parser for the whole line. index is written for found
    // and not_found but not for a selector, so the fall-through path must not read it.
    if (first_word_is_text(kinds, nargs)) {
        int index;
        switch (find_component_by_name(words[1], &index)) {
            case ComponentLookup::found: delete_beads_by_policy(DeletePolicy::component, index); return;
            case ComponentLookup::not_found: return;
            case ComponentLookup::selector: break;
        }
    }
    delete_beads_from_line(args);
}

// `close` / `open`: all | info | toggle | A to B | N | A B | (list)
COMMAND_HANDLER(close_command) { set_components_closed(true, args); }
COMMAND_HANDLER(open_command) { set_components_closed(false, args); }

// `allocate,alloc,all,allo` [beads | comps] N
COMMAND_HANDLER(allocate_command) {
    constexpr OptionRow<AllocateWhat> kAllocateWords[] = {{"components", AllocateWhat::components},
                                                          {"comps", AllocateWhat::components},
                                                          {"beads", AllocateWhat::beads}};
    // Gives a number only when argument k is the last one on the line. `allocate beads 500` has
    // two arguments, so number(2) is 500; `allocate beads` has one, so number(2) is empty and the
    // backend is called without a count.
    auto number = [&](int k) { return nargs == k ? std::optional<int>(args.integer(k)) : std::nullopt; };
    if (const std::optional<AllocateWhat> what = args.option(1, kAllocateWords))
        allocate_command_backend(*what, number(2));
    else
        allocate_command_backend(AllocateWhat::beads, number(1));
}

// The component with the most (most = true) or fewest beads, first on ties.
int component_by_bead_count(bool most) {
    int best = -1;
    for (int c = 0; c < model::component_count; c++) {
        const int n = component_bead_count(c);
        // Testing best < 0 first keeps component_bead_count from being called with -1. The strict
        // comparisons keep the earlier component on a tie: bead counts 5, 9, 9 give 1 for the most
        // and 0 for the fewest.
        if (best < 0 || (most ? n > component_bead_count(best) : n < component_bead_count(best))) best = c;
    }
    return best;
}

// the words of `keep`, each a whole word
enum class KeepWord { longest, shortest, last };
constexpr OptionRow<KeepWord> kKeepWords[] = {{"longest", KeepWord::longest, OptionMatch::exact},
                                              {"shortest", KeepWord::shortest, OptionMatch::exact},
                                              {"last", KeepWord::last, OptionMatch::exact}};

// `keep` COMPONENT_NUMBER | COMPONENT_NAME | last | longest | shortest
COMMAND_HANDLER(keep_command) {
    if (nargs == 0) {
        print_output_text("Usage:\n");
        print_output_text("       keep COMPONENT_NUMBER\n");
        print_output_text("       keep COMPONENT_NAME\n");
        print_output_text("       keep last\n");
        print_output_text("       keep longest\n");
        print_output_text("       keep shortest\n");
        return;
    }
    if (kinds[0] != kKindText) {
        keep_only_component(ints[0]);
        return;
    }
    int index = -1;
    const std::optional<KeepWord> which = args.option(1, kKeepWords);
    // An empty option equals none of the three values, so a word outside the table reaches the
    // last branch and is treated as a component name.
    if (which == KeepWord::longest)
        index = component_by_bead_count(true);
    else if (which == KeepWord::shortest)
        index = component_by_bead_count(false);
    else if (which == KeepWord::last)
        index = model::component_count - 1;
    else {
        // a selector word names no component here: keeping one at random would
        // delete the others
        if (is_selector_word(words[1])) {
            report_formatted("no component with name `%s'", words[1]);
            return;
        }
        if (find_component_by_name(words[1], &index) != ComponentLookup::found) return;
    }
    keep_only_component(index);
}

// `glue` WORD1 WORD2: bead clusters
COMMAND_HANDLER(glue_command) { glue_command_worker(args); }

// `pairs list | nonadj N | dhist [N [SIZE]]`: non-adjacent edge pairs
COMMAND_HANDLER(pairs_command) { pairs_command_worker(args); }

// `liz [FILE]`: the signed Gauss code of the link seen along z, printed and written to
// FILE when one is given.
COMMAND_HANDLER(liz_command) {
    // Only the form with a file name writes a file, so only that form is checked. The check comes
    // first, so a refused command prints no code either.
    if (nargs >= 1 && secure_mode_refuses("writing a Gauss code file")) return;
    // The link code gathers its points in state that lasts between calls, so it is cleared before
    // the first point and again once the text has been fetched. Points go in by bead order, and
    // each component must be ended before the next one starts. last_bead is inclusive.
    reset_gauss_link();
    for (int c = 0; c < model::component_count; c++) {
        for (int b = model::component_table[c].first_bead; b <= model::component_table[c].last_bead; b++) {
            const Point& p = model::bead_positions[b];
            add_gauss_link_point(p.x, p.y, p.z);
        }
        end_gauss_link_component();
    }
    std::string code;
    gauss_link_code_text(code);
    reset_gauss_link();
    // Printing comes before the file is opened, so the code still appears when the open fails.
    print_output_string(code + "\n");
    if (nargs < 1) return;
    FILE* f = nullptr;
    if (!open_file_on_path(words[1], "w", &f)) return;
    std::fprintf(f, "%s\n", code.c_str());
    close_file_checked(f);
}

// `split` [redux N | stuck | cylinder B [N] | maxaccel [N] | smaxaccel [N] | UNIT]
COMMAND_HANDLER(split_command) { split_cylinders_from_line(args); }

// `bead,beadInfo` N: the position of bead N.
COMMAND_HANDLER(bead_command) {
    if (nargs < 1 || kinds[0] == kKindText) {
        report_message("!needs a bead number");
        return;
    }
    const int n = ints[0];
    // Bead numbers here count from 0 over the whole link, unlike begin_component_bead_range, which
    // counts from 1 within one component.
    if (n < 0 || n >= model::bead_count) {
        report_formatted_int("!no bead with index %d", n);
        return;
    }
    const Point& p = model::bead_positions[n];
    print_printf("%f %f %f\n", p.x, p.y, p.z);
}

// Both rows give the same value because only membership matters here; the word itself is handed on
// to duplicate_components.
constexpr OptionRow<bool> kAllOrLastWords[] = {{"all", true}, {"last", true}};

// `duplicate,dupl,dup` COMPONENT_NAME | all | last | N
COMMAND_HANDLER(duplicate_command) {
    if (first_word_is_text(kinds, nargs)) {
        int index;
        switch (find_component_by_name(words[1], &index)) {
            // A component found by name is passed by index with an empty word; the other forms
            // pass the typed word together with its number.
            case ComponentLookup::found: duplicate_components("", index); return;
            case ComponentLookup::not_found: return;
            case ComponentLookup::selector: break;
        }
        // Selector words other than those in the table, such as `random`, are refused here, since
        // the lookup lets all of them through.
        if (!args.option(1, kAllOrLastWords)) {
            report_formatted("!unknown option `%s'", words[1]);
            return;
        }
    }
    duplicate_components(nargs >= 1 ? words[1] : "", ints[0]);
}

// The per-component settings that cyl-rad, twist, ncur and nseg write.
enum class ComponentSetting { radius, twist, rings, sides };

// Takes the argument both as a real and as an integer, so one call serves all four settings:
// radius and twist use the real, the two tube resolutions the integer.
void store_setting(Component& c, ComponentSetting setting, double value, int number) {
    switch (setting) {
        case ComponentSetting::radius: c.cyl_rad = value; break;
        case ComponentSetting::twist: c.twist = value; break;
        case ComponentSetting::rings: c.ncur = number; break;
        case ComponentSetting::sides: c.nseg = number; break;
    }
}

// NAME VALUE gives the named component the value; VALUE ... deals the values out to the
// components cyclically. The tube resolutions are kept within their limits afterwards.
void set_component_values(ComponentSetting setting, CommandWord* words, const int* ints,
                          const double* doubles, const signed char* kinds, int nargs) {
    // This also protects the dealing loop below, where c % nargs would divide by zero.
    if (nargs == 0) {
        report_message("!needs at least one parameter");
        return;
    }
    // A negative index means that no single component was named and the values are dealt out to
    // all.
    int index = -1;
    if (first_word_is_text(kinds, nargs)) {
        switch (find_component_by_name(words[1], &index)) {
            case ComponentLookup::found:
                // The name takes up the first argument, so its value is the second one, at
                // position 1 of doubles and ints.
                if (nargs < 2) {
                    report_message("!missing parameter");
                    return;
                }
                store_setting(model::component_table[index], setting, doubles[1], ints[1]);
                break;
            case ComponentLookup::not_found: return;
            case ComponentLookup::selector: index = -1; break;
        }
    }
    // With three components, `cyl-rad 0.2 0.3` stores 0.2, 0.3 and 0.2. Surplus values are ignored
    // when there are fewer components than values.
    if (index < 0)
        for (int c = 0; c < model::component_count; c++)
            store_setting(model::component_table[c], setting, doubles[c % nargs], ints[c % nargs]);
    switch (setting) {
        case ComponentSetting::radius: use_per_component_radii(); break;
        case ComponentSetting::twist: prm::itw = 1; break;
        case ComponentSetting::rings:
        case ComponentSetting::sides:
            use_per_component_tube_resolution();
            // The limits are applied to every component, not just the one written, so out-of-range
            // values already in the table are corrected too. std::clamp requires its lower bound
            // not to exceed the upper one, hence the std::max around each limit. With
            // render::max_nseg at 1 both bounds are 2 and nseg becomes 2; an ncur of 0 becomes 1.
            for (int c = 0; c < model::component_count; c++) {
                Component& k = model::component_table[c];
                k.ncur = std::clamp(k.ncur, 1, std::max(1, render::ncur_limit));
                k.nseg = std::clamp(k.nseg, 2, std::max(2, render::max_nseg));
            }
            break;
    }
    // Refused lines have returned by now, so they leave the flag as it was.
    prm::dirty = 1;
}

COMMAND_HANDLER(cyl_rad_command) {
    set_component_values(ComponentSetting::radius, words, ints, doubles, kinds, nargs);
}
COMMAND_HANDLER(twist_command) {
    set_component_values(ComponentSetting::twist, words, ints, doubles, kinds, nargs);
}
COMMAND_HANDLER(ncur_command) {
    set_component_values(ComponentSetting::rings, words, ints, doubles, kinds, nargs);
}
COMMAND_HANDLER(nseg_command) {
    set_component_values(ComponentSetting::sides, words, ints, doubles, kinds, nargs);
}

// Touches just the hidden bit and leaves the other flags alone. Repeating the call changes
// nothing, unlike the exclusive or used for toggle.
void set_hidden(Component& c, bool hide) {
    if (hide)
        c.flags |= kComponentHidden;
    else
        c.flags &= ~kComponentHidden;
}

// Goes through the table twice because the count is printed ahead of the list. Components 0 and 3
// hidden, the second named left, give `2 hidden components` and then `0, 3 (left)`.
void list_hidden_components() {
    int hidden = 0;
    for (int c = 0; c < model::component_count; c++)
        if (model::component_table[c].flags & kComponentHidden) hidden++;
    print_printf("%d hidden component%s\n", hidden, hidden == 1 ? "" : "s");
    if (hidden == 0) return;
    std::string line;
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        if (!(k.flags & kComponentHidden)) continue;
        if (!line.empty()) line += ", ";
        line += std::to_string(c);
        if (k.name[0]) line += std::string(" (") + k.name + ")";
    }
    print_output_string(line + "\n");
}

// all and toggle are whole words; last and ntlast name a component
enum class HideWord { all, toggle, last };
// last and ntlast share a value because the handler passes the typed word on to
// component_index_from_word, which works out the component.
constexpr OptionRow<HideWord> kHideWords[] = {{"all", HideWord::all, OptionMatch::exact},
                                              {"toggle", HideWord::toggle, OptionMatch::exact},
                                              {"last", HideWord::last},
                                              {"ntlast", HideWord::last}};

// `hide` / `unhide` [NAME | N | all | toggle | nbeads N [M]]: the command word decides.
COMMAND_HANDLER(hide_command) {
    // Both command names lead to this handler, and the typed one sets the direction for every form
    // except toggle, which flips whatever state it finds.
    const bool hide = std::strcmp(words[0], "unhide") != 0;
    if (model::component_count == 0) {
        print_output_text("nothing to hide (or unhide)\n");
        return;
    }
    if (nargs == 0) {
        list_hidden_components();
        return;
    }
    const char* word = words[1];
    if (nargs == 1) {
        if (kinds[0] == kKindText) {
            // The option words are tried before the names, so a component that is named like one
            // of them cannot be hidden by name.
            const std::optional<HideWord> option = args.option(1, kHideWords);
            if (option == HideWord::all) {
                for (int c = 0; c < model::component_count; c++) set_hidden(model::component_table[c], hide);
            } else if (option == HideWord::toggle) {
                for (int c = 0; c < model::component_count; c++)
                    model::component_table[c].flags ^= kComponentHidden;
            } else if (option == HideWord::last) {
                const int c = component_index_from_word(word, 0);
                // A negative index is the lookup's refusal, and it must not reach the table.
                if (c < 0) {
                    report_formatted_int("!bad value (%d) for component number", c);
                    return;
                }
                set_hidden(model::component_table[c], hide);
            } else {
                // The lookup writes -1 after reporting an unknown name but leaves index alone for
                // a selector word. The start value -2 tells these apart: `hide random` gets the
                // usage message, while an unknown name is not reported twice.
                int index = -2;  // stays for a selector word
                if (find_component_by_name(word, &index) != ComponentLookup::found) {
                    if (index != -1) report_message("!incorrect usage of command");
                    return;
                }
                set_hidden(model::component_table[index], hide);
            }
        } else {
            if (ints[0] < 0 || ints[0] >= model::component_count) {
                report_formatted_int("!bad value (%d) for component number", ints[0]);
                return;
            }
            set_hidden(model::component_table[ints[0]], hide);
        }
        prm::dirty = 1;
        return;
    }
    // nbeads itself counts as an argument, so N and M are ints[1] and ints[2]. With two arguments
    // low and high are equal and the bead count must match exactly.
    if ((nargs == 2 || nargs == 3) && std::strcmp(word, "nbeads") == 0) {
        int low = ints[1], high = ints[1];
        if (nargs == 2) {
            print_printf("%shiding components with %d beads\n", hide ? "" : "un", low);
        } else {
            // The bounds may come in either order: `hide nbeads 50 20` covers 20 to 50, both
            // included. Components outside the range keep their present state.
            low = std::min(ints[1], ints[2]);
            high = std::max(ints[1], ints[2]);
            print_printf("%shiding components with %d <= nbeads <= %d\n", hide ? "" : "un", low, high);
        }
        for (int c = 0; c < model::component_count; c++) {
            const int n = component_bead_count(c);
            if (n >= low && n <= high) set_hidden(model::component_table[c], hide);
        }
        prm::dirty = 1;
        return;
    }
    // Reached by lines with two or more arguments that are not a valid nbeads form, such as `hide
    // 1 2`.
    report_message("!incorrect usage of command");
}

// `rsplit`: accepted and ignored.
COMMAND_HANDLER(rsplit_command) {}

// `new`: the clean-up after an edit, on demand.
COMMAND_HANDLER(new_command) { reset_after_edit(); }

// `zero`: every bead at rest, no force on it.
COMMAND_HANDLER(zero_command) {
    // Positions are not touched, so the shape of the link stays the same.
    for (int b = 0; b < model::bead_count; b++) model::bead_velocities[b] = model::bead_forces[b] = Point{};
}

// `refine` [FACTOR | OPTION ...]
COMMAND_HANDLER(refine_command) { refine_command_worker(args); }
}  // namespace

bool begin_component_bead_range(int component, int from, int to) {
    // Ends any earlier range first, so after a refused call next_component_bead_in_range returns
    // false instead of carrying on with old beads.
    bead_range.active = false;
    if (component < 0 || component >= model::component_count) {
        report_formatted_int("!no component with index %d", component);
        return false;
    }
    const int n = component_bead_count(component);
    // Zero is refused because counting starts at 1 from the front and at -1 from the end. For a
    // component without beads every number is refused.
    for (int value : {from, to})
        if (value == 0 || value > n || value < -n) {
            report_formatted("!bad index of %d, must be in [1, %d] or [-1, %d]", value, n, -n);
            return false;
        }
    // Turns negative numbers into positions from the front: with n = 10, -1 becomes 10 and -3
    // becomes 8.
    const int f = from < 0 ? n + 1 + from : from, t = to < 0 ? n + 1 + to : to;
    const int first = model::component_table[component].first_bead;
    // Equal ends take step -1, which still hands out exactly one bead, because stop lies one step
    // past it.
    bead_range.step = f < t ? 1 : -1;
    // Example: first_bead 20, ten beads, from 2 to -1 gives f = 2 and t = 10, so current is 21 and
    // stop 30, handing out beads 21 to 29. From -1 to 2 gives current 29, step -1 and stop 20, the
    // same beads in reverse.
    bead_range.current = first + f - 1;
    bead_range.stop = first + t - 1 + bead_range.step;
    bead_range.active = true;
    return true;
}

// The range holds bead indices and reads each position at the time of the call, so renumbering,
// adding or deleting beads during an iteration changes which points come out.
bool next_component_bead_in_range(Point* out) {
    if (!bead_range.active) return false;
    *out = model::bead_positions[bead_range.current];
    bead_range.current += bead_range.step;
    // Testing for equality works in both directions because the step is one bead and therefore
    // lands on stop exactly. The range ends as its last bead is handed out, so the following call
    // returns false.
    if (bead_range.current == bead_range.stop) bead_range.active = false;
    return true;
}

// Compares whole words and respects case, so `All` or `rando` is not a selector and may name a
// component.
bool is_selector_word(const char* word) {
    for (const char* s : kSelectorWords)
        if (std::strcmp(word, s) == 0) return true;
    return false;
}

ComponentLookup find_component_by_name(const char* word, int* index) {
    if (is_selector_word(word)) return ComponentLookup::selector;
    for (int c = 0; c < model::component_count; c++)
        if (model::component_table[c].name[0] && std::strcmp(model::component_table[c].name, word) == 0) {
            *index = c;
            return ComponentLookup::found;
        }
    report_formatted("no component with name `%s'", word);
    *index = -1;
    return ComponentLookup::not_found;
}

// Names separated by commas share one handler. Where the handler must tell them apart, as for hide
// and unhide, it looks at words[0].
void register_component_commands() {
    register_command("delete,del,dele", delete_command);
    register_command("close", close_command);
    register_command("open", open_command);
    register_command("allocate,alloc,all,allo", allocate_command);
    register_command("keep", keep_command);
    register_command("glue", glue_command);
    register_command("pairs", pairs_command);
    register_command("split", split_command);
    register_command("liz", liz_command);
    register_command("bead,beadInfo", bead_command);
    register_command("duplicate,dupl,dup", duplicate_command);
    register_command("cyl-rad", cyl_rad_command);
    register_command("twist", twist_command);
    register_command("hide,unhide", hide_command);
    register_command("rsplit", rsplit_command);
    register_command("new", new_command);
    register_command("ncur", ncur_command);
    register_command("nseg", nseg_command);
    register_command("zero", zero_command);
    register_command("refine", refine_command);
}
