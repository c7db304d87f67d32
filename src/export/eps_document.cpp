/*
 * Writes an Encapsulated PostScript picture of the current link: header and comments, the
 * procedures for the chosen style, then one data line per fragment of the drawing. The fragments
 * come either from memory, in ps_state, or from a file of sorted raw lines, and both routes share
 * the code for definitions and for data lines. The data lines call procedures by name and leave
 * operands on the stack, so each definition and the line that uses it must agree on the style
 * number, the operand order and the component suffix. The style actually used can differ from
 * psmode and is handed back by the definitions step, which therefore has to run before the data is
 * written.
 */
#include "export/eps_document.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>

#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/system_info.h"
#include "export/postscript_options.h"
#include "io/link_info.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "model/segment.h"
#include "render/colours.h"
#include "render/knot_drawer.h"
#include "render/materials.h"

using namespace exports;

namespace {

// One grey byte per pixel, row after row. It is replaced only after a complete read, and otherwise
// stays in place from one picture to the next.
struct Texture {
    int width = 0, height = 0;
    std::vector<unsigned char> bytes;
} texture;

// The precision of the default form "%.Nf", or -1 for any other format.
int fixed_precision() {
    // Recognises "%.3f" as 3 and "%.10f" as 10. Other forms, such as "%8.3f" or a precision above
    // 17, give -1 and send append_point_pair to snprintf.
    const std::string& f = ps_options.point_format;
    if (f.size() < 4 || f[0] != '%' || f[1] != '.' || f.back() != 'f') return -1;
    int p = 0;
    for (size_t i = 2; i + 1 < f.size(); i++) {
        if (f[i] < '0' || f[i] > '9') return -1;
        p = p * 10 + (f[i] - '0');
    }
    return p <= 17 ? p : -1;
}

const char kHex[] = "0123456789abcdef";

void append_hex_byte(std::string& out, int v) {
    out += kHex[(v >> 4) & 15];
    out += kHex[v & 15];
}

}  // namespace

void show_removed_knot_numbering() {
    // The catalogue numbering of pictures was removed: it is shown, not written.
    if (!model::knot_name_label) return;
    print_output_text("\n");
    if (prm::nmsp != 0) print_printf("                %d\n", prm::nmsp);
    print_printf("Writing knot %3d\n", prm::nmnum);
    print_printf("                %d\n\n", prm::nmsb);
    report_message("!option has been removed");
}

// The file is opened once just to see whether it exists, because the copy's own result is not
// used. A missing prolog is reported and returned as false, which lets callers finish the document
// and still tell that it is incomplete.
bool copy_postscript_prolog(FILE* f, const char* name) {
    const std::string path = core::resource_folder + "/" + name;
    FILE* in = std::fopen(path.c_str(), "r");
    if (!in) {
        report_formatted("!can't find file %s", name);
        return false;
    }
    std::fclose(in);
    copy_text_file_to(core::resource_folder.c_str(), name, f);
    return true;
}

