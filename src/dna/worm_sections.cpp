#include "dna/worm_sections.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/output.h"
#include "dna/base_pairs.h"
#include "dna/dna.h"
#include "dna/worms.h"
#include "io/byte_order.h"
#include "io/knot_file.h"
#include "io/knot_sections.h"
#include "model/bead_store.h"

using namespace dna;

namespace {

// A worm as its section gives it: the start and per segment length, theta, phi, tau.
struct StagedWorm {
    Point start;
    std::vector<std::array<double, 4>> segments;
};
using StagedWorms = std::vector<StagedWorm>;
// Triads from bead 0 on, already made orthonormal.
using StagedTriads = std::vector<Triad>;
// Texts from component 0 on.
using StagedTexts = std::vector<std::string>;

bool read_real(double* value, FILE* f) { return read_float_be_as_double(value, f) != 0; }

bool read_point(Point& p, FILE* f) { return read_real(&p.x, f) && read_real(&p.y, f) && read_real(&p.z, f); }

int refuse_short_read() {
    report_message("!read failed");
    return 0;
}

// The largest count of beads or components the loaded link may have.
int bead_room(const StagedLink& link) { return std::max(model::bead_capacity, link.bead_limit); }
int component_room(const StagedLink& link) {
    return std::max(model::component_capacity, link.component_limit);
}

void write_real(double value, FILE* f) { write_double_as_float_be(&value, f); }

void write_point(const Point& p, FILE* f) {
    write_real(p.x, f);
    write_real(p.y, f);
    write_real(p.z, f);
}

// One worm's section after the tag. The length field counts the segments and the
// version only (16 n + 4), twelve less than the bytes that follow it, as files have it.
void write_worm(FILE* f, const Worm& w) {
    const int32_t length = 16 * w.count + 4;
    const int32_t version = 0;
    write_int_be(&length, f);
    write_int_be(&version, f);
    write_point(w.start, f);
    for (int i = 0; i < w.count; i++) {
        const WormSegment& s = w.segments[i];
        write_real(s.length, f);
        write_real(s.theta, f);
        write_real(s.phi, f);
        write_real(s.tau, f);
    }
}

int component_beads(int c) {
    const Component& k = model::component_table[c];
    return k.last_bead - k.first_bead + 1;
}

bool has_triads(int) { return triad_kounter > 0 && !bp_triad.empty(); }

// A text whose length is not the component's bead count is reported and left out; the
// other components are still written.
bool has_text(int c) {
    if (atgc_kounter <= 0 || c >= atgc_kounter || c >= static_cast<int>(atgc.size()) || !atgc[c])
        return false;
    const int letters = static_cast<int>(atgc[c]->size());
    if (letters != component_beads(c)) {
        report_printf("!length mismatch (%d != %d) for component #%d", letters, component_beads(c), c);
        return false;
    }
    return true;
}

// Every commit replaces the worms, the triads and the texts by the file's.
void commit_worm_sections(const StagedLink& link) {
    free_all_worms();
    forget_base_pairs();
    if (const auto* worms = link.find_owner_data<StagedWorms>("WORM")) {
        for (const StagedWorm& staged : *worms) {
            Worm* w = create_worm(Point{}, false, static_cast<int>(staged.segments.size()));
            if (!w) continue;
            w->start = staged.start;
            for (int i = 0; i < w->count; i++) {
                const auto& s = staged.segments[static_cast<size_t>(i)];
                w->segments[i].length = s[0];
                w->segments[i].theta = s[1];
                w->segments[i].phi = s[2];
                w->segments[i].tau = s[3];
            }
        }
    }
    if (const auto* triads = link.find_owner_data<StagedTriads>("TRIA")) {
        ensure_triad_array();
        const int n = std::min(static_cast<int>(triads->size()), static_cast<int>(bp_triad.size()));
        for (int b = 0; b < n; b++) {
            const Triad& t = (*triads)[static_cast<size_t>(b)];
            bp_triad[b].u = t.u;
            bp_triad[b].v = t.v;
            bp_triad[b].w = t.w;
        }
        triad_kounter = n;
    }
    if (const auto* texts = link.find_owner_data<StagedTexts>("ATGC")) {
        ensure_atgc_table();
        const int n = std::min(static_cast<int>(texts->size()), static_cast<int>(atgc.size()));
        for (int c = 0; c < n; c++) atgc[c] = (*texts)[static_cast<size_t>(c)];
        atgc_kounter = n;
    }
}

}  // namespace

