/*
 * Turns EOBJ text or the current link into an object whose entities refer by index to one vertex
 * table, then draws it, writes out its polygons or fills a lattice with it. Text goes through
 * parse_lines: a name, a vertex count, the vertices, then a body in which state lines change a
 * BodyState and entity lines copy their settings from it. Indices are checked against the vertex
 * table while parsing, so drawing and normal computation use them unchecked. Normals and planes
 * are computed once the vertices are final; lit drawing and the lattice fill depend on them.
 * File-level variables remember the last texture for one parse and so decide which entity owns it.
 */
#include "scenery/eobj.h"

#include <GL/gl.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "render/image_readers.h"
#include "render/textures.h"
#include "render/tile_renderer.h"

using namespace scenery;

namespace scenery {
double eobj_vertex_scale = 1;
int eobj_old_fancy_normals = 0;
}  // namespace scenery

namespace {

// Counts each parse, including named and failed ones, so default names can skip numbers: an
// unnamed object read by the third parse becomes "thing 3".
int parse_counter = 0;

// Texture sharing between consecutive textured entities of one parse.
std::string last_texture_name;
unsigned last_texture_id = 0;

// The carriage return is in the set, so lines ending in CR LF lose it when stripped.
constexpr const char* kBlanks = " \n\r\t\f\v";

// An all-blank line gives an empty string; blanks inside the line stay.
std::string strip(const std::string& line) {
    const size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string::npos) return std::string();
    const size_t last = line.find_last_not_of(kBlanks);
    return line.substr(first, last - first + 1);
}

// Blank lines are kept as empty strings because the parser treats them differently by section. A
// final newline adds no extra line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void fail_at(const char* message, int line) { report_formatted("%s (line #%d)", message, line); }