namespace {

bool copy_prolog(FILE* f, const char* name) { return copy_postscript_prolog(f, name); }

// S paints a quad as two triangles that share the edge between corners 1 and 3. The data line
// pushes corner 2 with its image, corner 0 with its image, then corners 1 and 3; S pops corner 3
// as c and corner 1 as b, and each call of triangle takes the next image and corner from the
// stack. Corner 0 is therefore painted first and corner 2 second.
void write_shaded_definitions(FILE* f, int mode, const char* label) {
    const bool has_label = label && *label;
    std::fprintf(f, "/S\n{   /yc exch def /xc exch def\n    /yb exch def /xb exch def\n    triangle\n");
    if (has_label)
        std::fprintf(f, "    PrintText\n    triangle\n     [0 -1 -1 0 1 1 ] concat PrintText\n");
    else
        std::fprintf(f, "    triangle\n");
    // The matrix maps the unit triangle onto the corner x y and the points b and c, so the image
    // can be painted as a unit square and clipped to half of it.
    std::fprintf(
        f,
        "} def\n\n/triangle\n{   /H exch def /y exch def /x exch def\n    gsave [ xb x sub yb y sub xc x "
        "sub yc y sub x y ] concat\n    newpath 0 0 moveto 1 0 lineto 0 1 lineto closepath clip\n");
    // Modes 0 and 5 carry one byte per sample; the other shaded modes carry three and need
    // colorimage.
    if (mode == 0 || mode == 5)
        std::fprintf(f, "    m n 8 [ m 0 0 n 0 0 ] H image ");
    else
        std::fprintf(f, "    m n 8 [ m 0 0 n 0 0 ] H false 3 colorimage ");
    if (!has_label) {
        std::fprintf(f, "grestore\n} def\n\n");
    } else {
        // With a label, triangle leaves its gsave open so that the text is printed in the
        // triangle's coordinates, and PrintText does the grestore. Moving either one unbalances
        // the graphics state.
        std::fprintf(f, "\n} def\n\n/Helvetica findfont [.4 0 0 .7 .1 .15] makefont setfont\n\n");
        std::fprintf(f, "/PrintText\n{0 0 moveto (%s) show grestore} def\n\n",
                     escape_postscript_string(label).c_str());
    }
    std::fprintf(f, "\n\n/m %d def\n/n %d def\n\n\n\n", prm::psM, prm::psN);
    // The data lines call S0, S1 and so on, so the look of one component can be changed by editing
    // a single definition.
    for (int c = 0; c < model::component_count; c++) std::fprintf(f, "/S%d {S} def\n", c);
    std::fprintf(f, "\n\n");
}

// The data line pushes corners 0, 1, 3 and 2, which are popped as a, b, c and d. The path a, b, d,
// c thus runs around the quad in corner order 0, 1, 2, 3.
void write_flat_definitions(FILE* f, int mode) {
    const char* patch = ps_options.patchname.c_str();
    std::fprintf(f, "\n\n/%s {\n    0 setlinewidth\n", patch);
    std::fprintf(
        f,
        "    /yd exch def   /xd exch def\n    /yc exch def   /xc exch def\n    /yb exch def   /xb exch "
        "def\n    /ya exch def   /xa exch def\n");
    if (mode == 2) std::fprintf(f, "    0 setgray\n");
    // The grey level lies on the stack below the eight coordinates, so setgray can follow only
    // after they have been popped.
    if (mode == 4) std::fprintf(f, "    setgray\n");
    if (mode == 1 || mode == 3) std::fprintf(f, "    1 setgray\n");
    std::fprintf(f, "    newpath\n");
    // The inner quad has its corners moved towards the centre: with hollow 0.5 they lie halfway.
    // It runs a, c, d, b, against the direction of the outer path, so the nonzero winding rule of
    // fill leaves it open as a hole.
    if (prm::pshollow != 0) {
        std::fprintf(
            f,
            "    /xcen xa xb xc xd add add add .25 mul def\n    /ycen ya yb yc yd add add add .25 mul def\n");
        for (const char* v : {"a", "b", "c", "d"})
            std::fprintf(f, "    /xx%s x%s hollow mul xcen ohollow mul add def\n", v, v);
        for (const char* v : {"a", "b", "c", "d"})
            std::fprintf(f, "    /yy%s y%s hollow mul ycen ohollow mul add def\n", v, v);
        std::fprintf(f,
                     "    xxa yya moveto\n    xxc yyc lineto\n    xxd yyd lineto\n    xxb yyb lineto\n    "
                     "closepath\n");
    }
    std::fprintf(
        f,
        "    xa ya moveto\n    xb yb lineto\n    xd yd lineto\n    xc yc lineto\n    closepath\n    fill\n");
    // A negative line width drops the outline. Mode 2 fills in black and so needs a white line;
    // the other styles get a black one.
    if (prm::pslinewidth >= 0) {
        std::fprintf(f, "%s    newpath\n    %f setlinewidth\n",
                     mode == 2 ? "    1 setgray\n" : "    0 setgray\n", prm::pslinewidth);
        // These two styles round the outline: each curve runs from one edge midpoint to the next
        // with both control points on the corner between them.
        if (mode == 3 || mode == 13) {
            std::fprintf(
                f,
                "    /xf {xa xb  add 2 div} def\n    /yf {ya yb  add 2 div} def\n    /xg {xb xd  add 2 div} "
                "def\n    /yg {yb yd  add 2 div} def\n    /xh {xc xd  add 2 div} def\n    /yh {yc yd  add 2 "
                "div} def\n    /xe {xa xc  add 2 div} def\n    /ye {ya yc  add 2 div} def\n");
            std::fprintf(
                f,
                "    xf yf moveto\n    xb yb xb yb xg yg curveto\n    xd yd xd yd xh yh curveto\n    xc yc "
                "xc yc xe ye curveto\n    xa ya xa ya xf yf curveto \n");
        } else {
            std::fprintf(
                f, "    xa ya moveto\n    xb yb lineto\n    xd yd lineto\n    xc yc lineto\n    closepath\n");
        }
        std::fprintf(f, "    stroke\n");
    }
    std::fprintf(f, "     } def\n\n");
}

void write_component_patch_list(FILE* f, int mode) {
    const char* patch = ps_options.patchname.c_str();
    std::fprintf(
        f,
        "%% The following are provided for convenience if you want to      \n%% customize the appearance of "
        "different components.\n\n");
    for (int c = 0; c < model::component_count; c++) {
        // Mode 13 puts the colour in the component's procedure, and so the shared patch procedure
        // sets none before filling. The wrapper's name is the patch name plus the component
        // number, exactly as the data lines write it.
        if (mode == 13) {
            const double* rgb = model::component_table[c].rgb;
            std::fprintf(f, "/%s%d {%.3f %.3f %.3f setrgbcolor %s} def\n", patch, c, rgb[0], rgb[1], rgb[2],
                         patch);
        } else {
            std::fprintf(f, "/%s%d {%s} def\n", patch, c, patch);
        }
    }
    std::fprintf(f, "\n\n");
}

// S takes corners 0, 1 and 3 as a, b and c and leaves the texture block for quad. The image is
// laid on the parallelogram spanned by the edges from a to b and from a to c; corner 2 is not
// passed, so a quad that is no parallelogram is covered approximately.
void write_texture_definitions(FILE* f) {
    std::fprintf(
        f,
        "/S\n{   /yc exch def /xc exch def\n    /yb exch def /xb exch def\n    /ya exch def /xa exch def\n "
        "   quad\n} def\n/quad\n{   /H exch def\n    gsave [ xb xa sub yb ya sub         xc xa sub yc ya sub "
        "xa ya ] concat\n    newpath 0 0 moveto 1 0 lineto           1 1 lineto 0 1 lineto closepath clip\n  "
        "  "
        "m n 8 [ m 0 0 n 0 0 ] H image grestore\n} def\n");
    std::fprintf(f, "\n\n/m %d def\n/n %d def\n\n\n\n", prm::psM, prm::psN);
    for (int c = 0; c < model::component_count; c++) std::fprintf(f, "/S%d {S} def\n", c);
    std::fprintf(f, "\n\n");
}

double component_radius(int c) {
    return render::per_component_radii ? model::component_table[c].cyl_rad : prm::sradius;
}

bool write_string_definitions(FILE* f, int mode) {
    const double scale = ps_state.scale;
    // In these modes thick is a number computed once from thin, and the components share the one
    // procedure P. The form further down makes thick a procedure, evaluated anew with whatever
    // thin is current.
    if (mode == 42 || mode == 43) {
        const bool ok = copy_prolog(f, "ps/stringto2.ps");
        std::fprintf(f, "/thin %f def\n/thick thin %f mul def\n", scale * prm::sradius / 2, prm::pserase);
        for (int c = 0; c < model::component_count; c++) std::fprintf(f, "/P%d {P} def\n", c);
        std::fprintf(f, "\n\n");
        if (mode == 43) std::fprintf(f, "\n\n/cthick 0 def\n/cthin  1 def\n\n");
        return ok;
    }
    const bool ok = copy_prolog(f, "ps/stringto.ps");
    std::fprintf(f, "/thin %f def\n/thick {thin %f mul} def\n", scale * prm::sradius / 2, prm::pserase);
    if (render::per_component_radii) {
        double lo = 1e300, hi = -1e300;
        for (int c = 0; c < model::component_count; c++)
            lo = std::min(lo, component_radius(c)), hi = std::max(hi, component_radius(c));
        // This second definition of thick replaces the first and varies the erasing factor
        // linearly with the radius: psterase for the thinnest component, pserase for the thickest.
        // With scale 2, radii 1 and 3, psterase 5 and pserase 3 the slope is -1, so a thin of 1
        // gets factor 5 and a thin of 3 gets factor 3. Equal radii are excluded because the slope
        // divides by their difference.
        if (prm::psterase >= 0 && lo != hi)
            std::fprintf(f, "/thick {thin %f sub %f mul %f add thin mul} def\n", lo * scale / 2,
                         (prm::pserase - prm::psterase) / ((hi - lo) * scale / 2), prm::psterase);
        // Each component sets its own thin before drawing, and thick follows because it is a
        // procedure.
        for (int c = 0; c < model::component_count; c++)
            std::fprintf(f, "/P%d {\n  /thin %f def\n  thinC%d stringto} def\n", c,
                         component_radius(c) * scale / 2, c);
    } else {
        for (int c = 0; c < model::component_count; c++)
            std::fprintf(f, "/P%d {thinC%d stringto} def\n", c, c);
    }
    std::fprintf(f, "\n\n");
    // thickC is black for modes 41 and 45 and white for the rest.
    std::fprintf(f, "%s",
                 mode == 41 || mode == 45 ? "/thickC {0 0 0 setrgbcolor} def\n\n\n"
                                          : "/thickC {1 1 1 setrgbcolor} def\n\n\n");
    // Calling thinC2 does not set a colour at once; it redefines thinC, which then holds component
    // 2's colour when stringto runs. Mode 41 uses white, modes 44 and 45 the component's colour,
    // mode 40 black.
    for (int c = 0; c < model::component_count; c++) {
        double r = 0, g = 0, b = 0;
        if (mode == 41) r = g = b = 1;
        if (mode == 44 || mode == 45)
            r = model::component_table[c].rgb[0], g = model::component_table[c].rgb[1],
            b = model::component_table[c].rgb[2];
        std::fprintf(f, "/thinC%d {/thinC {%f %f %f setrgbcolor} def} def\n", c, r, g, b);
    }
    std::fprintf(f, "\n\n");
    return ok;
}

// The style definitions; false when a prolog is missing.
bool write_style_definitions(FILE* f, int mode, const char* label) {
    // Each group here must match a branch of the data-line code. An unknown style is reported but
    // does not count as a missing prolog, so the result is still true.
    switch (mode) {
        case 0:
        case 5:
        case 10:
        case 11: write_shaded_definitions(f, mode, label); return true;
        case 30:
            if (read_pgm_texture()) {
                write_texture_definitions(f);
                return true;
            }
            // An unreadable texture turns the picture into flat style 1. Storing it in psmode is
            // how write_eps_definitions learns of the change, and the value stays 1 after the
            // picture is done.
            prm::psmode = 1;
            write_flat_definitions(f, 1);
            write_component_patch_list(f, 1);
            return true;
        case 1:
        case 2:
        case 3:
        case 4:
        case 13:
            write_flat_definitions(f, mode);
            write_component_patch_list(f, mode);
            return true;
        case 100: write_component_patch_list(f, mode); return true;
        case 40:
        case 41:
        case 42:
        case 43:
        case 44:
        case 45: return write_string_definitions(f, mode);
        default: report_message("!Unknown psmode."); return true;
    }
}

// Text is collected up to 1 MiB before it is written. Whoever fills the string has to write the
// remainder after the loop.
void flush_if_large(std::string& out, FILE* f) {
    if (out.size() < (1 << 20)) return;
    std::fwrite(out.data(), 1, out.size(), f);
    out.clear();
}

void append_line_end(std::string& out, double depth) {
    // With pszinfo the depth goes into a PostScript comment at the end of the line. That is why
    // the image blocks are then followed by a space instead of a line break: the fragment has to
    // stay on one line with its depth.
    if (prm::pszinfo) {
        char tail[64];
        std::snprintf(tail, sizeof tail, " %% Zpos %f\n", depth);
        out += tail;
    } else {
        out += '\n';
    }
}

// A negative component number marks an entry that is not a piece of the drawing, and its x and y
// arrays then hold mixed data. In a crossing, for instance, x[2] is the fifth operand and y[2] a
// number shown in the comment. The operand counts must match the definitions written earlier: five
// for crossing, two for ClusterMark. Unknown negative numbers add nothing.
bool append_marker(std::string& out, const PostscriptFragment& fr) {
    char line[256];
    switch (fr.component) {
        case -1: std::snprintf(line, sizeof line, "%% z=%.0f\n", fr.x[0]); break;
        case -2:
            std::snprintf(line, sizeof line, "%f %f toPS %f %f %.0f crossing  %% crossing %.0f\n", fr.x[0],
                          fr.y[0], fr.x[1], fr.y[1], fr.x[2], fr.y[2]);
            break;
        case -3:
            std::snprintf(line, sizeof line, "/SpinPlane%.0fx %f def\n/SpinPlane%.0fy %f def\n", fr.x[0],
                          fr.x[1], fr.x[0], fr.y[1]);
            break;
        case -4: std::snprintf(line, sizeof line, "%f %f ClusterMark\n", fr.x[0], fr.y[0]); break;
        default: line[0] = 0;
    }
    out += line;
    return true;
}

void append_texture_block(std::string& out, int polygon) {
    const int m = prm::psM, n = prm::psN, segs = prm::nsegments > 0 ? prm::nsegments : 1;
    // Polygons are numbered side by side around the tube, ring after ring. With 8 segments polygon
    // 19 is side 3 of ring 2, and with 4 x 4 samples it takes texture rows 8 to 11 and columns 12
    // to 15. The texture repeats when the tube needs more than it has.
    const int ring = polygon / segs, side = polygon % segs;
    out += "{<";
    if (m >= 1 && n >= 1 && texture.width > 0 && texture.height > 0)
        for (int row = ring * n; row < ring * n + n; row++)
            for (int col = side * m; col < side * m + m; col++)
                append_hex_byte(out, texture.bytes[(size_t)(std::abs(row) % texture.height) * texture.width +
                                                   std::abs(col) % texture.width]);
    out += ">}\n";
}

// The data line of one tube-style fragment (markers included) appended to out.
void append_patch_line(std::string& out, const PostscriptFragment& fr, int mode) {
    // Markers bring their own line end, so they must not reach append_line_end.
    if (fr.component < 0) {
        append_marker(out, fr);
        return;
    }
    const char* patch = ps_options.patchname.c_str();
    const bool space = prm::pszinfo;
    char word[64];
    const int k = fr.component;
    switch (mode) {
        case 0:
        case 5:
        case 10:
        case 11: {
            // Mode 11 colours by the angle around the tube. The others step by component: with
            // hstart 0.1 and hincr 0.3, component 2 gets hue 0.7. Modes 0 and 5 do not use it.
            const double hue = mode == 11 ? fr.tube_angle : k * prm::hincr + prm::hstart;
            auto image = [&](int a, int b, int c) {
                if (mode == 10 || mode == 11)
                    append_colour_patch_image(out, fr.shade[a], fr.shade[b], fr.shade[c], prm::psM, prm::psN,
                                              hue, space);
                else if (mode == 5)  // the pattern's entries are all 0: (0.01 x 0 + v) / 2
                    append_grey_patch_image(out, fr.shade[a] * 0.5, fr.shade[b] * 0.5, fr.shade[c] * 0.5,
                                            prm::psM, prm::psN, space);
                else
                    append_grey_patch_image(out, fr.shade[a], fr.shade[b], fr.shade[c], prm::psM, prm::psN,
                                            space);
            };
            // This order is the one S unpacks. Each image starts from the shade of its own corner
            // and runs towards corners 1 and 3, just as triangle maps its two axes.
            append_point_pair(out, fr.x[2], fr.y[2]);
            image(2, 1, 3);
            append_point_pair(out, fr.x[0], fr.y[0]);
            image(0, 1, 3);
            append_point_pair(out, fr.x[1], fr.y[1]);
            append_point_pair(out, fr.x[3], fr.y[3]);
            std::snprintf(word, sizeof word, "S%d", k);
            out += word;
            break;
        }
        case 30:
            append_texture_block(out, fr.polygon);
            append_point_pair(out, fr.x[0], fr.y[0]);
            append_point_pair(out, fr.x[1], fr.y[1]);
            append_point_pair(out, fr.x[3], fr.y[3]);
            std::snprintf(word, sizeof word, "S%d", k);
            out += word;
            break;
        case 1:
        case 2:
        case 3:
        case 4:
        case 13:
        case 100:
            // Mode 100 first pushes the area of the parallelogram on the two edges at corner 2,
            // from their cross product: edges (3, 0) and (0, 2) give 6. The mean shade follows,
            // then the points, so a prolog finds both numbers below the coordinates.
            if (mode == 100) {
                const double ax = fr.x[1] - fr.x[2], ay = fr.y[1] - fr.y[2];
                const double bx = fr.x[3] - fr.x[2], by = fr.y[3] - fr.y[2];
                std::snprintf(word, sizeof word, "%f ", std::fabs(ax * by - ay * bx));
                out += word;
            }
            if (mode == 4 || mode == 100) {
                std::snprintf(word, sizeof word, "%.2f ",
                              (fr.shade[0] + fr.shade[1] + fr.shade[2] + fr.shade[3]) / 4);
                out += word;
            }
            append_point_pair(out, fr.x[0], fr.y[0]);
            append_point_pair(out, fr.x[1], fr.y[1]);
            append_point_pair(out, fr.x[3], fr.y[3]);
            // Corner 3 goes before corner 2, as the flat patch procedure expects.
            append_point_pair(out, fr.x[2], fr.y[2]);
            std::snprintf(word, sizeof word, "%s%d", patch, k);
            out += word;
            break;
        default: break;
    }
    append_line_end(out, fr.depth);
}

void write_patch_fragments(FILE* f, int mode) {
    const PostscriptWriterState& s = ps_state;
    // With no quads the data section stays empty; even markers are not written then.
    if (s.quad_count == 0) {
        report_message("No patches to output.");
        return;
    }
    std::string out;
    out.reserve(1 << 21);
    const long total = (long)s.fragments.size();
    for (long i = 0; i < total; i++) {
        if (i % 102 == 0 && prm::verbose > 1) print_percentage((double)i, (double)total);
        append_patch_line(out, s.fragments[i], mode);
        flush_if_large(out, f);
    }
    std::fwrite(out.data(), 1, out.size(), f);
    print_output_text("- ");
}

// The data line of one curve piece (markers included). From the array the piece's
// points are the previous bead, the bead and the next bead, and its ends are built at
// the midpoints; a raw line carries the same three beads.
void append_curve_line(std::string& out, const PostscriptFragment& fr) {
    if (fr.component < 0) {
        append_marker(out, fr);
        return;
    }
    char word[32];
    // The piece is a cubic between the midpoints on either side of the middle bead, with control
    // points a fraction k of the way from midpoint to bead. For beads (0,0), (10,0), (10,10) and k
    // 0.5 the ends are (5,0) and (10,5), the controls (7.5,0) and (10,2.5). With k 0 the controls
    // fall on the ends and the piece is straight.
    const double k = prm::bezcpp, fudge = prm::psfudge;
    double m1x = (fr.x[0] + fr.x[1]) / 2, m1y = (fr.y[0] + fr.y[1]) / 2;
    double m2x = (fr.x[1] + fr.x[2]) / 2, m2y = (fr.y[1] + fr.y[2]) / 2;
    const double q1x = (1 - k) * m1x + k * fr.x[1], q1y = (1 - k) * m1y + k * fr.y[1];
    const double q2x = (1 - k) * m2x + k * fr.x[1], q2y = (1 - k) * m2y + k * fr.y[1];
    // The ends are pushed outwards, away from their control points, so that neighbouring pieces
    // overlap a little. In the example above a fudge of 0.1 moves the first end from x 5 to 4.75.
    // The controls must be computed before this, from the unmoved midpoints.
    m1x += fudge * (m1x - q1x), m1y += fudge * (m1y - q1y);
    m2x += fudge * (m2x - q2x), m2y += fudge * (m2y - q2y);
    append_point_pair(out, m1x, m1y);
    append_point_pair(out, q1x, q1y);
    append_point_pair(out, q2x, q2y);
    // Pieces of another kind leave out the end point, so the line carries six numbers instead of
    // eight.
    if (fr.piece_kind == 1) append_point_pair(out, m2x, m2y);
    std::snprintf(word, sizeof word, "P%d", fr.component);
    out += word;
    append_line_end(out, fr.depth);
}

void write_curve_fragments(FILE* f) {
    std::string out;
    for (const PostscriptFragment& fr : ps_state.fragments) {
        append_curve_line(out, fr);
        flush_if_large(out, f);
    }
    std::fwrite(out.data(), 1, out.size(), f);
    print_output_text("- ");
}

// The data lines from a file of sorted raw lines.
void write_fragments_from_raw(FILE* f, FILE* raw, int mode) {
    // The range of the curve styles must be the same as in write_eps_document. The quad count says
    // nothing about curves, so the test for an empty picture applies to patches alone.
    const bool curves = mode >= 40 && mode <= 60;
    if (!curves && ps_state.quad_count == 0) {
        report_message("no patches to output");
        return;
    }
    std::string out, line;
    out.reserve(1 << 21);
    char buffer[4096];
    PostscriptFragment fr;
    // Lines are converted in file order, and since later PostScript painting covers earlier
    // painting, the file must already be sorted from back to front.
    while (std::fgets(buffer, sizeof buffer, raw)) {
        line = buffer;
        // a line longer than the buffer is read whole
        while (!line.empty() && line.back() != '\n' && std::fgets(buffer, sizeof buffer, raw)) line += buffer;
        // A line that cannot be read as a fragment is skipped without a message.
        if (!read_raw_fragment_line(line.c_str(), mode, fr)) continue;
        if (curves)
            append_curve_line(out, fr);
        else
            append_patch_line(out, fr, mode);
        flush_if_large(out, f);
    }
    std::fwrite(out.data(), 1, out.size(), f);
    print_output_text("- ");
}

std::string utc_date_text() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    // The broken-down time counts years from 1900 and months from 0, hence the two corrections
    // below.
    gmtime_r(&now, &t);
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d UTC", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

}  // namespace

