/*
 * Turns a distance matrix and a knot table into a command script that draws a graph of knots. One
 * of three builders fills a Graph with edges between table slots, and write_graph_script then
 * writes it out. Edge n becomes component n of the script, and the labels, solver actions, glue
 * commands and colours all rely on that numbering. The main script goes to the caller's stream,
 * while the images and annotation scripts are opened and closed here. A builder that returns false
 * ends the run with 0.
 */
#include "tangles/graph_script.h"

#include <algorithm>
#include <cstdarg>
#include <initializer_list>
#include <vector>

namespace {

// The from knot sits at the first end of the component and the to knot at its last end. The colour
// class indexes kColourNames, so it must stay within 0..7.
struct GraphEdge {
    int from = 0, to = 0;
    int colour_class = 0;
};

// Where a knot first appeared: its component and whether at the component's start.
struct SlotRecord {
    bool seen = false;
    int component = 0;
    bool at_start = false;
};

constexpr const char* kColourNames[] = {"red",  "orange", "yellow",      "green",
                                        "blue", "purple", "SaddleBrown", "SlateGray"};

enum class GraphKind { neighbourhood, shortest, reaction };

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
    // Output longer than 1099 characters is cut off by vsnprintf, not written past the buffer.
    char text[1100];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    return text;
}

// Writes the text to each open file of the list.
void put(std::initializer_list<FILE*> files, const std::string& text) {
    for (FILE* f : files)
        if (f) std::fputs(text.c_str(), f);
}

// Returns false in every case, so a builder can set the error text and leave in a single
// statement.
bool fail(const std::string& text) {
    distance_engine_error(text);
    return false;
}

// The graph of one request: its edges, beads per component, layout and centre knot.
struct Graph {
    // The defaults matter: a builder that sets no fractions leaves them 0, and those zeros are
    // what the script prints.
    GraphKind kind = GraphKind::reaction;
    std::vector<GraphEdge> edges;
    int beads = 5;
    bool fixed = false;
    int centre = 0;
    int p1 = 0, q1 = 0, p2 = 0, q2 = 0;
    int distance = 0, knot_count = 0;
    std::vector<GraphNode> nodes;  // positions of the fixed layout
};

// Collects the centre knot k, the knots joined to it in the matrix, and the edges among them. Only
// slots below k + d are considered, so d widens the range of slots searched and is not a distance
// between knots.
bool build_neighbourhood(Graph& g, const DistanceMatrix& m, const RationalKnotTable& t, const GraphRequest& r,
                         FILE* out) {
    const int size = m.size, k = r.first, d = r.second;
    if (k < 0 || k >= size) return fail(formatted("bad value of %d for knot index", k));
    if (d < 1) return fail(formatted("bad value of %d for distance", d));
    std::fputs("% Plexorum\n% no temp files\n", out);
    // A mark of -1 leaves a slot out, 0 is the centre and 1 is a direct neighbour.
    std::vector<int> mark(size_t(size), -1);
    mark[size_t(k)] = 0;
    for (int j = 0; j < size; ++j)
        if (j != k && m.at(k, j)) mark[size_t(j)] = 1;
    // With k = 10, d = 5 and 100 knots, w is 15 and slots 0 to 14 are used. Since d is at least 1
    // and k is below size, the centre is within the range.
    const int w = std::max(1, std::min(k + d, size));
    for (int j = 0; j < w; ++j)
        if (mark[size_t(j)] >= 0)
            std::fprintf(stderr, "%d/%d:%d ", t.numerators[size_t(j)], t.denominators[size_t(j)],
                         mark[size_t(j)]);
    std::fflush(stderr);
    for (int j = 0; j < w; ++j) {
        if (mark[size_t(j)] < 0) continue;
        // The class is the smaller of the two marks, so an edge at the centre gets 0 and an edge
        // between two neighbours gets 1.
        for (int h = j + 1; h < w; ++h)
            if (mark[size_t(h)] >= 0 && m.at(h, j))
                g.edges.push_back({j, h, std::min(std::min(mark[size_t(j)], mark[size_t(h)]), 7)});
    }
    g.centre = k;
    g.p1 = t.numerators[size_t(k)];
    g.q1 = t.denominators[size_t(k)];
    return true;
}