// A rotation matrix that starts as the identity and collects turns by multiplication on the right,
// so the turn added last acts first on a vertex.
struct Rotation {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    void multiply_right(const double r[3][3]) {
        // The product is built in a separate array because each entry needs the old values of a
        // whole row of m; writing in place would mix old and new.
        double out[3][3];
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) out[i][j] = m[i][0] * r[0][j] + m[i][1] * r[1][j] + m[i][2] * r[2][j];
        std::memcpy(m, out, sizeof m);
    }
    // Axis 0, 1 or 2 stands for x, y or z. The other two axes are taken in cyclic order, which
    // keeps the turn right-handed about each: for axis 2, p = 0 and q = 1, and 90 degrees takes
    // (1, 0, 0) to (0, 1, 0).
    void rotate_about(int axis, double degrees) {
        const double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
        double r[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        const int p = (axis + 1) % 3, q = (axis + 2) % 3;
        r[p][p] = c;
        r[p][q] = -s;
        r[q][p] = s;
        r[q][q] = c;
        multiply_right(r);
    }
    Point apply(const Point& v) const {
        return Point{m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                     m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                     m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
};

// The settings that the state lines change while the body is read.
struct BodyState {
    // Line width, point size, alpha, cull and colour are copied into each entity as it is read, so
    // they affect later entities only. Scale, origin and rotation are applied once, after the
    // body, to the whole vertex table.
    double line_width = 1, point_size = 1, scale = 1, alpha = 1;
    int cull = 1;
    double colour[3] = {1, 1, 1};
    Point origin;
    Rotation rotation;
    bool transformed = false, rotated = false, alpha_seen = false;
};

// Reads the indices of an entity line (text after the letter and its separator).
// False after the entity's own report.
bool read_indices(const char* text, int vertex_count, std::vector<int>& out) {
    // -1 means that no number is in progress, which tells a run of blanks from a number 0.
    long long value = -1;
    for (const char* c = text;; c++) {
        if (*c >= '0' && *c <= '9') {
            if (value < 0) value = 0;
            // Digits stop being added once the value passes INT_MAX, so a long digit run can't
            // overflow the long long; the index is then clamped to INT_MAX and fails the range
            // check.
            if (value <= INT_MAX) value = value * 10 + (*c - '0');
            continue;
        }
        // A number is finished by whatever follows it, the terminator included, so the last index
        // needs no trailing blank. A minus sign is not a digit and is rejected below, so negative
        // indices can't get in.
        if (value >= 0) {
            const int index = value > INT_MAX ? INT_MAX : (int)value;
            if (index >= vertex_count) {
                report_formatted("!alarming value of %d found for vertex index", index);
                return false;
            }
            out.push_back(index);
            value = -1;
        }
        if (*c == '\0') return true;
        if (*c != ' ' && *c != '\t' && *c != '\n') {
            report_formatted("!bad character `%c' found", *c);
            return false;
        }
    }
}

// Gives the entity its own texture or the id of the one loaded just before. Only the latest name
// is remembered: files a, b, a in a row load a twice.
bool load_entity_texture(const std::string& file, int letter, EobjEntity& entity) {
    if (file.size() > 221) {
        report_message("!texture file name too long");
        return false;
    }
    // An id of 0 is not reused, so with graphics off the image is read again for each entity and a
    // bad file is still reported.
    if (!last_texture_name.empty() && file == last_texture_name && last_texture_id != 0) {
        if (prm::Debug) std::fputs("reusing texture... ", stderr);
        entity.texture = last_texture_id;
        // Marks the id as borrowed; free_object skips such entities, so the texture is deleted
        // once, through the entity that loaded it.
        entity.flags |= kEntitySharedTexture;
        return true;
    }
    int width = 0, height = 0;
    uint32_t* pixels = load_pam(file.c_str(), letter == 'I' ? 1 : 0, 1.0, &width, &height);
    if (pixels == nullptr) return false;
    if (core::graphics_on)
        entity.texture =
            create_mipmapped_texture(reinterpret_cast<const unsigned char*>(pixels), width, height, GL_RGBA);
    std::free(pixels);
    last_texture_name = file;
    last_texture_id = entity.texture;
    return true;
}

// One entity line; false after its report.
bool add_eobj_entity(EobjObject& object, char letter, bool alpha_set, const std::string& line,
                     const BodyState& state) {
    EobjEntity entity;
    // The letter is replaced before the switch, so in a wireframe object these polygons are stored
    // as unlit line loops.
    if ((object.flags & kEobjWireframe) && (letter == 'f' || letter == 'F' || letter == 'g')) letter = 'l';
    switch (letter) {
        case 'f': entity.flags = kEntityLit; break;
        case 'F': entity.flags = kEntityLit | kEntityVertexNormals; break;
        case 'g': break;
        case 'l': entity.primitive = kPrimitiveLineLoop; break;
        case 's': entity.primitive = kPrimitiveLineStrip; break;
        case 'p': entity.primitive = kPrimitivePoints; break;
        case 'I':
        case 'i': entity.flags = kEntityLit; break;
        default: report_formatted("!unknown entity `%c' found!", letter); return false;
    }
    // The character after the letter is skipped without being looked at: "f 0 1 2" leaves "0 1 2".
    // A line of one letter has no text at that offset and gets an empty string.
    const char* rest = line.size() > 1 ? line.c_str() + 2 : "";
    if (line.size() == 1) rest = "";
    std::string texture_file;
    if (letter == 'I' || letter == 'i') {
        while (*rest == ' ' || *rest == '\t') rest++;
        // The file name ends at the first space or tab, so it can't contain one; the indices
        // follow it.
        const char* end = rest;
        while (*end != '\0' && *end != ' ' && *end != '\t') end++;
        texture_file.assign(rest, end);
        rest = end;
    }
    std::vector<int> numbers;
    if (!read_indices(rest, (int)object.vertices.size(), numbers)) return false;
    if (letter == 'F') {
        // Three corners of two indices each are the least a polygon needs, hence six numbers and
        // an even count.
        if (numbers.size() < 6 || numbers.size() % 2 != 0) {
            report_formatted("!bad fancy polygon found with too few or odd number (%d) vertices!",
                             (int)numbers.size());
            return false;
        }
        for (size_t i = 0; i < numbers.size(); i += 2) {
            // Normals are entries of the vertex table, so read_indices has already range-checked
            // both halves of a pair. "F 0 3 1 4 2 5" gives vertices 0, 1, 2 with normals 3, 4, 5;
            // with the old order set, the roles swap.
            const int v = numbers[i + (eobj_old_fancy_normals ? 1 : 0)];
            const int n = numbers[i + (eobj_old_fancy_normals ? 0 : 1)];
            entity.indices.push_back(v);
            entity.normal_indices.push_back(n);
        }
    } else {
        entity.indices = numbers;
        if ((letter == 'f' || letter == 'g') && numbers.size() < 3) {
            report_formatted("!bad polygon found with too few (%d) vertices!", (int)numbers.size());
            return false;
        }
    }
    if (!texture_file.empty() || letter == 'I' || letter == 'i') {
        // The image is loaded after the indices have passed, so a line with bad indices never
        // creates a texture.
        if (!load_entity_texture(texture_file, letter, entity)) return false;
    }
    entity.red = state.colour[0];
    entity.green = state.colour[1];
    entity.blue = state.colour[2];
    entity.alpha = state.alpha;
    entity.point_size = state.point_size;
    entity.line_width = state.line_width;
    if (state.cull != 0) entity.flags |= kEntityCull;
    if (alpha_set) entity.flags |= kEntityAlphaSet;
    object.entities.push_back(std::move(entity));
    return true;
}

// A state line; 1 handled, 0 not a state letter, -1 failed (reported).
int read_state_line(const std::string& line, int line_number, BodyState& state, EobjObject& object) {
    // The caller passes a stripped line that starts with a letter, so the first character exists.
    const char letter = line[0];
    double v[3] = {0, 0, 0};
    int expected = 0, found = 0;
    const char* text = line.c_str();
    switch (letter) {
        case 'L':
            expected = 1;
            found = std::sscanf(text, "L %lf", &v[0]);
            break;
        case 'P':
            expected = 1;
            found = std::sscanf(text, "P %lf", &v[0]);
            break;
        case 'S':
            expected = 1;
            found = std::sscanf(text, "S %lf", &v[0]);
            break;
        case 'a':
            expected = 1;
            found = std::sscanf(text, "a %lf", &v[0]);
            break;
        case 'b': {
            int cull = 0;
            expected = 1;
            found = std::sscanf(text, "b %d", &cull);
            v[0] = cull;
            break;
        }
        case 'c':
            expected = 3;
            found = std::sscanf(text, "c %lf %lf %lf", &v[0], &v[1], &v[2]);
            break;
        case 'o':
            expected = 3;
            found = std::sscanf(text, "o %lf %lf %lf", &v[0], &v[1], &v[2]);
            break;
        case 'r':
            expected = 3;
            found = std::sscanf(text, "r %lf %lf %lf", &v[0], &v[1], &v[2]);
            break;
        default: return 0;
    }
    // sscanf returns EOF, a negative number, when the text ends before the first value, as in a
    // lone "L"; the report then says 0 found.
    if (found < 0) found = 0;
    // The %lf conversion accepts "inf" and "nan", so they are refused here before they reach the
    // state. Only the values actually read are tested.
    for (int k = 0; k < found; k++)
        if (!std::isfinite(v[k])) {
            report_formatted_int("!non-finite value on line #%d of file", line_number);
            return -1;
        }
    // Too few values fail, as "c 1 0.5" does with 2 of 3. Extra ones go unnoticed, since sscanf
    // stops after the last conversion.
    if (found != expected) {
        char message[120];
        std::snprintf(message, sizeof message, "!distressing number of data elements (expected %d, found %d)",
                      expected, found);
        fail_at(message, line_number);
        return -1;
    }
    switch (letter) {
        case 'L': state.line_width = v[0]; break;
        case 'P': state.point_size = v[0]; break;
        case 'S':
            state.scale = v[0];
            state.transformed = true;
            break;
        case 'a':
            state.alpha = v[0];
            state.alpha_seen = true;
            // Setting an alpha also turns culling on for the entities that follow; a "b 0" has to
            // come after the "a" line to turn it off again.
            state.cull = 1;
            object.flags |= kEobjHasAlpha;
            break;
        case 'b': state.cull = (int)v[0]; break;
        case 'c': std::memcpy(state.colour, v, sizeof v); break;
        case 'o':
            state.origin = Point{v[0], v[1], v[2]};
            state.transformed = true;
            break;
        case 'r':
            // Repeated "r" lines accumulate, while a later "S" or "o" replaces the earlier one.
            // With right multiplication, the z turn of a line acts on a vertex first, then y, then
            // x.
            state.rotation.rotate_about(0, v[0]);
            state.rotation.rotate_about(1, v[1]);
            state.rotation.rotate_about(2, v[2]);
            state.transformed = state.rotated = true;
            break;
    }
    return 1;
}

// Needs at least one vertex: the parser refuses a count below 1, and the link builder refuses two
// beads or fewer.
void take_bounding_box(EobjObject& object) {
    object.bbox_min = object.bbox_max = object.vertices[0];
    for (const Point& v : object.vertices) {
        object.bbox_min = Point{std::fmin(object.bbox_min.x, v.x), std::fmin(object.bbox_min.y, v.y),
                                std::fmin(object.bbox_min.z, v.z)};
        object.bbox_max = Point{std::fmax(object.bbox_max.x, v.x), std::fmax(object.bbox_max.y, v.y),
                                std::fmax(object.bbox_max.z, v.z)};
    }
}

// Returns a new object that the caller owns, or null after a report. The order is fixed: name,
// count, vertices, body, transform, normals, bounding box.
EobjObject* parse_lines(const std::vector<std::string>& lines, int flags, double alpha) {
    parse_counter++;
    auto object = new EobjObject;
    object->flags = flags;
    size_t next = 0;
    // Name from the first line.
    if (!lines.empty()) {
        // The name is what follows the first space of the first line, if that line has four
        // characters or more: "# small cube" gives "small cube". The line is not consumed here, so
        // unless it starts with '#' it is also read as the vertex count.
        const std::string first = strip(lines[0]);
        const size_t blank = first.find(' ');
        if (first.size() >= 4 && blank != std::string::npos) object->name = first.substr(blank + 1);
    }
    if (object->name.empty()) object->name = "thing " + std::to_string(parse_counter);
    auto fail = [&]() -> EobjObject* {
        delete object;
        return nullptr;
    };
    while (next < lines.size()) {
        const std::string line = strip(lines[next]);
        if (!line.empty() && line[0] != '#') break;
        next++;
    }
    // Stays 0 when the text has run out or the line has no leading number, and the range test
    // below then rejects it.
    int count = 0;
    if (next < lines.size()) std::sscanf(strip(lines[next]).c_str(), "%d", &count);
    next++;
    if (count < 1 || count > 10000000) {
        char message[100];
        std::snprintf(message, sizeof message, "Absurd value of %d for number of vertices!", count);
        fail_at(message, 0);
        return fail();
    }
    if (prm::verbose >= 2) print_printf("%d vertices\n", count);
    int line_number = 0;
    // The reservation is capped, so a count of 10000000 above a short text doesn't claim all that
    // memory first; push_back grows the table if the lines really are there.
    object->vertices.reserve(count <= 100000 ? count : 100000);
    for (int i = 0; i < count; i++, next++) {
        line_number++;
        Point p;
        // Each vertex takes exactly the next line; a blank or comment line among the vertices ends
        // the parse with an error.
        if (next >= lines.size() ||
            std::sscanf(strip(lines[next]).c_str(), "%lf %lf %lf", &p.x, &p.y, &p.z) != 3) {
            fail_at("!error on input line, expecting three numbers", line_number);
            return fail();
        }
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            report_formatted_int("!non-finite coordinate on line #%d of file", line_number);
            return fail();
        }
        object->vertices.push_back(p);
    }
    BodyState state;
    // Forgotten at the start of each body so that no id is shared between objects; otherwise
    // releasing one object would delete a texture another still draws with.
    last_texture_name.clear();
    last_texture_id = 0;
    for (; next < lines.size(); next++) {
        const std::string line = strip(lines[next]);
        if (!line.empty() && line[0] == '#') continue;
        line_number++;
        // Unlike '#' lines, blank lines are an error in the body.
        if (line.empty() || !std::isalpha((unsigned char)line[0])) {
            std::string message = "!inappropriate character `";
            if (!line.empty()) message += line[0];
            message += "' seen";
            fail_at(message.c_str(), line_number);
            return fail();
        }
        const int handled = read_state_line(line, line_number, state, *object);
        if (handled < 0) return fail();
        if (handled > 0) continue;
        // The alpha-set flag needs both an earlier "a" line and a non-zero alpha argument;
        // eobj_set_alpha later leaves entities with that flag as they are.
        if (!add_eobj_entity(*object, line[0], state.alpha_seen && alpha != 0, line, state)) {
            fail_at("!bad entity found", line_number);
            return fail();
        }
    }
    if (eobj_vertex_scale != 1 || state.transformed) {
        // The origin is subtracted first, then the scale applied, then the rotation. With origin
        // (1, 0, 0), scale 2 and a 90 degree z turn, (3, 0, 0) becomes (4, 0, 0) and then (0, 4,
        // 0).
        const double s = eobj_vertex_scale * state.scale;
        for (Point& v : object->vertices) {
            v = Point{(v.x - state.origin.x) * s, (v.y - state.origin.y) * s, (v.z - state.origin.z) * s};
            if (state.rotated) v = state.rotation.apply(v);
            // Finite input can still overflow when scaled, so the result is tested again.
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
                report_message("!non-finite coordinate after the object's scale and origin");
                return fail();
            }
        }
    }
    // Has to follow the transform, because the planes and the box are in the final coordinates.
    eobj_compute_normals(*object);
    take_bounding_box(*object);
    if (prm::verbose >= 3)
        print_printf("EOBJ bounding box: (%f, %f, %f) to (%f, %f, %f)\n", object->bbox_min.x,
                     object->bbox_min.y, object->bbox_min.z, object->bbox_max.x, object->bbox_max.y,
                     object->bbox_max.z);
    // The object's flag takes the cull state left at the end of the body, whereas each entity
    // keeps the one in force at its own line.
    if (state.cull != 0) object->flags |= kEobjCull;
    return object;
}