// Both routes put a space after each number, so that the next operand or procedure name can be
// appended directly.
void append_point_pair(std::string& out, double x, double y) {
    const int precision = fixed_precision();
    if (precision >= 0) {
        char buffer[128];
        for (double v : {x, y}) {
            // to_chars ignores the locale, so the decimal separator is a point as PostScript
            // needs. A number that does not fit the buffer, such as 1e200 with its 201 digits, is
            // written as 0 to keep the operand count right.
            auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, precision);
            if (r.ec == std::errc()) {
                out.append(buffer, r.ptr);
            } else {
                out += "0";
            }
            out += ' ';
        }
        return;
    }
    // The format passed is_safe_number_format when psoption stored it: one conversion
    // of a double.
    char buffer[256];
    const char* format = ps_options.point_format.c_str();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(buffer, sizeof buffer, format, x);
    out += buffer;
    out += ' ';
    std::snprintf(buffer, sizeof buffer, format, y);
#pragma GCC diagnostic pop
    out += buffer;
    out += ' ';
}

// The shade is a at the origin, b at the end of the m axis and c at the end of the n axis, sampled
// at the centres of the cells. With m 2, a and c 0 and b 1 the columns are 0.25 and 0.75, written
// as 3f and bd. The corner opposite a lies outside the clipped triangle, so its extrapolated value
// is not seen.
void append_grey_patch_image(std::string& out, double a, double b, double c, int m, int n, bool space_after) {
    out += "{<";
    for (int i = 1; i <= n; i++)
        for (int j = 1; j <= m; j++) {
            const double v =
                a + ((2.0 * j - 1) / (2.0 * m)) * (b - a) + ((2.0 * i - 1) / (2.0 * n)) * (c - a);
            // A shade of 1 becomes 253. The mask wraps instead of clamping, so a shade of 1.02
            // would turn into the nearly black byte 2.
            append_hex_byte(out, (int)(v * 253) & 255);
        }
    out += ">}";
    out += space_after ? ' ' : '\n';
}

