// PX-cons-Ravelspan, our knot-distance constructor: the workbench starts it for the
// `construct Ravelspan` lines of the reaction paths. Its command line is the constructor
// protocol's (the program, the temporary base name, the run counter) followed by the
// request: the guard number, two numbers, the escaped distance file, the escaped
// preferences folder, the flags and, for some requests, further numbers. It answers with
// command lines: request A with "tsolver distances FILE N" (the knots at distance one),
// request B with "tsolver rpdata P Q N FILE" (the neighbours with fewer crossings, up to
// the limit), a 3-D request with the graph script.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tangles/distance_engine.h"
#include "tangles/graph_script.h"
#include "tangles/quorvix_path_engine.h"
#include "tangles/rational_knots.h"
#include "tangles/ravelspan_protocol.h"

namespace {

std::vector<std::string> arguments;
bool debug = false;

// The constructor's error reply, and its arguments on standard error.
int error_reply(const std::string& text) {
    std::printf("%% Plexorum\nsilent=f\necho;echo;echo;echo *** Ravelspan error: %s\n", text.c_str());
    std::printf("%% no temp files\n");
    std::printf("reset all\ntxt font 4\ntxt centre\ntxt c -30 \"Ravelspan error: %s\"\ntxt font 3\n",
                text.c_str());
    std::printf("txt c a \" \";txt c a \"(arguments to constructor written to stderr)\"\ntxt on\n");
    std::fprintf(stderr, "\nArguments to constructor:\n");
    for (size_t k = 0; k < arguments.size(); ++k)
        std::fprintf(stderr, "%d: %s\n", int(k), arguments[k].c_str());
    return 0;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Each "#" and two hexadecimal digits becomes that byte.
std::string unescaped(const std::string& text) {
    std::string out;
    for (size_t k = 0; k < text.size(); ++k) {
        int hi, lo;
        if (text[k] == '#' && k + 2 < text.size() + 0 && (hi = hex_digit(text[k + 1])) >= 0 &&
            (lo = hex_digit(text[k + 2])) >= 0) {
            out += char(hi * 16 + lo);
            k += 2;
        } else
            out += text[k];
    }
    if (debug) std::fprintf(stderr, "Ravelspan: unescaped %s to %s\n", text.c_str(), out.c_str());
    return out;
}

// The bitfield file (compressed or not) into the matrix.
bool load_matrix(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<uint8_t> bits(static_cast<size_t>(kDistanceMatrixBytes));
    const int n = gzread(f, bits.data(), unsigned(bits.size()));
    gzclose(f);
    if (n != kDistanceMatrixBytes) return false;
    set_distance_matrix_bits(bits);
    return true;
}

int number(int k) { return k < int(arguments.size()) ? std::atoi(arguments[size_t(k)].c_str()) : 0; }

// The pairs into FILE; false when it cannot be written.
bool write_pairs(const std::string& file, const std::vector<std::pair<int32_t, int32_t>>& pairs) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    for (const auto& [p, q] : pairs) {
        const int32_t pq[2] = {p, q};
        std::fwrite(pq, sizeof(int32_t), 2, f);
    }
    return std::fclose(f) == 0;
}

int crossings(int p, int q) {
    bool ok = true;
    return engine_crossing_number(p, q, ok);
}

}  // namespace

int main(int argc, char** argv) {
    arguments.assign(argv, argv + argc);
    // program, base, run, guard, first, second, distance file, folder, flags
    if (argc < 9) return error_reply("needs at least two arguments");
    if (std::atoi(argv[3]) != kRavelspanGuard) return error_reply("wrong guard number");
    const std::string base = argv[1];
    const int first = number(4), second = number(5), flags = number(8);
    debug = (flags & kPathRequestDebug) != 0;
    const std::string distance_file = unescaped(argv[6]), folder = unescaped(argv[7]);
    if (!load_matrix(distance_file))
        return error_reply("can't read the distance file `" + distance_file + "'");
    const DistanceMatrix& m = *loaded_distance_matrix();
    const RationalKnotTable& table = rational_knot_table();

    if (flags & kPathRequest3d) {
        GraphRequest request;
        request.first = first;
        request.second = second;
        request.flags = flags;
        request.third = number(9);
        request.fourth = number(10);
        request.number = number(11);
        request.scratch_folder = folder;
        const GraphScriptOpener open = [](const std::string& path) { return std::fopen(path.c_str(), "w"); };
        clear_distance_engine_error();
        if (write_graph_script(m, table, request, stdout, open, ravelspan_version_date())) return 0;
        if (!distance_engine_error_text().empty()) return error_reply(distance_engine_error_text());
        return 0;
    }

    int p = first, q = second;
    bool ok = true;
    std::string error;
    const int slot = find_rational_knot(table, p, q, ok, error);
    if (!ok) return error_reply(error);
    const bool children = (flags & kPathRequestChildren) != 0;
    const int limit = number(9), own = crossings(p, q);
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int j = 0; j < m.size; ++j) {
        if (j == slot || !is_rational_slot(table, j) || !m.at(slot, j)) continue;
        const int tp = table.numerators[size_t(j)], tq = table.denominators[size_t(j)];
        if (children) {
            const int c = crossings(tp, tq);
            if (c >= own || c > limit) continue;
        }
        pairs.emplace_back(tp, tq);
    }
    const std::string file = base + (children ? "-children" : "-neighbours");
    if (!write_pairs(file, pairs)) return error_reply("can't write `" + file + "'");
    std::printf("%% Plexorum\n");
    if (children)
        std::printf("tsolver rpdata %d %d %d %s\n", first, second, int(pairs.size()), file.c_str());
    else
        std::printf("tsolver distances %s %d\n", file.c_str(), int(pairs.size()));
    return 0;
}
