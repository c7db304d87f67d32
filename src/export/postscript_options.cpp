/*
 * Keeps the settings of the PostScript export in one shared object, ps_options, and writes the
 * pieces of a PostScript file that follow from them: clip paths and frame, background, tangle
 * holder circles and the name label. The psoption command picks a setting by its first word and
 * passes the rest to a helper that checks and stores it. The write functions later read the stored
 * values and print PostScript text, leaving the scaling to toPS and psScale, which the document
 * must define before these pieces. The reset gives the settings their starting values and, on its
 * first call, loads the page sizes that the pagesize option and the default page rely on.
 */
#include "export/postscript_options.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "physics/geometry.h"
#include "physics/utility_sphere.h"
#include "render/colours.h"
#include "tangles/placed_tangle_frames.h"

using namespace exports;

namespace exports {
PostscriptOptions ps_options;
// Entries stay in the order of the page size file. That order matters: the first entry is the
// default page, and a shortened name picks the first entry it fits.
std::vector<PageSizeEntry> page_sizes;
}  // namespace exports

namespace {

constexpr OptionRow<bool> kNoneWord[] = {{"none", true}};
constexpr OptionRow<bool> kSizeWord[] = {{"size", true}};

// Tells the first reset from later ones. The page size file is read on the first reset alone,
// since reading appends to page_sizes and a second read would double the entries.
bool options_made = false;
// Counts the notes printed by set_fancy, which stops after three. A reset of the options does not
// start the count again.
int fancy_notes_printed = 0;

// True when the word is a beginning of the name, so "let" fits "Letter". The empty word is refused
// because it would otherwise fit every name.
bool is_prefix_ignoring_case(const char* word, const char* of) {
    const size_t n = std::strlen(word);
    return n > 0 && n <= std::strlen(of) && strncasecmp(word, of, n) == 0;
}

// Indexed by bbox_mode, so the order must agree with the kBox values and with the word list of the
// bbox option, whose match index is stored as the mode.
const char* const kBoxNames[] = {"square", "fullpage", "smallest"};

// A file that cannot be opened is mentioned only under Debug and leaves page_sizes empty; the
// reset then falls back to 612 x 792 points.
void read_page_size_file() {
    FILE* f = std::fopen((core::resource_folder + "/psout_pagesizes.txt").c_str(), "r");
    if (!f) {
        if (prm::Debug) std::fprintf(stderr, "can't open file `%s'\n", "psout_pagesizes.txt");
        return;
    }
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    std::fclose(f);
    read_page_size_text(text, page_sizes);
}

// The phantom extent from the link's box and margins, or the value itself.
void set_phantom(CommandWord* words, double* doubles, signed char* kinds, int nargs) {
    // The kinds and doubles arrays run one index behind words, so kinds[1] and doubles[1] both
    // belong to words[2].
    if (nargs > 1 && kinds[1] == kKindText) {
        if (match_option_row(words[2], kNoneWord)) {
            ps_options.has_phantom = false;
            ps_options.phantom.clear();
        } else {
            ps_options.has_phantom = true;
            ps_options.phantom = words[2];
        }
    } else {
        double xmin, ymin, xmax, ymax;
        // Four numbers are the extent itself. Otherwise the link's box is widened by one margin
        // for both directions or by one for each, and without either by nothing. A box from 0 to
        // 10 in x with margin 2 gives -2 to 12.
        if (nargs == 5) {
            xmin = doubles[1], ymin = doubles[2], xmax = doubles[3], ymax = doubles[4];
        } else {
            Point hi{}, lo{};
            compute_link_bounding_box(hi, lo);
            double dx = 0, dy = 0;
            if (nargs == 2) dx = dy = doubles[1];
            if (nargs == 3) dx = doubles[1], dy = doubles[2];
            xmin = lo.x - dx, ymin = lo.y - dy, xmax = hi.x + dx, ymax = hi.y + dy;
        }
        char text[200];
        // The extent is kept as text, the same form as a value typed by the user, because the old
        // PostScript method reads it back with sscanf as xmin, ymin, xmax, ymax.
        std::snprintf(text, sizeof text, "%f %f %f %f", xmin, ymin, xmax, ymax);
        ps_options.has_phantom = true;
        ps_options.phantom = text;
    }
    if (ps_options.has_phantom)
        print_printf("phantom knot enabled with extent: %s\n", ps_options.phantom.c_str());
    else
        print_output_text("phantom knot disabled\n");
}

// Reads a colour from the words: three numbers from word `first` on when there are
// more than `first` + 1 arguments, else a colour word at word `first`.
bool read_colour_words(CommandWord* words, double* doubles, int nargs, int first, Point& out) {
    // With first = 3, five arguments give a triple from doubles[2] to doubles[4], which are words
    // 3 to 5. Four arguments are not enough for a triple, so word 3 is then read as a colour word.
    if (nargs > first + 1) {
        out = Point{doubles[first - 1], doubles[first], doubles[first + 1]};
        return true;
    }
    if (nargs < first) return false;
    // Parsed into a local point, so the caller's colour is unchanged when the word is no colour.
    Point p{};
    if (!parse_colour_spec_to_point(words[first], &p)) return false;
    out = p;
    return true;
}

// Handles clip, eoclip and frame alike. A circle or path is rebuilt from nothing and stored in the
// path named by the first word, while width and colour go to the frame, the one path that is
// stroked. The caller has already required two arguments, so words[2] is present.
void set_clip_path(CommandWord* words, double* doubles, int nargs) {
    // clip and eoclip name their paths; any other word the frame
    constexpr OptionRow<int> kPathWords[] = {{"clip", kClipIndex}, {"eoclip", kEoclipIndex}};
    const int which = match_option_row(words[1], kPathWords).value_or(kFrameIndex);
    PostscriptClipPath& path = ps_options.paths[which];
    PostscriptClipPath& frame = ps_options.paths[kFrameIndex];
    const int option =
        match_option(words[2], {"circle", "path", "plpath", "sphere", "off", "linewidth", "colour", "color"});
    switch (option) {
        case 0:
        case 3: {
            double r = 0;
            Point centre{};
            if (option == 0) {
                double lo = 0;
                compute_axial_radius_range(r, lo);
            } else {
                r = utility_sphere_radius;
                centre = utility_sphere_centre;
            }
            // The optional numbers are a factor and then an added length: radius 10 with "1.1 0.5"
            // gives 10 * 1.1 + 0.5 = 11.5. The order matters, as the offset is not scaled.
            if (nargs >= 3) r *= doubles[2];
            if (nargs >= 4) r += doubles[3];
            path.clear();
            path.kind = kClipCircle;
            path.radius = (float)r;
            path.centre = centre;
            // One subpath with one colour and one width, so the write loop runs once and later
            // colour or linewidth commands have an entry to change. A width of 0 is PostScript's
            // thinnest line.
            path.count = 1;
            path.point_counts = {0};
            path.colours = {Point{0, 0, 0}};
            path.widths = {0.0};
            return;
        }
        case 1:
        case 2: {
            // Tested before the path is cleared, so a refused request leaves the earlier path as
            // it was.
            if (model::component_count < 1 || model::bead_count < 3) {
                report_message("!current knot not suitable");
                return;
            }
            path.clear();
            path.kind = kClipPath;
            path.count = model::component_count;
            // The points of all components go into one flat list, and point_counts tells the
            // writer where each component ends. Beads 5 to 9 count as 9 - 5 + 1 = 5 points.
            // Positions are copied, so moving the knot later does not change the stored path.
            for (int c = 0; c < model::component_count; c++) {
                const Component& k = model::component_table[c];
                path.point_counts.push_back(k.last_bead - k.first_bead + 1);
                for (int b = k.first_bead; b <= k.last_bead; b++)
                    path.points.push_back(model::bead_positions[b]);
                path.colours.push_back(Point{k.rgb[0], k.rgb[1], k.rgb[2]});
                path.widths.push_back(k.cyl_rad);
            }
            return;
        }
        // Only the kind changes; the points, colours and widths stay stored, but write_clip_path
        // writes nothing for this kind.
        case 4: path.kind = kClipOff; return;
        case 5:
            // Changes the entries that exist, one per subpath. The width must therefore be given
            // after the frame's circle or path, which rebuilds the list; on an empty frame this
            // does nothing. The colour option below works the same way.
            for (double& w : frame.widths) w = doubles[2];
            return;
        case 6:
        case 7: {
            // Three arguments mean a colour word, five an RGB triple. Four are refused here
            // because read_colour_words would take the first number for a colour word and ignore
            // the second.
            if (nargs != 3 && nargs != 5) {
                report_message("!badly formed colour, use either a colour name or a RGB triple");
                return;
            }
            Point colour{};
            if (!read_colour_words(words, doubles, nargs, 3, colour)) return;
            for (Point& c : frame.colours) c = colour;
            return;
        }
        default:
            report_formatted("!unknown option `%s', use one of: circle path plpath sphere colour linewidth",
                             words[2]);
    }
}

void set_fancy(CommandWord* words, double* doubles, int nargs) {
    const int option = match_option(words[2], {"fill", "eofill", "circle", "bbox", "obbox", "draw"});
    // Indexed by the option number, so the order must follow the first five words of the list
    // above.
    Point* colours[] = {&ps_options.fill_colour, &ps_options.eofill_colour, &ps_options.circle_colour,
                        &ps_options.bbox_colour, &ps_options.obbox_colour};
    // Tested before the colour branch, which also accepts circle and would try to read "size" as a
    // colour. The factor and offset are words 4 and 5: "circle size 1.1 0.5" gives a radius of 1.1
    // times the link radius plus 0.5.
    if (option == 2 && nargs >= 3 && match_option_row(words[3], kSizeWord)) {
        ps_options.circle_factor = doubles[3];
        ps_options.circle_offset = doubles[4];
        print_printf("circle radius = %f * link_radius + %f\n", ps_options.circle_factor,
                     ps_options.circle_offset);
    } else if (option >= 0 && option <= 4) {
        Point colour{};
        if (read_colour_words(words, doubles, nargs, 3, colour)) {
            *colours[option] = colour;
            if (prm::verbose)
                print_printf("%s colour set to (%f, %f, %f)\n", words[2], colour.x, colour.y, colour.z);
        }
    } else if (option == 5) {
        // The number is a sum of kFancy flags and replaces the earlier set, so a part whose flag
        // is left out is switched off. The text built below echoes which known flags were found.
        ps_options.fancy_bits = round_half_away(doubles[2]);
        std::string text = "drawing: ";
        const int bits = ps_options.fancy_bits;
        if (bits & kFancyBbox) text += "bbox ";
        if (bits & kFancyCircle) text += "circle ";
        if (bits & kFancyFill) text += "fill ";
        if (bits & kFancyEofill) text += "eofill ";
        if (bits & kFancyKnot) text += "knot ";
        print_printf("%s\n", text.c_str());
    }
    // Reached after each fancy option, also an unknown one or a colour that could not be read.
    if (fancy_notes_printed < 3) {
        fancy_notes_printed++;
        print_output_text("  *** Note: this psoption is experimental, usage may change without notice\n");
    }
}

void report_tholder_usage(const char* word) {
    report_formatted(
        "!unknown option `%s', choose from:\n     init|on|off\n     colour COLOUR1 COLOUR2 ...\n     "
        "linewidth|width LINEWIDTH1 LINEWIDTH2 ...\n     linedash|dash LINEDASH1 LINEDASH2 ...\n     scale "
        "SCALE1 SCALE2 ...\n     fillcolour COLOUR1 COLOUR2 ...",
        word);
}

void print_list_count(const char* what, size_t count) {
    print_printf("using %d %s%s\n", (int)count, what, count >= 2 ? "s" : "");
}

// Reads a colour quietly; false when the text is no colour.
bool parse_colour_quietly(const char* spec, Point& out) {
    // The old value is put back instead of 0, so a caller that was already silent stays silent.
    const int saved = prm::silent;
    prm::silent = 1;
    const bool ok = parse_colour_spec_to_point(spec, &out);
    prm::silent = saved;
    return ok;
}

// The tangle-holder circles off, with their colours, fills, widths, dashes and scales at
// their defaults.
static void reset_tangle_holder_options(PostscriptOptions& o) {
    // A fresh object supplies the starting values, so they are written down in one place, the type
    // itself. Its tangle holder lists must not be empty, because the writers pick entries with i %
    // size().
    const PostscriptOptions defaults;
    o.tholders_on = false;
    o.tholder_colours = defaults.tholder_colours;
    o.tholder_fills = defaults.tholder_fills;
    o.tholder_widths = defaults.tholder_widths;
    o.tholder_dashes = defaults.tholder_dashes;
    o.tholder_scales = defaults.tholder_scales;
    // While this is false write_tangle_holder_fills writes nothing; a fillcolour command with at
    // least one readable colour sets it.
    o.tholder_fill_valid = false;
}

// Without a further word this just prints whether the holders are on. Changes end with the same
// report, while init and a usage error return before it.
void set_tholders(CommandWord* words, double* doubles, int nargs) {
    if (nargs >= 2) {
        // The tests below use ranges of this list: 1 to 3 turn off, 4 and 5 turn on, 6 and 7 are
        // outline colours, 8 and 9 fills, 10 and 11 widths, 12 scales, 13 and 14 dashes. Inserting
        // a word shifts them all.
        const int option =
            match_option(words[2], {"init", "none", "no", "off", "yes", "on", "colour", "color", "fillcolour",
                                    "fillcolor", "linewidth", "width", "scale", "linedash", "dash"});
        PostscriptOptions& o = ps_options;
        const bool has_values = nargs >= 3;
        if (option == 0) {
            reset_tangle_holder_options(o);
            return;
        }
        if (option >= 1 && option <= 3) {
            o.tholders_on = false;
        } else if (option == 4 || option == 5) {
            o.tholders_on = true;
        } else if (option >= 6 && has_values) {
            if (option <= 9) {
                std::vector<Point> list;
                bool valid = false;
                for (int w = 3; w <= nargs; w++) {
                    Point c{};
                    if (parse_colour_quietly(words[w], c)) {
                        valid = true;
                    } else {
                        // A word that is no colour still takes its place in the list, so later
                        // colours stay with their holders. An outline becomes black; a fill gets
                        // red = 2, outside the range of a colour, which write_tangle_holder_fills
                        // takes as "leave this holder unfilled".
                        c = option <= 7 ? Point{0, 0, 0} : Point{2, 0, 0};
                    }
                    list.push_back(c);
                }
                if (option <= 7) {
                    o.tholder_colours = list;
                } else {
                    o.tholder_fills = list;
                    o.tholder_fill_valid = valid;
                }
                print_list_count("colour", list.size());
            } else {
                // doubles[2] belongs to words[3], the first value. "tholders width 1 2" has four
                // arguments, so the range covers doubles[2] and doubles[3]. At least one value is
                // certain here, which keeps the list from being empty.
                std::vector<double> list(doubles + 2, doubles + nargs);
                if (option <= 11) {
                    o.tholder_widths = list;
                    print_list_count("line width", list.size());
                } else if (option == 12) {
                    o.tholder_scales = list;
                    print_list_count("scale", list.size());
                } else {
                    o.tholder_dashes = list;
                    print_list_count("line dash", list.size());
                }
            }
        } else {
            // Reached by an unknown word and also by a list option that came without values.
            report_tholder_usage(words[2]);
            return;
        }
    }
    print_printf("tholder output is ... %s\n", ps_options.tholders_on ? "on" : "off");
}

// No value prints the current page, one value is looked up as a name, and two are read as width
// and height.
void set_page_size_command(CommandWord* words, int nargs) {
    PostscriptOptions& o = ps_options;
    if (nargs == 1) {
        print_printf(
            "PostScript pagesize %s %.1f x %.1f PostScript points, square bbox set to %d %d %d %d.\n",
            o.page_name.c_str(), o.page_width, o.page_height, o.page_box[0], o.page_box[1], o.page_box[2],
            o.page_box[3]);
    } else if (nargs == 2) {
        // The first entry that begins with the word wins, so a short word that fits several names
        // depends on the order of the file.
        for (const PageSizeEntry& e : page_sizes) {
            if (!is_prefix_ignoring_case(words[2], e.name.c_str())) continue;
            print_printf("PostScript pagesize set to `%s' (%s X %s, %.1f X %.1f PostScript points).\n",
                         e.name.c_str(), e.width_text.c_str(), e.height_text.c_str(), e.width, e.height);
            if (set_page_size(e.width, e.height)) o.page_name = e.name;
            return;
        }
        std::string names;
        for (const PageSizeEntry& e : page_sizes) names += (names.empty() ? "" : " ") + e.name;
        report_formatted("!unknown option `%s', choose from (%s).", words[2], names.c_str());
    } else if (nargs == 3) {
        // A dimension that cannot be read comes back as 0, which set_page_size refuses; the old
        // size and name then both stay.
        const double w = parse_dimension(words[2]);
        const double h = parse_dimension(words[3]);
        if (set_page_size(w, h)) o.page_name = "custom";
    } else {
        report_message("!wrong number of parameters");
    }
}

void set_format(const char* value) {
    if (std::strlen(value) >= 9) {
        report_message("!String too long.");
        return;
    }
    // The text is meant as a printf format for one double. A second conversion or another type
    // would make printf read arguments that do not match.
    if (!is_safe_number_format(value)) {
        report_formatted("!bad number format `%s', use one %%[flags][width][.precision] with f, e or g",
                         value);
        return;
    }
    ps_options.point_format = value;
    ps_options.pair_format = std::string(value) + " " + value + " ";
}

void list_options() {
    const PostscriptOptions& o = ps_options;
    print_printf(" bbox: %s  (options: square, fullpage, smallest)\n extension: %s\n arrows: %s\n",
                 kBoxNames[o.bbox_mode], o.extension.c_str(), o.has_arrows ? o.arrows.c_str() : "<< none >>");
    print_printf(" xxx: %s\n font: %s\n format: %s phantom: %s\n texture: %s\n", o.xxx.c_str(),
                 o.font.c_str(), o.pair_format.c_str(), o.has_phantom ? o.phantom.c_str() : "<< none >>",
                 o.texture.c_str());
}

void clear_phantom() {
    ps_options.has_phantom = false;
    ps_options.phantom.clear();
}

// A circle's or a path's page points through the writer's conversion.
void write_point_pair(FILE* f, const Point& p, const char* end) {
    // The numbers are written unscaled, and toPS converts them when the PostScript runs. The
    // caller supplies the operator in end, since the same pair can start a subpath or continue it.
    std::fprintf(f, "%f %f toPS %s", p.x, p.y, end);
}

}  // namespace

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The clamp keeps large values inside a
// 32-bit int, where the cast would otherwise be undefined.
int round_half_away(double v) {
    const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    return (int)std::clamp(r, -2e9, 2e9);
}

