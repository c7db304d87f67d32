#include "io/text_formats.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/output.h"
#include "core/parameters.h"
#include "core/strings.h"
#include "io/format_pattern.h"
#include "io/knot_file.h"
#include "io/save.h"
#include "model/bead_store.h"
#include "model/current_link.h"

using namespace io;

namespace io {
int vect_colours_given = 0;
}  // namespace io

namespace {

// Lines are read in pieces of at most this many bytes (the NUL included); the rest of a
// longer line comes as the next piece.
constexpr int kLineBufferSize = 204;
// The coordinate conversion when coordinate_format is not one real conversion.
constexpr char kDefaultCoordinateFormat[] = "%.15g";
// Largest lattice difference NEWSUD rounds: a jump of more letters than this is no
// lattice knot's.
constexpr double kMaxNewsudDifference = 1e6;

// Holds the stream's lock for a whole read or write, so the character and line calls
// inside take no lock of their own.
class StreamLock {
  public:
    explicit StreamLock(FILE* file) : file_(file) { flockfile(file_); }
    ~StreamLock() { funlockfile(file_); }
    StreamLock(const StreamLock&) = delete;
    StreamLock& operator=(const StreamLock&) = delete;

  private:
    FILE* file_;
};

// The pieces of a text stream with the number of the line each piece starts on.
struct LineSource {
    FILE* file;
    int line = 0;
    bool at_line_start = true;

