/*
 * Converts a design to and from the bytes of the CELT section and of the Mesh stream, which share
 * one cell record format. Encoding picks the short form, sizes plus one byte per cell, or falls
 * back to full cell records. Decoding fills a local design and moves it to the output only on
 * success, so a refused read leaves the output as it was. When a knot file is loaded, the decoded
 * design waits in the staged link and the commit listener installs it; a Mesh stream is installed
 * at once. Registration ties the reader, the writer and the listener together by the same tag.
 */
#include "celtic/section.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "celtic/trace.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "io/byte_order.h"
#include "io/knot_file.h"
#include "io/knot_sections.h"

using namespace celtic;

namespace {

constexpr char kTag[] = "CELT";
// Four corners of three floats and a neighbour index take 4 x 16 = 64 bytes; four shared-edge
// bytes and the breakline byte make 69.
constexpr int kMeshRecordBytes = 69;
// The fixed bytes before the breakline bytes, the grid type word included.
constexpr long long kGridFixed = 12;
// The 12 bytes of type, rows and columns, plus 4 for the kind and 4 for the radius. The affine
// form adds six floats: 20 + 24 = 44.
constexpr long long kCircularFixed = 20;
constexpr long long kAffineFixed = 44;
// The type and the count; the records follow. A Mesh of 2 cells is 8 + 2 x 69 = 146 bytes long.
constexpr long long kMeshFixed = 8;

// Set by a Mesh read with verbose above 6, cleared by one read at a lower level: the
// breakline bytes of the sections read meanwhile are printed.
bool print_breaklines = false;

// Shifts an unsigned copy and writes the highest byte first: 258 becomes 0, 0, 1, 2.
void put_int(std::string& out, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((u >> shift) & 0xFF));
}

// Coordinates are narrowed to single precision here, so a saved and reloaded corner may differ
// slightly from the one in memory. The bits are copied as they are and then written in the integer
// byte order.
void put_float(std::string& out, double value) {
    const auto f = static_cast<float>(value);
    uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    put_int(out, static_cast<int32_t>(bits));
}

void put_code(std::string& out, const std::string& code) { out.append(code, 0, 4); }

// Reads the section's bytes in order; every read after the end fails.
class ByteReader {
  public:
    explicit ByteReader(const std::string& bytes) : bytes_(bytes) {}
    // A failed read neither moves the position nor changes the value.
    bool integer(int32_t& value) {
        if (left() < 4) return false;
        uint32_t u = 0;
        // The cast to an unsigned byte keeps values from 0x80 up from being sign-extended over the
        // bytes already gathered.
        for (int k = 0; k < 4; k++) u = (u << 8) | static_cast<uint8_t>(bytes_[at_++]);
        value = static_cast<int32_t>(u);
        return true;
    }
    bool real(double& value) {
        int32_t bits = 0;
        if (!integer(bits)) return false;
        float f = 0;
        std::memcpy(&f, &bits, 4);
        value = f;
        return true;
    }
    bool code(std::string& value) {
        if (left() < 4) return false;
        value = bytes_.substr(at_, 4);
        at_ += 4;
        return true;
    }
    bool byte(uint8_t& value) {
        if (left() < 1) return false;
        value = static_cast<uint8_t>(bytes_[at_++]);
        return true;
    }
    // Each read tests this before it advances, so at_ never passes the end and the unsigned
    // difference cannot wrap.
    size_t left() const { return bytes_.size() - at_; }

  private:
    // A reference, not a copy: the string must outlive the reader.
    const std::string& bytes_;
    size_t at_ = 0;
};

CeltReadResult bad_length(size_t length) {
    report_printf("!bad length (%d) of %s section", static_cast<int>(length), kTag);
    return CeltReadResult::Refused;
}

CeltReadResult skip_unknown(size_t length) {
    // The type word has already been read, hence the 4 bytes less.
    report_printf("!Unknown file format in CELT section, skipping %d bytes.\n", static_cast<int>(length) - 4);
    return CeltReadResult::Skipped;
}