void free_object(EobjObject* object) {
    for (const EobjEntity& e : object->entities)
        if (e.texture != 0 && !(e.flags & kEntitySharedTexture) && core::graphics_on)
            glDeleteTextures(1, &e.texture);
    delete object;
}

}  // namespace

EobjObject* parse_eobj_text(const std::string& text, int flags, double alpha) {
    return parse_lines(split_lines(text), flags, alpha);
}

// Collects the stream to its end before splitting, so a line may span two buffers.
EobjObject* parse_eobj(FILE* stream, int flags, double alpha) {
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text.append(buffer, n);
    return parse_eobj_text(text, flags, alpha);
}

void eobj_compute_normals(EobjObject& object) {
    for (EobjEntity& e : object.entities) {
        // Loops, strips, points and entities with fewer than three indices keep their default
        // normal and plane.
        if (e.primitive != kPrimitivePolygon || e.indices.size() < 3) continue;
        const Point& a = object.vertices[e.indices[0]];
        const Point& b = object.vertices[e.indices[1]];
        const Point& c = object.vertices[e.indices[2]];
        Point cb, ab, n;
        point_subtract(cb, c, b);
        point_subtract(ab, a, b);
        // The cross product of c - b and a - b points to the side from which a, b, c run
        // counterclockwise: (0, 0, 0), (1, 0, 0), (0, 1, 0) gives +z.
        point_cross(n, cb, ab);
        const double length = point_length(n);
        // Three corners on one line give a zero vector, which is left undivided. The plane is then
        // all zeros and excludes no point in the lattice fill.
        if (length > 0) n = Point{n.x / length, n.y / length, n.z / length};
        e.normal = n;
        e.plane[0] = n.x;
        e.plane[1] = n.y;
        e.plane[2] = n.z;
        // Chosen so that corner a gives 0 in the plane equation; points on the normal's side give
        // a positive value.
        e.plane[3] = -point_dot(n, a);
    }
}