void append_colour_patch_image(std::string& out, double a, double b, double c, int m, int n, double hue,
                               bool space_after) {
    out += "{<";
    for (int i = 1; i <= n; i++)
        for (int j = 1; j <= m; j++) {
            // The interpolated shade serves as the brightness, while hue and saturation stay
            // constant over the patch. Each sample becomes three bytes, in the order the
            // colorimage call in the definitions reads them.
            const double v =
                a + ((2.0 * j - 1) / (2.0 * m)) * (b - a) + ((2.0 * i - 1) / (2.0 * n)) * (c - a);
            double r = 0, g = 0, bl = 0;
            hsv_to_rgb(&r, &g, &bl, hue, prm::saturation, v);
            append_hex_byte(out, (int)(r * 253) & 255);
            append_hex_byte(out, (int)(g * 253) & 255);
            append_hex_byte(out, (int)(bl * 253) & 255);
        }
    out += ">}";
    out += space_after ? ' ' : '\n';
}

bool read_pgm_texture() {
    FILE* in = nullptr;
    if (!open_regular_file_on_path_quietly(ps_options.texture.c_str(), "rb", kImageFileSizeLimit, &in)) {
        report_message("!Can't open texture file.");
        return false;
    }
    char line[302];
    bool ok = std::fgets(line, 30, in) && std::strncmp(line, "P5", 2) == 0;
    // Blank lines and lines starting with # are passed over between the header fields.
    auto next_line = [&]() {
        while (std::fgets(line, sizeof line, in))
            if (line[0] != '\n' && line[0] != '#') return true;
        return false;
    };
    int width = 0, height = 0, maxval = 0;
    // Width and height must stand on one line. The product is formed as a long and limited to 2^28
    // pixels before anything is allocated.
    if (ok)
        ok = next_line() && std::sscanf(line, "%d%d", &width, &height) == 2 && width > 0 && height > 0 &&
             (long)width * height <= (1L << 28);
    if (ok) ok = next_line() && std::sscanf(line, "%d", &maxval) == 1;
    if (!ok) {
        std::fclose(in);
        report_formatted("!File `%s' not a raw PGM file.", ps_options.texture.c_str());
        return false;
    }
    print_printf("Reading PGM file %d rows by %d cols (%d pixels).\n", height, width, width * height);
    // The pixels go into a local buffer that is swapped in only once the full number has arrived;
    // a short file leaves the previous texture as it was.
    std::vector<unsigned char> bytes((size_t)width * height);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    if (got != bytes.size()) {
        report_formatted("!File `%s' not a raw PGM file.", ps_options.texture.c_str());
        return false;
    }
    texture.width = width, texture.height = height, texture.bytes.swap(bytes);
    return true;
}