// Sets the byte's breaklines on a fresh cell; a primary one also on the neighbour's side.
void apply_breakline_byte(std::vector<CelticCell>& cells, size_t i, uint8_t b) {
    // The cell's neighbours and shared edges must be filled in before this call, or a primary
    // breakline cannot reach the other side. The byte 0x21 sets the secondary breakline of edge 0
    // and the primary one of edge 1.
    CelticCell& cell = cells[i];
    if (b == 0xFF) {
        cell.active = 0;
        return;
    }
    for (size_t e = 0; e < 4; e++) {
        // Set on this cell alone; the neighbour's side comes from the neighbour's own byte.
        if (b & (1u << e)) cell.secondary[e] = 1;
        if (b & (1u << (4 + e))) {
            cell.primary[e] = 1;
            const int n = cell.neighbours[e];
            if (n >= 0) cells[static_cast<size_t>(n)].primary[static_cast<size_t>(cell.shared_edge[e])] = 1;
        }
    }
}

// Neighbour indices are written unchanged and the reader numbers cells by their position, so each
// cell's index must equal its place in the vector.
void encode_mesh_cells(std::string& out, const CelticDesign& d) {
    put_int(out, static_cast<int32_t>(d.cells.size()));
    for (const CelticCell& cell : d.cells) {
        for (size_t e = 0; e < 4; e++) {
            put_float(out, cell.corners[e].x);
            put_float(out, cell.corners[e].y);
            put_float(out, cell.corners[e].z);
            put_int(out, cell.neighbours[e]);
        }
        for (size_t e = 0; e < 4; e++) out.push_back(static_cast<char>(cell.shared_edge[e]));
        out.push_back(static_cast<char>(celtic_breakline_byte(cell)));
    }
}

// The count and the records of a Mesh; the reader stands at the count. Neighbour
// indices beyond the cells and shared-edge bytes above 3 are refused, naming the cell,
// since tracing would follow them out of the design.
CeltReadResult decode_mesh_cells(ByteReader& in, size_t length, bool check_length, bool announce,
                                 CelticDesign& out) {
    int32_t count = 0;
    if (!in.integer(count)) return bad_length(length);
    if (count <= 0) {
        report_printf("!bad value of %d for number of cells\n", count);
        return CeltReadResult::Skipped;
    }
    // The section knows its exact length, so spare bytes are refused as well as missing ones.
    if (check_length &&
        static_cast<long long>(length) != kMeshFixed + kMeshRecordBytes * static_cast<long long>(count))
        return bad_length(length);
    // A stream may have bytes after the records, so only a shortage is refused. Testing before the
    // cells are allocated keeps a huge count from claiming memory the data cannot fill; the
    // product is taken in 64 bits because 100,000,000 records would overflow 32.
    if (!check_length && in.left() < kMeshRecordBytes * static_cast<unsigned long long>(count)) {
        report_printf("!bad value of %d for number of cells\n", count);
        return CeltReadResult::Refused;
    }
    if (announce) print_output_text("using new method\n");
    print_breaklines = prm::verbose > 6;
    if (print_breaklines) print_printf("Ncells = %d\n", count);
    CelticDesign d;
    d.grid_type = kGridTypeMesh;
    d.cells.assign(static_cast<size_t>(count), CelticCell{});
    // The bytes are kept aside until every record is read, because applying one can write to a
    // neighbour that comes later in the data.
    std::vector<uint8_t> breaklines(static_cast<size_t>(count));
    for (int i = 0; i < count; i++) {
        CelticCell& cell = d.cells[static_cast<size_t>(i)];
        if (print_breaklines) print_printf("cell %d: \n", i);
        for (size_t e = 0; e < 4; e++) {
            int32_t n = 0;
            // The results of these reads need no test: the length checks above have shown that all
            // count records are present.
            in.real(cell.corners[e].x);
            in.real(cell.corners[e].y);
            in.real(cell.corners[e].z);
            in.integer(n);
            if (prm::verbose > 9)
                print_printf("  %.2f,%.2f,%.2f ", cell.corners[e].x, cell.corners[e].y, cell.corners[e].z);
            if (print_breaklines) print_printf("%d ", n);
            if (n >= count) {
                report_printf("!cell %d of the CELT section has neighbour %d of %d cells", i, n, count);
                return CeltReadResult::Refused;
            }
            // Every negative index is stored as -1, the one value for a border edge.
            cell.neighbours[e] = n < 0 ? -1 : n;
        }
        for (size_t e = 0; e < 4; e++) {
            uint8_t s = 0;
            in.byte(s);
            if (s > 3) {
                report_printf("!cell %d of the CELT section has shared edge %d on its edge %d", i, s,
                              static_cast<int>(e));
                return CeltReadResult::Refused;
            }
            cell.shared_edge[e] = static_cast<int8_t>(s);
        }
        if (print_breaklines) print_printf("%d \n", cell.shared_edge[0]);
        in.byte(breaklines[static_cast<size_t>(i)]);
        if (print_breaklines) print_printf("breaklines %d\n", breaklines[static_cast<size_t>(i)]);
        celtic_calculate_locations(cell);
        cell.active = 1;
        cell.index = i;
    }
    // All links are now known and all cells are switched on, so a primary breakline can be
    // mirrored and 0xFF can switch its cell off for good.
    for (size_t i = 0; i < breaklines.size(); i++) apply_breakline_byte(d.cells, i, breaklines[i]);
    out = std::move(d);
    return CeltReadResult::Design;
}

}  // namespace