EobjObject* use_current_link_as_eobj(int kind, int flags) {
    if (model::bead_count <= 2) {
        report_message("!can't work with that");
        return nullptr;
    }
    auto object = new EobjObject;
    object->flags = flags;
    // The bead positions are copied in order, so a bead number serves directly as a vertex index.
    object->vertices.assign(model::bead_positions, model::bead_positions + model::bead_count);
    auto colour_of = [](EobjEntity& e, const Component& c) {
        e.red = c.rgb[0];
        e.green = c.rgb[1];
        e.blue = c.rgb[2];
    };
    for (int k = 0; k < model::component_count; k++) {
        const Component& c = model::component_table[k];
        if (kind == 1 || kind == 4) {
            EobjEntity e;
            if (kind == 1) {
                e.flags = kEntityLit;
            } else {
                e.primitive = c.closed ? kPrimitiveLineLoop : kPrimitiveLineStrip;
            }
            // The last bead belongs to the component, hence the inclusive bound.
            for (int b = c.first_bead; b <= c.last_bead; b++) e.indices.push_back(b);
            colour_of(e, c);
            object->entities.push_back(std::move(e));
        } else if (kind == 2 && k % 2 == 0 && k + 1 < model::component_count) {
            const Component& d = model::component_table[k + 1];
            const int n = c.last_bead - c.first_bead + 1;
            if (n != d.last_bead - d.first_bead + 1) {
                report_formatted("!skipping components %d and %d because they differ in number of beads", k,
                                 k + 1);
                continue;
            }
            print_printf("eobj_flags are %d\n", flags);
            for (int i = 0; i < n; i++) {
                // Wraps from the last bead to the first, so the band of quads closes: with 10
                // beads, the last quad joins beads 9 and 0 of both components.
                const int next = (i + 1) % n;
                EobjEntity e;
                e.flags = flags | kEntityLit;
                e.indices = {c.first_bead + i, c.first_bead + next, d.first_bead + next, d.first_bead + i};
                colour_of(e, c);
                object->entities.push_back(std::move(e));
            }
        }
    }
    // Also reached for an unsupported kind, or when all pairs were skipped for unequal bead
    // counts.
    if (object->entities.empty()) {
        report_message("!no entities created!");
        delete object;
        return nullptr;
    }
    eobj_compute_normals(*object);
    take_bounding_box(*object);
    return object;
}

