/*
 * Reads the words after `dna` or `bptriad` and applies them to the triads, letters, atoms and base
 * models shared through namespace dna. The handler first ensures that the triad array and letter
 * table exist, then matches word 1 against a table and switches on the result. Longer jobs go to
 * the helpers above it, while the short ones change one global and print its new value. The atom
 * and base lists must be sized by a lone number before their entries can be filled, and a base is
 * accepted only once there are atoms.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "core/commands.h"
#include "core/files.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "dna/base_models.h"
#include "dna/base_pairs.h"
#include "dna/bptriads.h"
#include "dna/dna_command.h"
#include "model/vector.h"
#include "sound/speech.h"
#include "ui/windows.h"

using namespace dna;

namespace {

// The table below maps both `standard` and `twist` to the twist entry, so there are more words
// than enumerators.
enum class DnaWord {
    dimensions,
    atom,
    base,
    randomize,
    world,
    set,
    scale,
    twist,
    txt,
    sing,
    voice,
    draw,
    sequence
};

// Tried in this order, each a prefix.
constexpr OptionRow<DnaWord> kDnaWords[] = {
    {"dimensions", DnaWord::dimensions},
    {"atom", DnaWord::atom},
    {"base", DnaWord::base},
    {"randomize", DnaWord::randomize},
    {"world", DnaWord::world},
    {"set", DnaWord::set},
    {"scale", DnaWord::scale},
    {"standard", DnaWord::twist},
    {"twist", DnaWord::twist},
    {"txt", DnaWord::txt},
    {"sing", DnaWord::sing},
    {"voice", DnaWord::voice},
    {"draw", DnaWord::draw},
    {"sequence", DnaWord::sequence},
};

enum class DrawWord { fancy, toggle };
constexpr OptionRow<DrawWord> kDrawWords[] = {{"fancy", DrawWord::fancy}, {"toggle", DrawWord::toggle}};
// The row's value is true, so a match gives true and value_or(false) turns a miss into false.
constexpr OptionRow<bool> kShapeWord[] = {{"shape", true}};

// The numbers after word 1 (an absent word is not a number).
int values_after_word(const CommandArgs& args) { return args.count() - 1; }

// Prints one triad when only INDEX follows, or rebuilds it from two vectors. The words counted
// include `set` itself, so a full definition has 8: `set`, INDEX and six numbers.
void dna_set(const CommandArgs& args) {
    const int index = args.integer(2);
    if (index < 0 || index >= triad_kounter) {
        report_printf("!absurd value of %d for index", index);
        return;
    }
    BpTriad& t = bp_triad[index];
    if (args.count() == 2) {
        print_labelled_point("u = (", t.u);
        print_labelled_point("), v = (", t.v);
        print_labelled_point("), w = (", t.w);
        print_printf(")\n");
        return;
    }
    if (args.count() != 8) {
        report_message("!usage: bptriad set INDEX x1 y1 z1 x2 y2 z2");
        return;
    }
    const Point a{args.real(3), args.real(4), args.real(5)};
    const Point b{args.real(6), args.real(7), args.real(8)};
    // Tested before the triad is touched, so a refusal leaves it as it was. Parallel or null
    // vectors have a zero cross product, which gives no direction for w.
    if (vectors_parallel_xyz(a.x, a.y, a.z, b.x, b.y, b.z)) {
        report_message("!vectors are either (anti-)parallel or one is null!");
        return;
    }
    // The first vector fixes u, and the second only picks the plane of u and v. For (2,0,0) and
    // (1,1,0), u is (1,0,0), w is (0,0,1) and v is (0,1,0). The last product needs no scaling
    // because w and u are already perpendicular unit vectors.
    point_unit(t.u, a);
    point_cross(t.w, t.u, b);
    point_unit(t.w, t.w);
    point_cross(t.v, t.w, t.u);
    prm::dirty = 1;
}

void dna_atom(const CommandArgs& args) {
    // The number test comes first so that an index or a list size is not tried as the word
    // `shape`.
    if (!args.is_number(2) && args.option(2, kShapeWord).value_or(false)) {
        if (args.count() >= 3) bp_atom_shape = round_to_int(args.real(3));
        print_printf("using shape %d\n", bp_atom_shape);
        return;
    }
    const int values = values_after_word(args);
    // Five numbers are INDEX, size and three colour parts, so `dna atom 0 1.5 1 0 0` defines atom
    // 0 with size 1.5.
    if (values == 5 && args.numbers_after(1, 5)) {
        const int index = args.integer(2);
        if (index < 0 || index >= static_cast<int>(bp_atoms.size())) {
            report_printf("!foolishly specified value (%d) for label", index);
            return;
        }
        // The shape in force now is copied into the record, so a later `dna atom shape N` affects
        // only atoms defined after it.
        bp_atoms[index] =
            AtomRecord{1, bp_atom_shape, args.real(3), Point{args.real(4), args.real(5), args.real(6)}};
        return;
    }
    if (values == 1 && args.is_number(2)) {
        const int n = args.integer(2);
        if (n < 1 || n > kMaxAtomLists) {
            report_printf("!absurd number (%d) of atoms requested", n);
            return;
        }
        // Sizing the list replaces every record, so earlier definitions are lost even when the
        // size stays the same.
        bp_atoms.assign(static_cast<size_t>(n), AtomRecord{});
        return;
    }
    print_printf("ridiculous usage of this command\n");
}

// A lone number sizes the list and empties all its models; INDEX with a name fills one entry from
// a file, or from the current link when the name is `-`.
void dna_base(const CommandArgs& args) {
    if (values_after_word(args) == 1 && args.is_number(2)) {
        const int n = args.integer(2);
        if (n < 1 || n > kMaxBaseLists) {
            report_printf("!detestable number (%d) of bases requested", n);
            return;
        }
        bp_bases.assign(static_cast<size_t>(n), BaseModel{});
        return;
    }
    if (values_after_word(args) != 2 || !args.is_number(2)) {
        report_message("!odius usage");
        return;
    }
    const int index = args.integer(2);
    if (index < 0 || index >= static_cast<int>(bp_bases.size())) {
        report_printf("!foolishly specified value (%d) for label", index);
        return;
    }
    if (bp_atoms.empty()) {
        report_message("!must have some atoms first!");
        return;
    }
    const std::string name = args.word(3);
    if (name == "-") {
        bp_bases[index] = base_model_from_link();
        return;
    }
    FILE* f = nullptr;
    // The entry is assigned only after the file has opened, so a failed open keeps the old model.
    if (!open_regular_file_on_path(name.c_str(), "r", kTextFileSizeLimit, &f)) return;
    bp_bases[index] = read_base_model(f);
    std::fclose(f);
}

// `sing [COMPONENT [VOICE]]`: the component's letters spoken one by one in the
// background (nothing is started in secure mode); the line is printed as well.
void sing_sequence(const CommandArgs& args) {
    if (atgc_kounter <= 0 || atgc.empty()) return;
    const int c = args.count() >= 2 ? args.integer(2) : 0;
    // The component must lie within both the counter and the table, and its entry may still be
    // null, so all three are checked before it is dereferenced.
    if (c < 0 || c >= atgc_kounter || c >= static_cast<int>(atgc.size()) || !atgc[c]) return;
    const std::string voice = args.count() >= 3 ? args.word(3) : kDnaVoices[bp_voice];
    const std::string& text = *atgc[c];
    std::string letters;
    // The limit counts characters examined, not letters kept. Anything but a capital is dropped,
    // so "AtGC" is spoken as "A G C".
    for (size_t i = 0; i < text.size() && i < 108; i++) {
        const char ch = text[i];
        if (ch < 'A' || ch > 'Z') continue;
        if (!letters.empty()) letters += ' ';
        letters += ch;
    }
    print_printf("\n\n>>>espeak-ng -v \"%s\" %s<<<\n\n", voice.c_str(), letters.c_str());
    if (core::secure_mode || letters.empty()) return;
    speak_text_in_voice(letters.c_str(), voice.c_str(), true);
}

COMMAND_HANDLER(bptriad_command) {
    // Both calls come before the switch because its branches use the triads and letters.
    ensure_triad_array();
    ensure_atgc_table();
    const std::optional<DnaWord> w = args.option(1, kDnaWords);
    if (!w) {
        report_printf("!unknown option `%s'", args.word(1));
        return;
    }
    switch (*w) {
        case DnaWord::dimensions:
            // Any other number of values changes nothing, and the line below just shows the
            // current dimensions.
            if (values_after_word(args) == 3 && args.numbers_after(1, 3))
                bp_box_dimensions = Point{args.real(2), args.real(3), args.real(4)};
            print_printf("dimensions are (%f, %f, %f)\n", bp_box_dimensions.x, bp_box_dimensions.y,
                         bp_box_dimensions.z);
            return;
        case DnaWord::atom: dna_atom(args); return;
        case DnaWord::randomize: randomize_base_pairs(); return;
        case DnaWord::world:
            if (values_after_word(args) == 3 && args.numbers_after(1, 3)) {
                const Point d{args.real(2), args.real(3), args.real(4)};
                set_world_triads(&d);
            } else
                set_world_triads(nullptr);
            return;
        case DnaWord::set: dna_set(args); return;
        case DnaWord::scale:
            if (args.is_number(2)) {
                bp_triad_scale = args.real(2);
                prm::dirty = 1;
            }
            print_printf("scale is %f\n", bp_triad_scale);
            return;
        // The user gives degrees and the transport takes radians, so 90 is passed on as about
        // 1.5708.
        case DnaWord::twist: transport_bptriads(args.real(2) * M_PI / 180); return;
        case DnaWord::voice: {
            const int n = args.integer(2);
            // Clamped to 0 to 4, the valid indexes of the five voices: 7 selects the last and -3
            // the first.
            bp_voice = n < 1 ? 0 : std::min(n, 4);
            print_printf("voice set to %s\n", kDnaVoices[bp_voice]);
            return;
        }
        case DnaWord::draw: {
            const std::optional<DrawWord> d = args.option(2, kDrawWords);
            // An absent or unknown word compares unequal to both enumerators and so switches to
            // the plain boxes.
            bp_fancy_drawing = d == DrawWord::fancy ? 1 : d == DrawWord::toggle ? !bp_fancy_drawing : 0;
            post_redisplay();
            return;
        }
        case DnaWord::sequence: assign_base_sequence(args.word(2)); return;
        case DnaWord::base: dna_base(args); return;
        case DnaWord::txt: show_sequence_labels(); return;
        case DnaWord::sing: sing_sequence(args); return;
    }
}

}  // namespace

void register_bptriad_command() { register_command("dna,bptriad", bptriad_command); }