// The inverse of apply_breakline_byte. A secondary breakline on edge 0 and a primary one on edge 2
// give 1 + 64 = 65.
uint8_t celtic_breakline_byte(const CelticCell& cell) {
    if (!cell.active) return 0xFF;
    uint8_t b = 0;
    for (size_t e = 0; e < 4; e++) {
        if (cell.secondary[e]) b |= static_cast<uint8_t>(1u << e);
        if (cell.primary[e]) b |= static_cast<uint8_t>(1u << (4 + e));
    }
    return b;
}

// The short form stores no corners, so code that moves them has to change the grid type to Mesh
// first for the new positions to be saved.
std::string encode_celt_section(const CelticDesign& d) {
    std::string out;
    if (d.cells.empty()) return out;
    const std::string& type = d.grid_type;
    const bool grid = type == kGridTypeRegular || type == kGridTypeCircular || type == kGridTypeAffine;
    if (!grid && type != kGridTypeMesh) {
        print_output_text("unknown grid type\n");
        return out;
    }
    // A grid whose cells no longer match its sizes can only be saved cell by cell.
    if (type == kGridTypeMesh ||
        static_cast<long long>(d.cells.size()) != static_cast<long long>(d.rows) * d.columns) {
        put_code(out, kGridTypeMesh);
        encode_mesh_cells(out, d);
        return out;
    }
    put_code(out, type);
    put_int(out, d.rows);
    put_int(out, d.columns);
    if (type == kGridTypeAffine) {
        for (const Point* p : {&d.affine_u, &d.affine_v}) {
            put_float(out, p->x);
            put_float(out, p->y);
            put_float(out, p->z);
        }
    }
    // A regular grid has neither a kind nor a radius in the file, and the decoder skips both for
    // it in the same way.
    if (type != kGridTypeRegular) {
        put_code(out, d.kind == CelticGridKind::Circ ? "CIRC" : "RECT");
        put_float(out, d.inner_radius);
    }
    // One byte per cell in vector order: a regular grid of 4 columns and 2 rows takes 12 + 8 = 20
    // bytes.
    for (const CelticCell& cell : d.cells) out.push_back(static_cast<char>(celtic_breakline_byte(cell)));
    return out;
}

CeltReadResult decode_celt_section(const std::string& bytes, double ring_width, CelticDesign& out) {
    ByteReader in(bytes);
    const size_t length = bytes.size();
    std::string type;
    if (!in.code(type)) return bad_length(length);
    // The length is given because the literal holds zero bytes; without it the string would end at
    // the first one and match nothing.
    if (type == std::string("\0\0\0\1", 4)) type = kGridTypeRegular;
    if (type == kGridTypeMesh) return decode_mesh_cells(in, length, true, false, out);
    long long fixed = 0;
    if (type == kGridTypeRegular)
        fixed = kGridFixed;
    else if (type == kGridTypeCircular)
        fixed = kCircularFixed;
    else if (type == kGridTypeAffine)
        fixed = kAffineFixed;
    else
        return skip_unknown(length);

    // Unit vectors stand in for the grid types that store no affine vectors.
    CelticDesign d;
    d.affine_u = {1, 0, 0};
    d.affine_v = {0, 1, 0};
    CelticGridRequest request;
    request.radius_given = true;
    if (!in.integer(request.rows) || !in.integer(request.columns)) return bad_length(length);
    if (type == kGridTypeAffine) {
        if (!in.real(d.affine_u.x) || !in.real(d.affine_u.y) || !in.real(d.affine_u.z) ||
            !in.real(d.affine_v.x) || !in.real(d.affine_v.y) || !in.real(d.affine_v.z))
            return bad_length(length);
    }
    if (type != kGridTypeRegular) {
        std::string kind;
        if (!in.code(kind) || !in.real(request.inner_radius)) return bad_length(length);
        if (kind == "CIRC")
            request.kind = CelticGridKind::Circ;
        else if (kind != "RECT")
            return skip_unknown(length);
    }
    // Sizes the grid builder refuses leave no grid to give the breakline bytes to.
    if (request.rows > 0 && request.columns > 0 &&
        static_cast<long long>(length) != fixed + static_cast<long long>(request.rows) * request.columns)
        return bad_length(length);
    if (!build_celtic_grid(request, ring_width, d)) return CeltReadResult::Skipped;
    // The type read from the file is kept, so a later save chooses the same form.
    d.grid_type = type;
    for (size_t i = 0; i < d.cells.size(); i++) {
        uint8_t b = 0;
        in.byte(b);
        if (print_breaklines) print_printf("breaklines %d\n", b);
        // Unlike in a Mesh, bytes can be applied as they are read, because the grid builder has
        // already run and the cells are linked.
        apply_breakline_byte(d.cells, i, b);
    }
    out = std::move(d);
    return CeltReadResult::Design;
}

