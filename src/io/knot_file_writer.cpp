/*
 * Writes the current link as a sectioned knot file. The writer emits the header, then walks the
 * sections in rank order, alternating its own with those other subsystems registered for the ranks
 * in between. Its own sections collect in a byte buffer, while the registered writers and the
 * metadata writer write straight to the same stream, so the buffer must be flushed before each of
 * them runs. A stream failure is remembered and ends the writing at the next flush.
 */
#include "io/knot_file_writer.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "construct/centring.h"
#include "core/output.h"
#include "core/parameters.h"
#include "io/knot_file.h"
#include "io/knot_sections.h"
#include "io/location_sections.h"
#include "io/meta_section.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "physics/bead_masses.h"
#include "render/knot_drawer.h"
#include "render/view.h"

namespace {

// Ranks of io's own sections among the registered ones (see io/knot_sections.h).
constexpr int kRankName = 100;
// The ranks must rise in the order write_knot_file writes these sections, because each pair of
// neighbours bounds the range of registered writers run between them.
constexpr int kRankMeta = 200;
constexpr int kRankIden = 400;
constexpr int kRankView = 500;
constexpr int kRankComponents = 800;
constexpr int kRankMass = 1000;

// Above this many beads a cluster entry's 16-bit bead index would not hold the bead.
constexpr int kMostBeadsWithClusters = 64000;

// Bytes are gathered in a buffer and handed to the stream in pieces: a bead costs no
// stream call of its own.
class SectionBytes {
  public:
    explicit SectionBytes(FILE* file) : file_(file) {}
    // Puts out what is still gathered on an early return too, but the result is lost here; code
    // that needs to know about a failure must call flush itself.
    ~SectionBytes() { flush(); }
    SectionBytes(const SectionBytes&) = delete;
    SectionBytes& operator=(const SectionBytes&) = delete;

    void tag(const char* t) { bytes(t, 4); }
    // Most significant byte first: 0x01020304 goes out as 01 02 03 04.
    void be32(uint32_t v) {
        room(4);
        for (int shift = 24; shift >= 0; shift -= 8)
            buffer_[used_++] = static_cast<unsigned char>(v >> shift);
    }
    void be32(int32_t v) { be32(static_cast<uint32_t>(v)); }
    void be16(uint16_t v) {
        room(2);
        buffer_[used_++] = static_cast<unsigned char>(v >> 8);
        buffer_[used_++] = static_cast<unsigned char>(v);
    }
    void byte(int v) {
        room(1);
        buffer_[used_++] = static_cast<unsigned char>(v);
    }
    // Narrows to single precision, then copies the bit pattern so that it goes out big-endian: 1.0
    // becomes 3F 80 00 00.
    void float_be(double v) {
        const float f = static_cast<float>(v);
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        be32(bits);
    }
    // With big false the lowest byte goes first, so 1.0 ends in F0 3F; with big true it starts
    // with 3F F0. The shifts make the result independent of the machine's byte order.
    void double_bytes(double v, bool big) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        room(8);
        for (int i = 0; i < 8; i++) {
            const int shift = big ? 8 * (7 - i) : 8 * i;
            buffer_[used_++] = static_cast<unsigned char>(bits >> shift);
        }
    }
    // Takes data longer than the buffer by filling, flushing and going on: 10000 bytes into an
    // empty buffer go as 8192 and then 1808.
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        while (n > 0) {
            // Flushes only when the buffer is full, so the piece below is at least one byte and
            // the loop always advances.
            room(1);
            const size_t piece = std::min(n, sizeof buffer_ - used_);
            std::memcpy(buffer_ + used_, p, piece);
            used_ += piece;
            p += piece;
            n -= piece;
        }
    }
    // Hands the gathered bytes to the stream; false when the stream failed (now or before).
    bool flush() {
        // The unlocked call takes no stream lock, so no other thread may use the stream meanwhile.
        // A short write sets failed_ for good, and the buffer is emptied regardless so that later
        // writes still have room.
        if (used_ > 0 && fwrite_unlocked(buffer_, 1, used_, file_) != used_) failed_ = true;
        used_ = 0;
        // The ferror test also catches errors left by the writers that use the stream directly.
        return !failed_ && std::ferror(file_) == 0;
    }

  private:
    // Guarantees n free bytes, for n up to the buffer size. The flush result can be ignored
    // because failed_ keeps it.
    void room(size_t n) {
        if (used_ + n > sizeof buffer_) flush();
    }
    FILE* file_;
    unsigned char buffer_[8192];
    size_t used_ = 0;
    bool failed_ = false;
};

int32_t length_of(long long n) { return static_cast<int32_t>(n); }

// last_bead is inclusive: beads 10 to 14 make 5.
int beads_of(int c) { return model::component_table[c].last_bead - model::component_table[c].first_bead + 1; }

