/*
 * Builds base models as lists of steps and replays them as OpenGL matrix calls and atoms. A list
 * comes from a text file or from the beads of the current link; both yield the same record, so one
 * drawing routine serves both. Steps act on the current matrix in list order, and an atom step
 * hands its index to draw_atom, which looks up shape, size and colour in bp_atoms.
 */
#include "dna/base_models.h"

#include <GL/gl.h>

#include "core/output.h"
#include "dna/bptriads.h"
#include "model/bead_store.h"
#include "render/solids.h"

using namespace dna;

namespace dna {
std::vector<BaseModel> bp_bases;
}  // namespace dna

namespace {

// One whole line without its newline; false at the end of the file.
bool read_line(FILE* f, std::string& line) {
    line.clear();
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n') line += static_cast<char>(c);
    // A last line without a newline still counts; only an end of file with nothing read returns
    // false.
    return c != EOF || !line.empty();
}

}  // namespace

BaseModel read_base_model(FILE* f) {
    BaseModel model;
    std::string line;
    while (read_line(f, line)) {
        if (line.size() > 101) line.resize(101);
        if (line.empty() || line[0] == ' ' || line[0] == '%') continue;
        BaseStep step;
        step.op = line[0];
        double* v = step.values;
        const char* text = line.c_str();
        switch (line[0]) {
            case 'P':
            case 'p': break;
            // Numbers missing from a line keep the zeros of a new BaseStep: "t 1 2" moves by (1,
            // 2, 0).
            case 'a': std::sscanf(text, "a %d%lf%lf%lf", &step.atom, &v[0], &v[1], &v[2]); break;
            case 'r': std::sscanf(text, "r %lf%lf%lf%lf", &v[0], &v[1], &v[2], &v[3]); break;
            case 's': std::sscanf(text, "s %lf", &v[0]); break;
            case 't': std::sscanf(text, "t %lf%lf%lf", &v[0], &v[1], &v[2]); break;
            // This continue belongs to the while loop, so the unknown line never reaches
            // push_back.
            default: report_printf("!unrecognized command `%c'", line[0]); continue;
        }
        model.push_back(step);
    }
    return model;
}

BaseModel base_model_from_link() {
    BaseModel model;
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        // An empty component has its last bead before its first, so the loop adds nothing for it.
        for (int b = k.first_bead; b <= k.last_bead; b++) {
            const Point& p = model::bead_positions[b];
            BaseStep step;
            step.op = 'a';
            step.atom = c;
            step.values[0] = p.x, step.values[1] = p.y, step.values[2] = p.z;
            model.push_back(step);
        }
    }
    return model;
}

void draw_atom(int index) {
    if (index < 0 || index >= static_cast<int>(bp_atoms.size()) || !bp_atoms[index].defined) return;
    const AtomRecord& a = bp_atoms[index];
    glColor3d(a.colour.x, a.colour.y, a.colour.z);
    // The sphere and the wire cube take their size as an argument; the other solids are sized by a
    // scale that has to be popped again.
    if (a.shape == 0) {
        solid_sphere(22, 22, a.size);
        return;
    }
    if (a.shape == 2) {
        draw_wire_cube_scaled(a.size);
        return;
    }
    glPushMatrix();
    glScaled(a.size, a.size, a.size);
    switch (a.shape) {
        case 1: draw_tetrahedron(); break;
        case 3: draw_octahedron(); break;
        case 4: draw_dodecahedron(); break;
        case 5: draw_icosahedron(); break;
        default: break;
    }
    glPopMatrix();
}

// Moves add up: two "t 1 0 0" steps put an atom at the origin of the second at x = 2. Steps
// outside a push also stay in the matrix after the return, so the caller must save and restore it
// around the call, as draw_bptriads does.
void draw_base_model(const BaseModel& model) {
    int depth = 0;
    for (const BaseStep& s : model) {
        const double* v = s.values;
        switch (s.op) {
            case 'P':
                glPushMatrix();
                depth++;
                break;
            case 'p':
                // Popping only what this model pushed keeps the caller's own matrix on the stack.
                if (depth > 0) {
                    glPopMatrix();
                    depth--;
                }
                break;
            case 'a':
                glPushMatrix();
                glTranslated(v[0], v[1], v[2]);
                draw_atom(s.atom);
                glPopMatrix();
                break;
            case 'r': glRotated(v[0], v[1], v[2], v[3]); break;
            case 's': glScaled(v[0], v[0], v[0]); break;
            case 't': glTranslated(v[0], v[1], v[2]); break;
            default: break;
        }
    }
    for (; depth > 0; depth--) glPopMatrix();
}
