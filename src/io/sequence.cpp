#include "io/sequence.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>

#include "construct/component_order.h"
#include "construct/construction_room.h"
#include "core/commands.h"
#include "core/conditions.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "io/knot_file.h"
#include "io/knot_file_state.h"
#include "io/lattice_records.h"
#include "model/bead_store.h"
#include "model/knot.h"
#include "model/store_listeners.h"
#include "render/materials.h"

using namespace io;

namespace io {
bool sequence_at_end = false;
FILE* write_sequence_file = nullptr;
}  // namespace io

namespace {

enum class SequenceKind { binary_lattice, native, text_3d, two_sap, short_path, text_lattice };

// What one read gave: a complete knot, an empty link (the format says so), a bad knot
// that leaves the link as it was, or the end of the sequence.
enum class ReadResult { knot, empty_link, failed, end };

// The longest short-path line and the beads it may give.
constexpr int kShortPathLineLength = 107;
constexpr int kShortPathMaxBeads = 55;

// One component of a knot built aside: its beads in the knot's points, whether it is
// closed, and how many of its first beads are one walk to be reversed before the rest
// follows them (short paths).
struct Span {
    int first;
    int count;
    bool closed;
    int reversed;
};

// A knot read from a sequence, before it reaches the link. The buffers are kept from one
// knot to the next.
struct BuiltKnot {
    std::vector<Point> points;
    std::vector<Span> spans;
    // Knot files: the whole staged link.
    bool staged_file = false;
    StagedLink staged;
};

// An open read sequence and its reader's buffers.
struct SequenceReader {
    FILE* file = nullptr;
    std::string name;
    SequenceKind kind = SequenceKind::text_lattice;
    bool at_end = false;
    // Messages at the end of the file are left out while a zoo is filled.
    bool quiet = false;
    std::vector<long long> values;
    std::string line;
};

SequenceReader open_reader;
int sequence_knot_counter = 1;
bool sequence_pair_mode = false;
bool sequence_2sap_mode = false;
int sequence_max_values = 60000;
BuiltKnot built_knot;
// The old-to-new map of the beads a replaced link loses (all of them), kept for its room.
BeadRenumbering dropped_beads;

// The unit steps of the walk codes 1 to 6.
constexpr int kWalkSteps[7][3] = {{0, 0, 0},  {1, 0, 0}, {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

void reach_end(SequenceReader& r, bool announce) {
    r.at_end = true;
    if (announce && !r.quiet) print_output_text("end of sequence reached\n");
}

void begin_knot(BuiltKnot& k) {
    k.staged_file = false;
    k.points.clear();
    k.spans.clear();
}

// The points from `first` to the last one as one component.
void add_span(BuiltKnot& k, int first, bool closed) {
    k.spans.push_back(Span{first, static_cast<int>(k.points.size()) - first, closed, 0});
}

// ---- the readers

ReadResult read_binary_lattice(SequenceReader& r, BuiltKnot& k) {
    begin_knot(k);
    if (!cube_record_reader) {
        report_message("!lattice records cannot be read");
        reach_end(r, false);
        return ReadResult::end;
    }
    // Room for the largest record, made once per store size.
    static std::vector<Point> room;
    if (room.size() < static_cast<size_t>(model::bead_capacity))
        room.resize(static_cast<size_t>(model::bead_capacity));
    int n = 0;
    if (!cube_record_reader(r.file, room.data(), model::bead_capacity, &n)) {
        reach_end(r, true);
        return ReadResult::end;
    }
    k.points.assign(room.begin(), room.begin() + n);
    add_span(k, 0, true);
    return ReadResult::knot;
}

ReadResult read_native(SequenceReader& r, BuiltKnot& k) {
    begin_knot(k);
    int ch;
    while ((ch = std::getc(r.file)) != EOF && ch != kKnotFileMagic[0]) {
    }
    if (ch == EOF) {
        reach_end(r, true);
        return ReadResult::end;
    }
    k.staged_file = true;
    begin_staged_link(k.staged, false);
    if (!read_knot_file_sections(r.file, k.staged) || staged_link_has_empty_component(k.staged)) {
        report_message("!some bad data seen!");
        reach_end(r, false);
        return ReadResult::failed;
    }
    return ReadResult::knot;
}

ReadResult read_3d_text(SequenceReader& r, BuiltKnot& k) {
    begin_knot(k);
    int n = 0;
    const int got = std::fscanf(r.file, "%d", &n);
    if (got == EOF) {
        reach_end(r, true);
        return ReadResult::end;
    }
    if (got != 1) {
        report_message("!can't find next knot");
        reach_end(r, false);
        return ReadResult::end;
    }
    if (n <= 2 || n > model::bead_capacity) {
        report_formatted_int("!Unacceptable value of %d for number of vertices", n);
        reach_end(r, false);
        return ReadResult::end;
    }
    k.points.resize(static_cast<size_t>(n));
    for (Point& p : k.points) {
        if (std::fscanf(r.file, "%lf %lf %lf", &p.x, &p.y, &p.z) != 3) {
            report_message("!error reading coordinates");
            return ReadResult::failed;
        }
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            report_message("!non-finite coordinate in sequence");
            return ReadResult::failed;
        }
    }
    add_span(k, 0, true);
    return ReadResult::knot;
}

// Steps over the codes of a refused walk up to its end mark.
void skip_walk(FILE* f) {
    int code;
    while (std::fscanf(f, "%d", &code) == 1 && code != -111) {
    }
}

ReadResult read_2sap(SequenceReader& r, BuiltKnot& k) {
    begin_knot(k);
    int x = 0;
    const int got = std::fscanf(r.file, "%d", &x);
    if (got == EOF || (got == 1 && x == -999)) {
        reach_end(r, true);
        return ReadResult::end;
    }
    int y = 0, z = 0;
    if (got != 1 || std::fscanf(r.file, "%d %d", &y, &z) != 2) {
        report_message("!can't find next knot");
        reach_end(r, false);
        return ReadResult::end;
    }
    k.points.push_back(Point{double(x), double(y), double(z)});
    // Wide, so that no walk from any start runs out of the range.
    long long at[3] = {x, y, z};
    for (;;) {
        int code = 0;
        if (std::fscanf(r.file, "%d", &code) != 1) {
            report_message("!can't find next knot");
            reach_end(r, false);
            return ReadResult::end;
        }
        if (code == -111) break;
        if (code <= 0) continue;
        if (code > 6) {
            report_formatted_int("!absurd value of %d found for increment", code);
            skip_walk(r.file);
            return ReadResult::empty_link;
        }
        if (static_cast<int>(k.points.size()) >= model::bead_capacity) {
            report_message("!too many vertices");
            skip_walk(r.file);
            return ReadResult::empty_link;
        }
        for (int a = 0; a < 3; a++) at[a] += kWalkSteps[code][a];
        k.points.push_back(Point{double(at[0]), double(at[1]), double(at[2])});
    }
    // The walk came back to its start: the last point is the first again.
    k.points.pop_back();
    if (k.points.empty()) return ReadResult::empty_link;
    add_span(k, 0, true);
    return ReadResult::knot;
}

// Reads one text line into r.line without its line end; false when none is left.
bool read_text_line(SequenceReader& r) {
    r.line.clear();
    int ch = std::getc(r.file);
    if (ch == EOF) return false;
    while (ch != EOF && ch != '\n' && ch != '\r') {
        r.line.push_back(static_cast<char>(ch));
        ch = std::getc(r.file);
    }
    // A carriage return and line feed end one line.
    if (ch == '\r') {
        const int next = std::getc(r.file);
        if (next != '\n' && next != EOF) std::ungetc(next, r.file);
    }
    return true;
}

ReadResult read_short_path(SequenceReader& r, BuiltKnot& k) {
    begin_knot(k);
    if (!read_text_line(r)) {
        reach_end(r, false);
        return ReadResult::end;
    }
    const std::string& text = r.line;
    // Walks 1 and 2 leave the origin, walks 3 and 4 the point (1, 0, 0); walk 1 (3) is
    // reversed to end at its start, where walk 2 (4) goes on.
    size_t pos = 0;
    int letters = 0;
    for (int walk = 0; walk < 4; walk++) {
        const bool first_of_pair = walk % 2 == 0;
        int at[3] = {walk < 2 ? 0 : 1, 0, 0};
        int span_first = 0;
        if (first_of_pair) {
            span_first = static_cast<int>(k.points.size());
            k.points.push_back(Point{double(at[0]), 0.0, 0.0});
        }
        for (; pos < text.size() && text[pos] != ':'; pos++) {
            int step[3] = {0, 0, 0};
            switch (text[pos]) {
                case 'E': step[0] = 1; break;
                case 'W': step[0] = -1; break;
                case 'N': step[1] = 1; break;
                case 'S': step[1] = -1; break;
                case 'U': step[2] = 1; break;
                case 'D': step[2] = -1; break;
                default:
                    report_formatted_int("!impossible direction `%d' found",
                                         static_cast<unsigned char>(text[pos]));
                    reach_end(r, false);
                    return ReadResult::failed;
            }
            if (++letters + 2 > kShortPathMaxBeads) {
                report_message("!too many vertices");
                return ReadResult::empty_link;
            }
            for (int a = 0; a < 3; a++) at[a] += step[a];
            k.points.push_back(Point{double(at[0]), double(at[1]), double(at[2])});
        }
        if (first_of_pair) {
            k.spans.push_back(Span{span_first, static_cast<int>(k.points.size()) - span_first, false,
                                   static_cast<int>(k.points.size()) - span_first});
        } else {
            k.spans.back().count = static_cast<int>(k.points.size()) - k.spans.back().first;
        }
        if (pos < text.size()) pos++;
    }
    return ReadResult::knot;
}

// Skips what is left of a text line after a refused value.
void skip_rest_of_line(FILE* f) {
    int ch;
    while ((ch = std::getc(f)) != EOF && ch != '\n') {
    }
}

ReadResult read_text_lattice(SequenceReader& r, BuiltKnot& k) {
    begin_knot(k);
    FILE* f = r.file;
    // The buffer grows to the longest line read so far; the limit is the setting's.
    const size_t room = static_cast<size_t>(sequence_max_values);
    r.values.clear();
    size_t count = 0;
    long long number = 0;
    bool in_number = false, negative = false;
    for (;;) {
        const int ch = getc_unlocked(f);
        if (ch >= '0' && ch <= '9') {
            // Saturated: a value beyond the int range is refused below as a coordinate.
            if (number < INT_MAX) number = number * 10 + (ch - '0');
            in_number = true;
            continue;
        }
        if (ch == '-') {
            negative = true;
            in_number = true;
            continue;
        }
        const bool separator = ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == EOF;
        if (!separator) {
            report_message("!bad input seen!");
            skip_rest_of_line(f);
            return ReadResult::failed;
        }
        if (in_number) {
            if (count >= room) {
                report_message("!Too many vertices on input line!");
                if (ch != '\n') skip_rest_of_line(f);
                return ReadResult::failed;
            }
            r.values.push_back(negative ? -number : number);
            count++;
            number = 0;
            in_number = negative = false;
        }
        if (ch == EOF) {
            if (count > 0) break;
            reach_end(r, true);
            return ReadResult::end;
        }
        if (ch == '\n' && count > 0) break;
    }
    const int values = static_cast<int>(count);
    if (values % 3 == 2) {
        report_formatted_int("!ridiculous number (%d) of values on input line!", values);
        return ReadResult::failed;
    }
    const int n = values / 3;
    const int skip = values % 3;
    if (skip == 1 && r.values[0] != n) {
        report_formatted_int("!unexpected number (%d) of vertices!", n);
        return ReadResult::failed;
    }
    if (n <= 1) {
        report_formatted_int("!worrisome value (%d) for number of vertices!", n);
        return ReadResult::failed;
    }
    if (n > model::bead_capacity) {
        report_formatted_int("!excessive number (%d) of vertices!", n);
        return ReadResult::failed;
    }
    for (int v = skip; v < values; v++)
        if (r.values[static_cast<size_t>(v)] > INT_MAX || r.values[static_cast<size_t>(v)] < -INT_MAX) {
            report_message("!bad input seen!");
            return ReadResult::failed;
        }
    k.points.resize(static_cast<size_t>(n));
    const long long* v = r.values.data() + skip;
    for (int i = 0; i < n; i++, v += 3)
        k.points[static_cast<size_t>(i)] = Point{double(v[0]), double(v[1]), double(v[2])};
    add_span(k, 0, true);
    return ReadResult::knot;
}

ReadResult read_next(SequenceReader& r, BuiltKnot& k) {
    if (!r.file) {
        report_message(r.kind == SequenceKind::two_sap ? "!no sequence opened" : "!no sequence open");
        return ReadResult::failed;
    }
    switch (r.kind) {
        case SequenceKind::binary_lattice: return read_binary_lattice(r, k);
        case SequenceKind::native: return read_native(r, k);
        case SequenceKind::text_3d: return read_3d_text(r, k);
        case SequenceKind::two_sap: return read_2sap(r, k);
        case SequenceKind::short_path: return read_short_path(r, k);
        case SequenceKind::text_lattice: return read_text_lattice(r, k);
    }
    return ReadResult::failed;
}

// ---- putting a knot in place

// Empties the link as deleting every component does, without an undo snapshot: the
// holders of bead numbers learn that every bead went.
void empty_link() {
    for (int c = 0; c < model::component_count; c++) {
        model::component_table[c].flags = 0;
        model::component_table[c].name[0] = 0;
    }
    const int old_count = model::bead_count;
    model::bead_count = 0;
    model::component_count = 0;
    model::cluster_count = 0;
    if (old_count > 0) {
        dropped_beads.assign(static_cast<size_t>(old_count), -1);
        notify_bead_renumbering(dropped_beads);
    }
}

// Runs a knot file's stored command lines once its knot is in place. A line may step or
// open a sequence itself, whose knots run their lines in turn: the lines are taken out of
// the staging first (the next knot reuses it), and a nesting deeper than a few files runs
// none.
void run_stored_commands(StagedLink& staged) {
    constexpr int kMaxNestedStoredCommands = 8;
    static int depth = 0;
    if (staged.command_lines.empty()) return;
    StagedLink lines;
    lines.command_lines = std::move(staged.command_lines);
    staged.command_lines.clear();
    if (depth >= kMaxNestedStoredCommands) {
        report_formatted_int("!knot files' stored commands nested more than %d deep, not running them",
                             kMaxNestedStoredCommands);
        return;
    }
    ++depth;
    run_staged_command_lines(lines);
    --depth;
}

// Puts the built knot in place of the link; false, with the link as it was, when the
// store could not be grown for a knot file's link.
bool install_knot(BuiltKnot& k) {
    if (k.staged_file) {
        if (!make_room_for_staged_link(k.staged)) return false;
        empty_link();
        reset_load_state();
        // the room is made, so the commit puts the link in place
        if (!commit_staged_link(k.staged)) return false;
        apply_auto_colour_after_load();
        run_stored_commands(k.staged);
        return true;
    }
    empty_link();
    for (const Span& s : k.spans) {
        const int first = model::bead_count;
        for (int i = 0; i < s.count; i++) {
            model::bead_positions[first + i] = k.points[static_cast<size_t>(s.first + i)];
            model::bead_velocities[first + i] = Point{};
            model::bead_forces[first + i] = Point{};
        }
        if (s.reversed == 0) {
            add_component_from_new_beads(s.count, s.closed ? 1 : 0);
            continue;
        }
        // A walk reversed so that it ends at its start, then the walk that goes on from there.
        const int c = model::component_count++;
        Component& record = model::component_table[c];
        record.first_bead = first;
        record.last_bead = first + s.reversed - 1;
        record.closed = 0;
        record.name[0] = 0;
        model::bead_count = first + s.reversed;
        rebuild_component_neighbours(c);
        reverse_component_beads(c);
        record.last_bead = first + s.count - 1;
        model::bead_count = first + s.count;
        rebuild_component_neighbours(c);
    }
    write_store_mirrors();
    prm::dirty = 1;
    prm::locdirty = 1;
    return true;
}

// The built knot as a Knot of its own.
void built_knot_to_knot(const BuiltKnot& k, Knot& knot) {
    std::vector<Point> points;
    if (k.staged_file) {
        for (const Component& c : k.staged.components) {
            points.assign(k.staged.positions.begin() + c.first_bead,
                          k.staged.positions.begin() + c.last_bead + 1);
            Filament f = construct_filament_from_points(points, c.closed != 0);
            f.colour = Point{c.rgb[0], c.rgb[1], c.rgb[2]};
            f.component = c;
            knot.filaments.push_back(std::move(f));
        }
        if (k.staged.name_given) knot.name = k.staged.name;
        knot.meta_list = k.staged.meta;
        if (k.staged.colours_given) knot.flags |= kKnotColoursSet;
        return;
    }
    for (const Span& s : k.spans) {
        points.assign(k.points.begin() + s.first, k.points.begin() + s.first + s.count);
        std::reverse(points.begin(), points.begin() + s.reversed);
        knot.filaments.push_back(construct_filament_from_points(points, s.closed));
    }
}

// ---- opening and stepping

const char* kind_line(SequenceKind kind) {
    switch (kind) {
        case SequenceKind::binary_lattice: return "binary cubic lattice sequence\n";
        case SequenceKind::native: return "Plexorum native file sequence\n";
        case SequenceKind::text_3d: return "3D sequence\n";
        case SequenceKind::two_sap: return "Vxqm\n";
        case SequenceKind::short_path: return "short path sequence\n";
        case SequenceKind::text_lattice: return "text cubic lattice sequence\n";
    }
    return "\n";
}

// Recognises the kind from the first 12 bytes and the rest of their line, then puts the
// stream at its first knot.
SequenceKind recognise_kind(FILE* f) {
    char head[kKnotFileMagicLength] = {};
    const size_t got = std::fread(head, 1, sizeof head, f);
    SequenceKind kind = SequenceKind::text_lattice;
    if (got >= 4 && std::memcmp(head, "CUBE", 4) == 0) {
        kind = SequenceKind::binary_lattice;
    } else if (got == sizeof head && std::memcmp(head, kKnotFileMagic, kKnotFileMagicLength) == 0) {
        kind = SequenceKind::native;
    } else {
        char rest[kShortPathLineLength + 1] = {};
        if (got == sizeof head && std::fgets(rest, sizeof rest, f) == nullptr) rest[0] = 0;
        if (std::strchr(rest, '.'))
            kind = SequenceKind::text_3d;
        else if (got >= 4 && std::memcmp(head, "Vxqm", 4) == 0)
            kind = SequenceKind::two_sap;
        else if (std::strchr(rest, ':'))
            kind = SequenceKind::short_path;
    }
    std::rewind(f);
    if (kind == SequenceKind::two_sap) skip_rest_of_line(f);
    return kind;
}

// Opens the file into a reader of its own; false after the opener's report.
bool open_reader_file(SequenceReader& r, const char* name) {
    FILE* f = nullptr;
    if (!open_regular_file_on_path(name, "r", kKnotFileSizeLimit, &f) || !f) return false;
    r.file = f;
    r.name = name;
    r.kind = recognise_kind(f);
    r.at_end = false;
    return true;
}

void close_reader(SequenceReader& r) {
    if (r.file) std::fclose(r.file);
    r.file = nullptr;
    r.at_end = true;
}

bool announces_knots(SequenceKind kind) {
    switch (kind) {
        case SequenceKind::text_3d:
        case SequenceKind::native: return true;
        case SequenceKind::short_path: return false;
        default: return !sequence_pair_mode && !sequence_2sap_mode;
    }
}

// Whether the last step of the open sequence put a knot in place.
bool last_step_gave_knot = false;

// Reads the open sequence's next knot onto the link; true when a knot came.
bool step_sequence() {
    const ReadResult result = read_next(open_reader, built_knot);
    sequence_at_end = open_reader.at_end;
    if (result == ReadResult::empty_link) {
        empty_link();
        write_store_mirrors();
        prm::dirty = 1;
    }
    last_step_gave_knot = result == ReadResult::knot && install_knot(built_knot);
    if (!last_step_gave_knot) return false;
    if (announces_knots(open_reader.kind))
        print_printf("Knot #%d loaded with %d vertices\n", sequence_knot_counter++, model::bead_count);
    return true;
}

bool sequence_can_step() { return open_reader.file && !open_reader.at_end; }

void announce_pair() {
    if (prm::verbose != 0)
        print_printf("2SAP #%d loaded with %d vertices\n", sequence_knot_counter++, model::bead_count);
}

// Pair mode's step: the next knot is kept aside, the one after it read, and the first
// added to it. Without a second knot the first stays alone.
void step_pair() {
    step_sequence();
    reset_after_edit();
    if (!sequence_can_step()) return;
    execute_command_string("save |Vxqm");
    const bool second = step_sequence();
    reset_after_edit();
    if (!second) return;
    execute_command_string("load comb |Vxqm");
    announce_pair();
}

// 2SAP in any letter case, "+" a whole word
enum class SequenceWord { open, two_sap, next, close, write, numv };
constexpr OptionRow<SequenceWord> kSequenceWords[] = {
    {"open", SequenceWord::open},
    {"2SAP", SequenceWord::two_sap, OptionMatch::ignore_case},
    {"+", SequenceWord::next, OptionMatch::exact},
    {"next", SequenceWord::next},
    {"close", SequenceWord::close},
    {"write", SequenceWord::write},
    {"numv", SequenceWord::numv},
};

// `sequence open|2SAP|next|+|close|write|numv`.
COMMAND_HANDLER(sequence_command) {
    const char* word = nargs >= 1 ? words[1] : "";
    const char* name = nargs >= 2 ? words[2] : nullptr;
    auto show_open = [] {
        if (open_reader.file) print_printf("Sequence `%s' is open\n", open_reader.name.c_str());
    };
    const std::optional<SequenceWord> option = match_option_row(word, kSequenceWords);
    if (nargs == 0 || option == SequenceWord::open) {
        sequence_2sap_mode = false;
        if (name)
            open_sequence(name);
        else
            show_open();
    } else if (option == SequenceWord::two_sap) {
        sequence_2sap_mode = true;
        if (name)
            open_2sap_sequence(name);
        else
            show_open();
    } else if (option == SequenceWord::next) {
        if (!sequence_can_step()) return;
        if (sequence_pair_mode) {
            step_pair();
        } else {
            step_sequence();
            reset_after_edit();
        }
    } else if (option == SequenceWord::close) {
        close_sequence();
    } else if (option == SequenceWord::write) {
        if (!name) {
            report_message("!no file name given");
            return;
        }
        open_write_sequence(name);
    } else if (option == SequenceWord::numv) {
        set_max_sequence_values(nargs >= 2 ? std::optional<int>(ints[1]) : std::nullopt);
    } else {
        report_formatted("!unknown option `%s'", word);
    }
}

}  // namespace

bool open_sequence(const char* name) {
    if (open_reader.file) {
        close_reader(open_reader);
        sequence_at_end = true;
    }
    SequenceReader fresh;
    if (!open_reader_file(fresh, name)) return false;
    fresh.values = std::move(open_reader.values);
    open_reader = std::move(fresh);
    print_printf("Sequence `%s' opened as ", name);
    print_output_text(kind_line(open_reader.kind));
    if (open_reader.kind == SequenceKind::binary_lattice || open_reader.kind == SequenceKind::two_sap ||
        open_reader.kind == SequenceKind::text_lattice) {
        switch_sphere_style_to_cylinders();
    }
    sequence_knot_counter = 1;
    open_reader.at_end = false;
    sequence_at_end = false;
    // The first knot of a new file is shown alone, announced as its kind says.
    sequence_pair_mode = false;
    step_sequence();
    reset_after_edit();
    return true;
}

void close_sequence() {
    if (write_sequence_file) {
        close_file_checked(write_sequence_file);
        write_sequence_file = nullptr;
        print_output_text("write sequence closed\n");
        return;
    }
    if (!open_reader.file) {
        report_message("!no sequence opened");
        return;
    }
    close_reader(open_reader);
    sequence_at_end = true;
    print_printf("closing sequence `%s'\n", open_reader.name.c_str());
    open_reader.name.clear();
}

void set_max_sequence_values(std::optional<int> given) {
    if (given) {
        const int n = *given;
        if (n <= 0) {
            report_message("!number of vertices should be greater than 1");
            return;
        }
        // The reader's buffer follows the lines it reads, so an open sequence goes on
        // under the new limit at once.
        sequence_max_values = static_cast<int>(std::min<long long>(3LL * n + 22, INT_MAX));
    }
    print_printf("maximum number of vertices is about %d\n", sequence_max_values / 3);
}

bool open_write_sequence(const char* name) {
    if (secure_mode_refuses("sequence write")) return false;
    FILE* f = nullptr;
    if (!open_file_on_path(name, "wb", &f) || !f) return false;
    if (write_sequence_file) close_file_checked(write_sequence_file);
    write_sequence_file = f;
    return true;
}

bool open_2sap_sequence(const char* name) {
    if (!open_sequence(name)) return false;
    sequence_pair_mode = true;
    execute_command_string("save |Vxqm");
    // the step as a line, with pair mode off for it: one knot
    sequence_pair_mode = false;
    execute_command_string("sequence +");
    sequence_pair_mode = true;
    if (!last_step_gave_knot) return true;
    execute_command_string("load comb |Vxqm");
    announce_pair();
    return true;
}

bool load_2sap_file(const char* name) {
    // The first knot is read apart first: a file without one leaves the link and the
    // open sequence as they were.
    SequenceReader probe;
    if (!open_reader_file(probe, name)) return false;
    BuiltKnot k;
    const bool knot = probe.kind == SequenceKind::two_sap && read_next(probe, k) == ReadResult::knot;
    close_reader(probe);
    if (!knot) return false;
    sequence_2sap_mode = true;
    return open_2sap_sequence(name);
}

bool read_sequence_knots(const char* name, std::vector<Knot>& knots) {
    SequenceReader reader;
    if (!open_reader_file(reader, name)) return false;
    reader.quiet = true;
    BuiltKnot k;
    while (!reader.at_end) {
        const ReadResult result = read_next(reader, k);
        if (result == ReadResult::end) break;
        if (result != ReadResult::knot) continue;
        knots.emplace_back();
        built_knot_to_knot(k, knots.back());
    }
    close_reader(reader);
    return true;
}

void register_sequence_commands() {
    register_command("sequence,sequ,seq", sequence_command);
    add_until_condition(
        "seqend", [](int, double) { return sequence_at_end; }, 200);
}
