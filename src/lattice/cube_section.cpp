/*
 * Packs a closed cubic lattice polygon into three-bit direction codes and unpacks it again, for
 * knot files and for lattice sequences. Writing walks a component's rounded beads, turns each step
 * into its code and gathers the bits in a BitWriter; reading draws codes through a BitReader and
 * sums the steps from the first vertex. Sections and sequence records share one vertex reader, and
 * a section's vertices reach the staging only after the whole polygon has decoded.
 */
#include "lattice/cube_section.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/output.h"
#include "core/parameters.h"
#include "io/byte_order.h"
#include "io/knot_file.h"
#include "io/knot_sections.h"
#include "io/lattice_records.h"
#include "model/bead_store.h"

namespace {

// The unit step of each direction code.
constexpr IntPoint kStepOfCode[6] = {{0, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// The code of a unit lattice step, -1 for any other vector.
int code_of_step(const IntPoint& s) {
    for (int code = 0; code < 6; code++)
        if (kStepOfCode[code].x == s.x && kStepOfCode[code].y == s.y && kStepOfCode[code].z == s.z)
            return code;
    return -1;
}

// The step from a to b per axis, saturated to the 32-bit range.
IntPoint step_between(const IntPoint& a, const IntPoint& b) {
    // The subtraction runs in 64 bits because two 32-bit coordinates can lie up to 4294967295
    // apart. Such a distance is clamped to 2147483647, which matches no unit step, so write_step
    // refuses it instead of seeing a wrapped value.
    auto difference = [](int32_t from, int32_t to) {
        const long long d = static_cast<long long>(to) - from;
        return static_cast<int32_t>(std::clamp<long long>(d, INT32_MIN, INT32_MAX));
    };
    return IntPoint{difference(a.x, b.x), difference(a.y, b.y), difference(a.z, b.z)};
}

// Rounds the 3n bits up to whole bytes: n = 4 gives (12 + 7) / 8 = 2, n = 8 gives 31 / 8 = 3. The
// product is formed in 64 bits so that a large n from a file cannot overflow it.
int32_t code_bytes(int32_t n) { return static_cast<int32_t>((3LL * n + 7) / 8); }

// Reads the vertices of a record after its count: the first vertex, n - 1 steps, the
// closing step (checked, not used) and the fill bits of the last byte. points holds n.
bool read_record_vertices(FILE* file, Point* points, int32_t n) {
    IntPoint start;
    if (!read_ivector(start, file)) return false;
    point_from_int_point(points[0], start);
    // The walk may leave the 32-bit range of its start.
    long long at[3] = {start.x, start.y, start.z};
    BitReader reader;
    init_increment(reader, file);
    IntPoint step;
    for (int32_t i = 1; i < n; i++) {
        if (!read_step(step, reader)) return false;
        at[0] += step.x;
        at[1] += step.y;
        at[2] += step.z;
        points[i] = Point{static_cast<double>(at[0]), static_cast<double>(at[1]), static_cast<double>(at[2])};
    }
    // The closing step is consumed to bring the reader to the fill bits; an invalid code fails the
    // record, while the direction plays no part.
    if (!read_step(step, reader)) return false;
    // After a byte's last bit the position rests at 8, so codes that end on a byte boundary (n =
    // 8, 24 bits) leave no fill bits to test. With n = 4 the codes end at position 4 and the four
    // bits left must be 1.
    while (reader.position < 8) {
        if (read_bit(reader) == 0) {
            flush_standard_output();
            write_text(stderr, "bad bit seen!\n");
            return false;
        }
    }
    return !reader.at_end;
}

// Room for one section's or record's vertices, kept from one call to the next.
std::vector<Point>& vertex_buffer() {
    static std::vector<Point> buffer;
    return buffer;
}

}  // namespace

void write_bit(int bit, BitWriter& writer) {
    writer.byte |= (bit & 1) << writer.count;
    if (++writer.count == 8) {
        std::putc(writer.byte, writer.file);
        writer.byte = 0;
        writer.count = 0;
    }
}

void write_step_code(int code, BitWriter& writer) {
    for (int b = 0; b < 3; b++) write_bit((code >> b) & 1, writer);
}

bool write_step(const IntPoint& step, BitWriter& writer) {
    const int code = code_of_step(step);
    if (code < 0) {
        // Which of the axes moved, as one word, for the message.
        const uint32_t kind = (1u << ((static_cast<uint32_t>(step.y) + 3u) & 31u)) |
                              (1u << ((static_cast<uint32_t>(step.x) + 1u) & 31u)) |
                              (1u << ((static_cast<uint32_t>(step.z) + 5u) & 31u));
        flush_standard_output();  // the message stands among the printed lines where it arose
        // The masked shifts stay defined for negative and saturated components. A zero step, as
        // from two beads that round to the same point, gives 8 | 2 | 32 = 42.
        std::fprintf(stderr, "bad increment (%d) (%d %d %d)\n", static_cast<int>(kind), step.x, step.y,
                     step.z);
        return false;
    }
    write_step_code(code, writer);
    return true;
}

void init_increment(BitReader& reader, FILE* file) {
    reader.file = file;
    reader.byte = 0;
    reader.position = 0;
    reader.at_end = false;
}

int read_bit(BitReader& reader) {
    // True at both 0 and 8: a byte is fetched only when one of its bits is asked for, so the
    // reader takes nothing from the file beyond the record's last byte.
    if (reader.position % 8 == 0) {
        const int ch = std::getc(reader.file);
        if (ch == EOF) reader.at_end = true;
        reader.byte = ch == EOF ? 0xff : ch;
        reader.position = 0;
    }
    return (reader.byte >> reader.position++) & 1;
}

int read_step_code(BitReader& reader) {
    int code = 0;
    for (int b = 0; b < 3; b++) code |= read_bit(reader) << b;
    return code;
}

bool read_step(IntPoint& step, BitReader& reader) {
    const int code = read_step_code(reader);
    // The at_end test is needed beside the range test: a code that starts with two real 0 bits and
    // then runs past the end picks up a 1 and would read as 4, a valid code.
    if (code > 5 || reader.at_end) return false;
    step = kStepOfCode[code];
    return true;
}

bool read_ivector(IntPoint& point, FILE* file) {
    int32_t v[3] = {0, 0, 0};
    if (!read_int3_be(v, file)) return false;
    point = IntPoint{v[0], v[1], v[2]};
    return true;
}

void write_ivector(const IntPoint& point, FILE* file) {
    const int32_t v[3] = {point.x, point.y, point.z};
    write_int3_be(v, file);
}

bool save_component_CUBE(FILE* file, int k) {
    if (k < 0 || k >= model::component_count) return false;
    const int first = model::component_table[k].first_bead;
    const int32_t n = model::component_table[k].last_bead - first + 1;
    // Counts the bytes after the length field: 4 for n, 12 for the start point, and the codes.
    // Four beads give 2 + 16 = 18.
    const int32_t length = code_bytes(n) + 16;
    write_int_be(&length, file);
    write_int_be(&n, file);
    IntPoint start;
    int_point_round(start, model::bead_positions[first]);
    write_ivector(start, file);
    BitWriter writer;
    writer.file = file;
    IntPoint here = start;
    for (int32_t i = 0; i < n; i++) {
        IntPoint next;
        // The modulus pairs the last bead with the first, which yields the closing step. Steps are
        // taken between rounded positions, so small deviations from the lattice do not add up
        // along the walk.
        int_point_round(next, model::bead_positions[first + (i + 1) % n]);
        if (!write_step(step_between(here, next), writer)) return false;
        here = next;
    }
    while (writer.count != 0) write_bit(1, writer);
    return std::ferror(file) == 0;
}

bool write_component_cube_record(FILE* file, int k) {
    if (std::fwrite("CUBE", 1, 4, file) != 4) return false;
    return save_component_CUBE(file, k);
}

int handle_CUBE_section(FILE* file, StagedLink& link) {
    int32_t length = 0, n = 0;
    read_int_be(&length, file);
    read_int_be(&n, file);
    if (link.components.empty()) {
        report_message("!CUBE section before the first component");
        return 0;
    }
    if (n < 1) {
        report_formatted_int("!bad number (%d) of vertices in CUBE section", n);
        return 0;
    }
    // Summed in 64 bits, since n comes from the file; the total has to stay below the limit, not
    // reach it.
    if (static_cast<long long>(link.bead_count()) + n >= link.bead_limit) {
        report_message("!Too many beads.");
        return 0;
    }
    // The start point and three bits a step: a count the rest of the file cannot hold
    // gets no room.
    if (12 + static_cast<long long>(code_bytes(n)) > staged_bytes_left(file, link)) {
        report_message("!bad data in CUBE section");
        return 0;
    }
    std::vector<Point>& points = vertex_buffer();
    if (points.size() < static_cast<size_t>(n)) points.resize(static_cast<size_t>(n));
    if (!read_record_vertices(file, points.data(), n)) {
        report_message("!bad data in CUBE section");
        return 0;
    }
    const int first = add_staged_beads(link, n, "CUBE");
    if (first < 0) return 0;
    // The address is taken after the beads are added, because growing the arrays may move them.
    std::memcpy(link.positions.data() + first, points.data(), sizeof(Point) * static_cast<size_t>(n));
    return 1;
}

bool read_cube_record(FILE* file, Point* points, int capacity, int* count) {
    char tag[5] = {0, 0, 0, 0, 0};
    if (std::fread(tag, 1, 4, file) != 4) return false;
    if (std::memcmp(tag, "CUBE", 4) != 0) {
        flush_standard_output();
        std::fprintf(stderr, "bad tag >%s<\n", tag);
        return false;
    }
    int32_t length = 0, n = 0;
    read_int_be(&length, file);
    if (!read_int_be(&n, file)) return false;
    *count = n;
    // The count has been handed out already, so a caller whose capacity is too small still learns
    // n.
    if (n < 1 || n > capacity) return false;
    return read_record_vertices(file, points, n);
}

void register_cube_section() {
    add_knot_section_reader("CUBE", handle_CUBE_section);
    // Under save format 21 a component's record stands in the place of its location.
    add_knot_component_section_writer(
        "CUBE",
        {[](int) { return prm::sformat == kKnotFormatCube; },
         [](FILE* file, int component) {
             if (save_component_CUBE(file, component)) return true;
             // With the error flag clear, the refusal came from the component and not from the
             // disk, so the message about the lattice fits; a write error is passed on through the
             // false result alone.
             if (std::ferror(file) == 0)
                 report_message("!bad increment seen!  this file format is for cubic lattice knots only");
             return false;
         }},
        kKnotComponentRankLocation);
    io::cube_record_reader = read_cube_record;
}
