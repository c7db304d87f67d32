#include "io/knot_file.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/strings.h"
#include "io/byte_order.h"
#include "io/knot_file_state.h"
#include "io/meta_section.h"
#include "model/current_link.h"
#include "physics/clusters.h"
#include "render/materials.h"
#include "render/view.h"

using namespace io;

namespace io {
bool twist_section_seen = false;
int file_fraction_numerator = 0;
int file_fraction_denominator = 0;
int first_loaded_bead = 0;
}  // namespace io

namespace {

// Handlers answer 1 to go on and 0 to stop the file.
using SectionHandler = int (*)(FILE* f, StagedLink& link, const char* tag);

// The tags the format keeps for the sections of other subsystems. Without a reader
// they are stepped over like any tag, but debug mode does not call them unknown.
bool is_reserved_owner_tag(const char* tag) {
    static const char* const kOwnerTags[] = {"DNAL", "WORM", "BLOK", "CUBE", "TRIA", "ATGC", "CELT", "THOL"};
    for (const char* t : kOwnerTags)
        if (std::memcmp(t, tag, 4) == 0) return true;
    return false;
}

// A length the section's layout cannot have: reading on would take the next tag from
// inside its payload.
int refuse_length(const char* tag, int32_t length) {
    report_printf("!bad length (%d) of %s section", length, tag);
    return 0;
}

// False after a report naming the section when a value it gives is NaN or infinite.
bool refuse_non_finite(const char* tag, const double* values, long long count, const char* what) {
    for (long long i = 0; i < count; i++)
        if (!std::isfinite(values[i])) {
            report_printf("!non-finite %s in %s section", what, tag);
            return false;
        }
    return true;
}

// The last component, or null after a report when the section comes before any.
Component* current_component(StagedLink& link, const char* tag) {
    if (link.components.empty()) {
        report_printf("!%s section before the first component", tag);
        return nullptr;
    }
    return &link.components.back();
}

bool read_length(FILE* f, int32_t* length) {
    *length = 0;
    read_int_be(length, f);
    return true;
}

int handle_comp(FILE*, StagedLink& link, const char*) {
    if (link.component_count() >= link.component_limit - 1) {
        report_message("!too many components");
        return 0;
    }
    // A new record keeps what its table slot holds beyond the fields a file sets.
    const int index = link.component_count();
    Component c = index < model::component_capacity ? model::component_table[index] : default_component();
    c.first_bead = link.bead_count();
    c.last_bead = -1;
    c.closed = 1;
    c.flags = 0;
    c.name[0] = 0;
    link.components.push_back(c);
    return 1;
}

int handle_Attr(FILE* f, StagedLink& link, const char* tag) {
    Component* c = current_component(link, tag);
    if (!c) return 0;
    int32_t v = 0;
    read_int_be(&v, f);
    c->closed = v & 1;
    return 1;
}

int handle_Mcyl(FILE* f, StagedLink& link, const char* tag) {
    Component* c = current_component(link, tag);
    if (!c) return 0;
    double radius = c->cyl_rad;
    read_float_be_as_double(&radius, f);
    if (!refuse_non_finite(tag, &radius, 1, "value")) return 0;
    c->cyl_rad = radius;
    return 1;
}

int handle_Twst(FILE* f, StagedLink& link, const char* tag) {
    if (link.components.empty()) {
        report_message("!bad value for number of components in  handle_Twst_section ()");
        return 0;
    }
    double twist = link.components.back().twist;
    read_float_be_as_double(&twist, f);
    if (!refuse_non_finite(tag, &twist, 1, "value")) return 0;
    link.components.back().twist = twist;
    link.twist_section_seen = true;
    return 1;
}

int handle_COLR(FILE* f, StagedLink& link, const char* tag) {
    Component* c = current_component(link, tag);
    if (!c) return 0;
    int32_t length;
    read_length(f, &length);
    if (length != 12) {
        report_message("!COLR section wrong size");
        return 0;
    }
    double rgb[3] = {c->rgb[0], c->rgb[1], c->rgb[2]};
    for (double& channel : rgb) read_float_be_as_double(&channel, f);
    if (!refuse_non_finite(tag, rgb, 3, "value")) return 0;
    for (int i = 0; i < 3; i++) c->rgb[i] = rgb[i];
    link.colours_given = true;
    return 1;
}

// Reads a NAME or NAMC payload; false after a report for an impossible length.
bool read_name_payload(FILE* f, const StagedLink& link, const char* tag, std::string* text) {
    int32_t length;
    read_length(f, &length);
    if (length < 0) return refuse_length(tag, length);
    if (length > kMaxNameSectionLength) {
        report_printf("!absurd length (%d) of %s section", length, tag);
        return false;
    }
    if (!staged_section_fits(f, link, tag, length)) return false;
    std::vector<char> bytes(static_cast<size_t>(length) + 3, 0);
    for (int32_t i = 0; i < length; i++) {
        const int ch = std::getc(f);
        if (ch == EOF) break;
        bytes[static_cast<size_t>(i)] = static_cast<char>(ch);
    }
    *text = bytes.data();
    return true;
}

int handle_NAMC(FILE* f, StagedLink& link, const char* tag) {
    Component* c = current_component(link, tag);
    if (!c) return 0;
    std::string text;
    if (!read_name_payload(f, link, tag, &text)) return 0;
    // A longer name is dropped.
    if (text.size() <= static_cast<size_t>(kComponentNameLength)) set_component_name(*c, text.c_str());
    return 1;
}

int handle_NAME(FILE* f, StagedLink& link, const char* tag) {
    std::string text;
    if (!read_name_payload(f, link, tag, &text)) return 0;
    link.name_given = true;
    link.name = text;
    return 1;
}

int handle_Iter(FILE* f, StagedLink& link, const char*) {
    int32_t v = 0;
    read_int_be(&v, f);
    link.iteration_count = v;
    return 1;
}

int handle_Date(FILE* f, StagedLink&, const char*) {
    int32_t v;
    read_int_be(&v, f);
    return 1;
}

int handle_VIEW(FILE* f, StagedLink& link, const char* tag) {
    int32_t length;
    if (!read_int_be(&length, f)) {
        report_message("!Read error.");
        return 0;
    }
    if (length != 128) return refuse_length(tag, length);
    // Sixteen doubles in little-endian byte order, whatever the machine.
    Matrix4 m;
    for (double& element : m.m) {
        uint64_t bits = 0;
        for (int i = 0; i < 8; i++) {
            const int ch = std::getc(f);
            if (ch == EOF) {
                report_message("!Read error.");
                return 0;
            }
            bits |= static_cast<uint64_t>(static_cast<unsigned char>(ch)) << (8 * i);
        }
        std::memcpy(&element, &bits, sizeof element);
    }
    if (!refuse_non_finite(tag, m.m, 16, "value")) return 0;
    link.view = m;
    link.view_given = true;
    return 1;
}

int handle_FRAC(FILE* f, StagedLink& link, const char*) {
    int32_t length;
    read_length(f, &length);
    int32_t p = 0, q = 0;
    if (length == 4) {
        read_short_be_to_int(&p, f);
        read_short_be_to_int(&q, f);
    } else if (length == 8) {
        read_int_be(&p, f);
        read_int_be(&q, f);
    } else {
        report_formatted_int("!unknown size of %d for FRAC chunk", length);
        return 0;
    }
    link.fraction_numerator = p;
    link.fraction_denominator = q;
    return 1;
}

// Location sections: the length, the bead count it gives and the new beads' room.
// Returns the index of the first new bead, or -1 after a report.
int begin_location(FILE* f, StagedLink& link, const char* tag, int32_t* length_out, long long* n_out) {
    if (!current_component(link, tag)) return -1;
    int32_t length;
    read_length(f, &length);
    *length_out = length;
    const long long n = location_section_bead_count(tag, length);
    if (n < 0) {
        refuse_length(tag, length);
        return -1;
    }
    if (!staged_section_fits(f, link, tag, length)) return -1;
    *n_out = n;
    return add_staged_beads(link, n, tag);
}

int handle_location(FILE* f, StagedLink& link, const char* tag) {
    int32_t length;
    long long n;
    const int first = begin_location(f, link, tag, &length, &n);
    if (first < 0) return 0;
    Point* p = link.positions.data() + first;
    if (std::memcmp(tag, "LOCF", 4) == 0) {
        for (long long i = 0; i < n; i++) read_point_float_be(&p[i], f);
    } else if (std::memcmp(tag, "LOCI", 4) == 0) {
        for (long long i = 0; i < n; i++) {
            int32_t v[3] = {0, 0, 0};
            read_int3_be(v, f);
            p[i] = Point{static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2])};
        }
    } else if (std::memcmp(tag, "LOCD", 4) == 0) {
        for (long long i = 0; i < n; i++) read_point_double_be(&p[i], f);
    } else if (std::memcmp(tag, "LOCS", 4) == 0) {
        // Positions quantised to 16 bits over the component's box: corner + u * scale.
        double s = 0;
        Point corner;
        read_float_be_as_double(&s, f);
        read_point_float_be(&corner, f);
        for (long long i = 0; i < n; i++) {
            uint16_t u[3] = {0, 0, 0};
            for (uint16_t& q : u) read_ushort_be(&q, f);
            p[i] = Point{u[0] * s + corner.x, u[1] * s + corner.y, u[2] * s + corner.z};
        }
    } else {
        // LOCC: the first position, then per bead the difference in steps of one byte.
        Point step, position;
        read_point_float_be(&step, f);
        read_point_float_be(&position, f);
        p[0] = position;
        for (long long i = 1; i < n; i++) {
            signed char d[3] = {0, 0, 0};
            for (signed char& q : d) {
                const int ch = std::getc(f);
                if (ch != EOF) q = static_cast<signed char>(ch);
            }
            position.x += d[0] * step.x;
            position.y += d[1] * step.y;
            position.z += d[2] * step.z;
            p[i] = position;
        }
    }
    // Infinite or undefined positions would reach every measure of the link.
    for (long long i = 0; i < n; i++) {
        const double xyz[3] = {p[i].x, p[i].y, p[i].z};
        if (!refuse_non_finite(tag, xyz, 3, "coordinate")) return 0;
    }
    return 1;
}

