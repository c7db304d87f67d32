/*
 * Reads a knot object from a sectioned stream and writes one back. On reading, the header is found
 * first, the file size is measured where the stream allows it, and then each four-byte tag is
 * dispatched until endf; colour, attribute and points go to the filament opened by the latest
 * comp. On writing, the filaments are copied out of the knot and checked against the chosen layout
 * before the first byte goes out, and the sections are produced from the copies. Reading reports
 * through the message hook, writing through the program's own reports.
 */
#include "io/knot_object_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/output.h"
#include "core/strings.h"
#include "io/byte_order.h"
#include "io/knot_file.h"
#include "io/location_sections.h"
#include "io/meta_section.h"
#include "model/bead_store.h"
#include "model/knot.h"

using namespace io;

void ignore_knot_object_message(const char*) {}

namespace io {
// Called without a null check, so it must always hold a function; to silence the reader, install
// the default again rather than null.
KnotObjectMessageHook knot_object_message_hook = ignore_knot_object_message;
}  // namespace io

namespace {

// One read of a knot object: the stream, the target, and the bound the file's size puts
// on every length.
class ObjectReader {
  public:
    ObjectReader(FILE* f, BKnot& knot) : f_(f), knot_(knot) {}

    // The name is cleared only after the magic matched, so a stream of another kind leaves the
    // knot untouched. Later failures keep whatever was already handed over. The only way to true
    // is the endf tag, which is also the only place where finish_filaments runs.
    bool read() {
        if (!find_magic()) {
            say("not a Plexorum 1.0 file");
            return false;
        }
        knot_.name.clear();
        measure_file();
        for (;;) {
            // The rest of the header line is skipped up to the form feed (0x0C), whatever text
            // stands there.
            const int ch = std::getc(f_);
            if (ch == EOF) return false;
            if (ch == 0x0C) break;
        }
        // Takes the one byte after the form feed, the newline that the writer puts there; without
        // this every following tag would be read one byte off.
        std::getc(f_);
        for (;;) {
            // The fifth byte stays zero, so the tag can be passed to the messages as a C string.
            char tag[5] = {0, 0, 0, 0, 0};
            if (std::fread(tag, 1, 4, f_) != 4) {
                say("end of data before end of file");
                return false;
            }
            if (std::memcmp(tag, "endf", 4) == 0) {
                knot_.finish_filaments();
                return true;
            }
            if (!handle(tag)) return false;
        }
    }

  private:
    FILE* f_;
    BKnot& knot_;
    long long file_end_ = -1;  // -1: the stream cannot tell its size (a pipe)
    // Set by the first comp of this read. Filaments that the knot held beforehand do not count.
    bool have_filament_ = false;
    // what the store would have to hold: more than it can ever allocate is refused
    long long filaments_ = 0;
    // A running total over all location sections of the read, so many small sections meet the same
    // limit as one large one.
    long long beads_ = 0;

    void say(const std::string& text) { knot_object_message_hook(text.c_str()); }

    // The magic's first character among the first 20 bytes, then the rest of it.
    bool find_magic() {
        // The first byte equal to the magic's first character decides the result: the rest must
        // follow at once, and the search does not resume after a mismatch. The last accepted start
        // is 19 bytes in.
        for (int i = 0; i < 20; i++) {
            const int ch = std::getc(f_);
            if (ch == EOF) return false;
            if (ch != kKnotFileMagic[0]) continue;
            char rest[kKnotFileMagicLength - 1];
            if (std::fread(rest, 1, sizeof rest, f_) != sizeof rest) return false;
            return std::memcmp(rest, kKnotFileMagic + 1, sizeof rest) == 0;
        }
        return false;
    }

    // Seeks to the end and back, so the read position is unchanged. file_end_ is set only once the
    // return seek worked; otherwise it stays -1 and lengths are checked without a size.
    void measure_file() {
        const long start = std::ftell(f_);
        if (start < 0 || std::fseek(f_, 0, SEEK_END) != 0) return;
        const long end = std::ftell(f_);
        if (std::fseek(f_, start, SEEK_SET) == 0) file_end_ = end;
    }

    // Gives -1 when the size or the position is unknown, which callers must tell apart from 0,
    // nothing left.
    long long bytes_left() const {
        if (file_end_ < 0) return -1;
        const long here = std::ftell(f_);
        if (here < 0) return -1;
        return file_end_ > here ? file_end_ - here : 0;
    }

    // A length that the section's layout cannot have, or that runs past the end of the
    // file: reading on would take the next tag from inside the payload.
    bool length_fits(const char* tag, long long length) {
        // With 300 bytes left a length of 500 is refused and 300 is accepted. When the remaining
        // size is unknown, only negative lengths are refused here.
        const long long left = bytes_left();
        if (length >= 0 && (left < 0 || length <= left)) return true;
        return refuse_length(tag, length);
    }
    bool refuse_length(const char* tag, long long length) {
        say(format_string("!bad length (%lld) of %s section", length, tag));
        return false;
    }