int handle_WORM_section(FILE* f, StagedLink& link) {
    int32_t length = 0, version = 0;
    if (!read_int_be(&length, f)) return refuse_short_read();
    if (length < 20) {
        report_printf("!bad length (%d) of WORM section", length);
        return 0;
    }
    if (!read_int_be(&version, f)) return refuse_short_read();
    if (version != 0) {
        report_message("!Illegal version code found.");
        return 0;
    }
    StagedWorm worm;
    if (!read_point(worm.start, f)) return refuse_short_read();
    const int n = (length - 4) / 16;
    // Grown as read, so that a length the stream does not hold costs no memory.
    for (int i = 0; i < n; i++) {
        std::array<double, 4> s{};
        for (double& value : s)
            if (!read_real(&value, f)) return refuse_short_read();
        worm.segments.push_back(s);
    }
    // A length between two whole segments: its odd bytes belong to this section.
    skip_file_bytes(f, (length - 4) % 16);
    link.owner_data_of<StagedWorms>("WORM").push_back(std::move(worm));
    return 1;
}

int handle_TRIA_section_PX(FILE* f, StagedLink& link) {
    int32_t length = 0;
    if (!read_int_be(&length, f)) return refuse_short_read();
    if (length < 0) {
        report_printf("!bad length (%d) of TRIA section", length);
        return 0;
    }
    StagedTriads& triads = link.owner_data_of<StagedTriads>("TRIA");
    const int n = length / 24;
    const long long in_use = static_cast<long long>(triads.size()) + n;
    if (in_use >= bead_room(link)) {
        report_printf("!too many triads (%lld)", in_use);
        return 0;
    }
    for (int i = 0; i < n; i++) {
        Triad t;
        if (!read_point(t.u, f) || !read_point(t.v, f)) return refuse_short_read();
        point_unit(t.u, t.u);
        point_cross(t.w, t.u, t.v);
        point_unit(t.w, t.w);
        point_cross(t.v, t.w, t.u);
        triads.push_back(t);
    }
    skip_file_bytes(f, length % 24);
    return 1;
}

int handle_ATGC_section_PX(FILE* f, StagedLink& link) {
    StagedTexts& texts = link.owner_data_of<StagedTexts>("ATGC");
    const long long in_use = static_cast<long long>(texts.size()) + 1;
    if (in_use >= component_room(link)) {
        report_printf("!too many ATGC sections (%lld)", in_use);
        return 0;
    }
    int32_t length = 0;
    if (!read_int_be(&length, f) || length < 0) return refuse_short_read();
    // Read in pieces, so that a length the stream does not hold costs no memory.
    std::string letters;
    char piece[4096];
    for (int32_t left = length; left > 0;) {
        const size_t want = static_cast<size_t>(std::min<int32_t>(left, sizeof piece));
        if (std::fread(piece, 1, want, f) != want) return refuse_short_read();
        letters.append(piece, want);
        left -= static_cast<int32_t>(want);
    }
    texts.push_back(std::move(letters));
    return 1;
}

bool save_WORM_section(FILE* f) {
    // The registry writes the first tag; every further worm gets its own section.
    for (const Worm* w = worm_head; w; w = w->next) {
        if (w != worm_head) std::fwrite("WORM", 1, 4, f);
        write_worm(f, *w);
    }
    return std::ferror(f) == 0;
}

bool save_TRIA_section_PX(FILE* f, int component) {
    const Component& k = model::component_table[component];
    const int32_t length = 24 * component_beads(component);
    write_int_be(&length, f);
    for (int b = k.first_bead; b <= k.last_bead; b++) {
        // Beads the array does not reach (the store grew since) have no frame.
        const BpTriad t = b < static_cast<int>(bp_triad.size()) ? bp_triad[b] : BpTriad{};
        write_point(t.u, f);
        write_point(t.v, f);
    }
    return std::ferror(f) == 0;
}

bool save_ATGC_section_PX(FILE* f, int component) {
    const std::string& text = *atgc[component];
    const int32_t length = static_cast<int32_t>(text.size());
    write_int_be(&length, f);
    std::fwrite(text.data(), 1, text.size(), f);
    return std::ferror(f) == 0;
}

void register_worm_sections() {
    add_knot_section_reader("WORM", handle_WORM_section);
    add_knot_section_reader("TRIA", handle_TRIA_section_PX);
    add_knot_section_reader("ATGC", handle_ATGC_section_PX);
    add_knot_section_writer("WORM", {[] { return has_worms != 0 && worm_head; }, save_WORM_section},
                            kKnotSectionRankWorm);
    add_knot_component_section_writer("TRIA", {has_triads, save_TRIA_section_PX}, kKnotComponentRankTria);
    add_knot_component_section_writer("ATGC", {has_text, save_ATGC_section_PX}, kKnotComponentRankAtgc);
    knot_file_commit_listeners().enter("worms", commit_worm_sections);
}