int handle_IDEN(FILE* f, StagedLink& link, const char* tag) {
    int32_t length;
    read_length(f, &length);
    if (length < 4 || (length - 4) % 3 != 0) return refuse_length(tag, length);
    if (!staged_section_fits(f, link, tag, length)) return 0;
    int32_t clusters = 0;
    read_int_be(&clusters, f);
    if (clusters > 1000000 || clusters < 0) {
        report_formatted_int("!absurd value of %d found for number of clusters", clusters);
        return 0;
    }
    // Added to a link, the file's beads and cluster ids follow the link's own.
    const int base = link.first_loaded_clusters;
    if (base + clusters > kMaxClusters) {
        report_message("!too many clusters");
        return 0;
    }
    link.cluster_count = base + clusters;
    link.clusters_given = true;
    // The file's clusters replace every cluster byte of what it adds; the bytes reach as
    // far as the beads the entries name (an entry names one of 65536 beads after the
    // link's own), and the commit checks them against the store's room.
    link.cluster_bytes.resize(static_cast<size_t>(link.first_loaded_bead), 0);
    const int entries = (length - 4) / 3;
    for (int i = 0; i < entries; i++) {
        uint16_t index = 0;
        read_ushort_be(&index, f);
        const int ch = std::getc(f);
        // A stream that cannot tell its size may still end early: the next tag says so.
        if (ch == EOF) break;
        const int b = index + link.first_loaded_bead;
        if (b >= link.bead_limit) {
            report_formatted_two_ints("offset (%d) greater than maximum allowed (%d)\n", b,
                                      link.bead_limit - 1);
            return 0;
        }
        if (static_cast<size_t>(b) >= link.cluster_bytes.size())
            link.cluster_bytes.resize(static_cast<size_t>(b) + 1, 0);
        int flag = static_cast<int8_t>(ch);
        if (flag != 0 && base > 0) {
            flag += flag > 0 ? base : -base;
            if (flag > kMaxClusters || flag < -kMaxClusters) {
                report_message("!too many clusters");
                return 0;
            }
        }
        link.cluster_bytes[static_cast<size_t>(b)] = static_cast<int8_t>(flag);
    }
    return 1;
}