void release_eobj(EobjObject* object) {
    if (object == nullptr) return;
    // A count of 0 or 1 goes on to the deletion, so an object that was never referenced can be
    // released too. Null is ignored.
    if (object->references > 1) {
        object->references--;
        return;
    }
    if (prm::Debug) print_printf("del: %s ", object->name.c_str());
    free_object(object);
}

void eobj_set_alpha(EobjObject& object, double a) {
    object.flags |= kEobjHasAlpha;
    for (EobjEntity& e : object.entities) {
        // Entities that got their alpha from the file keep it; the others take the new value and
        // become culled.
        if (e.flags & kEntityAlphaSet) continue;
        e.alpha = a;
        e.flags |= kEntityCull;
    }
}

// Recolours the entities whose number of indices lies in min..max, both ends included: 3 and 4
// pick those with three or four corners, whatever their primitive.
void eobj_set_colour(EobjObject& object, const double colour[3], int min, int max) {
    object.flags |= kEobjHasAlpha;
    for (EobjEntity& e : object.entities) {
        const int count = (int)e.indices.size();
        if (count < min || count > max) continue;
        e.red = colour[0];
        e.green = colour[1];
        e.blue = colour[2];
    }
}

void draw_eobj(const EobjObject& object) {
    // These mirror the size, width and colour just given to GL, so the loop sends only changes.
    // The starting values must match the calls below, or a first entity with default settings
    // would be drawn with stale state.
    double size = 1, width = 1, colour[4] = {1, 1, 1, 1};
    glColor4dv(colour);
    // Saves the enables, line and point state that the entities change. The current colour is not
    // in these groups, so it is left as last set here.
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT);
    set_line_width(1);
    glPointSize(1);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    if (object.flags & kEobjCull)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    for (const EobjEntity& e : object.entities) {
        if (e.flags & kEntityLit) {
            glEnable(GL_LIGHTING);
            glNormal3d(e.normal.x, e.normal.y, e.normal.z);
        } else {
            glDisable(GL_LIGHTING);
        }
        if (e.flags & kEntityCull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        if (e.point_size != size) glPointSize((float)(size = e.point_size));
        if (e.line_width != width) set_line_width((float)(width = e.line_width));
        if (e.red != colour[0] || e.green != colour[1] || e.blue != colour[2] || e.alpha != colour[3]) {
            colour[0] = e.red;
            colour[1] = e.green;
            colour[2] = e.blue;
            colour[3] = e.alpha;
            glColor4dv(colour);
        }
        if (e.texture != 0) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, e.texture);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        static const double kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // The primitive constants have the numeric values of GL_POINTS, GL_LINE_LOOP,
        // GL_LINE_STRIP and GL_POLYGON, so the cast is enough.
        glBegin((GLenum)e.primitive);
        for (size_t i = 0; i < e.indices.size(); i++) {
            // A normal per vertex overrides the polygon's single normal set above; normal_indices
            // runs parallel to indices.
            if (e.flags & kEntityVertexNormals) {
                const Point& n = object.vertices[e.normal_indices[i]];
                glNormal3d(n.x, n.y, n.z);
            }
            // The first four vertices take the corners of the image in order. Later ones send no
            // coordinate, so GL keeps using the fourth, (0, 1).
            if (e.texture != 0 && i < 4) glTexCoord2dv(kCorners[i]);
            const Point& v = object.vertices[e.indices[i]];
            glVertex3d(v.x, v.y, v.z);
        }
        glEnd();
    }
    glPopAttrib();
}