std::string encode_mesh_stream(const CelticDesign& d) {
    std::string out;
    // Fills the word that read_mesh_stream reads and ignores.
    put_int(out, 0);
    put_code(out, kGridTypeMesh);
    encode_mesh_cells(out, d);
    return out;
}

bool read_mesh_stream(const std::string& bytes) {
    ByteReader in(bytes);
    int32_t skipped = 0;
    std::string type;
    if (!in.integer(skipped) || !in.code(type) || type != kGridTypeMesh) {
        report_message("!unknown mesh type");
        return false;
    }
    // The old trace is dropped before the records are decoded, while the current cells stay until
    // the new design is installed. A wrong header returns earlier and leaves the trace alone.
    delete_knot_paths();
    CelticDesign d;
    if (decode_mesh_cells(in, bytes.size(), false, true, d) != CeltReadResult::Design) return false;
    install_celtic_design(std::move(d));
    return true;
}

bool save_CELT_section(FILE* file) {
    const std::string bytes = encode_celt_section(design);
    // No bytes means there is nothing to save, which counts as success, so the rest of the knot
    // file is still written.
    if (bytes.empty()) return true;
    return write_knot_section_payload(file, bytes);
}

int read_celt_section(FILE* file, StagedLink& link) {
    int32_t length = 0;
    if (!read_int_be(&length, file)) {
        report_message("!end of data before end of file");
        return 0;
    }
    // The shortest payload is the four-byte type word.
    if (length < 4) {
        report_printf("!bad length (%d) of %s section", length, kTag);
        return 0;
    }
    if (!staged_section_fits(file, link, kTag, length)) return 0;
    // Read in pieces: a stream that cannot tell its size gets no buffer larger than
    // the data it really holds.
    std::string bytes;
    // A length of 150000 is read as 65536, 65536 and 18928 bytes; a stream that ends early stops
    // at the piece that comes up short.
    constexpr size_t kPiece = 65536;
    while (bytes.size() < static_cast<size_t>(length)) {
        const size_t want = std::min(kPiece, static_cast<size_t>(length) - bytes.size());
        const size_t at = bytes.size();
        bytes.resize(at + want);
        if (std::fread(bytes.data() + at, 1, want, file) != want) {
            report_message("!end of data before end of file");
            return 0;
        }
    }
    CelticDesign d;
    switch (decode_celt_section(bytes, celtic_ring_width, d)) {
        case CeltReadResult::Refused: return 0;
        case CeltReadResult::Skipped: return 1;
        // The current design is not touched here, so a load that stops at a later section leaves
        // it in place.
        case CeltReadResult::Design: link.owner_data_of<CelticDesign>(kTag) = std::move(d); return 1;
    }
    return 1;
}

void register_celt_section() {
    add_knot_section_reader(kTag, read_celt_section);
    add_knot_section_writer(
        kTag, {[] { return celtic_drawing_cells != 0 && !design.cells.empty(); }, save_CELT_section},
        kKnotSectionRankCelt);
    // Runs when the load commits. The design is copied because the link is constant, and a file
    // without a CELT section leaves the current design as it is.
    knot_file_commit_listeners().enter("celtic design", [](const StagedLink& link) {
        if (const CelticDesign* d = link.find_owner_data<CelticDesign>(kTag)) install_celtic_design(*d);
    });
}