int handle_MASS(FILE* f, StagedLink& link, const char* tag) {
    int32_t length;
    read_length(f, &length);
    if (length < 0 || length % 4 != 0 || length / 4 != link.bead_count()) {
        report_message("!invalid data in MASS section");
        return 0;
    }
    if (!staged_section_fits(f, link, tag, length)) return 0;
    link.rmass.assign(link.positions.size(), 1.0);
    double previous = 1.0;
    // A value that cannot be read repeats the previous one.
    for (double& m : link.rmass) {
        read_float_be_as_double(&previous, f);
        if (!std::isfinite(previous)) {
            report_message("!invalid data in MASS section");
            return 0;
        }
        m = previous;
    }
    link.masses_given = true;
    return 1;
}

int handle_COMM(FILE* f, StagedLink& link, const char* tag) {
    int32_t length;
    read_length(f, &length);
    if (length > kMaxStoredCommandLength) {
        report_message("!Command line too long in COMM section.");
        return 0;
    }
    if (length < 0) return refuse_length(tag, length);
    if (!staged_section_fits(f, link, tag, length)) return 0;
    std::string line;
    for (int32_t i = 0; i < length; i++) {
        const int ch = std::getc(f);
        if (ch == EOF) {
            report_message("!Read error.");
            return 0;
        }
        line.push_back(static_cast<char>(ch));
    }
    // The text ends at its first zero byte, as a stored C string would.
    link.command_lines.push_back(std::string(line.c_str()));
    return 1;
}