// Writes no vertices: offset is the place of this object's first vertex in the caller's numbering,
// so with offset 8 the triangle 0 1 2 becomes "f 8 9 10".
void eobj_save(FILE* file, const EobjObject& object, int offset) {
    print_printf("saving faces with offset %d\n", offset);
    std::fputs((object.flags & kEobjCull) ? "b 1\n" : "b 0\n", file);
    // No valid colour has a blue of -1, so the first polygon gets its "c" line; after that one is
    // written only on a change.
    double last[3] = {0, 0, -1};
    for (const EobjEntity& e : object.entities) {
        if (e.primitive != kPrimitivePolygon) continue;
        if (e.red != last[0] || e.green != last[1] || e.blue != last[2]) {
            std::fprintf(file, "c %f %f %f\n", e.red, e.green, e.blue);
            last[0] = e.red;
            last[1] = e.green;
            last[2] = e.blue;
        }
        std::fputc('f', file);
        for (int i : e.indices) std::fprintf(file, " %d", offset + i);
        std::fputc('\n', file);
    }
}

bool eobj_lattice_fill(const EobjObject& object, uint8_t value, uint8_t* lattice, int size,
                       const IntPoint& origin) {
    print_printf("rasterizing scenery object `%s' into cubic lattice with value %d\n", object.name.c_str(),
                 (int)value);
    // The origin moves object coordinates to lattice coordinates, and the box grows by 2 on each
    // side. With a minimum of 1.2 and an origin of 10, the lower bound is round(9.2) = 9.
    const int lo[3] = {(int)std::round(object.bbox_min.x + origin.x - 2),
                       (int)std::round(object.bbox_min.y + origin.y - 2),
                       (int)std::round(object.bbox_min.z + origin.z - 2)};
    const int hi[3] = {(int)std::round(object.bbox_max.x + origin.x + 2),
                       (int)std::round(object.bbox_max.y + origin.y + 2),
                       (int)std::round(object.bbox_max.z + origin.z + 2)};
    for (int k = 0; k < 3; k++) {
        // Once both corners are inside 0..size-1, all the writes below stay within size cubed
        // entries, so nothing is written when the test fails.
        if (lo[k] < 0 || lo[k] >= size || hi[k] < 0 || hi[k] >= size) {
            report_message("!bounding box of object doesn't lie within lattice");
            return false;
        }
    }
    print_printf("lattice bbox: (%d, %d, %d) --> (%d, %d, %d)\n", lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    for (int z = lo[2]; z <= hi[2]; z++)
        for (int y = lo[1]; y <= hi[1]; y++)
            for (int x = lo[0]; x <= hi[0]; x++) {
                // Goes back to object coordinates, in which the planes are expressed.
                const double px = x - origin.x, py = y - origin.y, pz = z - origin.z;
                bool outside = false;
                for (const EobjEntity& e : object.entities) {
                    if (e.primitive != kPrimitivePolygon) continue;
                    // A point is dropped when it lies in front of any polygon's plane, so what
                    // remains is the intersection of the half-spaces: the inside of a convex body
                    // with outward normals. Points exactly on a plane are kept.
                    if (e.plane[0] * px + e.plane[1] * py + e.plane[2] * pz + e.plane[3] > 0) {
                        outside = true;
                        break;
                    }
                }
                // The cast to size_t comes before the products, so the index of a large lattice
                // doesn't overflow int.
                if (!outside) lattice[((size_t)z * size + y) * size + x] = value;
            }
    return true;
}
