/*
 * Draws or looks up knots and links and hands their file names to the loader. The `knot` command
 * goes through knot_command_worker, which picks one of four sources: the numbered catalogue, the
 * special collection, the decorative folders or the newcd manifest. Catalogue numbers are turned
 * into names by walking a table of counts, while the two listed collections are read from disk at
 * first use and then kept in file-level state. A separate part draws distinct catalogue numbers
 * into a shared list and prints a script that loads them; that list must be reset before a new
 * sample is drawn.
 */
#include "io/catalogue.h"

#include <algorithm>
#include <cstring>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/strings.h"
#include "io/alexander.h"
#include "io/load.h"
#include "model/current_link.h"

using namespace io;

// The row is the number of components less one, the column the number of crossings. Catalogue
// numbers run through the cells row by row, so changing one count shifts every later number; the
// ranges in random_catalogue_index and the limit in the message of catalogue_index_to_name must
// then follow.
const int catalogue_counts[kCatalogueComponentRows][kCatalogueCrossingColumns] = {
    {1, 0, 0, 1, 1, 2, 3, 7, 21, 49, 165},  // knots: 1..250
    {1, 0, 1, 0, 1, 1, 3, 8, 16, 61, 0},    // two components: 251..342
    {1, 0, 0, 0, 0, 0, 3, 1, 10, 21, 0},    // three: 343..378
    {1, 0, 0, 0, 0, 0, 0, 0, 3, 1, 0},      // four: 379..383
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // the five-component unlink: 384
};

namespace io {
bool catalogue_writhe_naming = false;
int catalogue_choice = 1;
// The loads in these functions all go through this pointer, so replacing it redirects them
// together.
CatalogueLoadWorker catalogue_load_worker = load_command_worker;
}  // namespace io

// Indexed by the catalogue number less 3, for 3 to 8. The files are numbered from 0, so a count of
// 160 means 0 to 159.
const int decorative_counts_c[6] = {160, 162, 160, 134, 160, 63};
const int decorative_counts_d[6] = {160, 160, 160, 160, 160, 64};