// One pair of the link's list; a key read again replaces the earlier pair.
int handle_META(FILE* f, StagedLink& link, const char*) {
    std::string key, value, message;
    if (!read_meta_section(f, &key, &value, &message)) {
        report_message(message.c_str());
        return 0;
    }
    meta_set(link.meta, key, value);
    return 1;
}

// The skipping rule for a tag this reader does not know: its letter case says what
// follows it.
int skip_unknown_section(FILE* f, const StagedLink& link, const char* tag) {
    for (int i = 0; i < 4; i++)
        if (!std::isalnum(static_cast<unsigned char>(tag[i]))) {
            report_message("!found non-alphanumeric character in section name!");
            return 0;
        }
    if (prm::Debug) print_printf("found `%s' section, skipping\n", tag);
    if (!std::isupper(static_cast<unsigned char>(tag[0]))) return 1;
    int32_t value = 0;
    read_int_be(&value, f);
    if (std::isupper(static_cast<unsigned char>(tag[1]))) {
        if (prm::Debug) print_printf("Skipping %d bytes.\n", value);
        if (value > kMaxUnknownSectionLength || value < 0) {
            report_formatted_int("Unknown section has anomolous length of %d bytes.", value);
            return 0;
        }
        if (!staged_section_fits(f, link, tag, value)) return 0;
        skip_file_bytes(f, value);
    } else if (prm::Debug) {
        print_printf("Reading data (int) %d\n", value);
    }
    return 1;
}

struct SectionEntry {
    const char* tag;
    SectionHandler handler;
};