// The box here is in whole points, as the header comment requires; write_eps_document adds the
// exact values as definitions later on.
void write_eps_header(FILE* f, const char* title, int llx, int lly, int urx, int ury) {
    std::fprintf(f, "%%!PS-Adobe-2.0 EPSF-2.0\n%%%%Title: %s\n%%%%Creator: Plexorum\n", title);
    std::fprintf(f, "%%%%CreationDate: %s\n", utc_date_text().c_str());
    std::fprintf(f, "%%%%BoundingBox: %d %d %d %d\n%%%%Pages: 1\n%%%%EndComments\n\n", llx, lly, urx, ury);
}

void write_coordinate_conversion(FILE* f) {
    const PostscriptWriterState& s = ps_state;
    // The picture maps x to (x - x0) x scale + xoff, and the constant part is gathered here: with
    // scale 10, x0 -5 and xoff 30 it is 80, so x -5 lands at 30.
    const double xo = s.xoff - s.x0 * s.scale, yo = s.yoff - s.y0 * s.scale;
    std::fprintf(f, "\n%% Conversion from Plexorum to PostScript coords:\n");
    std::fprintf(f, "%%    x_ps = %f * x_px + (%f)\n%%    y_ps = %f * y_px + (%f)\n", s.scale, xo, s.scale,
                 yo);
    std::fprintf(f, "\n/psScale %f def\n/psXoff %f def\n/psYoff %f def\n\n", s.scale, xo, yo);
    // toPS takes x and y and leaves them converted in the same order; the first exch brings x to
    // the top, the second puts y back there.
    std::fprintf(f, "/toPS {psScale mul psYoff add exch psScale mul psXoff add exch} def\n\n");
}

