/*
 * Lets the user choose which quantity counts as the energy, prints its value and finds the closest
 * pair of segments. A table ties names to functions; choosing a model stores its function in
 * current_energy_function, and printing calls whatever is stored there, so a choice lasts from one
 * command to the next. The print text persists likewise in energy_format and is checked before it
 * is stored, because it later reaches snprintf as the format. The distance search leaves its pair
 * in closest_segment_first and closest_segment_second.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/commands.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/segment.h"
#include "physics/data.h"
#include "physics/energy.h"
#include "physics/geometry.h"

using namespace physics;

namespace {

// One row of the model table; the function takes no arguments and reads the current link from
// shared state.
struct EnergyModel {
    const char* name;
    EnergyFunction function;
    const char* selection_message;  // printed when the model is chosen, or null
};

// Names are matched as prefixes in this order, so the first match wins ("M" is MD).
const EnergyModel kEnergyModels[] = {
    {"MD", md_energy, nullptr},
    {"MDnorm", md_normalised_energy, nullptr},
    {"MDold", md_energy_over_beads, nullptr},
    {"MDhu", md_energy_between_components, nullptr},
    {"shortest", shortest_distance_energy, nullptr},
    {"size", bounding_box_diagonal, nullptr},
    {"nbeads", [] { return (double)model::bead_count; }, nullptr},
    {"ncomps", [] { return (double)model::component_count; }, nullptr},
    {"symm", symmetry_energy, nullptr},
    {"se", symmetry_energy, nullptr},
    {"dsymm", symmetry_energy, nullptr},
    {"dse", symmetry_energy, nullptr},
    {"tsymm", symmetry_energy_traced, nullptr},
    {"tse", symmetry_energy_traced, nullptr},
    {"maxmin", maxmin_energy, nullptr},
    {"angle", angle_energy, nullptr},
    {"turn", turn_energy, nullptr},
    {"length", length_energy, nullptr},
    {"thickness", length_over_thickness, "energy is total length / knot thickness\n"},
    {"athickness", compute_absolute_thickness, "energy is absolute knot thickness\n"},
    {"ithickness", inverse_thickness, "energy is 1.0 / absolute knot thickness\n"},
    {"eek", eek_energy, nullptr},
    {"avxingnum", average_crossing_energy, nullptr},
    {"cubic", cubic_energy, nullptr},
    {"angMD", angle_md_energy, nullptr},
    {"lengthMD", length_md_energy, nullptr},
};

// Compares only as many characters as the user typed, so "MDn" finds MDnorm and "angM" finds
// angMD, while "ang" stops at the earlier row angle. A new row must not stand before one whose
// short forms it would capture. A word longer than a name cannot match it.
const EnergyModel* find_energy_model(const char* word) {
    // An empty word would compare zero characters and so match the first row.
    if (!word || !*word) return nullptr;
    for (const EnergyModel& model : kEnergyModels)
        if (std::strncmp(word, model.name, std::strlen(word)) == 0) return &model;
    return nullptr;
}

// Evaluates the current model and prints it with the format (a checked one: the
// start-up text, a text that passed energy_format_is_valid, or a fixed one).
void print_energy(const char* format) {
    // Evaluated once, so the printed and the recorded value are the same even if the model is
    // costly.
    const double value = current_energy_function();
    if (!format) format = "%f";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The first call only measures, since the format may hold text of any length; the second
    // writes into a string of that size. The extra 1 is for the terminating null, which the string
    // already has room for.
    const int length = std::snprintf(nullptr, 0, format, value);
    std::string text(length > 0 ? length : 0, '\0');
    if (length > 0) std::snprintf(text.data(), text.size() + 1, format, value);
#pragma GCC diagnostic pop
    print_printf("%s\n", text.c_str());
    if (data_recording_on) record_data_value('e', value);
}

// `energy model NAME [K1 K2 K3 K4]`
void choose_energy_model(const CommandArgs& line) {
    const int nargs = line.count();
    const EnergyModel* model = find_energy_model(nargs >= 2 ? line.word(2) : nullptr);
    if (!model) {
        report_message(
            "!Unknown energy model (choose from: MD MDnorm MDhu shortest thickness athickness "
            "ithickness "
            "size symm maxmin nbeads ncomps angle turn length angMD lengthMD avxingnum eek cubic).");
        return;
    }
    // The two combined models are recognised by their function, so a renamed row still asks for
    // its coefficients.
    const bool combined = model->function == angle_md_energy || model->function == length_md_energy;
    if (combined) {
        // Arguments 3 to 6; the ones given are kept even when some are missing.
        for (int k = 0; k < 4; k++) energy_coefficients[k] = line.real(k + 3);
        // Word 1 is "model" and word 2 the name, so four coefficients need nargs to be 6.
        if (nargs < 6) {
            report_message("!needs four values");
            return;
        }
        const double* c = energy_coefficients;
        if (model->function == angle_md_energy)
            print_printf("E = (%f) * E_a ^2 + (%f) * E_MD ^2 + (%f) * E_a + (%f) * E_MD\n", c[0], c[1], c[2],
                         c[3]);
        else
            print_printf("E = (%f) * E_L ^2 + (%f) * E_MD ^2 + (%f) * E_L + (%f) * E_MD\n", c[0], c[1], c[2],
                         c[3]);
    }
    // Reached only after the checks above, so a refused name or a missing coefficient leaves the
    // former model in force.
    current_energy_function = model->function;
    if (model->selection_message) print_output_text(model->selection_message);
    print_energy(energy_format);
}

// `energy` [print | model NAME [K1 .. K4] | format [TEXT] | -TeX]
COMMAND_HANDLER(energy_command) {
    // The order must follow the word list given to match_option, whose result is used as one of
    // these values.
    enum { kPrint, kModel, kFormat, kTeX };
    switch (nargs >= 1 ? match_option(words[1], {"print", "model", "format", "-TeX"}) : kPrint) {
        case kModel: choose_energy_model(args); return;
        case kFormat:
            if (nargs >= 2) {
                // The text will be handed one double, so a conversion such as %d or %s would make
                // snprintf read an argument of the wrong type. A refused text leaves the old
                // format in place.
                if (!energy_format_is_valid(words[2])) {
                    report_formatted(
                        "!unsuitable format `%s', expecting text and exactly one f, e or g conversion",
                        words[2]);
                    return;
                }
                replace_heap_string(&energy_format, words[2]);
            }
            print_printf("energy format string set to >%s<\n", energy_format ? energy_format : "");
            return;
        case kTeX: print_energy("E_{MD} = %.1f"); return;
        default: print_energy(energy_format);
    }
}

// `distance,dist` [ANYTHING]: the closest pair of non-adjacent segments, or with an
// argument of edges in different components.
COMMAND_HANDLER(distance_command) {
    if (nargs == 0) {
        const double d = find_closest_nonadjacent_segments();
        print_printf("minimum distance is %f between cylinder %d and cylinder %d\n", d, closest_segment_first,
                     closest_segment_second);
        return;
    }
    double best = 1e18;
    // c2 starts above c1, so a component is never paired with itself and each two components are
    // visited once.
    for (int c1 = 0; c1 < model::component_count; c1++)
        for (int c2 = c1 + 1; c2 < model::component_count; c2++)
            for_each_edge_pair_between(c1, c2, [&](int j, int, int k, int) {
                const double d = segment_segment_distance(
                    model::bead_positions[j], model::bead_positions[model::bead_next[j]],
                    model::bead_positions[k], model::bead_positions[model::bead_next[k]]);
                // The strict comparison keeps the first of several equally close pairs.
                if (d < best) {
                    best = d;
                    closest_segment_first = j;
                    closest_segment_second = k;
                }
            });
    print_printf("minimum distance is %f between cylinder %d and cylinder %d (different components)\n", best,
                 closest_segment_first, closest_segment_second);
}

}  // namespace

void register_energy_commands() {
    register_command("energy", energy_command);
    register_command("distance,dist", distance_command);
}