    bool need_filament(const char* tag) {
        if (have_filament_) return true;
        say(format_string("!%s section before the first component", tag));
        return false;
    }

    // Infinities and NaN are stopped here, before a point reaches the knot.
    bool finite_point(const char* tag, double x, double y, double z) {
        if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) return true;
        say(format_string("!non-finite coordinate in %s section", tag));
        return false;
    }

    // Returning false ends the whole read; true means the stream stands at the next tag. Tags that
    // match none of the cases go to skip_section.
    bool handle(const char* tag) {
        if (std::memcmp(tag, "comp", 4) == 0) {
            // Counted before begin_filament, so the filament that would pass the limit is never
            // created.
            if (++filaments_ > kLargestComponentCapacity) {
                say(format_string("!can't get memory for %lld components", filaments_));
                return false;
            }
            knot_.begin_filament();
            have_filament_ = true;
            return true;
        }
        if (std::memcmp(tag, "Attr", 4) == 0) {
            if (!need_filament(tag)) return false;
            int32_t v = 0;
            read_int_be(&v, f_);
            knot_.set_filament_attribute(v);
            return true;
        }
        if (std::memcmp(tag, "COLR", 4) == 0) return handle_colour(tag);
        if (std::memcmp(tag, "NAME", 4) == 0) return handle_name(tag);
        if (std::memcmp(tag, "META", 4) == 0) {
            std::string key, value, message;
            if (!read_meta_section(f_, &key, &value, &message)) {
                say(message);
                return false;
            }
            knot_.meta_map[key] = value;
            return true;
        }
        // The zero test is needed because strchr also finds the terminating zero of its string, so
        // a tag ending in a zero byte would otherwise count as a location section.
        if (std::memcmp(tag, "LOC", 3) == 0 && tag[3] != 0 && std::strchr("FSCID", tag[3]))
            return handle_location(tag);
        return skip_section(tag);
    }

    bool handle_colour(const char* tag) {
        if (!need_filament(tag)) return false;
        int32_t length = 0;
        read_int_be(&length, f_);
        // The payload is three four-byte floats, so no other length can be right.
        if (length != 12) {
            say("COLR section wrong size");
            return false;
        }
        float rgb[3] = {0, 0, 0};
        for (float& channel : rgb) read_float_be(&channel, f_);
        // All three channels are checked before the colour is set, so a bad section leaves the
        // filament's colour as it was.
        for (float channel : rgb)
            if (!std::isfinite(channel)) {
                say("!non-finite value in COLR section");
                return false;
            }
        knot_.set_filament_colour(rgb);
        return true;
    }

    bool handle_name(const char* tag) {
        int32_t length = 0;
        read_int_be(&length, f_);
        // The upper limit is tested first and length_fits then refuses negative values, so the
        // conversion to size_t below cannot turn -1 into a huge allocation.
        if (length > kMaxNameSectionLength) {
            say(format_string("!absurd length (%d) of %s section", length, tag));
            return false;
        }
        if (!length_fits(tag, length)) return false;
        std::string text(static_cast<size_t>(length), '\0');
        const size_t got = std::fread(text.data(), 1, text.size(), f_);
        // On a stream of unknown size fewer bytes may arrive than announced; the text shrinks to
        // those, and then ends at its first zero byte, if it has one.
        text.resize(got);
        knot_.name = text.substr(0, text.find('\0'));
        return true;
    }