    bool read(char* buffer, int size) {
        if (!fgets_unlocked(buffer, size, file)) return false;
        if (at_line_start) ++line;
        const size_t n = std::strlen(buffer);
        at_line_start = n > 0 && buffer[n - 1] == '\n';
        return true;
    }
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Tab, parentheses, commas and brackets become blanks, so that (1, 2, 3), [1,2,3] and
// <1 2 3> read as three numbers.
void blank_separators(char* s) {
    for (; *s; ++s) {
        switch (*s) {
            case '\t':
            case '(':
            case ')':
            case ',':
            case '<':
            case '>':
            case '[':
            case ']':
            case '{':
            case '}': *s = ' '; break;
            default: break;
        }
    }
}

// True when a digit comes before the end of the line, a "%" or a letter.
bool holds_coordinates(const char* s) {
    for (; *s; ++s) {
        if (is_digit(*s)) return true;
        if (*s == '%' || is_letter(*s)) return false;
    }
    return false;
}

bool is_line_space(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// The value of a line holding one unsigned integer alone (blanks, carriage returns and
// newlines around it), at most INT_MAX; -1 for any other line.
long long count_line_value(const char* s) {
    while (is_line_space(*s)) ++s;
    if (!is_digit(*s)) return -1;
    long long v = 0;
    for (; is_digit(*s); ++s)
        if (v < INT_MAX) v = v * 10 + (*s - '0');
    while (is_line_space(*s)) ++s;
    return *s ? -1 : std::min<long long>(v, INT_MAX);
}

// Reads n numbers from the text, each after optional white space; false when one is
// missing. The numbers need not be finite.
bool parse_numbers(const char* s, double* values, int n) {
    for (int k = 0; k < n; k++) {
        char* end;
        values[k] = std::strtod(s, &end);
        if (end == s) return false;
        s = end;
    }
    return true;
}

// Room to set aside for `claimed` items of at least `item_bytes` bytes each: no more
// than the rest of the stream can hold, nor, for a stream that cannot tell its size,
// than the store holds now. A claim is a hint: the readers grow as data arrives.
size_t room_for_claim(FILE* file, long long claimed, long long item_bytes) {
    const long long left = stream_bytes_left(file);
    const long long most = left == LLONG_MAX ? model::bead_capacity : left / item_bytes + 1;
    return static_cast<size_t>(std::clamp<long long>(claimed, 0, most));
}

// The shortest coordinate line: three one-digit numbers, a blank or sign between each
// two, and the line's end ("1 2 3\n", "1-2-3\n").
constexpr long long kShortestCoordinateLine = 6;

bool all_finite(const double* values, int n) {
    for (int k = 0; k < n; k++)
        if (!std::isfinite(values[k])) return false;
    return true;
}

// Reads an integer after optional white space and steps past it, clamped to the int
// range; false when none follows.
bool parse_int(const char** s, int* value) {
    char* end;
    const long long v = std::strtoll(*s, &end, 10);
    if (end == *s) return false;
    *s = end;
    *value = static_cast<int>(std::clamp<long long>(v, -INT_MAX, INT_MAX));
    return true;
}

// A staging record for a new component at the index, starting at the bead: what its
// table slot holds beyond the fields a file sets (as the sectioned reader keeps it),
// no selection, no name.
Component new_component_record(int index, int first_bead) {
    Component c = index < model::component_capacity ? model::component_table[index] : default_component();
    c.first_bead = first_bead;
    c.last_bead = first_bead - 1;
    c.closed = 1;
    c.flags = 0;
    c.name[0] = 0;
    return c;
}

// Looks at a text line of a plain file: component lines of format 16 are shown and set
// the open flag from their last word; "% open", "% closed" and "% cyl-rad R" are read.
// False after a report for a non-finite radius.
bool take_text_line(char* line, int line_number, bool* open, bool* cyl_rad_given, double* cyl_rad) {
    if (std::strncmp(line, "Comp", 4) == 0) {
        size_t n = std::strlen(line);
        while (n > 0 && (static_cast<unsigned char>(line[n - 1]) < 32 || line[n - 1] == 127)) line[--n] = 0;
        print_printf("%s\n", line);
        *open = n >= 4 && strncasecmp(line + n - 4, "open", 4) == 0;
    } else if (std::strncmp(line, "% open", 6) == 0) {
        *open = true;
    } else if (std::strncmp(line, "% closed", 8) == 0) {
        *open = false;
    } else if (std::strncmp(line, "% cyl-rad", 9) == 0) {
        double r;
        if (parse_numbers(line + 9, &r, 1)) {
            if (!std::isfinite(r)) {
                report_formatted_int("!non-finite value on line #%d of file", line_number);
                return false;
            }
            *cyl_rad = r;
            *cyl_rad_given = true;
        }
    }
    return true;
}

// The next VECT data line of the source; false at end of file.
bool next_vect_line(LineSource& in, char* buffer, int size) {
    while (in.read(buffer, size)) {
        bool digit = false;
        char* s = buffer;
        for (; *s && *s != '#' && *s != '\r' && *s != '\n'; ++s) {
            if (*s == '\t') *s = ' ';
            digit = digit || is_digit(*s);
        }
        *s = 0;
        if (digit) return true;
    }
    return false;
}

int refuse(const char* message) {
    report_message(message);
    return 0;
}

int read_vect_lines(LineSource& in, StagedLink& link) {
    const bool debug = prm::Debug != 0;
    if (debug) write_text(stdout, "\n\n-----------");
    char line[kLineBufferSize];
    int counts[3];
    const char* s = line;
    if (!next_vect_line(in, line, sizeof line) || !parse_int(&s, &counts[0]) || !parse_int(&s, &counts[1]) ||
        !parse_int(&s, &counts[2]))
        return refuse("!wrong number of items on line #2 of file, expecting three integers");
    const int polylines = counts[0], vertices = counts[1], colours = counts[2];
    if (debug)
        write_text(stdout,
                   format_string("ncomp %d nvert %d ncolours %d\n", polylines, vertices, colours).c_str());
    const long long component_room =
        static_cast<long long>(link.component_limit) - 2 - link.component_count();
    if (polylines < 1 || polylines > component_room) {
        report_formatted_int("!detestable value of %d for number of components", polylines);
        return 0;
    }
    const long long bead_room = static_cast<long long>(link.bead_limit) - link.bead_count();
    if (vertices < 1 || vertices > bead_room) {
        report_formatted_int("!ridiculous value of %d for number of vertices", vertices);
        return 0;
    }
    if (colours < 0 || colours > vertices) {
        report_formatted_int("!appalling value of %d for number of colours", colours);
        return 0;
    }

    // The polylines' vertex counts: each becomes a component after the beads so far.
    // Together they may not claim more vertices than the file has. Their line is no
    // longer than the rest of the file.
    std::vector<char> wide(
        std::max<size_t>(kLineBufferSize, room_for_claim(in.file, 10LL * polylines, 1) + 2));
    const int wide_size = static_cast<int>(wide.size());
    if (!next_vect_line(in, wide.data(), wide_size))
        return refuse("!error reading number of beads in component");
    const int first_component = link.component_count();
    long long next_bead = link.bead_count();
    long long claimed = 0;
    s = wide.data();
    for (int p = 0; p < polylines; p++) {
        int n;
        if (!parse_int(&s, &n)) return refuse("!error reading number of beads in component");
        if (n == 0) return refuse("!can't have 0 beads in component");
        const bool closed = n < 0;
        n = std::abs(n);
        claimed += n;
        if (claimed > vertices) {
            report_formatted_int("!ridiculous value of %d for number of vertices",
                                 static_cast<int>(std::min<long long>(claimed, INT_MAX)));
            return 0;
        }
        Component c = new_component_record(first_component + p, static_cast<int>(next_bead));
        c.last_bead = static_cast<int32_t>(next_bead + n - 1);
        c.closed = closed ? 1 : 0;
        link.components.push_back(c);
        next_bead += n;
    }
    link.positions.reserve(static_cast<size_t>(link.bead_count()) +
                           room_for_claim(in.file, claimed, kShortestCoordinateLine));

    // The colour counts (a line even without colours), then each polyline's vertices.
    if (!next_vect_line(in, wide.data(), wide_size))
        return refuse("!error reading number of colours in component");
    std::vector<int> colour_counts(static_cast<size_t>(polylines), 0);
    s = wide.data();
    for (int p = 0; p < polylines; p++) {
        const Component& c = link.components[static_cast<size_t>(first_component + p)];
        const int n = c.last_bead - c.first_bead + 1;
        int m = 0;
        if (colours != 0) {
            if (!parse_int(&s, &m)) return refuse("!error reading number of colours in component");
            if (m == n && m > 1) {
                report_message("multiple colours per component not supported");
            } else if (m < 0 || m > 1) {
                report_formatted_int("!hideous value of %d seen for number of colours", m);
                return 0;
            }
        }
        colour_counts[static_cast<size_t>(p)] = m;
        if (debug) write_text(stdout, format_string("polyline %d: %d beads, %d colours\n", p, n, m).c_str());
        for (int b = 0; b < n; b++) {
            double xyz[3];
            if (!next_vect_line(in, line, sizeof line) || !parse_numbers(line, xyz, 3))
                return refuse("!error reading coordinate line, expecting three numbers");
            if (!all_finite(xyz, 3)) {
                report_formatted_int("!non-finite coordinate on line #%d of file", in.line);
                return 0;
            }
            link.positions.push_back(Point{xyz[0], xyz[1], xyz[2]});
            if (debug) write_text(stdout, format_string("%f %f %f\n", xyz[0], xyz[1], xyz[2]).c_str());
        }
    }

    if (colours == 0) {
        link.owner_commits.push_back([] { vect_colours_given = 0; });
        return 1;
    }
    // Each polyline's last colour line gives its colour; one without takes the colour
    // of the one before (grey for the first).
    double current[3] = {0.6, 0.6, 0.6};
    for (int p = 0; p < polylines; p++) {
        const int m = colour_counts[static_cast<size_t>(p)];
        for (int k = 0; k < m; k++)
            if (!next_vect_line(in, line, sizeof line))
                return refuse("!error reading colour line, possible end of file");
        if (m != 0) {
            double rgba[4];
            if (!parse_numbers(line, rgba, 4))
                return refuse("!error reading colour line, expecting four numbers");
            if (!all_finite(rgba, 4)) {
                report_formatted_int("!non-finite value on line #%d of file", in.line);
                return 0;
            }
            if (rgba[0] > 2 || rgba[1] > 2 || rgba[2] > 2)
                report_message("warning: colour value outside of acceptible range of [0, 1]");
            std::copy(rgba, rgba + 3, current);
        }
        std::copy(current, current + 3, link.components[static_cast<size_t>(first_component + p)].rgb);
    }
    // The file's colours are the components' own, as a knot file's colour section makes
    // them: the automatic colouring of `colour' and of the drawing leaves them alone.
    link.colours_given = true;
    link.owner_commits.push_back([] { vect_colours_given = 1; });
    return 1;
}

// ---------------------------------------------------------------------------
// Writers

void put(FILE* file, const char* text) { fputs_unlocked(text, file); }

// The pattern is made of coordinate conversions that format_pattern_is_suitable passed
// (or the default), each reading one double.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void put_point(FILE* file, const std::string& pattern, const Point& p) {
    std::fprintf(file, pattern.c_str(), p.x, p.y, p.z);
}
#pragma GCC diagnostic pop

// The coordinate conversion in force: coordinate_format when it is one real conversion.
std::string coordinate_conversion() {
    return format_pattern_is_suitable(coordinate_format, PatternKind::real) ? coordinate_format
                                                                            : kDefaultCoordinateFormat;
}

// Three coordinate conversions with the separator between them and the ending after.
std::string coordinate_line(const char* separator, const char* ending) {
    const std::string c = coordinate_conversion();
    return c + separator + c + separator + c + ending;
}

// Every bead, component by component, through the pattern; the text between components.
void put_components(FILE* file, const std::string& pattern, const char* between) {
    for (int c = 0; c < model::component_count; c++) {
        if (c > 0) put(file, between);
        const Component& k = model::component_table[c];
        for (int b = k.first_bead; b <= k.last_bead; b++) put_point(file, pattern, model::bead_positions[b]);
    }
}

void put_trace(FILE* file) {
    int closed = 0;
    for (int c = 0; c < model::component_count; c++) closed += model::component_table[c].closed ? 1 : 0;
    std::fprintf(file, "%d\n", model::bead_count + closed);
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        for (int b = k.first_bead; b <= k.last_bead; b++) {
            const Point& p = model::bead_positions[b];
            std::fprintf(file, "%d %f %f %f\n", b == k.first_bead ? 0 : 1, p.x, p.y, p.z);
        }
        if (k.closed) {
            const Point& p = model::bead_positions[k.first_bead];
            std::fprintf(file, "1 %f %f %f\n", p.x, p.y, p.z);
        }
    }
}

void put_vect(FILE* file, const std::string& pattern) {
    std::fprintf(file, "VECT\n%d %d %d\n", model::component_count, model::bead_count, model::component_count);
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        std::fprintf(file, "%s%s%d", c > 0 ? " " : "", k.closed ? "-" : "", k.last_bead - k.first_bead + 1);
    }
    put(file, "\n");
    for (int c = 0; c < model::component_count; c++) put(file, c > 0 ? " 1" : "1");
    put(file, "\n");
    put_components(file, pattern, "");
    for (int c = 0; c < model::component_count; c++) {
        const double* rgb = model::component_table[c].rgb;
        std::fprintf(file, "%f %f %f 1\n", rgb[0], rgb[1], rgb[2]);
    }
}