// Writes everything up to the style procedures. The result is false when a prolog was missing,
// though the rest is still written. Callers must use mode_out for the data lines, not psmode: a
// psmode of 100 or more becomes 100, and a failed texture turns 30 into 1.
bool write_eps_definitions(FILE* f, const char* name, const char* style, const char* label, int& mode_out,
                           int& idea_out) {
    const PostscriptWriterState& s = ps_state;
    bool complete = true;
    const char* slash = std::strrchr(name, '/');
    write_eps_header(f, slash ? slash + 1 : name, round_half_away(s.box[0]), round_half_away(s.box[1]),
                     round_half_away(s.box[2]), round_half_away(s.box[3]));
    std::fprintf(f, "%% Filename: %s\n", name);
    std::fprintf(f, "%% Generated on %s\n%% Plexorum %.3f (build %d%s %s).\n\n",
                 core::host_name ? core::host_name : "", core::program_version, core::build_number,
                 core::build_suffix ? core::build_suffix : "", architecture_name());
    if (model::knot_name && *model::knot_name) {
        // a comment line: a line break in the name must not end it
        std::string one_line = model::knot_name;
        for (char& c : one_line)
            if (c == '\n' || c == '\r') c = ' ';
        std::fprintf(f, "%% %s\n", one_line.c_str());
    }
    int mode = prm::psmode;
    std::fprintf(f, "%% psmode = %d\n%% ncurve = %d; nsegments = %d\n", mode, prm::ncurve, prm::nsegments);
    if (is_broken_style_word(style)) std::fprintf(f, "%% broff = %f\n", prm::broff);
    if (prm::vcn != 0)
        std::fprintf(f, "%% vcyl-n = %d, vcyl-phi = %f, vcyl-A = %f\n", prm::vcn, prm::vcphi, prm::vcA);
    if (render::knot_drawing_mode & kDrawSmoothTubes) std::fprintf(f, "%% sradius = %f\n\n", prm::sradius);
    if (render::knot_drawing_mode & kDrawPlainCylinders) std::fprintf(f, "%% cradius = %f\n\n", prm::cradius);
    if (render::knot_drawing_mode & kDrawBeads) std::fprintf(f, "%% bradius = %f\n\n", prm::bradius);
    double cx = 0, cy = 0, radius = 0;
    // The "%" prefix keeps the information lines inside PostScript comments. The call also fills
    // in the centre and radius, which are written as definitions further down.
    info_command_worker("long", f, "%", &cx, &cy, &radius);
    // From 20 components on, the list of single twists gives way to the one general angle.
    if (prm::itw && model::component_count < 20) {
        for (int c = 0; c < model::component_count; c++)
            std::fprintf(f, "%% Component: %d  twist is  %f\n", c, model::component_table[c].twist);
    } else {
        std::fprintf(f, "%% twisting angle is %f\n", prm::twist);
    }
    if (mode == 10)
        std::fprintf(f, "\n%% hstart = %f, hincr = %f, saturation = %f\n", prm::hstart, prm::hincr,
                     prm::saturation);
    if (prm::iteration != 0) std::fprintf(f, "\n%% Iteration count = %d.\n", prm::iteration);
    // The matching end line is written by both callers, after their own definitions and under the
    // same condition.
    if (prm::pszinfo) std::fprintf(f, "\n%% Begin mergeinclude\n\n");
    std::fprintf(f, "%% Begin definitions\n\n");
    std::fprintf(f, "%% Page size: %s  %.0f x %.0f (in PostScript points)\n\n", ps_options.page_name.c_str(),
                 ps_options.page_width, ps_options.page_height);
    int idea = 0;
    if (mode >= 100) {
        // A psmode of 103 selects idea 3 and copies the prolog ps/idea3, which has to define the
        // patch procedure, since mode 100 gets nothing but the per-component wrappers.
        idea = mode - 100;
        char file_name[64];
        std::snprintf(file_name, sizeof file_name, "ps%cidea%d", '/', idea);
        if (!copy_prolog(f, file_name)) complete = false;
        print_printf("\nUsing alternate rendering idea #%d.\n", idea);
        mode = 100;
    }
    // These two names are used by the hollow patch procedure, which is written under the same
    // condition.
    if (prm::pshollow != 0) std::fprintf(f, "\n\n/hollow %f def /ohollow 1 hollow sub def\n", prm::pshollow);
    std::fprintf(f, "\n/PX_xcofm %f def /PX_ycofm %f def /PX_linkrad %f def\n\n", cx, cy, radius);
    if (!write_style_definitions(f, mode, label)) complete = false;
    if (mode == 30 && prm::psmode == 1) mode = 1;  // the texture could not be read
    mode_out = mode;
    idea_out = idea;
    return complete;
}

