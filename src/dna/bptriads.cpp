/*
 * Fills, moves and draws the base-pair frames of the beads and keeps the component texts in step
 * with the base kinds. Assigning or randomizing sets the kinds in bp_triad, from which the texts
 * in atgc are then rebuilt. The world and transport functions change only the frames u, v, w and
 * leave the kinds alone. Those two do not size the array themselves, so it has to be allocated
 * beforehand. Drawing reads the frames, the bead positions and, in fancy mode, the base models.
 */
#include "dna/bptriads.h"

#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "dna/base_models.h"
#include "dna/base_pairs.h"
#include "dna/dna.h"
#include "model/bead_store.h"
#include "render/primitives.h"

using namespace dna;

namespace dna {
Point bp_box_dimensions{0.9, 0.4, 0.1};
// reset_bptriad_display repeats this value; change both together.
double bp_triad_scale = 5.0 / 17.0;
int bp_fancy_drawing = 0;
int bp_atom_shape = 0;
int bp_voice = 0;
std::vector<AtomRecord> bp_atoms;
}  // namespace dna

namespace {

// The place of a letter here is its base kind, which is stored in the triads and also picks the
// model in bp_bases.
constexpr char kLetters[] = "ATGC";

// 0..3 for a letter of "ATGC" in either case or a digit 0..3, else -1.
int base_kind_of(char c) {
    // Digits name the kind directly, so '2', 'G' and 'g' all give 2.
    if (c >= '0' && c <= '3') return c - '0';
    for (int k = 0; k < 4; k++)
        if (c == kLetters[k] || c == kLetters[k] + ('a' - 'A')) return k;
    return -1;
}

// Each component's text from the kinds of its beads, printed for components of fewer
// than 200 beads.
void write_component_texts() {
    for (int c = 0; c < model::component_count && c < static_cast<int>(atgc.size()); c++) {
        const Component& k = model::component_table[c];
        std::string text;
        // The mask keeps the index within the four letters. bp_triad is read without a bounds
        // check, so callers run ensure_triad_array first.
        for (int b = k.first_bead; b <= k.last_bead; b++) text += kLetters[bp_triad[b].base_kind & 3];
        atgc[c] = text;
        if (k.last_bead - k.first_bead + 1 < 200) print_printf("#%d: %s\n", c, text.c_str());
    }
    atgc_kounter = std::min(model::component_count, static_cast<int>(atgc.size()));
    prm::dirty = 1;
}

int next_bead_index(int b) { return model::bead_next[b]; }
int prev_bead_index(int b) { return model::bead_prev[b]; }

Point unit_difference(const Point& to, const Point& from) {
    Point d;
    point_subtract(d, to, from);
    point_unit(d, d);
    return d;
}

// The corners of each face run counterclockwise seen from outside, in agreement with its normal;
// keep that order when editing a face.
void draw_box() {
    const double x = 2 * bp_box_dimensions.x, y = 2 * bp_box_dimensions.y, z = 2 * bp_box_dimensions.z;
    glBegin(GL_QUADS);
    glNormal3d(0, 0, 1);
    glVertex3d(-x, -y, z), glVertex3d(x, -y, z), glVertex3d(x, y, z), glVertex3d(-x, y, z);
    glNormal3d(0, 0, -1);
    glVertex3d(-x, -y, -z), glVertex3d(-x, y, -z), glVertex3d(x, y, -z), glVertex3d(x, -y, -z);
    glNormal3d(1, 0, 0);
    glVertex3d(x, -y, -z), glVertex3d(x, y, -z), glVertex3d(x, y, z), glVertex3d(x, -y, z);
    glNormal3d(-1, 0, 0);
    glVertex3d(-x, -y, -z), glVertex3d(-x, -y, z), glVertex3d(-x, y, z), glVertex3d(-x, y, -z);
    glNormal3d(0, 1, 0);
    glVertex3d(-x, y, -z), glVertex3d(-x, y, z), glVertex3d(x, y, z), glVertex3d(x, y, -z);
    glNormal3d(0, -1, 0);
    glVertex3d(-x, -y, -z), glVertex3d(x, -y, -z), glVertex3d(x, -y, z), glVertex3d(-x, -y, z);
    glEnd();
}

void draw_axes() {
    // With lighting off the lines show their plain colours: red for u, green for v, blue for w
    // under the matrix of draw_bptriads. Lighting is on afterwards, whatever it was before.
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
    glColor3d(1, 0, 0);
    glVertex3d(0, 0, 0), glVertex3d(1, 0, 0);
    glColor3d(0, 1, 0);
    glVertex3d(0, 0, 0), glVertex3d(0, 1, 0);
    glColor3d(0, 0, 1);
    glVertex3d(0, 0, 0), glVertex3d(0, 0, 1);
    glEnd();
    glEnable(GL_LIGHTING);
}

}  // namespace