void put_object_text(FILE* file, const std::string& pattern) {
    if (model::knot_name)
        std::fprintf(file, "# %s\n", model::knot_name);
    else
        put(file, "# a knot\n");
    std::fprintf(file, "%d\n", model::bead_count);
    put_components(file, pattern, "");
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        put(file, k.closed ? "l" : "s");
        for (int b = k.first_bead; b <= k.last_bead; b++) std::fprintf(file, " %d", b);
        put(file, "\n");
    }
}

// Rounds a lattice difference (halves away from zero); false when it is no finite
// difference a lattice word could hold.
bool round_lattice_difference(double d, long* n) {
    if (!(std::fabs(d) <= kMaxNewsudDifference)) return false;
    *n = std::lround(d);
    return true;
}

bool refuse_unsuitable_lattice(FILE* out) {
    if (!out)
        report_message("!knot not suitable for this output format\nconsider doing a `translate to lattice'");
    return false;
}

void put_repeated(FILE* file, long n, char positive, char negative) {
    for (long k = 0; k < std::labs(n); k++) putc_unlocked(n > 0 ? positive : negative, file);
}

// Walks the NEWSUD word of the link: with a stream it writes the letters, without one it
// only checks (reporting the first fault), so that a refused link writes nothing.
bool walk_newsud(FILE* out) {
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        if (c > 0) {
            const Component& before = model::component_table[c - 1];
            const Point& from = model::bead_positions[before.closed ? before.first_bead : before.last_bead];
            const Point& to = model::bead_positions[k.first_bead];
            long d[3];
            if (!round_lattice_difference(to.x - from.x, &d[0]) ||
                !round_lattice_difference(to.y - from.y, &d[1]) ||
                !round_lattice_difference(to.z - from.z, &d[2]))
                return refuse_unsuitable_lattice(out);
            if (out) {
                put_repeated(out, d[0], 'e', 'w');
                put_repeated(out, d[1], 'n', 's');
                put_repeated(out, d[2], 'u', 'd');
            }
        }
        if (!k.closed && k.first_bead == k.last_bead) continue;
        const int last_step = k.closed ? k.last_bead : k.last_bead - 1;
        for (int b = k.first_bead; b <= last_step; b++) {
            const Point& p = model::bead_positions[b];
            const Point& q = model::bead_positions[b < k.last_bead ? b + 1 : k.first_bead];
            long d[3];
            if (!round_lattice_difference(q.x - p.x, &d[0]) || !round_lattice_difference(q.y - p.y, &d[1]) ||
                !round_lattice_difference(q.z - p.z, &d[2]))
                return refuse_unsuitable_lattice(out);
            if (d[0] == 0 && d[1] == 0 && d[2] == 0) {
                if (!out) report_message("!found an increment of zero");
                return false;
            }
            const long size = std::labs(d[0]) + std::labs(d[1]) + std::labs(d[2]);
            if (size != 1) return refuse_unsuitable_lattice(out);
            const char letter = d[0]   ? (d[0] > 0 ? 'E' : 'W')
                                : d[1] ? (d[1] > 0 ? 'N' : 'S')
                                       : (d[2] > 0 ? 'U' : 'D');
            if (out) putc_unlocked(letter, out);
        }
    }
    if (out) putc_unlocked('\n', out);
    return true;
}

}  // namespace