// What is written later covers what came before: background, tangle holder fills, the link, the
// name label, the holder outlines and finally the frame. The result is false when a prolog was
// missing, even though the document was finished.
bool write_eps_document(FILE* f, const char* name, const char* style, const char* label) {
    const PostscriptWriterState& s = ps_state;
    int mode = 0, idea = 0;
    bool complete = write_eps_definitions(f, name, style, label, mode, idea);
    std::fprintf(
        f,
        "\n%% High resolution bounding box:\n/bbox_llx %f def /bbox_lly %f def /bbox_urx %f def /bbox_ury "
        "%f def\n\n",
        s.box[0], s.box[1], s.box[2], s.box[3]);
    write_coordinate_conversion(f);
    std::fprintf(f, "%% new method\n");
    if (prm::psxing == 2) {
        if (!copy_prolog(f, "ps/mark-conway-L.pro")) complete = false;
    } else if (prm::psxing == 1) {
        // The crossing markers call this procedure with five operands. The default definition just
        // drops them, so nothing is drawn until a user edits it.
        std::fprintf(
            f,
            "%% Change the following definition if you want to draw the crossings.\n\n/crossing {pop pop pop "
            "pop pop} def\n\n");
    }
    std::fprintf(f, "%% End definitions\n\n");
    if (prm::pszinfo) std::fprintf(f, "\n%% End mergeinclude\n\n");
    std::fprintf(f, "\n\ngsave\n\n%% Begin data\n\n");
    // The clip paths come after the gsave above, so the grestore at the end removes them again.
    write_clip_path(f, kClipIndex);
    write_clip_path(f, kEoclipIndex);
    // The background is left out when the link is the one thing asked for; the test further down
    // merely asks whether the link is among the things wanted.
    if (ps_options.fancy_bits != kFancyKnot) write_background(f);
    if (ps_options.tholders_on) write_tangle_holder_fills(f);
    if (ps_options.fancy_bits & kFancyKnot) {
        if (mode >= 40 && mode <= 60)
            write_curve_fragments(f);
        else
            write_patch_fragments(f, mode);
    }
    if (ps_options.name_label) write_name_label(f, s.box[0], s.box[1], s.box[2]);
    if (ps_options.tholders_on) write_tangle_holder_outlines(f);
    write_clip_path(f, kFrameIndex);
    std::fprintf(f, "%% End data\n");
    // With badEPSF the showpage is kept as a comment. The text is an argument, not a format, so
    // both percent signs appear in the file.
    std::fprintf(f, "%s", prm::badEPSF ? "\n%% showpage\n\n" : "\nshowpage\n\n");
    std::fprintf(f, "\ngrestore\n\n");
    print_output_text("Done.\n");
    if (idea) prm::psmode = 100 + idea;
    return complete;
}