// Leaves kind as it is, so the caller has to set kind itself; set_clip_path does so right after,
// the reset right before.
void PostscriptClipPath::clear() {
    points.clear();
    colours.clear();
    widths.clear();
    point_counts.clear();
    count = 0;
    radius = 0.0;
    centre = Point{};
}

// Turns text such as "8.5in" into points: 8.5 * 72 = 612. A number without a unit is already in
// points. Errors give 0.0, which set_page_size refuses; null counts as empty text and also gives
// 0.0.
double parse_dimension(const char* text) {
    std::string number = text ? text : "";
    double factor = 1.0;
    // A letter at the end means a unit, and units are two characters long. Text of one or two
    // characters would have no room left for a number.
    if (!number.empty() && std::isalpha((unsigned char)number.back())) {
        if (number.size() <= 2) {
            report_message("!Error in parsing dimension.");
            return 0.0;
        }
        const std::string unit = number.substr(number.size() - 2);
        if (strcasecmp(unit.c_str(), "mm") == 0)
            factor = 72.0 / 25.4;
        else if (strcasecmp(unit.c_str(), "in") == 0)
            factor = 72.0;
        else if (strcasecmp(unit.c_str(), "cm") == 0)
            factor = 72.0 / 2.54;
        else if (strcasecmp(unit.c_str(), "ft") == 0)
            factor = 864.0;
        else {
            report_message("!Unrecognized unit, choose from (mm in cm ft).");
            return 0.0;
        }
        number.resize(number.size() - 2);
    }
    // atof gives 0 for text that is no number and infinity for one that is too large; the second
    // is turned into 0 as well.
    const double v = std::atof(number.c_str());
    return std::isfinite(v) ? v * factor : 0.0;
}