void reset_bptriad_display() {
    bp_atom_shape = 0;
    bp_triad_scale = 5.0 / 17.0;
}

bool assign_base_sequence(const std::string& word) {
    if (word.empty()) {
        report_message("!specify a word");
        return false;
    }
    // The whole word is checked before anything is stored, so a bad letter leaves the old sequence
    // intact.
    for (char c : word)
        if (base_kind_of(c) < 0) {
            report_printf("!bad base letter `%c'", c);
            return false;
        }
    ensure_triad_array();
    ensure_atgc_table();
    // The word repeats along the bead index and does not restart at a component. "AT" over beads 0
    // to 4 gives kinds 0, 1, 0, 1, 0; if the first component holds beads 0 to 2, the texts are
    // "ATA" and "TA".
    for (int b = 0; b < model::bead_count && b < static_cast<int>(bp_triad.size()); b++)
        bp_triad[b].base_kind = base_kind_of(word[static_cast<size_t>(b) % word.size()]);
    triad_kounter = std::min(model::bead_count, static_cast<int>(bp_triad.size()));
    write_component_texts();
    return true;
}

void randomize_base_pairs() {
    // Sizing comes first, since a change of capacity replaces the array and would wipe values
    // written earlier.
    ensure_triad_array();
    ensure_atgc_table();
    const int n = std::min(model::bead_count, static_cast<int>(bp_triad.size()));
    for (int b = 0; b < n; b++) {
        bp_triad[b].base_kind = random_integer(0, 4);
        random_orthonormal_triad(bp_triad[b].u, bp_triad[b].v, bp_triad[b].w);
    }
    triad_kounter = n;
    write_component_texts();
}

void set_world_triads(const Point* direction) {
    Triad t;
    if (direction) {
        // w must be set before the call that completes u and v around it. Without a direction the
        // whole frame comes from init_triad_and_print.
        point_unit(t.w, *direction);
        complete_orthogonal_frame(t.u, t.v, t.w);
    } else
        init_triad_and_print(t);
    // With no array allocated n is 0, and the counter drops to 0 as well.
    const int n = std::min(model::bead_count, static_cast<int>(bp_triad.size()));
    for (int b = 0; b < n; b++) {
        bp_triad[b].u = t.u;
        bp_triad[b].v = t.v;
        bp_triad[b].w = t.w;
    }
    triad_kounter = n;
    prm::dirty = 1;
}