// io's own sections; they enter the readers' registry ahead of every other.
const SectionEntry kSections[] = {
    {"comp", handle_comp},     {"Attr", handle_Attr},     {"Mcyl", handle_Mcyl},
    {"Twst", handle_Twst},     {"COLR", handle_COLR},     {"NAMC", handle_NAMC},
    {"NAME", handle_NAME},     {"Iter", handle_Iter},     {"Date", handle_Date},
    {"VIEW", handle_VIEW},     {"FRAC", handle_FRAC},     {"LOCF", handle_location},
    {"LOCS", handle_location}, {"LOCC", handle_location}, {"LOCI", handle_location},
    {"LOCD", handle_location}, {"IDEN", handle_IDEN},     {"MASS", handle_MASS},
    {"COMM", handle_COMM},     {"META", handle_META},
};

bool is_own_tag(const std::string& tag) {
    for (const SectionEntry& e : kSections)
        if (tag == e.tag) return true;
    return false;
}

bool is_section_tag(const char* tag) { return tag && std::strlen(tag) == 4; }

NamedRegistry<KnotSectionReader>& readers() {
    static NamedRegistry<KnotSectionReader> registry = [] {
        NamedRegistry<KnotSectionReader> own;
        for (const SectionEntry& e : kSections) {
            const SectionHandler handler = e.handler;
            const char* const tag = e.tag;
            own.enter(tag, [handler, tag](FILE* f, StagedLink& link) { return handler(f, link, tag); });
        }
        return own;
    }();
    return registry;
}

// Tags of two capitals carry a length.
bool has_length_field(const char* tag) {
    return std::isupper(static_cast<unsigned char>(tag[0])) &&
           std::isupper(static_cast<unsigned char>(tag[1]));
}

// The length after the tag, read ahead and the stream put back; true when there is
// nothing to check (no length, a stream that cannot seek, a length the reader refuses
// itself) or the payload fits in the file. Other subsystems' readers thus never loop
// over more bytes than the file holds.
bool owner_section_fits(FILE* f, const StagedLink& link, const char* tag) {
    if (link.file_end < 0 || !has_length_field(tag)) return true;
    const long start = std::ftell(f);
    if (start < 0) return true;
    int32_t length = 0;
    const bool whole = read_int_be(&length, f) != 0;
    if (std::fseek(f, start, SEEK_SET) != 0) {
        report_message("!Read error.");
        return false;
    }
    if (!whole || length < 0) return true;
    const long long left = link.file_end - start - 4;
    if (length <= left) return true;
    return refuse_length(tag, length);
}

int dispatch_section(FILE* f, StagedLink& link, const char* tag) {
    if (const KnotSectionReader* reader = readers().find(std::string(tag, 4))) {
        if (!is_own_tag(std::string(tag, 4)) && !owner_section_fits(f, link, tag)) return 0;
        return (*reader)(f, link);
    }
    if (!is_reserved_owner_tag(tag) && prm::Debug)
        write_text(stderr, format_string("\nunknown Section -->%s<--\n", tag).c_str());
    return skip_unknown_section(f, link, tag);
}

// The offset of the stream's end, or -1 when the stream cannot tell (a pipe); false
// when the stream could not be put back where it stood.
bool find_stream_end(FILE* f, long long* end) {
    *end = -1;
    const long start = std::ftell(f);
    if (start < 0 || std::fseek(f, 0, SEEK_END) != 0) return true;
    const long at_end = std::ftell(f);
    if (std::fseek(f, start, SEEK_SET) != 0) return false;
    *end = at_end;
    return true;
}

}  // namespace

long long location_section_bead_count(const char* tag, long long length) {
    // The fixed part and the size of one bead's record of each layout.
    long long fixed = 0, record = 12, minimum = 0;
    if (std::memcmp(tag, "LOCS", 4) == 0) {
        fixed = minimum = 16;
        record = 6;
    } else if (std::memcmp(tag, "LOCC", 4) == 0) {
        // 24 bytes of step and first bead, 3 per further bead: n = (length - 21) / 3.
        fixed = 21;
        minimum = 24;
        record = 3;
    } else if (std::memcmp(tag, "LOCD", 4) == 0) {
        record = 24;
    }
    if (length < minimum || (length - fixed) % record != 0) return -1;
    return (length - fixed) / record;
}