    // Hands each bead to the knot; a bead whose bytes the file lacks ends the section
    // (the next tag cannot be read then either).
    bool handle_location(const char* tag) {
        if (!need_filament(tag)) return false;
        int32_t length = 0;
        read_int_be(&length, f_);
        const long long n = location_section_bead_count(tag, length);
        if (n < 0) return refuse_length(tag, length);
        if (!length_fits(tag, length)) return false;
        // The total is raised and checked before the first bead is added, so a section that would
        // pass the limit adds none of its points.
        beads_ += n;
        if (beads_ > kLargestBeadCapacity) {
            say(format_string("!can't get memory for %lld beads", beads_));
            return false;
        }
        switch (tag[3]) {
            case 'F': {
                // A coordinate whose bytes are missing keeps the value read before it.
                float xyz[3] = {0, 0, 0};
                // The end-of-file test stops the loop when a stream of unknown size ends early;
                // there n could not be checked against the bytes left.
                for (long long i = 0; i < n && !std::feof(f_); i++) {
                    for (float& c : xyz) read_float_be(&c, f_);
                    if (!add_point(tag, xyz[0], xyz[1], xyz[2])) return false;
                }
                return true;
            }
            case 'I':
                for (long long i = 0; i < n && !std::feof(f_); i++) {
                    int32_t v[3] = {0, 0, 0};
                    read_int3_be(v, f_);
                    if (!add_point(tag, v[0], v[1], v[2])) return false;
                }
                return true;
            case 'D':
                for (long long i = 0; i < n && !std::feof(f_); i++) {
                    double v[3] = {0, 0, 0};
                    for (double& c : v) read_double_be(&c, f_);
                    if (!add_point(tag, v[0], v[1], v[2])) return false;
                }
                return true;
            case 'S': {
                // Positions quantised to 16 bits over a box: corner + u * scale, in single
                // precision.
                float s = 0, corner[3] = {0, 0, 0};
                read_float_be(&s, f_);
                for (float& c : corner) read_float_be(&c, f_);
                for (long long i = 0; i < n && !std::feof(f_); i++) {
                    float xyz[3];
                    for (int k = 0; k < 3; k++) {
                        uint16_t u = 0;
                        read_ushort_be(&u, f_);
                        // With s = 0.5 and corner -10, a stored 100 gives 100 * 0.5 - 10 = 40.
                        xyz[k] = static_cast<float>(u) * s + corner[k];
                    }
                    if (!add_point(tag, xyz[0], xyz[1], xyz[2])) return false;
                }
                return true;
            }
            default: {
                // LOCC: the first position, then per bead one signed byte per axis in
                // units of the step; products in single precision, sums in double.
                float step[3] = {0, 0, 0}, first[3] = {0, 0, 0};
                for (float& c : step) read_float_be(&c, f_);
                for (float& c : first) read_float_be(&c, f_);
                double p[3] = {first[0], first[1], first[2]};
                if (!add_point(tag, p[0], p[1], p[2])) return false;
                // Starts at 1 because the first position has already been added. Each later bead
                // builds on the one before it, so the running position p must not be reset.
                for (long long i = 1; i < n && !std::feof(f_); i++) {
                    for (int k = 0; k < 3; k++) {
                        const int ch = std::getc(f_);
                        // The byte is reinterpreted as signed: 0xFE is 254 from getc and becomes
                        // -2, which with a step of 0.25 moves the axis by -0.5. A missing byte
                        // counts as no movement.
                        const signed char d = ch == EOF ? 0 : static_cast<signed char>(ch);
                        p[k] += static_cast<double>(static_cast<float>(d) * step[k]);
                    }
                    if (!add_point(tag, p[0], p[1], p[2])) return false;
                }
                return true;
            }
        }
    }

    bool add_point(const char* tag, double x, double y, double z) {
        if (!finite_point(tag, x, y, z)) return false;
        knot_.add_point_to_last_filament(x, y, z);
        return true;
    }

    // The letter-case rule for a tag the object file does not use.
    bool skip_section(const char* tag) {
        // A tag with other characters suggests that the stream is no longer at a section boundary,
        // so reading stops instead of guessing a length.
        for (int i = 0; i < 4; i++)
            if (!std::isalnum(static_cast<unsigned char>(tag[i]))) {
                say("found non-alphanumeric character in section name!");
                return false;
            }
        say(format_string("skipping %s section", tag));
        // The case of the first two letters gives the size. A first letter that is not upper case
        // means a bare tag, "Date" is followed by four bytes, and "MASS" by a four-byte length and
        // that many payload bytes.
        if (!std::isupper(static_cast<unsigned char>(tag[0]))) return true;
        int32_t value = 0;
        read_int_be(&value, f_);
        if (!std::isupper(static_cast<unsigned char>(tag[1]))) return true;
        // A length of 0 or above the limit, or one the file does not hold, ends the file.
        if (value < 1 || value > kMaxUnknownSectionLength) return false;
        const long long left = bytes_left();
        if (left >= 0 && value > left) return false;
        // Consumes the payload byte by byte, which also works on a pipe that cannot seek, and
        // notices an early end.
        for (int32_t i = 0; i < value; i++)
            if (std::getc(f_) == EOF) return false;
        return true;
    }
};

void write_tag(FILE* f, const char* tag) { std::fwrite(tag, 1, 4, f); }

void write_be32(FILE* f, long long v) {
    const int32_t value = static_cast<int32_t>(v);
    write_int_be(&value, f);
}

// A filament as the writer needs it: its vertices in order, closed flag and colour.
struct FilamentCopy {
    std::vector<Point> points;
    bool closed = false;
    Point colour{0, 0, 0};
};

// Callback for for_each_vertex; the context must be a vector of Point.
void copy_vertex(const Vertex& v, void* context) {
    static_cast<std::vector<Point>*>(context)->push_back(v.position);
}