// false without an error text when the usage or the size limit was written instead
bool build_reaction(Graph& g, const DistanceMatrix& m, const GraphRequest& r, FILE* out) {
    // These lines go out before the checks below, so the stream already holds text when the
    // function refuses a request.
    std::fputs("% Plexorum\n% no temp files\n", out);
    const int n = std::max(3, std::min(r.first, m.size));
    // Zero beads selects the default of 5. Values from 1 to 3, and negative ones, get the usage
    // text and no error text.
    if (r.second == 0)
        g.beads = 5;
    else if (r.second <= 3) {
        std::fputs("echo;echo Usage: quorvix 3drpath nknots nbeads\n", out);
        std::fputs("echo nknots is the number of knots examined\n", out);
        std::fputs("echo nbeads is number of beads per component (defaults to 5 if omitted)\n", out);
        return false;
    } else
        g.beads = r.second;
    // The test looks at the number asked for, not at n, so a request for 200 is refused even when
    // the matrix is smaller.
    if (r.first >= 127) {
        std::fputs("echo\necho\necho *** nknots should be less than 127\necho\n", out);
        return false;
    }
    // The outer loop runs over the lower slot, so edges of one class follow each other. An edge
    // between slots 2 and 9 is stored as from 2 to 9 with class 2, and lower slots from 7 upwards
    // share class 7.
    for (int i = 0; i < n; ++i)
        for (int j = 1; i + j < n; ++j)
            if (m.at(i + j, i)) g.edges.push_back({i, i + j, std::min(i, 7)});
    g.centre = 0;
    return true;
}

// Accepts the two knots as fractions in first to fourth, or as two table slots in first and second
// when kPathRequestSlots is set. Slots are turned into fractions first, so the same checks and
// lookups serve both forms.
bool build_shortest(Graph& g, const DistanceMatrix& m, const RationalKnotTable& t, const GraphRequest& r,
                    FILE* out) {
    int p1 = r.first, q1 = r.second, p2 = r.third, q2 = r.fourth;
    if (r.flags & kPathRequestSlots) {
        // a slot outside the table is refused before it is read
        for (int slot : {r.first, r.second})
            if (slot < 0 || slot >= kRationalKnotSlots)
                return fail(formatted("bad value of %d for knot index", slot));
        p1 = t.numerators[size_t(r.first)];
        q1 = t.denominators[size_t(r.first)];
        p2 = t.numerators[size_t(r.second)];
        q2 = t.denominators[size_t(r.second)];
    }
    std::fputs("% Plexorum\n% no temp files\n", out);
    g.beads = 5;
    // The flat layout gives each edge as a straight segment between known points, so two beads per
    // component are enough.
    if (r.flags & kPathRequestFlat) {
        g.fixed = true;
        g.beads = 2;
    }
    if (p1 == 0 || q1 == 0 || p2 == 0 || q2 == 0)
        return fail("Illegal value of 0 for one or more parameters");
    // Cross-multiplying compares the values of the fractions, so 3/1 and 6/2 count as the same
    // knot (2 * 3 = 1 * 6). The products are formed in 64 bits because two ints can overflow when
    // multiplied.
    if ((long long)q2 * p1 == (long long)q1 * p2)
        return fail(formatted("Knot %d/%d is the same as knot %d/%d\n", p1, q1, p2, q2));
    bool ok = true;
    std::string error;
    const int a = find_rational_knot(t, p1, q1, ok, error);
    if (!ok) return fail(error);
    const int b = find_rational_knot(t, p2, q2, ok, error);
    if (!ok) return fail(error);
    g.p1 = p1, g.q1 = q1, g.p2 = p2, g.q2 = q2;
    std::string name_a, name_b;
    if (!format_title_name(name_a, p1, q1)) name_a = formatted("S(%d,%d)", p1, q1);
    if (!format_title_name(name_b, p2, q2)) name_b = formatted("S(%d,%d)", p2, q2);
    std::fprintf(out, "echo\necho \"Finding paths between %s and %s (knots #%d and #%d in table)\"\n",
                 name_a.c_str(), name_b.c_str(), a, b);
    // A fixed layout passes 0 as the last argument in place of kMostRelaxedGraphKnots, because its
    // positions are computed below and not found by relaxation.
    std::optional<ShortestPaths> paths = shortest_path_graph(
        m, t, a, b, out, (r.flags & kPathRequestDebug) != 0, g.fixed ? 0 : kMostRelaxedGraphKnots);
    if (!paths) return false;
    const int size = m.size;
    g.distance = paths->distance;
    g.knot_count = paths->knot_count;
    g.nodes = std::move(paths->nodes);
    if (g.fixed) {
        // Two passes are needed: the row must be counted before its knots can be centred. in_level
        // counts the flagged knots at each distance from the first knot, and placed hands out
        // their ranks.
        std::vector<int> in_level(size_t(size) + 1, 0), placed(size_t(size) + 1, 0);
        for (const GraphNode& n : g.nodes)
            if (n.flag) in_level[size_t(n.distance_from_first)]++;
        for (GraphNode& n : g.nodes) {
            if (!n.flag) continue;
            const int level = n.distance_from_first;
            n.rank = placed[size_t(level)]++;
            // Knots in a row stand 4 apart and are centred on x = 0: three of them get -4, 0 and
            // 4. Rows are 9 apart, so for distance 2 the levels 0, 1 and 2 lie at y = 9, 0 and -9.
            n.x = 4.0 * n.rank - 2.0 * (in_level[size_t(level)] - 1);
            n.y = 4.5 * g.distance - 9.0 * level;
            n.z = 0;
        }
    }
    for (int j = 0; j < size; ++j)
        for (int h = j + 1; h < size; ++h) {
            // The path array is read only at j + size * h with j < h, so each pair gives at most
            // one edge.
            if (!paths->path[size_t(j) + size_t(size) * size_t(h)]) continue;
            // Edges point away from the first knot. At equal distance the lower slot is the start.
            const bool j_nearer =
                g.nodes[size_t(j)].distance_from_first <= g.nodes[size_t(h)].distance_from_first;
            g.edges.push_back({j_nearer ? j : h, j_nearer ? h : j, 3});
        }
    g.centre = 0;
    return true;
}