// Appends one entry for each line that holds a name, a width and a height, and skips empty lines,
// lines starting with % and lines with fewer than three words. Further words are ignored. A size
// that cannot be parsed is still added, as 0, and is refused when someone selects it.
void read_page_size_text(const std::string& text, std::vector<PageSizeEntry>& out) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Lines are taken in pieces of at most 101 characters, as the file was always read.
        for (size_t at = 0; at < line.size() || at == 0; at += 101) {
            // Each way through the body ends in a break, so the first 101 characters of a line are
            // all that is read.
            const std::string piece = line.substr(at, 101);
            if (piece.empty() || piece[0] == '%') break;
            std::istringstream words(piece);
            PageSizeEntry e;
            if (!(words >> e.name >> e.width_text >> e.height_text)) break;
            e.width = parse_dimension(e.width_text.c_str());
            e.height = parse_dimension(e.height_text.c_str());
            if (prm::Debug)
                print_printf("Adding pagesize `%s' of dimensions %s x %s (%.1f PSpt x %.1f PSpt).\n",
                             e.name.c_str(), e.width_text.c_str(), e.height_text.c_str(), e.width, e.height);
            out.push_back(e);
            break;
        }
    }
}

// Sets the page and derives its square box. Values are checked before anything is stored, so on
// false the old page and box still belong together.
bool set_page_size(double width, double height) {
    if (width == 0.0 || height == 0.0 || !std::isfinite(width) || !std::isfinite(height)) {
        report_message("!neither width nor height may be zero");
        return false;
    }
    PostscriptOptions& o = ps_options;
    o.page_width = width;
    o.page_height = height;
    // The largest centred square with a margin of 36 points on the tighter sides. For 612 x 792
    // half is min(540, 720) / 2 = 270, and the box becomes 36 126 576 666.
    const double half = std::min(width - 72.0, height - 72.0) / 2.0;
    o.page_box[0] = round_half_away(width / 2 - half);
    o.page_box[1] = round_half_away(height / 2 - half);
    o.page_box[2] = round_half_away(width / 2 + half);
    o.page_box[3] = round_half_away(height / 2 + half);
    if (prm::Debug)
        print_printf("PostScript pagesize %.1f x %.1f,\nsquare bbox set to %d %d %d %d\n", width, height,
                     o.page_box[0], o.page_box[1], o.page_box[2], o.page_box[3]);
    return true;
}