// Carries a frame along each component from bead to bead, turning it only as far as the chain
// bends, plus angle at each bead after the first. Each step starts from the stored, already turned
// frame, so on a straight chain the third bead after the first has turned by 3 * angle. An array
// shorter than the bead count leaves everything unchanged.
void transport_bptriads(double angle) {
    if (static_cast<int>(bp_triad.size()) < model::bead_count) return;
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        const int f = k.first_bead;
        Triad t;
        t.w = unit_difference(model::bead_positions[next_bead_index(f)], model::bead_positions[f]);
        complete_triad_strict(t);
        bp_triad[f].u = t.u, bp_triad[f].v = t.v, bp_triad[f].w = t.w;
        for (int j = f + 1; j <= k.last_bead; j++) {
            // The last bead takes the edge that arrives at it, so nothing past the end of the
            // component is needed.
            const Point d =
                j == k.last_bead
                    ? unit_difference(model::bead_positions[j], model::bead_positions[prev_bead_index(j)])
                    : unit_difference(model::bead_positions[next_bead_index(j)], model::bead_positions[j]);
            // Both factors have length 1, so the length of u is the sine of the angle between
            // them. From u = (1, 0, 0), v = (0, 1, 0) and d = (0, 0.6, 0.8) this gives (0.8, 0,
            // 0), which becomes (1, 0, 0); then v = (0, 0.8, -0.6) and w = d.
            point_cross(t.u, bp_triad[j - 1].v, d);
            if (point_length(t.u) < 1e-9) {
                // The edge runs along the previous v: the cross product names no axis, so
                // the previous u (already across the edge) carries over.
                Point along;
                point_scale(along, d, point_dot(bp_triad[j - 1].u, d));
                point_subtract(t.u, bp_triad[j - 1].u, along);
            }
            point_unit(t.u, t.u);
            point_cross(t.v, d, t.u);
            point_cross(t.w, t.u, t.v);
            if (angle != 0) rotate_triad_in_plane(t, angle);
            bp_triad[j].u = t.u, bp_triad[j].v = t.v, bp_triad[j].w = t.w;
        }
    }
    triad_kounter = model::bead_count;
    prm::dirty = 1;
}

void draw_bptriads() {
    if (bp_triad.empty()) return;
    // Beads may outnumber the triads in use, or the reverse, so the smallest count bounds the
    // loop.
    const int n = std::min({model::bead_count, triad_kounter, static_cast<int>(bp_triad.size())});
    if (bp_fancy_drawing) {
        // the base models colour the third material list
        glEnable(GL_COLOR_MATERIAL);
        call_display_list(3);
    }
    for (int i = 0; i < n; i++) {
        const BpTriad& t = bp_triad[i];
        const Point& p = model::bead_positions[i];
        // OpenGL reads the matrix by columns: u, v, w and then the bead position, so local axes
        // map to the frame and the origin to the bead.
        const double m[16] = {t.u.x, t.u.y, t.u.z, 0, t.v.x, t.v.y, t.v.z, 0,
                              t.w.x, t.w.y, t.w.z, 0, p.x,   p.y,   p.z,   1};
        glPushMatrix();
        glMultMatrixd(m);
        if (bp_fancy_drawing) {
            glScaled(bp_triad_scale, bp_triad_scale, bp_triad_scale);
            // A kind without a loaded model draws nothing.
            if (t.base_kind >= 0 && t.base_kind < static_cast<int>(bp_bases.size()))
                draw_base_model(bp_bases[t.base_kind]);
        } else {
            // The axes are drawn before the scale and keep length 1; bp_triad_scale affects only
            // the box.
            draw_axes();
            glScaled(bp_triad_scale, bp_triad_scale, bp_triad_scale);
            draw_box();
        }
        glPopMatrix();
    }
    if (bp_fancy_drawing) glDisable(GL_COLOR_MATERIAL);
}

void show_sequence_labels() {
    if (atgc.empty()) return;
    execute_command_string("<bp-txt.pxs");
    for (int c = 0; c < atgc_kounter && c < static_cast<int>(atgc.size()); c++) {
        // Unset and overlong texts are passed over, but the closing "txt pop" still runs.
        if (!atgc[c] || atgc[c]->size() > 155) continue;
        // The text goes into a command line: one read from a file may hold anything, so
        // only letters and digits are shown.
        bool plain = true;
        for (char ch : *atgc[c]) plain = plain && std::isalnum(static_cast<unsigned char>(ch));
        if (!plain) continue;
        // Component 0 with text "ATG" becomes the command txt 10 a "0: ATG".
        const std::string line = "txt 10 a \"" + std::to_string(c) + ": " + *atgc[c] + "\"";
        execute_command_string(line.c_str());
    }
    execute_command_string("txt pop");
}