namespace {

// The special collection and whether the file was looked for in this run.
std::map<int, SpecialEntry> special_entries;
// Kept apart from the map, because an empty map can also mean that the file was looked for and not
// found.
bool special_collection_tried = false;

std::vector<std::string> newcd_entries;

// Numbers drawn by the sample-script writer and the room it was given.
std::vector<int> sample_numbers;
// The limit is stored here and not taken from the vector, whose own capacity may be larger than
// what was reserved.
size_t sample_capacity = 0;

constexpr int kLastDrawableEntry = kCatalogueSize - 1;  // 384, the five-component unlink, is never drawn
constexpr int kSampleGiveUpMisses = 1000;
// A manifest line is read into a buffer of 102 bytes.
constexpr int kManifestPieceSize = 102;

// Cuts a trailing line end ("\n", "\r\n" or a lone "\r").
std::string without_line_end(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The catalogue number drawn for a kind: 1 knots (but the unknot), 2..4 links of that
// many components, otherwise any entry but the last.
int random_catalogue_index(int kind) {
    // The upper bound of random_integer is not itself drawn: 2, 251 gives 2 to 250. These ranges
    // repeat the row totals of catalogue_counts (250, 92, 36, 5, 1) and must change with them.
    switch (kind) {
        case 1: return random_integer(2, 251);
        case 2: return random_integer(251, 343);
        case 3: return random_integer(343, 379);
        case 4: return random_integer(379, 384);
        default: return random_integer(1, kCatalogueSize);
    }
}

// Without a word it only prints the current scheme; an unknown word is reported, and the unchanged
// scheme is still printed.
void print_catalogue_scheme(const char* word) {
    if (word) {
        if (is_abbreviation_ignoring_case(word, "vevoII") || is_abbreviation_ignoring_case(word, "writhe"))
            catalogue_writhe_naming = true;
        else if (is_abbreviation_ignoring_case(word, "PX") || is_abbreviation_ignoring_case(word, "Plexorum"))
            catalogue_writhe_naming = false;
        else
            report_message("unknown option, choose from: writhe Plexorum");
    }
    print_output_text("knot catalog is currently ");
    print_output_text(catalogue_writhe_naming ? "writhe\n" : "Plexorum\n");
}

// Loads the entry of a catalogue number, from the folder `folder` when it is given; a
// `name` form sets the name label once the entry is loaded.
void load_catalogue_entry(int index, const char* folder, bool set_label) {
    int crossings = 0, position = 0, components = 0;
    std::string name;
    if (!catalogue_index_to_name(index, &crossings, &position, &components, &name)) return;
    if (prm::verbose) print_printf("%4d: ", index);
    // The name already carries the prefix of catalogue_choice, so the given folder goes in front
    // of that prefix.
    if (folder) name = std::string(folder) + "/" + name;
    if (!catalogue_load_worker(name.c_str(), LoadMode::replace)) return;
    // The label is set only after a successful load, so a failed one leaves the old label in
    // place. A knot passes crossings and position; a link passes its component count between them.
    if (!set_label) return;
    if (components == 1)
        set_catalogue_name_label(crossings, position, 0, 2);
    else
        set_catalogue_name_label(crossings, components, position, 3);
}

void load_special_collection() {
    // Set before the file is opened, so a missing file is reported once and not at each draw.
    // forget_special_collection clears it to allow another try.
    special_collection_tried = true;
    FILE* f = nullptr;
    if (!open_file_on_path_quietly("SpecialCollection.txt", "r", &f)) {
        report_message("!can't find special collection database");
        return;
    }
    const std::vector<std::string> lines = read_special_collection_lines(f);
    std::fclose(f);
    const int n = static_cast<int>(lines.size());
    // Each entry starts with age n, which is above the 3n/4 that load_random_special_knot asks
    // for, so at first all can be drawn. The keys 0 to n - 1 match the numbers drawn there.
    for (int i = 0; i < n; i++) special_entries[i] = SpecialEntry{lines[i], n};
    print_printf("%d knots & links loaded from the special collection\n", n);
}

// `knot,k` [special | vary | catalog [SCHEME] | number N [FOLDER] | name N [FOLDER] |
// cd [N [L]] | newcd | KIND]
COMMAND_HANDLER(knot_command) {
    KnotRequest request{args.word(1), args.integer(1)};
    if (nargs >= 2) request.number = args.integer(2), request.second = args.word(2);
    if (nargs >= 3) request.third = args.word(3);
    // The folder is taken only when there are exactly three arguments, while `third` is also
    // filled when more follow.
    if (nargs == 3) request.folder = args.word(3);
    knot_command_worker(request);
}

}  // namespace

const char* catalogue_folder_prefix(int choice) {
    switch (choice) {
        case 1: return "";
        case 2: return "ms/";
        case 4: return "mseq/";
        case 8: return "mscl/";
        default: return "";
    }
}

// Each output pointer may be null, so a caller can ask for just one part, as
// pick_new_catalogue_index does for the components. Returns 0 after a message for an index outside
// the table, with the outputs untouched.
int catalogue_index_to_name(int index, int* crossings, int* position, int* components, std::string* name) {
    if (index < 1 || index > kCatalogueSize) {
        print_output_text("index must be in the range from 1 to 384\n");
        return 0;
    }
    int comps = 1, cross = 0, pos = 1;
    if (index > 1) {
        // Walk the cells from the unknot: r is the number left over the entries passed.
        int r = index, previous = 1;
        for (;;) {
            // Past the last column the walk goes on at crossing 0 of the next row, where the
            // unlink stands. Index 251 uses up the 250 knots and becomes 0.2.1: no crossings, two
            // components, position 1.
            if (++cross == kCatalogueCrossingColumns) {
                cross = 0;
                if (++comps > kCatalogueComponentRows) {
                    report_message("!Table doesn't go that far.");
                    return 0;
                }
            }
            // Takes off the entries of the cell just left. For index 5, r falls to 4 at crossing
            // 1, stays 4 up to crossing 3, is 3 at crossing 4 and 2 at crossing 5; that cell holds
            // 2 entries, so the name is 5.2.
            r -= previous;
            const int count = catalogue_counts[comps - 1][cross];
            if (r <= count) break;
            previous = count;
        }
        pos = r;
    }
    if (crossings) *crossings = cross;
    if (position) *position = pos;
    if (components) *components = comps;
    if (name) {
        const char separator = catalogue_writhe_naming ? '_' : '.';
        const char* prefix = catalogue_folder_prefix(catalogue_choice);
        *name = comps == 1 ? format_string("%s%d%c%d", prefix, cross, separator, pos)
                           : format_string("%s%d%c%d%c%d", prefix, cross, separator, comps, separator, pos);
    }
    return 1;
}

namespace {
// "n" alone abbreviates both number and name (and then loads the entry as name does)
enum class KnotWord { special, vary, catalog, number, name, cd, newcd };
constexpr OptionRow<KnotWord> kKnotWords[] = {
    {"special", KnotWord::special},
    {"vary", KnotWord::vary},
    {"catalog", KnotWord::catalog},
    {"catalogue", KnotWord::catalog},
    {"n", KnotWord::name, OptionMatch::exact},
    {"number", KnotWord::number},
    {"name", KnotWord::name},
    {"cd", KnotWord::cd, OptionMatch::exact},
    {"newcd", KnotWord::newcd, OptionMatch::exact},
};
}  // namespace

void knot_command_worker(const KnotRequest& request) {
    const std::optional<KnotWord> option = match_option_row(request.option, kKnotWords);
    if (option == KnotWord::special) {
        load_random_special_knot();
        return;
    }
    int kind = request.kind;
    if (option == KnotWord::vary) {
        // The draw gives 1 to 99, so 29 values of 99 choose a knot and the rest a two-component
        // link.
        kind = random_integer(1, 100) < 30 ? 1 : 2;
    } else if (option == KnotWord::catalog) {
        print_catalogue_scheme(request.second);
        return;
    }
    const bool by_number = option == KnotWord::number || option == KnotWord::name;
    const bool by_name = option == KnotWord::name;
    // Every word but number and name draws an entry, also cd and newcd, which then
    // draw from their collections: a seeded run meets the same sequence of numbers.
    const int index = by_number ? request.number.value_or(0) : random_catalogue_index(kind);
    if (option == KnotWord::cd) {
        load_random_decorative_knot(request.number, request.third);
        return;
    }
    if (option == KnotWord::newcd) {
        load_random_newcd_knot();
        return;
    }
    // A folder word of a single character is ignored.
    const bool folder_given = request.folder && std::strlen(request.folder) > 1;
    load_catalogue_entry(index, folder_given ? request.folder : nullptr, by_name);
}

// Mode 2 takes crossings and position, mode 3 crossings, components and position; nmsp is 0 for a
// knot, so an older link's component count does not remain. Mode 0 switches the label off, and
// other modes do so with a report.
void set_catalogue_name_label(int a, int b, int c, int mode) {
    switch (mode) {
        case 0: set_knot_name_label(false); break;
        case 2:
            set_knot_name_label(true);
            prm::nmnum = a;
            prm::nmsb = b;
            prm::nmsp = 0;
            break;
        case 3:
            set_knot_name_label(true);
            prm::nmnum = a;
            prm::nmsp = b;
            prm::nmsb = c;
            break;
        default:
            set_knot_name_label(false);
            report_formatted_int("illegal number (%d) of parameters", mode);
            break;
    }
}

// ---- the special collection

const std::map<int, SpecialEntry>& special_collection() { return special_entries; }

void forget_special_collection() {
    special_entries.clear();
    special_collection_tried = false;
}

std::vector<std::string> read_special_collection_lines(FILE* f) {
    std::vector<std::string> lines;
    std::string line;
    bool more = true;
    while (more) {
        const int c = std::getc(f);
        more = c != EOF;
        // End of file falls through like a line end, so a last line without a newline is still
        // stored.
        if (more && c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        // a file name ends at a NUL byte
        line = without_line_end(line.substr(0, line.find('\0')));
        // The length is tested after the cut, so blank lines and names of one or two characters
        // are dropped.
        if (line.size() >= 3) lines.push_back(line);
        line.clear();
    }
    return lines;
}

void load_random_special_knot() {
    if (!special_collection_tried) load_special_collection();
    const int n = static_cast<int>(special_entries.size());
    if (n == 0) return;
    // At most a quarter of the entries is younger than 3n/4 loads, so a draw ends.
    const int eligible_age = 3 * n / 4;
    int drawn;
    for (;;) {
        drawn = random_integer(0, n);
        if (prm::Debug)
            write_text(stdout, format_string("%d:%d ", drawn, special_entries[drawn].age).c_str());
        // With n = 8 the limit is 6: a drawn file is barred until six more draws have been made.
        // At most six entries are barred at a time, which leaves two to find.
        if (special_entries[drawn].age >= eligible_age) break;
    }
    if (prm::Debug) write_text(stdout, "\n");
    const std::string file = special_entries[drawn].file;
    catalogue_load_worker(file.c_str(), LoadMode::replace);
    // All entries grow older before the drawn one is set back to 0. The loader's result is not
    // used, so a file that fails to load counts as drawn too.
    for (auto& entry : special_entries) entry.second.age++;
    special_entries[drawn].age = 0;
}

// ---- the decorative collections

void load_random_decorative_knot(std::optional<int> given_number, const char* letters) {
    const char* l = letters ? letters : "";
    if (!letters || l[0] == 'a') l = random_next_uniform() < 0.5 ? "c" : "d";
    int number = given_number.value_or(0);
    if (number == 0) number = random_integer(3, 9);
    if (number < 3 || number > 8) {
        report_formatted_int("!Bad catalogue number (%d).", number);
        return;
    }
    const bool c_collection = l[0] == 'c';
    // The range test above must come first, since it keeps this index within 0 to 5. Number 5 of
    // collection c has 160 files, c5/0.k to c5/159.k.
    const int count = (c_collection ? decorative_counts_c : decorative_counts_d)[number - 3];
    const int file = random_integer(0, count);
    const std::string name = format_string("%c%d/%d.k", c_collection ? 'c' : 'd', number, file);
    catalogue_load_worker(name.c_str(), LoadMode::replace);
}

// ---- the newcd collection

std::vector<std::string> read_newcd_manifest_lines(FILE* f) {
    std::vector<std::string> pieces;
    // fgets stores at most 101 characters and a NUL, so a longer line comes back in several
    // pieces. Line ends are kept here and cut when an entry is drawn.
    char buffer[kManifestPieceSize];
    while (std::fgets(buffer, sizeof buffer, f)) pieces.emplace_back(buffer);
    return pieces;
}

const std::vector<std::string>& newcd_manifest() { return newcd_entries; }

void forget_newcd_manifest() { newcd_entries.clear(); }

void load_random_newcd_knot() {
    // No flag records a failed try, so a manifest that is missing or empty is looked for again at
    // the next call.
    if (newcd_entries.empty()) {
        FILE* f = nullptr;
        if (!open_file_on_path("newcd/Manifest.txt", "r", &f)) return;
        newcd_entries = read_newcd_manifest_lines(f);
        std::fclose(f);
        print_printf("found %d knots in newcd catalogue\n", static_cast<int>(newcd_entries.size()));
    }
    if (newcd_entries.empty()) return;
    const int drawn = random_integer(0, static_cast<int>(newcd_entries.size()));
    // The entry goes to the loader as one name: no character of it is read as a command.
    const std::string name = "newcd/" + without_line_end(newcd_entries[drawn]);
    catalogue_load_worker(name.c_str(), LoadMode::replace);
}

// ---- the sample-script writer

void catalogue_sample_reset(int count) {
    // Empties the shared list and sets its room. A count above the catalogue size is replaced by
    // 25, and a negative one gives no room.
    if (count > kCatalogueSize) {
        report_message("Number too large.");
        count = 25;
    }
    sample_numbers.clear();
    sample_capacity = count > 0 ? static_cast<size_t>(count) : 0;
    sample_numbers.reserve(sample_capacity);
}

const std::vector<int>& catalogue_sample() { return sample_numbers; }

// Returns a catalogue number that is not yet in the sample, or -1 when none can be found; filter 0
// accepts any number of components. It does not add the number to the list: the caller does.
int pick_new_catalogue_index(int filter) {
    auto in_sample = [](int index) {
        return std::find(sample_numbers.begin(), sample_numbers.end(), index) != sample_numbers.end();
    };
    auto components_of = [](int index) {
        int components = 0;
        catalogue_index_to_name(index, nullptr, nullptr, &components, nullptr);
        return components;
    };
    // Once every drawable number is in the list no draw can succeed.
    bool any_left = false;
    // Looking ahead keeps the loop below from drawing duplicates without end once the list holds
    // every matching entry.
    for (int i = 1; i <= kLastDrawableEntry && !any_left; i++)
        any_left = !in_sample(i) && (filter == 0 || components_of(i) == filter);
    int misses = 0;
    for (;;) {
        const int index = random_integer(1, kLastDrawableEntry + 1);
        if (filter != 0 && components_of(index) != filter) {
            // Only draws with the wrong component count are misses; duplicates are not counted.
            // Filter 5 ends here, because the one five-component entry is never drawn.
            if (++misses >= kSampleGiveUpMisses) {
                report_formatted_int("!Giving up after %d trys.", kSampleGiveUpMisses);
                return -1;
            }
            continue;
        }
        if (!any_left) return -1;
        if (!in_sample(index)) return index;
    }
}

void write_catalogue_sample_script(int count, int filter) {
    catalogue_sample_reset(count);
    for (int i = 0; i < count; i++) {
        const int index = pick_new_catalogue_index(filter);
        if (index < 0) {
            if (filter == 0) break;  // every entry is in the list
            continue;
        }
        // Draws beyond the room are dropped: for a count of 400 the room is 25, and the list stays
        // at 25.
        if (sample_numbers.size() < sample_capacity) sample_numbers.push_back(index);
    }
    for (size_t j = 0; j < sample_numbers.size(); j++) {
        int crossings = 0, position = 0, components = 0;
        std::string name;
        if (!catalogue_index_to_name(sample_numbers[j], &crossings, &position, &components, &name)) continue;
        print_printf("\nload %s\n", name.c_str());
        if (prm::twist != 0) print_printf("twist = %f\n", prm::twist);
        print_output_text("twfix\n");
        if (components == 1)
            print_printf("name %d %d\n", crossings, position);
        else
            print_printf("name %d %d %d\n", crossings, components, position);
        // The first 26 plots are labelled with a space and a to z, then come two letters: j = 26
        // gives aa, j = 27 ab and j = 52 ba.
        const char first = j < 26 ? ' ' : static_cast<char>('a' + (j / 26 - 1) % 26);
        print_printf("psout %c%c\n", first, static_cast<char>('a' + j % 26));
        print_output_text("rot unit\n");
    }
    print_output_text("\n");
}

void register_catalogue_commands() {
    register_command("knot,k", knot_command);
    register_alexander_commands();
}