// Accepts text with exactly one conversion of type f, e or g and ordinary characters around it.
// "%.2f" passes; "%d", "%*f", "%lf" and "%%" fail, because after flags, digits and precision the
// next character must be one of the three letters.
bool is_safe_number_format(const char* text) {
    int conversions = 0;
    for (const char* p = text; *p; p++) {
        if (*p != '%') continue;
        if (++conversions > 1) return false;
        // Steps through flags, width and precision and stops on the conversion letter, which the
        // outer loop then passes. The flag loop tests *p first because strchr also finds the
        // terminating zero. Text that ends early fails at the letter test, so p does not run past
        // the end.
        p++;
        while (*p && std::strchr("-+ #0", *p)) p++;
        // width and precision of at most two digits each: a number stays short
        for (int digits = 0; std::isdigit((unsigned char)*p); p++)
            if (++digits > 2) return false;
        if (*p == '.') {
            p++;
            for (int digits = 0; std::isdigit((unsigned char)*p); p++)
                if (++digits > 2) return false;
        }
        if (*p != 'f' && *p != 'e' && *p != 'g') return false;
    }
    return conversions == 1;
}

// Restores the starting values. The first call also names the patch and loads the page sizes;
// later calls clear the phantom instead and leave the patch name as the user set it.
void reset_postscript_options() {
    PostscriptOptions& o = ps_options;
    if (!options_made) {
        options_made = true;
        o.patchname = "Patch";
        read_page_size_file();
    } else {
        clear_phantom();
    }
    o.name_label = false;
    o.has_arrows = false;
    o.arrows.clear();
    set_format("%.2f");
    o.font = "/Helvetica";
    o.extension = ".eps";
    o.xxx = "c fc bd";
    o.bbox_mode = kBoxSquare;
    o.texture = "psout.pgm";
    const PostscriptOptions defaults;
    reset_tangle_holder_options(o);
    // The first entry of the file is the default page. If its size is refused, the current page
    // and name are kept.
    if (!page_sizes.empty()) {
        if (set_page_size(page_sizes[0].width, page_sizes[0].height)) o.page_name = page_sizes[0].name;
    } else {
        set_page_size(612.0, 792.0);
        o.page_name = "letter";
    }
    o.fancy_bits = kFancyKnot;
    o.fill_colour = defaults.fill_colour;
    o.eofill_colour = defaults.eofill_colour;
    o.circle_colour = defaults.circle_colour;
    o.bbox_colour = defaults.bbox_colour;
    o.obbox_colour = defaults.obbox_colour;
    o.circle_factor = o.circle_offset = 1.02;
    for (PostscriptClipPath& path : o.paths) {
        path.kind = kClipOff;
        path.clear();
    }
}

