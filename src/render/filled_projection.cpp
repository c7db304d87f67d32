/*
 * Fills the shadow of the closed components on a plane facing the viewer, using one GLU
 * tessellator that is created on first need and kept between fills. draw_projection_fill flattens
 * the beads into the shared scratch vectors and hands them over as contours; GLU answers through
 * the fill_* callbacks, which pass the primitives to the observer and to OpenGL. The winding rule
 * is given to the tessellator only when it is created, so changing the rule means deleting it. The
 * `tess` command edits the settings and marks the picture dirty.
 */
#include "render/filled_projection.h"

#include <GL/glu.h>

#include <cstring>
#include <vector>

#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "render/colours.h"
#include "render/component_colours.h"
#include "render/materials.h"
#include "render/view.h"

using namespace render;

namespace render {
int tess_winding_rule = 0;
Point tess_offset{0, 0, -22};
Point tess_colour{0, 0, 0};
int tess_use_component_colours = 0;
std::deque<Point> tess_combine_vertices;
void (*fill_observer)(unsigned int primitive, const double* vertex) = nullptr;
}  // namespace render
// Remembered from fill_begin, because GLU does not tell the vertex callback which primitive it is
// in.
static GLenum fill_primitive = GL_TRIANGLES;

static GLUtesselator* tess_object = nullptr;
// With component colours: the colour of each bead's component, by bead, for this fill.
static std::vector<const double*> bead_fill_colours;

struct WindingRule {
    const char* name;
    GLenum glu_rule;
};
// The position in this table is the index stored in tess_winding_rule and typed after `tess`, so
// the order must not change.
static const WindingRule winding_rules[] = {
    {"odd", GLU_TESS_WINDING_ODD},
    {"non zero", GLU_TESS_WINDING_NONZERO},
    {"positive", GLU_TESS_WINDING_POSITIVE},
    {"negative", GLU_TESS_WINDING_NEGATIVE},
    {"abs >= 2", GLU_TESS_WINDING_ABS_GEQ_TWO},
};

static void delete_tessellator() {
    if (tess_object) gluDeleteTess(tess_object);
    // The null pointer makes tessellator() build a new object at the next fill and makes a second
    // delete harmless.
    tess_object = nullptr;
}

// ---------------------------------------------------------------------------
// Tessellator callbacks (GL work only with graphics)

static void GLAPIENTRY fill_begin(GLenum type) {
    fill_primitive = type;
    if (fill_observer) fill_observer(type, nullptr);
    if (core::graphics_on) glBegin(type);
}

static void GLAPIENTRY fill_vertex(void* data) {
    const double* v = static_cast<const double*>(data);
    if (fill_observer) fill_observer(fill_primitive, v);
    if (!core::graphics_on) return;
    // a bead's vertex takes its component's colour; a crossing keeps the colour before it
    const Point* p = reinterpret_cast<const Point*>(v);
    // Vertex data is the address of a Point, either in the scratch vectors or in
    // tess_combine_vertices. An address inside the scratch array therefore marks a bead, and its
    // distance from the start is the bead's number.
    if (tess_use_component_colours && p >= model::bead_scratch_vectors &&
        p < model::bead_scratch_vectors + model::bead_count)
        glColor3dv(bead_fill_colours[(size_t)(p - model::bead_scratch_vectors)]);
    glVertex3dv(v);
}

static void GLAPIENTRY fill_end() {
    if (core::graphics_on) glEnd();
}

// A vertex where contours cross: stored for the rest of the fill and handed back.
static void GLAPIENTRY fill_combine(GLdouble coords[3], void* /*neighbours*/[4], GLfloat /*weights*/[4],
                                    void** out) {
    // GLU keeps the returned address and passes it to fill_vertex later, so the point has to
    // outlive this call. The address of x serves as that of three consecutive doubles.
    tess_combine_vertices.push_back(Point{coords[0], coords[1], coords[2]});
    *out = &tess_combine_vertices.back().x;
}

static GLUtesselator* tessellator() {
    if (tess_object) return tess_object;
    tess_object = gluNewTess();
    // Creation can fail; the pointer stays null, the fill is skipped and the next call tries
    // again.
    if (!tess_object) return nullptr;
    gluTessCallback(tess_object, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(fill_begin));
    gluTessCallback(tess_object, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(fill_vertex));
    gluTessCallback(tess_object, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(fill_end));
    gluTessCallback(tess_object, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(fill_combine));
    gluTessProperty(tess_object, GLU_TESS_WINDING_RULE, winding_rules[tess_winding_rule].glu_rule);
    return tess_object;
}

// ---------------------------------------------------------------------------
// The layer

static const double* tess_colour_rgb() { return &tess_colour.x; }

static bool any_bits(unsigned int bits) { return (knot_drawing_mode & bits) != 0; }