void begin_staged_link(StagedLink& link, bool add_to_current) {
    link = StagedLink();
    link.bead_limit = kLargestBeadCapacity;
    link.component_limit = kLargestComponentCapacity;
    link.add_to_current = add_to_current;
    if (!add_to_current) return;
    link.first_loaded_bead = model::bead_count;
    link.first_loaded_component = model::component_count;
    link.positions.assign(model::bead_positions, model::bead_positions + model::bead_count);
    link.components.assign(model::component_table, model::component_table + model::component_count);
    link.cluster_count = model::cluster_count;
    link.first_loaded_clusters = model::cluster_count;
    if (model::cluster_count > 0 && model::bead_flags)
        link.cluster_bytes.assign(model::bead_flags,
                                  model::bead_flags + std::min(model::bead_count, model::bead_capacity));
}

long long staged_bytes_left(FILE* f, const StagedLink& link) {
    if (link.file_end < 0) return LLONG_MAX;
    const long here = std::ftell(f);
    if (here < 0) return LLONG_MAX;
    return link.file_end > here ? link.file_end - here : 0;
}

long long stream_bytes_left(FILE* f) {
    StagedLink probe;
    if (!find_stream_end(f, &probe.file_end)) return 0;
    return staged_bytes_left(f, probe);
}

bool staged_section_fits(FILE* f, const StagedLink& link, const char* tag, long long length) {
    if (length >= 0 && length <= staged_bytes_left(f, link)) return true;
    report_printf("!bad length (%lld) of %s section", length, tag);
    return false;
}

int add_staged_beads(StagedLink& link, long long n, const char* tag) {
    if (!current_component(link, tag)) return -1;
    const long long total = link.bead_count() + n;
    if (n < 0 || total >= link.bead_limit) {
        report_formatted_int("!too many beads (%d)", static_cast<int>(total));
        return -1;
    }
    const int first = link.bead_count();
    link.positions.resize(static_cast<size_t>(total));
    link.components.back().last_bead = static_cast<int32_t>(total - 1);
    return first;
}

int read_knot_file_sections(FILE* f, StagedLink& link) {
    // The size of the file bounds every length a section gives; without it nothing
    // bounds the counts a section claims but the store's present room.
    if (!find_stream_end(f, &link.file_end)) {
        report_message("!Read error.");
        return 0;
    }
    if (link.file_end < 0) {
        link.bead_limit = std::min(link.bead_limit, model::bead_capacity);
        link.component_limit = std::min(link.component_limit, model::component_capacity);
    }
    for (;;) {
        const int ch = std::getc(f);
        if (ch == EOF) return 0;
        if (ch == 0x0C) break;
    }
    std::getc(f);
    link.twist_section_seen = false;
    meta_clear(link.meta);
    for (;;) {
        char tag[5] = {0, 0, 0, 0, 0};
        if (std::fread(tag, 1, 4, f) != 4) {
            report_message("!end of data before end of file");
            return 0;
        }
        if (std::memcmp(tag, "endf", 4) == 0) {
            // the masses were given for the beads read before them: a later location
            // section that changed the bead count leaves them without their beads
            if (link.masses_given && link.rmass.size() != link.positions.size()) {
                report_message("!invalid data in MASS section");
                return 0;
            }
            // a cluster byte must name a slot of the store the link will be put in
            const long long room = bead_capacity_for(link.bead_count());
            if (static_cast<long long>(link.cluster_bytes.size()) > room) {
                report_formatted_two_ints("offset (%d) greater than maximum allowed (%d)\n",
                                          static_cast<int>(link.cluster_bytes.size()) - 1,
                                          static_cast<int>(room) - 1);
                return 0;
            }
            return 1;
        }
        if (!dispatch_section(f, link, tag)) return 0;
    }
}

bool staged_link_has_empty_component(const StagedLink& link) {
    for (const Component& c : link.components)
        if (c.last_bead < c.first_bead) return true;
    return false;
}

bool make_room_for_staged_link(const StagedLink& link) {
    if (!ensure_store_room(link.bead_count(), link.component_count())) return false;
    // The array, once made, grows with the store.
    return !link.clusters_given || model::bead_flags || allocate_cluster_array();
}