// Fills box with lower left and upper right corners in points around the centre cx, cy. With scale
// 10, ranges 20 x 30 and centre 306, 396, square gives 156 246 456 546 and smallest gives 206 246
// 406 546. Full page ignores the picture.
void compute_picture_bounding_box(double scale, double x_range, double y_range, double cx, double cy,
                                  double box[4]) {
    switch (ps_options.bbox_mode) {
        case kBoxSquare: {
            const double half = scale * std::max(x_range, y_range) / 2;
            box[0] = cx - half, box[1] = cy - half, box[2] = cx + half, box[3] = cy + half;
            break;
        }
        case kBoxFullpage:
            box[0] = 0, box[1] = 0, box[2] = ps_options.page_width, box[3] = ps_options.page_height;
            break;
        case kBoxSmallest:
            box[0] = cx - scale * x_range / 2, box[1] = cy - scale * y_range / 2;
            box[2] = cx + scale * x_range / 2, box[3] = cy + scale * y_range / 2;
            break;
        default: break;
    }
}

// Writes a clip path or the frame. A clip gathers its subpaths under one newpath and clips once at
// the end, without gsave, so it stays in force for what follows. The frame strokes each subpath by
// itself inside gsave and grestore, so its width and colour do not carry over.
void write_clip_path(FILE* f, int which) {
    const PostscriptClipPath& path = ps_options.paths[which];
    if (path.kind == kClipOff || path.count < 1) return;
    // Indexed by which, like closings below: both tables must keep the order of kClipIndex,
    // kFrameIndex and kEoclipIndex.
    static const char* const openings[] = {"\n\n%% clip begin\n\n\nnewpath\n\n",
                                           "\n\n%% frame begin\n\ngsave\n\n",
                                           "\n\n%% eoclip begin\n\n\nnewpath\n\n"};
    static const char* const closings[] = {"\nclip\n\n%% clip end\n\n", "grestore\n\n%% frame end\n\n",
                                           "\neoclip\n\n%% eoclip end\n\n"};
    std::fprintf(f, "%s", openings[which]);
    // Runs on through the flat point list and is not set back between subpaths, so each one starts
    // where the last ended.
    size_t at = 0;
    for (int s = 0; s < path.count; s++) {
        if (which == kFrameIndex) {
            const Point c = s < (int)path.colours.size() ? path.colours[s] : Point{};
            const double w = s < (int)path.widths.size() ? path.widths[s] : 0.0;
            std::fprintf(f, "%f psScale mul setlinewidth %f %f %f setrgbcolor\n\nnewpath\n", w, c.x, c.y,
                         c.z);
        }
        if (path.kind == kClipCircle) {
            // toPS converts the centre but not a length, so the radius is multiplied by psScale
            // separately before arc takes its five operands.
            std::fprintf(f, "%f %f toPS %f psScale mul 0 360 arc\n", path.centre.x, path.centre.y,
                         path.radius);
        } else {
            const int n = s < (int)path.point_counts.size() ? path.point_counts[s] : 0;
            for (int i = 0; i < n && at < path.points.size(); i++, at++)
                write_point_pair(f, path.points[at], i == 0 ? "moveto\n" : "lineto\n");
            std::fprintf(f, "closepath\n");
        }
        if (which == kFrameIndex) std::fprintf(f, "\nstroke\n\n");
    }
    std::fprintf(f, "%s", closings[which]);
}