// Callback for for_each_filament; the context must be a vector of FilamentCopy. The reference to
// the new element is taken after emplace_back, since growth may move the elements.
void copy_filament(BFilament& filament, void* context) {
    auto& copies = *static_cast<std::vector<FilamentCopy>*>(context);
    copies.emplace_back();
    FilamentCopy& copy = copies.back();
    copy.closed = filament.closed != 0;
    copy.colour = filament.colour;
    // A negative count is raised to 0, because as size_t it would ask for an enormous reserve.
    copy.points.reserve(static_cast<size_t>(std::max(filament.vertex_count(), 0)));
    filament.for_each_vertex(copy_vertex, &copy.points);
}

// The location layout of each writing mode: 0 LOCF, 1 LOCD, 2 LOCS, 3 LOCC, 4 LOCI.
bool layout_of_mode(int mode, LocationLayout* layout) {
    // The order is the mode numbering of the object file, which differs from the save formats:
    // mode 1 is LOCD here, while save format 1 is LOCS.
    static const LocationLayout layouts[] = {LocationLayout::kLocf, LocationLayout::kLocd,
                                             LocationLayout::kLocs, LocationLayout::kLocc,
                                             LocationLayout::kLoci};
    if (mode < 0 || mode > 4) return false;
    *layout = layouts[mode];
    return true;
}

// LOCI: the points move together so that the first one lies on the nearest lattice
// point, as `save' moves a link before writing it in integers (the knot stays as it is).
void move_onto_lattice(std::vector<FilamentCopy>& copies) {
    // Found in the first filament that has points; empty ones before it are passed over.
    const Point* first = nullptr;
    for (const FilamentCopy& copy : copies)
        if (!first && !copy.points.empty()) first = &copy.points[0];
    if (!first) return;
    // Computed before any point moves, because first points into the data changed below. A first x
    // of 2.75 gives a shift of 0.25, so another point at 4.5 goes to 4.75; only the first point is
    // sure to land on the lattice.
    const Point shift{std::round(first->x) - first->x, std::round(first->y) - first->y,
                      std::round(first->z) - first->z};
    for (FilamentCopy& copy : copies)
        for (Point& p : copy.points) p = Point{p.x + shift.x, p.y + shift.y, p.z + shift.z};
}

// comp must come first, since the reader applies the following sections to the filament it opened
// last.
void write_filament(FILE* f, const FilamentCopy& copy, LocationLayout layout) {
    write_tag(f, "comp");
    write_tag(f, "Attr");
    write_be32(f, copy.closed ? 1 : 0);
    write_tag(f, "COLR");
    write_be32(f, 12);
    write_point_float_be(&copy.colour, f);
    // LOCC always gives its first position back: a filament without vertices has no
    // location section there
    if (copy.points.empty() && layout == LocationLayout::kLocc) return;
    std::string bytes;
    const int moved = append_location_section(bytes, layout, copy.points.data(),
                                              static_cast<int>(copy.points.size()), copy.closed);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    report_moved_vertices(moved);
}

}  // namespace

bool read_knot_object_file(FILE* file, BKnot& knot) { return ObjectReader(file, knot).read(); }

bool write_knot_object_file(FILE* file, Knot& knot, int mode) {
    LocationLayout layout = LocationLayout::kLocf;
    const bool with_filaments = layout_of_mode(mode, &layout);
    std::vector<FilamentCopy> copies;
    if (with_filaments) {
        knot.for_each_filament(copy_filament, &copies);
        // Every filament is checked before the header is written, so a refusal leaves the stream
        // as it was.
        for (const FilamentCopy& copy : copies)
            if (!location_layout_holds(layout, copy.points.data(), static_cast<int>(copy.points.size()),
                                       copy.closed, true)) {
                report_formatted("!coordinates out of the range of the %s format, nothing written",
                                 location_tag(layout));
                return false;
            }
        if (layout == LocationLayout::kLoci) move_onto_lattice(copies);
    }
    // Character 12 is the form feed that the reader searches for, and the newline is the single
    // byte it drops afterwards.
    std::fprintf(file, "Plexorum 1.0  %c\n", 12);
    if (!knot.name.empty()) {
        write_tag(file, "NAME");
        write_be32(file, static_cast<long long>(knot.name.size()));
        std::fwrite(knot.name.data(), 1, knot.name.size(), file);
    }
    // Pairs that cannot be stored are left out without failing the write.
    for (const auto& pair : knot.meta_map)
        if (meta_entry_is_storable(pair.first, pair.second)) write_meta_entry(file, pair.first, pair.second);
    for (const FilamentCopy& copy : copies) write_filament(file, copy, layout);
    std::fputs("endf\n\n\n\n", file);
    // The stream's error flag persists, so this one test also covers the unchecked writes above.
    // Data still buffered can fail later, which the caller sees only on flushing or closing.
    return std::ferror(file) == 0;
}