// The length counts the bytes without the terminating zero, which is not written. The text must
// not be null.
void write_name_section(SectionBytes& out, const char* tag, const char* text) {
    const size_t n = std::strlen(text);
    out.tag(tag);
    out.be32(length_of(static_cast<long long>(n)));
    out.bytes(text, n);
}

// IDEN: the cluster count, then one entry (16-bit bead index, cluster byte) per bead
// whose byte is not 0.
void write_clusters(SectionBytes& out) {
    if (model::cluster_count <= 0) return;
    // Only this section is left out; the rest of the file is still written.
    if (model::bead_count > kMostBeadsWithClusters) {
        report_formatted_int("!too many beads (%d) to save clusters", model::bead_count);
        return;
    }
    // The length precedes the payload, so the entries are counted in a first pass. The second pass
    // must use the same test, or the length would not match the bytes.
    long long entries = 0;
    if (model::bead_flags)
        for (int b = 0; b < model::bead_count; b++)
            if (model::bead_flags[b] != 0) entries++;
    out.tag("IDEN");
    // Four bytes of count plus three per entry: 5 flagged beads give 19.
    out.be32(length_of(4 + 3 * entries));
    out.be32(static_cast<int32_t>(model::cluster_count));
    // Without a flag array the section is already complete, holding just the count.
    if (!model::bead_flags) return;
    for (int b = 0; b < model::bead_count; b++)
        if (model::bead_flags[b] != 0) {
            out.be16(static_cast<uint16_t>(b));
            out.byte(static_cast<unsigned char>(model::bead_flags[b]));
        }
}

// VIEW, Iter, Date and FRAC, each when asked for or present.
void write_view_and_counts(SectionBytes& out) {
    if (prm::str_vm) {
        // The matrix in its storage order, each double little-endian.
        out.tag("VIEW");
        // Sixteen doubles of 8 bytes.
        out.be32(int32_t{128});
        for (int i = 0; i < 16; i++) out.double_bytes(render::view_rotation_matrix[i], false);
    }
    if (prm::itsave) {
        out.tag("Iter");
        out.be32(static_cast<int32_t>(prm::iteration));
    }
    if (prm::svdate) {
        out.tag("Date");
        // Keeps the low 32 bits of the time in seconds.
        out.be32(static_cast<uint32_t>(static_cast<uint64_t>(std::time(nullptr))));
    }
    // A zero denominator means the link has no fraction, so no section is written.
    if (model::knot_fraction_denominator != 0) {
        const int p = model::knot_fraction_numerator, q = model::knot_fraction_denominator;
        out.tag("FRAC");
        // Both values must be in range for the short form: 3/7 takes 4 bytes, 00 03 00 07, while
        // 40000/3 takes 8. Negative values go out in two's complement.
        if (p >= -32000 && p <= 32000 && q >= -32000 && q <= 32000) {
            out.be32(int32_t{4});
            out.be16(static_cast<uint16_t>(static_cast<int16_t>(p)));
            out.be16(static_cast<uint16_t>(static_cast<int16_t>(q)));
        } else {
            out.be32(int32_t{8});
            out.be32(static_cast<int32_t>(p));
            out.be32(static_cast<int32_t>(q));
        }
    }
}

// Callers check has_own_location first, so the default case stands for LOCF alone.
LocationLayout layout_of(int format) {
    switch (format) {
        case kFormatLocs: return LocationLayout::kLocs;
        case kFormatLocc: return LocationLayout::kLocc;
        case kFormatLoci: return LocationLayout::kLoci;
        case kFormatLocd: return LocationLayout::kLocd;
        default: return LocationLayout::kLocf;
    }
}

bool has_own_location(int format) {
    return format == kFormatLocf || format == kFormatLocs || format == kFormatLocc || format == kFormatLoci ||
           format == kFormatLocd;
}

// The component's location section; LOCS and LOCI count and report the beads they move.
// The lattice format's CUBE is a registered section.
void write_location(SectionBytes& out, int c, int format) {
    if (!has_own_location(format)) return;
    const Component& k = model::component_table[c];
    std::string bytes;
    // The section is built whole in memory, tag and length included, so it is copied out as it
    // stands.
    const int moved = append_location_section(bytes, layout_of(format), model::bead_positions + k.first_bead,
                                              beads_of(c), k.closed != 0);
    out.bytes(bytes.data(), bytes.size());
    report_moved_vertices(moved);
}