// Writes the parts chosen in fancy_bits. PostScript paint covers what lies below it, so the order
// counts: box, then circle, then the filled knot outline.
void write_background(FILE* f) {
    const PostscriptOptions& o = ps_options;
    if (prm::pszinfo) std::fprintf(f, "\n%% Begin mergeinclude\n\n");
    std::fprintf(f, "\n\n%% Begin background\n\n");
    // Three corners of the bounding box; the formats below add the fourth and close the path. The
    // bbox_ names are resolved when the PostScript runs.
    static const char* const box_path =
        "newpath\nbbox_llx bbox_lly moveto\nbbox_urx bbox_lly lineto\nbbox_urx bbox_ury lineto\n";
    if (o.fancy_bits & kFancyBbox) {
        // A negative red value means the box is not filled. The outline below has the same switch
        // in its own colour, so either can be drawn alone.
        if (o.bbox_colour.x >= 0)
            std::fprintf(f,
                         "\ngsave 0 setlinewidth %f %f %f setrgbcolor\n%sbbox_llx bbox_ury "
                         "lineto\nclosepath\nfill\ngrestore\n\n",
                         o.bbox_colour.x, o.bbox_colour.y, o.bbox_colour.z, box_path);
        if (o.obbox_colour.x >= 0)
            std::fprintf(f,
                         "\ngsave %f setlinewidth %f %f %f setrgbcolor\n%sbbox_llx bbox_ury "
                         "lineto\nclosepath\nstroke\ngrestore\n\n",
                         2.0, o.obbox_colour.x, o.obbox_colour.y, o.obbox_colour.z, box_path);
    }
    if (o.fancy_bits & kFancyCircle) {
        std::fprintf(f, "\ngsave\n%f %f %f setrgbcolor\nnewpath\nPX_xcofm PX_ycofm toPS moveto\n",
                     o.circle_colour.x, o.circle_colour.y, o.circle_colour.z);
        // The radius is worked out by the PostScript itself as PX_linkrad * factor + offset and
        // then scaled, so the offset is in the knot's units, not in points.
        std::fprintf(
            f, "PX_xcofm PX_ycofm toPS PX_linkrad %f mul %f add psScale mul 0 360 arc fill\ngrestore\n\n",
            o.circle_factor, o.circle_offset);
    }
    const bool fill = o.fancy_bits & kFancyFill, eofill = o.fancy_bits & kFancyEofill;
    if (fill || eofill) {
        // All components share one path, so the fill rules see overlaps between components as well
        // as within one.
        std::fprintf(f, "\nnewpath\n\n");
        for (int c = 0; c < model::component_count; c++) {
            const Component& k = model::component_table[c];
            for (int b = k.first_bead; b <= k.last_bead; b++)
                write_point_pair(f, model::bead_positions[b], b == k.first_bead ? "moveto\n" : "lineto\n");
            if (k.closed) std::fprintf(f, "closepath\n\n");
        }
        // A '%' here turns its line into a PostScript comment. Filling uses up the path, so when
        // both fills are wanted gsave and grestore keep it for eofill. That one paints second, and
        // the fill colour stays visible only where the even-odd rule counts a region as outside.
        const char both = fill && eofill ? ' ' : '%';
        std::fprintf(f, "%c gsave\n%c %f %f %f setrgbcolor fill\n%c grestore\n", both, fill ? ' ' : '%',
                     o.fill_colour.x, o.fill_colour.y, o.fill_colour.z, both);
        std::fprintf(f, "%c %f %f %f setrgbcolor eofill\n", eofill ? ' ' : '%', o.eofill_colour.x,
                     o.eofill_colour.y, o.eofill_colour.z);
    }
    std::fprintf(f, "\n\n%% End background\n\n");
    if (prm::pszinfo) std::fprintf(f, "\n%% End mergeinclude\n\n");
}

