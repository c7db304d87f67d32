/*
 * Finds where the link's edges cross when seen from above and writes the result as METAFONT source
 * between a `beginknotchar` line and `endchar`. mf_command picks the character code, file and
 * mode, then passes the open file to write_knot_character_body. That function works in stages
 * which must keep their order, since each reads the marks the one before left in `bridges`:
 * crossings, midpoints between them, pen positions and last the strands.
 */
#include "export/metafont.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "export/text_out.h"
#include "model/bead_store.h"
#include "model/segment.h"

using namespace exports;

namespace exports {
int metafont_last_code = -1;
}  // namespace exports

namespace {

// One record per bead, for the edge from the bead to its next bead.
struct KnotCharacterBridge {
    int32_t other = -102;
    int16_t number = 0;
    char type = 0;  // 0 none, 1 over, 2 under, 3 midpoint of a stretch
};

// The scratch of one character (the link's own arrays stay as they are).
std::vector<Point> flat;
// Indexed by bead. Types 1 and 2 describe the edge leaving the bead, while type 3 marks the bead
// itself.
std::vector<KnotCharacterBridge> bridges;

double flat_distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

void put_formatted(TextOut& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void put_formatted(TextOut& out, const char* format, ...) {
    char text[600];
    va_list list;
    va_start(list, format);
    std::vsnprintf(text, sizeof text, format, list);
    va_end(list);
    out.put(text);
}

// Bead j must have both neighbours: a negative index would read outside the position array.
void write_point_definitions(TextOut& out, int j) {
    for (int b : {j, model::bead_prev[j], model::bead_next[j]}) {
        // Coordinates from -10 to 10 map to 0 to 1 of the character's width and height: x = 5
        // gives 15 / 20 = 0.75w.
        const Point& p = model::bead_positions[b];
        put_formatted(out, "p%d = (%fw, %fh);\n", b, (p.x + 10) / 20, (p.y + 10) / 20);
    }
    put_formatted(out, "theta%d := angle (p%d - p%d);\n", j, model::bead_next[j], model::bead_prev[j]);
    put_formatted(out, "pxpenpos%d (thin, thick, theta%d + 90);\n", j, j);
    put_formatted(out, "labels (%d, %dl, %dr);\n", j, j, j);
}

// Walks from bead b to the nearest type 3 bead. Crossings do not stop it, so where two of them
// have no midpoint between, it goes on into the next stretch. An open end, or a full round without
// a midpoint, gives b.
int find_midpoint(int b, bool forwards) {
    int c = b;
    for (int guard = 0; guard <= model::bead_count; guard++) {
        c = forwards ? model::bead_next[c] : model::bead_prev[c];
        if (c < 0) return b;
        if (bridges[(size_t)c].type == 3) return c;
    }
    return b;
}

// Draws the strand through crossing bead b, between the midpoints on either side. With `erase` the
// same arguments go out twice, first as `erasestringdraw` and then as `stringdraw`, so the strand
// clears its path before it is drawn.
void write_strand(TextOut& out, bool erase, int b) {
    const int from = find_midpoint(b, false), to = find_midpoint(b, true);
    print_printf("%sfrom %d via %d to %d.\n", erase ? "ERASE: " : "DRAW:  ", from, b, to);
    char line[400];
    std::snprintf(line, sizeof line, "stringdraw (%d, %d, %d, %d, %d, %d, %d, %d, %d);\n", from, b, to,
                  model::bead_next[from], model::bead_prev[from], model::bead_next[b], model::bead_prev[b],
                  model::bead_next[to], model::bead_prev[to]);
    if (erase) {
        out.put("erase");
        out.put(line);
    }
    out.put(line);
}

// Records one side of a crossing on an edge, which has room for a single partner. The same
// crossing met again from its other edge passes; a different type or partner prints both records
// and returns false.
bool store_crossing(int edge, int type, int other, int error, int j, int k) {
    KnotCharacterBridge& b = bridges[(size_t)edge];
    if (b.type != 0 && (b.type != type || b.other != other)) {
        report_message("!Catastrophic failure of mechanism.");
        print_printf("Error #%d: i = %d, j = %d\n", error, j, k);
        print_printf("bridge [%d].type = %d, bridge [%d].type = %d,   itype = %d, jtype = %d.\n", j,
                     bridges[(size_t)j].type, k, bridges[(size_t)k].type, type, 3 - type);
        print_printf("bridge [%d].other = %d, bridge [%d].other = %d.\n", j, bridges[(size_t)j].other, k,
                     bridges[(size_t)k].other);
        return false;
    }
    b.type = (char)type;
    b.other = other;
    return true;
}

bool is_free(int c) { return c >= 0 && bridges[(size_t)c].type == 0; }

void write_knot_character_body(TextOut& out) {
    flat.assign((size_t)model::bead_count, Point{0, 0, 0});
    for (int i = 0; i < model::bead_count; i++)
        flat[(size_t)i] = Point{model::bead_positions[i].x, model::bead_positions[i].y, 0};
    bridges.assign((size_t)model::bead_count, KnotCharacterBridge{});
    print_output_text("Finding crossings ... ");
    for (int j = 0; j < model::bead_count; j++) {
        const int nj = model::bead_next[j];
        if (nj < 0 || model::bead_prev[j] < 0) continue;
        // Edge j is compared with edges that share no bead with it. In a ring of 10 beads, j = 4
        // tests k = 6, 7, 8, 9, 0 and 1; edge 2 is left out because j = 2 starts at k = 4. Pairs
        // farther apart come up twice.
        const int stop = model::bead_prev[model::bead_prev[j]];
        int k = model::bead_next[nj];
        for (int guard = 0; k >= 0 && k != stop && k != j && guard < model::bead_count;
             guard++, k = model::bead_next[k]) {
            const int nk = model::bead_next[k];
            if (nk < 0) break;
            const int type = classify_knot_crossing(model::bead_positions[j], model::bead_positions[nj],
                                                    model::bead_positions[k], model::bead_positions[nk]);
            if (!type) continue;
            // 3 - type swaps over (1) and under (2) for the partner edge. A conflict leaves the
            // function before any point or strand is written.
            if (!store_crossing(j, type, k, 1, j, k) || !store_crossing(k, 3 - type, j, 2, j, k)) return;
        }
    }
    print_output_text("done.\nFinding bridges ");
    int c = 0;
    // Walks from bead 0 to a bead that is free of crossings along with the one before and the two
    // after. Coming back to bead 0 or to an open end (c <= 0) reports failure, and the numbering
    // then starts at bead 0.
    for (int guard = 0;; guard++) {
        if (is_free(c) && is_free(model::bead_prev[c]) && is_free(model::bead_next[c]) &&
            model::bead_next[c] >= 0 && is_free(model::bead_next[model::bead_next[c]]))
            break;
        c = model::bead_next[c];
        if (c <= 0 || guard > model::bead_count) {
            report_message("!Hideous data.  Total failure of computation.");
            c = 0;
            break;
        }
    }
    const int n = model::bead_count;
    if (prm::Debug) {
        print_output_text("\n");
        // Lists the last six beads and the first six, wrapped by the modulo: 100 beads give 94 to
        // 99, then 0 to 5.
        for (int i = n - 6; i < n + 6; i++) {
            const int b = ((i % n) + n) % n;
            print_printf("%4d:  %d\n", b, bridges[(size_t)b].type);
        }
    }
    int numbered = 0;
    {
        int b = c;
        for (int guard = 0; guard <= n; guard++) {
            KnotCharacterBridge& r = bridges[(size_t)b];
            if (r.type) {
                r.number = (int16_t)numbered++;
                print_printf(" %d:%d:%d:%s", r.number, b, r.other, r.type == 1 ? "over " : "under ");
            }
            if (b == model::bead_prev[c] || model::bead_next[b] < 0) break;
            b = model::bead_next[b];
        }
    }
    print_printf(" done.\nFound %d crossings.\n", numbered / 2);
    // Measures the d edges from each crossing bead to the next one and marks the bead half way. d
    // = 5 marks the bead 2 steps on; d = 1 gives 0 steps, so m stays j and the stretch gets no
    // midpoint.
    for (int j = 0; j < n; j++) {
        if (bridges[(size_t)j].type != 1 && bridges[(size_t)j].type != 2) continue;
        int k = model::bead_next[j], d = 1;
        while (k >= 0 && k != j && bridges[(size_t)k].type == 0 && d <= n) k = model::bead_next[k], d++;
        if (k < 0) continue;
        int m = j;
        for (int s = 0; s < metafont_midpoint_steps(d); s++) m = model::bead_next[m];
        if (m != j && bridges[(size_t)m].type == 0) bridges[(size_t)m].type = 3;
    }
    for (int j = 0; j < n; j++) {
        const int type = bridges[(size_t)j].type;
        if (!type) continue;
        print_printf("%d:%c ", j, type == 1 ? 'o' : type == 2 ? 'u' : 'm');
        write_point_definitions(out, j);
    }
    print_output_text("\n");
    // The under strand has to come first: the over strand then erases a gap across it and is drawn
    // on top. In the other order the under strand would cover the over strand.
    for (int j = 0; j < n; j++) {
        if (bridges[(size_t)j].type != 1) continue;
        write_strand(out, false, bridges[(size_t)j].other);
        write_strand(out, true, j);
    }
}

COMMAND_HANDLER(mf_command) {
    if (model::bead_count < 7) return;
    int code = 0;
    bool character_form = false;
    if (args.count() == 0) {
        // Codes 32 to 126 are written as a quoted character, except 34, the double quote, which
        // would end the METAFONT string. After 64 comes 65, written as ("A"); after 33 comes 34,
        // written as a number.
        code = metafont_last_code + 1;
        character_form = metafont_last_code >= 31 && metafont_last_code <= 125 && code != 34;
    } else if (args.kind(1) & kKindText) {
        code = (unsigned char)args.word(1)[0];
        character_form = true;
    } else {
        code = args.integer(1);
    }
    const std::string name = std::string(args.count() >= 2 ? args.word(2) : "knotchar") + ".mf";
    const char* mode = args.count() >= 3 ? args.word(3) : "a";
    if (std::strcmp(mode, "a") != 0 && std::strcmp(mode, "w") != 0) {
        report_formatted("!unknown open mode `%s', expecting a or w", mode);
        return;
    }
    if (secure_mode_refuses("writing a METAFONT file")) return;
    const int written = write_file_whole(name.c_str(), mode[0] == 'a', [&](FILE* f) {
        TextOut out(f);
        char head[120];
        if (character_form)
            std::snprintf(head, sizeof head, "\nbeginknotchar (\"%c\");  ", (char)code);
        else
            std::snprintf(head, sizeof head, "\nbeginknotchar (%d);  ", code);
        out.put(head);
        // The ctype functions accept only unsigned char values and EOF, so a code outside 0 to 255
        // becomes -1 and gets no title.
        const int ch = code >= 0 && code < 256 ? code : -1;
        if (ch >= 0 && std::isalpha(ch))
            put_formatted(out, "\"The letter %c\";\n", ch);
        else if (ch >= 0 && std::isdigit(ch))
            put_formatted(out, "\"The numeral %c\";\n", ch);
        else if (ch >= 0 && std::ispunct(ch) && ch != '"')
            put_formatted(out, "\"The punctuation %c\";\n", ch);
        else
            out.put("\n");
        write_knot_character_body(out);
        out.put("endchar;\n\n");
        return 1;
    });
    std::vector<Point>().swap(flat);
    std::vector<KnotCharacterBridge>().swap(bridges);
    // A failed write keeps the last code, so the next plain `mf` tries the same one again.
    if (!written) return;
    print_printf("Data written to file `%s' as character [%d].\n", name.c_str(), code);
    metafont_last_code = code;
}

}  // namespace

// Flattens both edges, then finds each edge's height at the crossing by linear interpolation. If a
// rises from z = 0 to 2 and is crossed half way, ha = 1, which beats a level b at 0.5 and gives 1.
// Equal heights also give 1.
int classify_knot_crossing(const Point& a0, const Point& a1, const Point& b0, const Point& b1) {
    const Point fa0{a0.x, a0.y, 0}, fa1{a1.x, a1.y, 0}, fb0{b0.x, b0.y, 0}, fb1{b1.x, b1.y, 0};
    Point pa, pb;
    if (segment_segment_distance(fa0, fa1, fb0, fb1, pa, pb) > 0.001) return 0;
    const double la = flat_distance(fa0, fa1), lb = flat_distance(fb0, fb1);
    // An edge of no length takes fraction 0, its starting bead, which avoids dividing by zero.
    const double ta = la > 0 ? flat_distance(fa0, pa) / la : 0, tb = lb > 0 ? flat_distance(fb0, pb) / lb : 0;
    // a crossing at an edge's end bead is the next edge's
    if (ta >= 1 - 1e-12 || tb >= 1 - 1e-12) return 0;
    const double ha = a0.z + (a1.z - a0.z) * ta, hb = b0.z + (b1.z - b0.z) * tb;
    return ha >= hb ? 1 : 2;
}

int metafont_midpoint_steps(int distance) { return distance / 2; }

void register_metafont_commands() { register_command("mf", mf_command); }