// The name and load command of a slot's knot.
void knot_name(const RationalKnotTable& t, int slot, int flags, std::string& name, std::string& command) {
    const int p = t.numerators[size_t(slot)], q = t.denominators[size_t(slot)];
    // A knot that format_knot_name cannot name is labelled by its fraction, such as S(7,3), and
    // loaded with "tangle (7/3)".
    if (!format_knot_name(name, &command, flags & kPathRequestCatalogue, p, q)) {
        name = formatted("S(%d,%d)", p, q);
        command = formatted("tangle (%d/%d)", p, q);
    }
}

}  // namespace

int write_graph_script(const DistanceMatrix& m, const RationalKnotTable& t, const GraphRequest& r, FILE* out,
                       GraphScriptOpener open_script, const char* version_date) {
    // The flat script carries the word "nop" wherever the relaxed one has "glue", so both kinds
    // share the same format strings.
    const char* glue = (r.flags & kPathRequestFlat) ? "nop" : "glue";
    Graph g;
    // The neighbours flag wins when both flags are set, and a request with neither gets the
    // reaction graph.
    g.kind = (r.flags & kPathRequestNeighbours) ? GraphKind::neighbourhood
             : (r.flags & kPathRequestShortest) ? GraphKind::shortest
                                                : GraphKind::reaction;
    bool built = false;
    if (g.kind == GraphKind::neighbourhood)
        built = build_neighbourhood(g, m, t, r, out);
    else if (g.kind == GraphKind::shortest)
        built = build_shortest(g, m, t, r, out);
    else
        built = build_reaction(g, m, r, out);
    if (!built) return 0;
    const int edges = int(g.edges.size());
    // The comma expression sets the error text and then returns 0, since fail itself yields a
    // bool.
    if (edges == 0) return fail("Graph has no edges!"), 0;
    char centre_letter = 'b';
    int centre_component = 0;
    // Finds the first edge that touches the centre knot and which of its ends holds it, for
    // function 1 to move that end to the origin. With no such edge the start of component 0 is
    // used.
    for (int i = 0; i < edges; ++i)
        if (g.edges[size_t(i)].from == g.centre || g.edges[size_t(i)].to == g.centre) {
            centre_letter = g.edges[size_t(i)].from == g.centre ? 'b' : 'e';
            centre_component = i;
            break;
        }
    // The product is formed in 64 bits before it is narrowed to int. At 5 beads per edge, 6000
    // edges make 30000 beads and pass, while 6001 are refused.
    const long long bead_total = (long long)g.beads * edges;
    if (bead_total >= 30001) return fail("bead limit exceeded"), 0;
    const int beads = int(bead_total);
    const int number = r.number;

    const std::string images_name = formatted("__3drpImages%02d.pxs", number);
    const std::string images_path = r.scratch_folder + "/" + images_name;
    const std::string annote_path = formatted("%s/__3drpAnnote%02d.pxs", r.scratch_folder.c_str(), number);
    // A side script that cannot be opened is reported and then skipped. The main script is still
    // written, and each later write to a side script tests its pointer first.
    FILE* images = open_script(images_path);
    if (!images) std::fprintf(stderr, "Can't open images file `%s'\n", images_path.c_str());
    FILE* annote = open_script(annote_path);
    if (!annote) std::fprintf(stderr, "Can't open annote file `%s'\n", annote_path.c_str());

    std::fputs("reset all\nsilent=t\nverbose=f\n", out);
    std::fprintf(
        out, "txt init\ntxt font %d\ntxt centre\ndelete all\nsilent=t\n\nfixcofm=t\ncyl-rad=.1\nclust=.4\n\n",
        2);
    // The allocation never goes below 3000 beads and 1000 components, however small the graph is.
    std::fprintf(out, "alloc bead %d\nalloc comp %d\n", std::max(beads, 3000), std::max(edges, 1000));
    std::fprintf(out, "go beadlimit %d\n\n", std::max(beads, 3000));
    std::fputs("dstep=7\nitsave=t\n", out);
    if (!(r.flags & kPathRequestFlat)) std::fputs("force 1\ncoll a\nvelf=t\n", out);
    std::fprintf(out, "new=f\nline num %d\n", g.beads);
    // A relaxed graph starts as one line copied edges - 1 times and scattered by jitter, so its
    // shape comes from the glue commands and the later relaxation. A fixed graph draws each edge
    // at its computed position. Both give one component per edge, in edge order.
    if (!g.fixed) {
        std::fputs("mode sk\nline\n", out);
        if (edges > 1) std::fprintf(out, "#%d dupl\n", edges - 1);
        std::fputs("jitter 999999\nfitto 12\n", out);
    } else {
        std::fputs("mode ck\n", out);
        for (const GraphEdge& e : g.edges) {
            const GraphNode &a = g.nodes[size_t(e.from)], &b = g.nodes[size_t(e.to)];
            std::fprintf(out, "line %f %f %f %f %f %f\n", a.x, a.y, a.z, b.x, b.y, b.z);
        }
    }
    // Defines function 1, which the "fix positions" button runs. It stops the motion, moves the
    // centre knot to the origin and saves the result under the name that the images script loads
    // at its end. The shortest-path branch below defines it again.
    std::fprintf(out,
                 "func silent\nfunc 1 \"go 0;%s fix;align ax;trans %ccomp %d 0 0 0;select on;untran;save "
                 "&__3drpTemp%02d.k LOCC\"\n",
                 glue, centre_letter, centre_component, number);

    if (images) {
        std::fprintf(images, "%% Ravelspan Version %s\n", version_date);
        if (g.kind == GraphKind::neighbourhood) {
            std::fprintf(images, "%% %s%03d-%d\n", "neigh", r.first, r.second);
            std::fprintf(images, "%% %d %d\n", g.p1, g.q1);
        } else if (g.kind == GraphKind::shortest) {
            std::fprintf(images, "%% %s\n", "spath");
            std::fprintf(images, "%% %d %d %d %d\n", g.p1, g.q1, g.p2, g.q2);
            std::fprintf(images, "%% %d %d %d\n", g.distance, g.knot_count, edges);
        } else
            std::fprintf(images, "%% %s%03d\n", "rpath", r.first);
        // The graph and the parameters are saved first because every snapshot below loads another
        // knot.
        std::fprintf(
            images, "save &__3drpTemp%02d.k LOCC\nparsave\ncolour off\nscenery init\nscenery offset 0 0 .5\n",
            number);
    }
    if (annote) {
        std::fprintf(annote, "%% Ravelspan Version %s\n", version_date);
        std::fprintf(annote, "txt init\ntxt font %d\ntxt centre\n\n", 2);
        std::fputs("txt voff 0.0 0.6 .6\n", annote);
    }
    std::fputs("txt voff 0.0 0.6 .6\nselect init\n", out);
    if (annote) std::fputs("select init\n", annote);

    // One record per table slot tells whether its knot already has a place in the graph.
    std::vector<SlotRecord> records(size_t(m.size));
    for (int n = 0; n < edges; ++n) {
        const GraphEdge& e = g.edges[size_t(n)];
        const bool from_knot = is_rational_slot(t, e.from), to_knot = is_rational_slot(t, e.to);
        const int fp = t.numerators[size_t(e.from)], fq = t.denominators[size_t(e.from)];
        const int tp = t.numerators[size_t(e.to)], tq = t.denominators[size_t(e.to)];
        // The solver is offered only when both ends are rational slots, because its command needs
        // two fractions.
        if (from_knot && to_knot)
            put({out, annote},
                formatted(
                    "select action %d \"set A/B to %d/%d and Z/V to %d/%d and solve\" \"txt init;scenery "
                    "off;select off;mode s;colour off;quorvix %d %d %d %d\"\n",
                    n, fp, fq, tp, tq, fp, fq, tp, tq));
        else
            put({out, annote}, formatted("select action %d \"not solvable\"\n", n));
        // The first edge end to reach a knot records its place and writes the label, and each
        // later one is glued to that place. For edges 0-1 and 0-2, the second writes "glue f0 f1"
        // for knot 0 and labels only knot 2. A knot is therefore labelled once, however many edges
        // meet there.
        for (const bool at_start : {true, false}) {
            const int slot = at_start ? e.from : e.to;
            const bool knot = at_start ? from_knot : to_knot;
            // The glue command names the ends f and l, while the txt, trans and snapshot commands
            // call them b and e.
            const char end = at_start ? 'f' : 'l';
            const char letter = at_start ? 'b' : 'e';
            SlotRecord& rec = records[size_t(slot)];
            if (rec.seen) {
                std::fprintf(out, "%s %c%d %c%d\n", glue, rec.at_start ? 'f' : 'l', rec.component, end, n);
                continue;
            }
            rec = {true, n, at_start};
            if (knot) {
                std::string name, command;
                knot_name(t, slot, r.flags, name, command);
                put({out, annote}, formatted("txt %ccomp %d \"%s\"\n", letter, n, name.c_str()));
                // Only a rational slot has a load command, so the others get the label "nr" and no
                // picture.
                if (images)
                    std::fprintf(images, "%s\nfitto 10\nscenery snapshot %ccomp %d\n", command.c_str(),
                                 letter, n);
            } else
                put({out, annote}, formatted("txt %ccomp %d nr\n", letter, n));
        }
    }

    std::fputs("\n% colours\n\n", out);
    // Writes one colour command for each run of equal classes, when the next run begins. Classes 0
    // 0 1 1 2 give "colour 0 1 red" and "colour 2 3 orange", and the final run, here component 4,
    // is written after the loop as SlateGray.
    int run_class = 0, run_first = 0, run_last = 0;
    for (int n = 0; n < edges; ++n) {
        const int c = g.edges[size_t(n)].colour_class;
        if (c != run_class) {
            std::fprintf(out, "colour %d %d %s\n", run_first, run_last, kColourNames[run_class]);
            run_class = c;
            run_first = n;
        }
        run_last = n;
    }
    std::fprintf(out, "colour %d %d %s\n", run_first, edges - 1, "SlateGray");

    std::fputs("\ntxt on\nselect on\n", out);
    if (!g.fixed) std::fputs("go\n", out);
    std::fprintf(out, "\n%% %d components, %d beads\n", edges, beads);
    std::fputs(
        "txt clobber on\ntxt left\ntxt font 2\ntxt fcolour hsv:102.2/.4/.4 .6\ntxt fill on\ntxt lineskip "
        "-22\n",
        out);
    std::fprintf(out, "txt 20 20 \"load images\" \"<&%s\"\n", images_name.c_str());
    // A flat graph has nothing to relax, so it gets none of these three buttons.
    if (!g.fixed) {
        std::fputs("txt 20 a \"fix positions\" \"func exec 1;func exec c 2\"\n", out);
        std::fputs("txt 20 a \"relax more\" \"go;func exec c 1\"\n", out);
        std::fputs("txt 20 a \"jitter\" \"jitter 11;go;func exec c 1\"\n", out);
    }
    std::fprintf(out, "txt right;txt -20 20 \"random knot pair\" \"quorvix 3dr short \\ri%d \\ri%d\"\n", 1503,
                 1503);
    // The two fractions are given in swapped order, so the button asks for the same paths from the
    // other end.
    std::fprintf(out, "txt -20 45 \"reverse\" \"pars;quorvix 3dr short  %d %d %d %d;parr\"\n", g.p2, g.q2,
                 g.p1, g.q1);
    // The same letter goes into the button's label and into its option command, so the two stay in
    // step.
    const char mode_letter = (r.flags & kPathRequestCatalogue) ? 'r' : 'c';
    std::fprintf(
        out,
        "txt centre\n;txt c 20 \"show in %cat mode\" \"quorvix option %cat;pars;quorvix 3dr short %d %d %d "
        "%d;parr;<&%s\"\n",
        mode_letter, mode_letter, g.p1, g.q1, g.p2, g.q2, images_name.c_str());
    std::fputs("func c 1 \"echo *** Click the `fix positions' button to stop relaxing and fix positions\n",
               out);
    std::fputs("func c 2 \"echo *** Click the `relax more' button if the knot is not sufficiently relaxed\n",
               out);
    std::fputs("func c 3 \"echo *** Plexorum suggests clicking the `relax more' button now\n", out);

    if (g.kind == GraphKind::shortest) {
        std::string name_a, name_b;
        if (!format_title_name(name_a, g.p1, g.q1)) name_a = formatted("S(%d,%d)", g.p1, g.q1);
        if (!format_title_name(name_b, g.p2, g.q2)) name_b = formatted("S(%d,%d)", g.p2, g.q2);
        std::fprintf(
            out,
            "txt fill off\ncolour all SwedishBlue\ntxt font %d\ntxt centre\ntxt c -20 \"Paths between knots "
            "%s and %s\"\n",
            4, name_a.c_str(), name_b.c_str());
        if (annote)
            std::fprintf(
                annote,
                "txt fill off\ncolour all SwedishBlue\ntxt font %d\ntxt centre\ntxt c -20 \"Shortest paths "
                "between knots %d/%d and %d/%d\"\n",
                4, g.p1, g.q1, g.p2, g.q2);
        // The format string itself is chosen by the edge count, so a graph with one edge reads "1
        // edge".
        const std::string counts = formatted("txt font %d\ntxt c -50 \"Distance is %d\"\n", 3, g.distance) +
                                   formatted(edges == 1 ? "txt c -68 \"Graph has %d nodes and %d edge\"\n"
                                                        : "txt c -68 \"Graph has %d nodes and %d edges\"\n",
                                             g.knot_count, edges);
        put({out, annote}, counts);
        // Replaces function 1 for this kind of graph: no single knot is moved to the origin, and
        // the whole graph is turned about z instead.
        std::fprintf(
            out, "func 1 \"go 0;%s fix;align ax;select on;untran;about z 45;save &__3drpTemp%02d.k LOCC\"\n",
            glue, number);
        std::fprintf(out, "save &__3drpTemp%02d.k LOCC\n", number);
        std::fputs("silent=f\n", out);
        // A relaxed graph of paths is run and then fixed by the script itself, while the other
        // kinds leave that to the buttons.
        if (!g.fixed) {
            std::fputs("echo -n \"Embedding graph, please wait...  \"\necho -f\n", out);
            std::fputs("Draw=f\ntimer start\n", out);
            std::fputs("ago until 333 6\n", out);
            std::fputs("Draw=t\nfunc exec 1\necho -n \"Took \"\ntimer check\npar iter\n", out);
            std::fputs("func exec c 2\n", out);
        }
    } else {
        std::fputs("silent=f\n", out);
        std::fputs(
            "echo;echo;echo *** Click the `fix positions' button to stop relaxing and fix positions\necho\n",
            out);
    }
    // The snapshots have replaced the graph in the workspace, so the images script ends by
    // restoring the parameters and loading the graph saved earlier.
    if (images) {
        // the texture mode is set with the texture command's own words
        std::fprintf(images, "\nparrestore\nload &__3drpTemp%02d.k\nscenery on\ntexture mode normal\n",
                     number);
        std::fclose(images);
    }
    if (annote) {
        std::fputs("\ntxt on\nselect on\n", annote);
        std::fclose(annote);
    }
    std::fputs("%quorvix action copy\n", out);
    // Fractions the graph does not have are written as 0: the second one for a neighbourhood, and
    // both for a reaction graph.
    std::fprintf(out, "quorvix action memo %d %d %d %d\n", g.p1, g.q1, g.p2, g.q2);
    std::fputs("history update\n", out);
    // The main stream is flushed but left open, because it belongs to the caller.
    std::fflush(out);
    return 1;
}