// The same definitions as write_eps_document, but the fragments come from the sorted raw file, and
// clip paths, background, tangle holders, name label and frame are not drawn.
bool write_old_method_document(FILE* f, FILE* sorted, const char* name, const char* style,
                               const char* label) {
    int mode = 0, idea = 0;
    const bool complete = write_eps_definitions(f, name, style, label, mode, idea);
    if (mode == 30 && prm::psmode == 1) mode = 1;  // the texture could not be read
    write_coordinate_conversion(f);
    // Any non-zero psxing gets the empty crossing procedure here; the Conway marks of value 2
    // belong to write_eps_document.
    if (prm::psxing)
        std::fprintf(
            f,
            "%% Change the following definition if you want to draw the       crossings.\n\n/crossing "
            "{pop pop pop pop pop} def\n\n");
    // ClusterMark drops the two coordinates that a cluster marker pushes, so clusters stay
    // invisible until the definition is edited.
    if (prm::psclusters)
        std::fprintf(f,
                     "%% Change the following definition if you want to draw the       clusters.\n\n      "
                     "/ClusterMark {pop pop} def\n/ClusterRadius %f def\n\n",
                     prm::cluster_radius);
    show_removed_knot_numbering();
    std::fprintf(f, "%% End definitions\n\n");
    if (prm::pszinfo) std::fprintf(f, "\n%% End mergeinclude\n\n");
    std::fprintf(f, "\n\ngsave\n\n%% Begin data\n\n");
    write_fragments_from_raw(f, sorted, mode);
    std::fprintf(f, "%% End data\n\n");
    std::fprintf(f, "%s", prm::badEPSF ? "\n\n% showpage\n\n" : "\n\nshowpage\n\n");
    std::fprintf(f, "\n\ngrestore\n\n");
    print_output_text("Done.\n");
    if (idea) prm::psmode = 100 + idea;
    return complete;
}