int read_vect_data_line(char* buffer, int size, FILE* file) {
    LineSource in{file};
    return next_vect_line(in, buffer, size) ? 1 : 0;
}

int read_vect(FILE* file, StagedLink& link) {
    StreamLock lock(file);
    LineSource in{file, 1};
    return read_vect_lines(in, link);
}

int read_plain_coordinates(FILE* file, StagedLink& link) {
    StreamLock lock(file);
    LineSource in{file};
    char line[kLineBufferSize];
    if (!in.read(line, sizeof line)) return 0;
    if (std::strncmp(line, "VECT", 4) == 0) {
        // the rest of an over-long "VECT" line is not data
        while (!in.at_line_start && in.read(line, sizeof line)) {
        }
        return read_vect_lines(in, link);
    }
    blank_separators(line);
    const long long expected = count_line_value(line);
    if (expected >= 0 && expected <= 1) {
        report_formatted_int("!bad value (%d) for number of vertices in file", static_cast<int>(expected));
        return 0;
    }
    if (expected > 0)
        link.positions.reserve(static_cast<size_t>(link.bead_count()) +
                               room_for_claim(file, expected, kShortestCoordinateLine));
    // Without a count the first line is data.
    bool line_waiting = expected < 0;

    bool open = false, new_component = true;
    bool cyl_rad_given = false;
    double cyl_rad = 0;
    int component = link.component_count() - 1;
    int next_bead = link.bead_count();
    long long beads_read = 0;
    for (;;) {
        if (!line_waiting) {
            if (!in.read(line, sizeof line)) break;
            blank_separators(line);
        }
        line_waiting = false;
        if (!holds_coordinates(line)) {
            if (!take_text_line(line, in.line, &open, &cyl_rad_given, &cyl_rad)) return 0;
            new_component = true;
            continue;
        }
        if (new_component) {
            if (++component >= link.component_limit - 2) {
                report_formatted_int("!too many components (%d)", component);
                return 0;
            }
            link.components.push_back(new_component_record(component, next_bead));
        }
        double xyz[3];
        if (!parse_numbers(line, xyz, 3)) {
            report_formatted_int("!file has deeply inappropriate data on line #%d, expecting three numbers",
                                 in.line);
            return 0;
        }
        if (!all_finite(xyz, 3)) {
            report_formatted_int("!non-finite coordinate on line #%d of file", in.line);
            return 0;
        }
        if (next_bead >= link.bead_limit) {
            report_formatted_int("!too many beads (%d) in file", next_bead);
            return 0;
        }
        link.positions.push_back(Point{xyz[0], xyz[1], xyz[2]});
        Component& c = link.components.back();
        c.last_bead = next_bead++;
        c.closed = open ? 0 : 1;
        new_component = false;
        if (expected > 0 && ++beads_read >= expected) break;
    }
    if (expected > 0 && beads_read < expected)
        report_formatted_two_ints("!warning: read %d beads, expected %d", static_cast<int>(beads_read),
                                  static_cast<int>(expected));
    if (link.positions.empty()) return 0;
    for (size_t c = 0; c < link.components.size(); c++)
        link.components[c].first_bead = c == 0 ? 0 : link.components[c - 1].last_bead + 1;
    if (cyl_rad_given) link.owner_commits.push_back([cyl_rad] { prm::cyl_rad = cyl_rad; });
    return 1;
}