void draw_projection_fill() {
    GLUtesselator* t = tessellator();
    if (!t) return;
    if (core::graphics_on) {
        glPushMatrix();
        glTranslated(tess_offset.x, tess_offset.y, tess_offset.z);
        glDisable(GL_LIGHTING);
    }
    // Vertices of the last fill are dropped only now, when the tessellator no longer refers to
    // them.
    tess_combine_vertices.clear();
    // Colours are assigned here only if both halves hold. With knot_drawing_mode at 0x20000 alone
    // no tested bit is set, so they are; adding 0x1 prevents it unless scmode is 2.
    if ((prm::scmode == 2 || !any_bits(0x1 | 0x8 | 0x800000)) && (prm::ccmode == 2 || !any_bits(0x2 | 0x8)))
        auto_colour_components(1);
    // the view direction in model coordinates: the third row of the view rotation
    const Point n{view_rotation_matrix[2], view_rotation_matrix[6], view_rotation_matrix[10]};
    // Given explicitly so that GLU need not estimate it from the points. It also fixes which
    // turning sense counts as positive, on which the positive and negative rules depend.
    gluTessNormal(t, n.x, n.y, n.z);
    // Sized for all beads before the callbacks index it; the plain colour is a filler until each
    // closed component writes its own.
    if (tess_use_component_colours) bead_fill_colours.assign((size_t)model::bead_count, tess_colour_rgb());
    gluTessBeginPolygon(t, nullptr);
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        if (!k.closed) continue;
        if (tess_use_component_colours)
            for (int b = k.first_bead; b <= k.last_bead; b++) bead_fill_colours[(size_t)b] = k.rgb;
        // Sets a current colour before the tessellator's output, since a crossing vertex brings
        // none of its own.
        if (core::graphics_on) {
            if (tess_use_component_colours)
                glColor3d(k.rgb[0], k.rgb[1], k.rgb[2]);
            else
                glColor3d(tess_colour.x, tess_colour.y, tess_colour.z);
        }
        gluTessBeginContour(t);
        for (int b = k.first_bead; b <= k.last_bead; b++) {
            const Point& p = model::bead_positions[b];
            // The part of p along n is removed, which relies on n having unit length. With n = (0,
            // 0, 1), the bead (3, 4, 5) has along = 5 and becomes (3, 4, 0). The result must stay
            // in place until gluTessEndPolygon, because GLU is given its address as the vertex
            // data.
            Point& s = model::bead_scratch_vectors[b];
            const double along = point_dot(p, n);
            s = Point{p.x - n.x * along, p.y - n.y * along, p.z - n.z * along};
            gluTessVertex(t, &s.x, &s.x);
        }
        gluTessEndContour(t);
    }
    gluTessEndPolygon(t);
    if (core::graphics_on) {
        // Lighting is switched on without asking for its earlier state, so the layer expects to be
        // called with lighting on.
        glEnable(GL_LIGHTING);
        glPopMatrix();
    }
}

// ---------------------------------------------------------------------------
// Settings and `tess`

void set_tessellation_mode(int index) {
    if (index < 0 || index > 4) {
        report_message("bad value (should be from 0 to 4)");
        return;
    }
    // The rule is read only in tessellator(), so the old object has to go before the new rule can
    // take effect.
    delete_tessellator();
    tess_winding_rule = index;
    print_printf("tessellation mode set to `%s'\n", winding_rules[index].name);
    prm::dirty = 1;
}

void reset_tessellation_defaults() {
    tess_offset = Point{0, 0, -22};
    tess_winding_rule = 0;
    tess_colour = Point{0, 0, 0};
    tess_use_component_colours = 0;
    delete_tessellator();
    prm::dirty = 1;
}

// the options of `tess`: whole words, but colour (its six letters, then anything)
enum class TessWord { offset, rule, reset, colour };
constexpr OptionRow<TessWord> kTessWords[] = {
    {"offset", TessWord::offset, OptionMatch::exact},
    {"rule", TessWord::rule, OptionMatch::exact},
    {"reset", TessWord::reset, OptionMatch::exact},
    {"colour", TessWord::colour, OptionMatch::min_length, 6},
};

COMMAND_HANDLER(tess_command) {
    const char* option = nargs >= 1 ? words[1] : "";
    const std::optional<TessWord> choice = args.option(1, kTessWords);
    // A lone integer is short for `rule`: `tess 2` picks positive. The words count from 1, while
    // kinds, ints and doubles count from 0.
    if (nargs == 1 && kinds[0] == kKindInteger) {
        set_tessellation_mode(ints[0]);
    } else if (choice == TessWord::offset) {
        if (nargs == 1)
            print_printf("tess offset is %f %f %f\n", tess_offset.x, tess_offset.y, tess_offset.z);
        else if (nargs == 4)
            tess_offset = Point{doubles[1], doubles[2], doubles[3]};
        else if (nargs == 2)
            tess_offset = Point{0, 0, doubles[1]};
        // With one number only the depth is set: `tess offset -5` gives (0, 0, -5).
        prm::dirty = 1;
    } else if (choice == TessWord::rule) {
        set_tessellation_mode(ints[1]);
    } else if (choice == TessWord::reset) {
        reset_tessellation_defaults();
    } else if (choice == TessWord::colour) {
        if (nargs >= 2 && !std::strcmp(words[2], "last")) {
            tess_use_component_colours = 1;
        } else {
            // Parsed into a local first, so a bad colour leaves the old one and the
            // component-colour switch untouched.
            Point colour;
            if (nargs < 2 || !parse_colour_spec_to_point(words[2], &colour)) return;
            tess_colour = colour;
            tess_use_component_colours = 0;
        }
        prm::dirty = 1;
    } else {
        report_formatted("unknown option `%s'", option);
    }
}