void write_tangle_holder_fills(FILE* f) {
    const PostscriptOptions& o = ps_options;
    if (tangles::placed_tangle_frames.empty() || !o.tholder_fill_valid) return;
    // The operands are scale, x, y, red, green, blue. Colour and position are used up first, which
    // leaves the scale; "3 2 roll" then lifts the scaled radius above the two zeros so that arc
    // finds x, y, radius in order.
    std::fprintf(f,
                 "\n\n%% Tangle holders\n\n/tholderFill {\n  gsave\n  setrgbcolor\n  0 setlinewidth\n  toPS "
                 "translate\n  psScale mul 0 0 3 2 roll 0 360 arc closepath fill\n  grestore\n} def\n\n");
    for (size_t i = 0; i < tangles::placed_tangle_frames.size(); i++) {
        const PlacedTangleFrame& t = tangles::placed_tangle_frames[i];
        // Short lists repeat: with two colours the third holder gets the first one again. A holder
        // that is skipped still uses up its place.
        const Point& fc = o.tholder_fills[i % o.tholder_fills.size()];
        // Catches the red = 2 that set_tholders stores for a word that is no colour.
        if (fc.x > 1.1) continue;
        std::fprintf(f, "%f  %f %f  %f %f %f tholderFill\n",
                     t.scale * o.tholder_scales[i % o.tholder_scales.size()], t.centre.x, t.centre.y, fc.x,
                     fc.y, fc.z);
    }
    std::fprintf(f, "\n\n");
}

void write_tangle_holder_outlines(FILE* f) {
    const PostscriptOptions& o = ps_options;
    if (tangles::placed_tangle_frames.empty()) return;
    // The operands are used from the last backwards: dash, width, colour, position, scale. The
    // fprintf below must print them in the matching order. The dash is set only when it is above
    // 0, so 0 draws a solid circle.
    std::fprintf(
        f,
        "\n\n%% Tangle holders\n\n/tholder {\n  gsave\n  dup /tholderDash exch def\n  0 gt {[tholderDash "
        "psScale mul] 0 setdash} if\n  psScale mul setlinewidth\n  setrgbcolor\n  toPS translate\n  "
        "psScale mul 0 0 3 2 roll 0 360 arc closepath stroke\n  grestore\n} def\n\n");
    for (size_t i = 0; i < tangles::placed_tangle_frames.size(); i++) {
        const PlacedTangleFrame& t = tangles::placed_tangle_frames[i];
        const Point& c = o.tholder_colours[i % o.tholder_colours.size()];
        std::fprintf(f, "%f  %f %f  %f %f %f  %f %f tholder\n",
                     t.scale * o.tholder_scales[i % o.tholder_scales.size()], t.centre.x, t.centre.y, c.x,
                     c.y, c.z, o.tholder_widths[i % o.tholder_widths.size()],
                     o.tholder_dashes[i % o.tholder_dashes.size()]);
    }
    std::fprintf(f, "\n\n");
}