int read_newsud(FILE* file, StagedLink& link) {
    StreamLock lock(file);
    // The walk: where it stands, in whole lattice steps, and whether the last letter drew.
    long long at[3] = {0, 0, 0};
    bool drawing = false;
    int component = link.component_count() - 1;
    const int first_new = link.component_count();
    auto finish_component = [&link] {
        Component& c = link.components.back();
        c.last_bead = link.bead_count() - 1;
        const Point& first = link.positions[static_cast<size_t>(c.first_bead)];
        const Point& last = link.positions.back();
        c.closed =
            c.last_bead > c.first_bead + 1 && first.x == last.x && first.y == last.y && first.z == last.z;
        if (c.closed) {
            link.positions.pop_back();
            c.last_bead--;
        }
    };
    auto add_bead = [&link, &at] {
        if (link.bead_count() >= link.bead_limit) {
            report_formatted_int("!too many beads (%d) in file", link.bead_count());
            return false;
        }
        link.positions.push_back(Point{double(at[0]), double(at[1]), double(at[2])});
        return true;
    };
    for (int ch; (ch = getc_unlocked(file)) != EOF;) {
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') continue;
        const char* letters = "NEWSUDnewsud";
        const char* found = std::strchr(letters, ch);
        if (!found) {
            report_message("!not a NEWS string");
            return 0;
        }
        const bool draws = found - letters < 6;
        if (draws && !drawing) {
            if (++component >= link.component_limit - 2) {
                report_formatted_int("!too many components (%d)", component);
                return 0;
            }
            link.components.push_back(new_component_record(component, link.bead_count()));
            if (!add_bead()) return 0;
        }
        if (!draws && drawing) finish_component();
        drawing = draws;
        switch (std::toupper(ch)) {
            case 'N': at[1]++; break;
            case 'E': at[0]++; break;
            case 'W': at[0]--; break;
            case 'S': at[1]--; break;
            case 'U': at[2]++; break;
            default: at[2]--; break;
        }
        if (draws && !add_bead()) return 0;
    }
    if (drawing) finish_component();
    if (link.component_count() == first_new) {
        report_message("!too short of a NEWS string");
        return 0;
    }
    return 1;
}