bool commit_staged_link(StagedLink& link) {
    if (!make_room_for_staged_link(link)) return false;
    const int n = link.bead_count();
    for (int b = 0; b < n; b++) model::bead_positions[b] = link.positions[static_cast<size_t>(b)];
    for (int b = link.first_loaded_bead; b < n; b++) {
        model::bead_velocities[b] = Point{};
        model::bead_forces[b] = Point{};
    }
    for (int c = 0; c < link.component_count(); c++)
        model::component_table[c] = link.components[static_cast<size_t>(c)];
    model::bead_count = n;
    model::component_count = link.component_count();
    rebuild_neighbour_arrays();

    if (link.masses_given) {
        for (int b = 0; b < n; b++) model::bead_rmass[b] = link.rmass[static_cast<size_t>(b)];
        keep_loaded_bead_masses();
    }
    model::cluster_count = link.cluster_count;
    if (link.clusters_given) {
        // the file's bytes, and none for the slots after the last bead they name
        const size_t given = std::min(link.cluster_bytes.size(), static_cast<size_t>(model::bead_capacity));
        std::memcpy(model::bead_flags, link.cluster_bytes.data(), given);
        std::fill(model::bead_flags + given, model::bead_flags + model::bead_capacity, int8_t{0});
    } else if (model::bead_flags)
        std::fill(model::bead_flags + std::min(link.first_loaded_bead, n), model::bead_flags + n, int8_t{0});

    replace_heap_string(&model::knot_name, link.name_given ? link.name.c_str() : nullptr);
    set_scene_meta(link.meta);
    if (link.view_given) set_view_rotation_matrix(link.view);
    loaded_iteration_count = link.iteration_count;
    twist_section_seen = link.twist_section_seen;
    file_fraction_numerator = link.fraction_numerator;
    file_fraction_denominator = link.fraction_denominator;
    first_loaded_bead = link.first_loaded_bead;
    if (link.colours_given) {
        if (render::knot_drawing_mode & 1u) prm::scmode = 4;
        if (render::knot_drawing_mode & 2u) prm::ccmode = 4;
    }

    knot_file_commit_listeners().call(link);
    for (const auto& install : link.owner_commits) install();
    prm::locdirty = 1;
    return true;
}

void run_staged_command_lines(const StagedLink& link) {
    // A stored line's status (a failing `require`, say) is not the status of the line that
    // loads the file: 0 there would end the user's script or input loop.
    const int status = core::command_status;
    for (const std::string& line : link.command_lines) execute_command_line_securely(line.c_str());
    set_command_status(status);
}

int read_knot_file_sections(FILE* f) {
    StagedLink link;
    begin_staged_link(link, true);
    if (!read_knot_file_sections(f, link) || !commit_staged_link(link)) return 0;
    run_staged_command_lines(link);
    return 1;
}

void reset_load_state() {
    twist_section_seen = false;
    file_fraction_denominator = 0;
    replace_heap_string(&model::knot_name, nullptr);
    meta_clear(model::scene_meta);
    loaded_iteration_count = 0;
}

ListenerList<const StagedLink&>& knot_file_commit_listeners() {
    static ListenerList<const StagedLink&> listeners;
    return listeners;
}

const NamedRegistry<KnotSectionReader>& knot_section_readers() { return readers(); }

bool add_knot_section_reader(const char* tag, KnotSectionReader reader, int rank) {
    if (!is_section_tag(tag) || !reader) return false;
    return added_or_reported(readers().add(tag, std::move(reader), rank), tag);
}

bool set_knot_section_reader(const char* tag, KnotSectionReader reader) {
    if (!is_section_tag(tag) || is_own_tag(tag)) return false;
    if (!reader) {
        readers().remove(tag);
        return true;
    }
    if (KnotSectionReader* present = readers().find(tag)) {
        *present = std::move(reader);
        return true;
    }
    return readers().add(tag, std::move(reader));
}