// Makes text fit between the parentheses of a PostScript string. Parentheses and backslashes get a
// backslash, and control bytes become octal, a newline "\012". Three digits are written each time
// so that a digit following in the text is not read as part of the code. Bytes from 128 up pass
// unchanged, and null gives an empty string.
std::string escape_postscript_string(const char* text) {
    std::string out;
    for (const unsigned char* p = (const unsigned char*)text; p && *p; p++) {
        if (*p == '\\' || *p == '(' || *p == ')') {
            out += '\\';
            out += (char)*p;
        } else if (*p < 32 || *p == 127) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", *p);
            out += octal;
        } else {
            out += (char)*p;
        }
    }
    return out;
}

// Tells whether the text can be printed as a single PostScript name. Blanks and the listed
// delimiters would end the name early, and the rest of the text would be run as PostScript. With
// slash set, one leading '/' is required and at least one character must follow it.
bool is_postscript_name(const char* text, bool slash) {
    if (!text) return false;
    const char* p = text;
    if (slash && *p++ != '/') return false;
    if (!*p) return false;
    for (; *p; p++) {
        const unsigned char c = (unsigned char)*p;
        if (c <= 32 || c >= 127 || std::strchr("()<>[]{}/%", c)) return false;
    }
    return true;
}

void write_name_label(FILE* f, double llx, double lly, double urx) {
    if (!model::knot_name || !*model::knot_name) return;
    std::fprintf(f, "\ngsave 0 setgray\n%s findfont %f scalefont setfont\n", ps_options.font.c_str(),
                 prm::psfscale);
    // Starts at the middle of the box's lower edge, then moves left by half the text width and
    // down by one font size. With edges 100 and 500 and a text 60 wide it begins at 270. The
    // string is duplicated because stringwidth uses up one copy and show needs the other.
    std::fprintf(f, "%f %f moveto (%s) dup\nstringwidth pop -2 div %f -1 mul rmoveto show\n", (llx + urx) / 2,
                 lly, escape_postscript_string(model::knot_name).c_str(), prm::psfscale);
    std::fprintf(f, "grestore\n\n");
}

COMMAND_HANDLER(psoption_command) {
    PostscriptOptions& o = ps_options;
    if (nargs < 1) {
        list_options();
        return;
    }
    // The case numbers below are positions in this list, so a new word belongs at the end or the
    // cases and the takes_value range must be renumbered.
    const int option =
        match_option(words[1], {"pagesize", "name", "clip", "eoclip", "frame", "fancy", "format", "font",
                                "extension", "arrows", "xxx", "texture", "phantom", "bbox", "patchname",
                                "specials", "tholders", "scenery"});
    // clip to texture, and bbox, take a value
    const bool takes_value = (option >= 2 && option <= 11) || option == 13;
    if (takes_value && !args.require(2, "!needs an argument")) return;
    // Null when no value was given. The options covered by takes_value have passed the check
    // above; patchname tests for null itself.
    const char* value = nargs >= 2 ? words[2] : nullptr;
    switch (option) {
        case 0: set_page_size_command(words, nargs); return;
        case 1:
            o.name_label = !o.name_label;
            print_output_text(o.name_label ? "yes\n" : "no\n");
            return;
        case 2:
        case 3:
        case 4: set_clip_path(words, doubles, nargs); return;
        case 5: set_fancy(words, doubles, nargs); return;
        case 6: set_format(value); return;
        case 7:
            if (!is_postscript_name(value, true)) {
                report_formatted("!`%s' is not a PostScript font name such as /Helvetica", value);
                return;
            }
            o.font = value;
            return;
        case 8: o.extension = value; return;
        case 9:
            // The word "none" turns the arrows off and empties the text; other words are stored as
            // the arrows.
            o.has_arrows = !match_option_row(value, kNoneWord);
            o.arrows = o.has_arrows ? value : "";
            return;
        case 10: o.xxx = value; return;
        case 11: o.texture = value; return;
        case 12: set_phantom(words, doubles, kinds, nargs); return;
        case 13: {
            // The match index is stored directly as the mode, so the words must stay in the order
            // of the kBox values.
            const int mode = match_option(value, {"square", "fullpage", "smallest"});
            if (mode < 0) {
                report_formatted("!unrecognized option `%s', use one of: square fullpage smallest", value);
                return;
            }
            o.bbox_mode = mode;
            return;
        }
        case 14:
            if (value) {
                if (!is_postscript_name(value, false)) {
                    report_formatted("!`%s' is not a PostScript name", value);
                    return;
                }
                o.patchname = value;
            }
            print_printf("PostScript patchname set to `%s'\n", o.patchname.c_str());
            return;
        // Accepted without any effect or message, so these two words do not reach the unknown
        // option report.
        case 15:
        case 17: return;
        case 16: set_tholders(words, doubles, nargs); return;
        default:
            report_formatted(
                "!unknown option `%s', use one of:\n     phantom bbox pagesize name clip frame fancy "
                "format\n     "
                "font extension arrows patchname texture tholders",
                words[1]);
    }
}

namespace {
constexpr OptionRow<bool> kBrokenWord[] = {{"broken", true}};
}  // namespace

// Lets the style word ask for a broken surface: the old PostScript method then selects the broken
// drawing functions even when render::broken_drawing is off.
bool is_broken_style_word(const char* word) { return match_option_row(word, kBrokenWord).has_value(); }