// Writes one component, opened by "comp". The registered sections are split at the location rank,
// so some come before the coordinates and some after. False when the stream failed or a registered
// writer refused.
bool write_component(SectionBytes& out, FILE* file, int c, int format) {
    const Component& k = model::component_table[c];
    out.tag("comp");
    out.tag("Attr");
    // Any nonzero closed value is stored as 1.
    out.be32(int32_t{k.closed ? 1 : 0});
    if (render::per_component_radii) {
        out.tag("Mcyl");
        out.float_be(k.cyl_rad);
    }
    if (prm::scmode == 4 || prm::ccmode == 4) {
        out.tag("COLR");
        // Three colour channels as 4-byte floats.
        out.be32(int32_t{12});
        for (double channel : k.rgb) out.float_be(channel);
    }
    if (prm::itw) {
        out.tag("Twst");
        out.float_be(k.twist);
    }
    if (k.name[0]) write_name_section(out, "NAMC", k.name);
    // The flush comes first so that the gathered tags reach the stream ahead of the registered
    // sections; if it fails, those writers are not run.
    if (!out.flush() || !write_registered_component_sections(file, c, INT_MIN, kKnotComponentRankLocation))
        return false;
    write_location(out, c, format);
    return out.flush() && write_registered_component_sections(file, c, kKnotComponentRankLocation, INT_MAX);
}

void write_masses(SectionBytes& out) {
    if (!physics::rmass_save_enabled) return;
    out.tag("MASS");
    // Four bytes per bead, in store order across all components: 5 beads give 20.
    out.be32(length_of(4LL * model::bead_count));
    for (int b = 0; b < model::bead_count; b++) out.float_be(model::bead_rmass[b]);
}

// Restores `sformat` when the file is done: registered writers read the format in force.
struct FormatInForce {
    explicit FormatInForce(int format) : saved(prm::sformat) { prm::sformat = format; }
    ~FormatInForce() { prm::sformat = saved; }
    FormatInForce(const FormatInForce&) = delete;
    FormatInForce& operator=(const FormatInForce&) = delete;
    int saved;
};

// Every component must fit the location layout (see location_layout_holds). False
// after a report.
bool link_fits_location_format(int format) {
    // Formats without a location section here have no layout to check; their registered writer may
    // still refuse a component later.
    if (!has_own_location(format)) return true;
    const LocationLayout layout = layout_of(format);
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        if (!location_layout_holds(layout, model::bead_positions + k.first_bead, beads_of(c),
                                   k.closed != 0)) {
            report_formatted("!coordinates out of the range of the %s format, nothing saved",
                             location_tag(layout));
            return false;
        }
    }
    return true;
}

}  // namespace

bool sectioned_format_is_available(int format) {
    switch (format) {
        case kFormatLocf:
        case kFormatLocs:
        case kFormatLocc:
        case kFormatLoci:
        case kFormatLocd: return true;
        // The lattice format can be saved only while a CUBE writer is registered.
        case kKnotFormatCube: return knot_component_section_writers().find("CUBE") != nullptr;
        default: return false;
    }
}

// Returns 1 on success and 0 on refusal or failure. After a 0 the stream may hold a partial file,
// unless the location check refused the link. The stream is not closed here.
int write_knot_file(FILE* file, int format) {
    if (!link_fits_location_format(format)) return 0;
    const FormatInForce in_force(format);
    SectionBytes out(file);
    // Sixteen characters and the terminator: 12 of magic, two blanks, the form feed (code 12) and
    // the newline.
    char header[17];
    std::snprintf(header, sizeof header, "Plexorum 1.0  %c\n", 12);
    out.bytes(header, 16);
    // Each registered range is written after the gathered bytes before it.
    auto registered = [&](int from, int to) {
        return out.flush() && write_registered_knot_sections(file, from, to);
    };

    if (!registered(INT_MIN, kRankName)) return 0;
    if (model::knot_name && model::knot_name[0]) write_name_section(out, "NAME", model::knot_name);
    // The metadata writer uses the stream directly, which is in order because the registered call
    // just before it flushed the buffer.
    if (!registered(kRankName, kRankMeta) || !write_meta_section(file)) return 0;
    if (!registered(kRankMeta, kRankIden)) return 0;
    write_clusters(out);
    if (!registered(kRankIden, kRankView)) return 0;
    write_view_and_counts(out);
    if (!registered(kRankView, kRankComponents)) return 0;

    // Done once before the loop, so that every component is written from the link as the snap
    // leaves it.
    if (format == kFormatLoci) snap_link_to_lattice();
    // A registered writer that refuses its component (the lattice writer, for steps off
    // the unit lattice) has reported why.
    for (int c = 0; c < model::component_count; c++)
        if (!write_component(out, file, c, format)) return 0;

    if (!registered(kRankComponents, kRankMass)) return 0;
    write_masses(out);
    if (!registered(kRankMass, INT_MAX)) return 0;
    out.tag("endf");
    out.bytes("\n\n\n\n", 4);
    // Reports failures up to the hand-over to the stream; stdio may still hold bytes until the
    // caller flushes or closes it.
    return out.flush() ? 1 : 0;
}