bool is_text_format(int format) {
    switch (format) {
        case 3:
        case 5:
        case 6:
        case 10:
        case 12:
        case 13:
        case 15:
        case 16:
        case 17:
        case 19:
        case 20:
        case 22:
        case 100: return true;
        default: return false;
    }
}

int write_text_knot(FILE* file) {
    const int format = prm::sformat;
    if (!is_text_format(format)) {
        report_formatted_int("!bad value (%d) for save format", format);
        return 0;
    }
    if ((format == 5 || format == 17) && model::component_count != 1) {
        report_message("!must be a one component knot");
        return 0;
    }
    StreamLock lock(file);
    switch (format) {
        case 3: put_components(file, coordinate_line(" ", "\n"), "\n"); break;
        case 5:
            std::fprintf(file, "{%d}\n", model::bead_count);
            put_components(file, coordinate_line(",\t ", "\n"), "");
            break;
        case 6:
        case 15: put_components(file, "%.0f %.0f %.0f\n", "\n"); break;
        case 10: put_trace(file); break;
        case 12:
            put(file, "<html><head></head><body><pre>\n");
            put_components(file, "%f %f %f\n", "\n");
            put(file, "</pre></body></html>\n");
            break;
        case 13: put_components(file, "%.0f & %.0f & %.0f\\\\\n", "\n"); break;
        case 16: {
            const std::string pattern = coordinate_line(" ", "\n");
            for (int c = 0; c < model::component_count; c++) {
                const Component& k = model::component_table[c];
                std::fprintf(file, "Component %d of %d %s\n", c, model::component_count,
                             k.closed ? "closed" : "open");
                for (int b = k.first_bead; b <= k.last_bead; b++)
                    put_point(file, pattern, model::bead_positions[b]);
            }
            break;
        }
        case 17:
            std::fprintf(file, "%d  ", model::bead_count);
            put_components(file, coordinate_line(" ", "  "), "");
            put(file, "\n");
            break;
        case 19: put_vect(file, coordinate_line(" ", "\n")); break;
        case 20: put_object_text(file, coordinate_line(" ", "\n")); break;
        case 22:
            for (int c = 0; c < model::component_count; c++) {
                const Component& k = model::component_table[c];
                for (int b = k.first_bead; b <= k.last_bead; b++) {
                    const Point& p = model::bead_positions[b];
                    std::fprintf(file, "a %d %f %f %f\n", c, p.x, p.y, p.z);
                }
            }
            break;
        case 100:
            std::fprintf(file, "3\n%d\n", model::bead_count);
            put_components(file, coordinate_line(" ", "\n"), "");
            break;
    }
    return 1;
}

int write_newsud(FILE* file) {
    if (!walk_newsud(nullptr)) return 0;
    StreamLock lock(file);
    walk_newsud(file);
    return 1;
}
