// Loads a named shader style, builds its GLSL program and feeds it uniform values. The `glsl`
// command hands a style to load_shader_style, which drops the old program, reads, compiles and
// links the two sources, and lets the matching kShaderStyles entry send starting values. During
// drawing, set_bead_shader_uniforms and advance_shader_offset send the changing ones, guided by
// glsl_uniform_kind, offset_floats and the glsl_offset arrays that the load has set. glUniform
// writes to the program in use, so these two must run while glsl_program is selected.
#define GL_GLEXT_PROTOTYPES 1
#include "render/glsl.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "core/stopwatch.h"
#include "core/window_requests.h"
#include "model/bead_store.h"
#include "render/colours.h"
#include "render/gradient_noise.h"
#include "render/materials.h"
#include "render/orbs.h"

using namespace render;

namespace render {
unsigned glsl_program = 0, glsl_vertex_shader = 0, glsl_fragment_shader = 0;
unsigned glsl_noise_texture = 0;
int glsl_uniform_kind = 0;
int glsl_animate = 0;
float glsl_offset[4], glsl_offset_lower[4], glsl_offset_upper[4], glsl_offset_speed[4];
float glsl_warm_colour[3], glsl_cool_colour[3];
double moff = 1.0;
int glsl_use_scope = 1;
}  // namespace render

namespace {

// The colour triples the style words fill: col1 or skycolour, col2 or cloudcolour,
// lightpos.
double first_colour[3], second_colour[3], third_colour[3];

// Floats in the style's `Offset' uniform (1 or 3; 0 when it has none): the per-bead
// offsets and the animation send that many.
int offset_floats = 0;

// The Gooch palettes: warm and cool colour of each.
const float kGoochWarm[4][3] = {
    {0.6f, 0.6f, 0.0f}, {1.0f, 0.7f, 0.1f}, {0.5f, 0.7f, 0.2f}, {1.0f, 0.0f, 0.0f}};
const float kGoochCool[4][3] = {
    {0.0f, 0.0f, 0.6f}, {0.3f, 0.1f, 0.5f}, {0.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 1.0f}};

// Makes the view window current as a side effect, so the GL calls that follow reach its context.
bool gl_ready() { return core::graphics_on && make_window_current(kViewWindow); }

// ---- uniforms of the current program, by exact name

GLint location_of(const char* name, bool reporting) {
    // A name the program lacks gives -1 either way, and glUniform ignores -1, so a shader may
    // leave a uniform out; `reporting` just adds a message.
    return reporting ? get_uniform_location_reporting(glsl_program, name)
                     : glGetUniformLocation(glsl_program, name);
}
// The location comes from glsl_program, but glUniform writes to whatever program is in use, so the
// two must be the same when a send helper runs.
void send_float(const char* name, double v, bool reporting = false) {
    glUniform1f(location_of(name, reporting), (float)v);
}
void send_vec2(const char* name, double a, double b, bool reporting = false) {
    glUniform2f(location_of(name, reporting), (float)a, (float)b);
}
void send_vec3(const char* name, double a, double b, double c, bool reporting = false) {
    glUniform3f(location_of(name, reporting), (float)a, (float)b, (float)c);
}
void send_vec3(const char* name, const double* v, bool reporting = false) {
    send_vec3(name, v[0], v[1], v[2], reporting);
}
void send_int(const char* name, int v, bool reporting = false) {
    glUniform1i(location_of(name, reporting), v);
}

// Prints the info log of a shader or a program, when it has one.
void print_info_log(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return;
    std::vector<char> log((size_t)length + 1, '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    std::string text(log.data());
    if (!text.empty() && text.back() != '\n') text += '\n';
    print_output_string(text);
}

bool shader_compiled(GLuint shader, const char* style, const char* kind) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    report_formatted("!shader `shaders/%s.%s' does not compile:", style, kind);
    print_info_log(shader, false);
    return false;
}

bool program_linked(GLuint program, const char* style) {
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    report_formatted("!shaders of style `%s' do not link:", style);
    print_info_log(program, true);
    return false;
}

// Builds the program from the two sources; false (the program dropped) after a report.
bool build_program(const char* style, const char* vertex_source, const char* fragment_source) {
    const GLuint vs = glCreateShader(GL_VERTEX_SHADER);
    const GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(vs, 1, &vertex_source, nullptr);
    glShaderSource(fs, 1, &fragment_source, nullptr);
    glCompileShader(vs);
    glCompileShader(fs);
    // both are checked, so that both logs show
    const bool vertex_ok = shader_compiled(vs, style, "vert");
    const bool fragment_ok = shader_compiled(fs, style, "frag");
    // Stored before the outcome is known, because delete_glsl_program works from these globals
    // when it clears up after a failed compile or link.
    glsl_vertex_shader = vs;
    glsl_fragment_shader = fs;
    glsl_program = glCreateProgram();
    glAttachShader(glsl_program, fs);
    glAttachShader(glsl_program, vs);
    // they stay attached until the program goes
    glDeleteShader(vs);
    // A shader deleted while attached is only marked; it goes once delete_glsl_program detaches
    // it, so no separate deletion is needed there.
    glDeleteShader(fs);
    bool ok = vertex_ok && fragment_ok;
    if (ok) {
        glLinkProgram(glsl_program);
        ok = program_linked(glsl_program, style);
    }
    if (!ok) {
        delete_glsl_program();
        return false;
    }
    // The program stays in use on return, which the style's set_uniforms function relies on.
    glUseProgram(glsl_program);
    return true;
}

// Searches the active uniforms for an exact name and turns the type into a float count: float
// gives 1, vec3 gives 3, other types or no match give 0. A uniform declared but not used is not
// active and counts as absent.
int floats_of_uniform(const char* name) {
    GLint count = 0;
    glGetProgramiv(glsl_program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; i++) {
        char found[64];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(glsl_program, (GLuint)i, sizeof found, nullptr, &size, &type, found);
        if (std::strcmp(found, name) != 0) continue;
        return type == GL_FLOAT ? 1 : type == GL_FLOAT_VEC3 ? 3 : 0;
    }
    return 0;
}

// The offset as the style declares it: x alone, or all three.
void send_offset(double x, double y, double z, bool reporting = false) {
    // With offset_floats 0 nothing is sent; the lookup in the last branch is made just for its
    // message when the name is missing.
    if (offset_floats == 1)
        send_float("Offset", x, reporting);
    else if (offset_floats == 3)
        send_vec3("Offset", x, y, z, reporting);
    else if (reporting)
        get_uniform_location_reporting(glsl_program, "Offset");
}

// Runs before a style's set_uniforms, since Inferno and Eroded then fill in just the component
// they animate. A component whose bounds and speed are 0 stays at 0 in advance_shader_offset.
void zero_offsets() {
    for (int i = 0; i < 4; i++)
        glsl_offset[i] = glsl_offset_lower[i] = glsl_offset_upper[i] = glsl_offset_speed[i] = 0;
}

// ---- the styles' uniforms

void set_gooch_uniforms(const CommandArgs& args) {
    // Word 3 picks the palette; a number outside 0 to 3 falls back to 0 so that the table lookups
    // stay in range.
    int palette = args.integer(3);
    if (palette < 0 || palette > 3) palette = 0;
    std::memcpy(glsl_warm_colour, kGoochWarm[palette], sizeof glsl_warm_colour);
    std::memcpy(glsl_cool_colour, kGoochCool[palette], sizeof glsl_cool_colour);
    glUniform3fv(glGetUniformLocation(glsl_program, "WarmColor"), 1, glsl_warm_colour);
    glUniform3fv(glGetUniformLocation(glsl_program, "CoolColor"), 1, glsl_cool_colour);
    send_vec3("SurfaceColor", 0.75, 0.75, 0.75);
    send_vec3("LightPosition", 0, 10, 0);
    send_float("DiffuseWarm", 0.4);
    send_float("DiffuseCool", 0.4);
    set_silhouette(1);
}

void set_orb_uniforms(const CommandArgs& args) {
    ensure_orb_records();
    send_vec3("OrbColour", 1, 0.3, 0, true);
    glsl_uniform_kind = 3;
}

// Each colour keeps its default unless the command words override it, as in `glsl shader fire col1
// red`. Kind 2 then makes `Offset` follow the bead positions scaled by moff, in place of the zero
// sent here.
void set_fire_uniforms(const CommandArgs& args) {
    create_noise_texture();
    send_vec3("LightPosition", 0, 0, 4, true);
    send_float("NoiseScale", 1.2, true);
    send_float("Scale", 0.4, true);
    set_colour_from_words(first_colour, "col1", args, 0.8, 0.7, 0);
    set_colour_from_words(second_colour, "col2", args, 0.6, 0.1, 0);
    send_vec3("Color1", first_colour, true);
    send_vec3("Color2", second_colour, true);
    send_vec3("Offset", 0, 0, 0, true);
    // the float 0, not an integer: the style's `Noise` is a float
    send_float("Noise", 0, true);
    glsl_uniform_kind = 2;
}

// The x offset starts at 0 and drifts down by 0.01 a step, taking roughly a million steps to reach
// -10000 and turn back. Kind 1 sends bead positions to the same `Offset`, so the value sent last
// is the one drawn with.
void set_inferno_uniforms(const CommandArgs& args) {
    glsl_offset_lower[0] = -10000;
    glsl_offset_upper[0] = 0;
    glsl_offset_speed[0] = -0.01f;
    glsl_animate = 1;
    create_noise_texture();
    send_float("Scale", args.count() >= 3 ? args.real(3) : 0.6);
    send_float("Extent", args.count() >= 4 ? args.real(4) : 0.7);
    send_vec3("FireColor1", 0.8, 0.7, 0);
    send_vec3("FireColor2", 0.6, 0.1, 0);
    // A sampler uniform takes a texture unit, not a texture name; unit 0 is the one active by
    // default.
    send_int("sampler3d", 0);
    send_float("Offset", glsl_offset[0]);
    glsl_uniform_kind = 1;
}

void set_polkadot_uniforms(const CommandArgs& args) {
    send_vec3("LightPosition", 2, 1, 4);
    send_float("SpecularContribution", 0.36);
    send_vec3("Spacing", 0.6, 0.6, 0.5);
    send_float("DotSize", 0.26);
    send_vec3("ModelColor", 0.75, 0.2, 0.1);
    send_vec3("PolkaDotColor", 1, 1, 1);
}

// The y offset starts at 0 and moves 0.001 a step: about 250 steps up to 0.25, then about 700 down
// to -0.45, and so on back and forth. glsl_uniform_kind stays 0, so beads do not disturb the
// animated `Offset`.
void set_eroded_uniforms(const CommandArgs& args) {
    create_noise_texture();
    glsl_animate = 1;
    glsl_offset_lower[1] = -0.45f;
    glsl_offset_upper[1] = 0.25f;
    glsl_offset_speed[1] = 0.001f;
    send_vec3("LightPosition", 0, 0, 4);
    send_float("Scale", 0.6);
    send_vec3("Offset", glsl_offset[0], glsl_offset[1], glsl_offset[2]);
    send_int("sampler3d", 0);
}

// `lightpos` goes through the colour parser because it too is three numbers. Keywords may be
// shortened: in `glsl shader cloud1 sky blue` the word `sky` matches `skycolour`.
void set_cloud_uniforms(const CommandArgs& args) {
    create_noise_texture();
    set_colour_from_words(first_colour, "skycolour", args, 0, 0, 0.8);
    set_colour_from_words(second_colour, "cloudcolour", args, 0.8, 0.8, 0.8);
    set_colour_from_words(third_colour, "lightpos", args, 0, 0, 4);
    send_vec3("LightPos", third_colour);
    send_float("Scale", 0.6);
    send_vec3("SkyColor", first_colour);
    send_vec3("CloudColor", second_colour);
    send_int("Noise", 0);
}

void set_brick_uniforms(const CommandArgs& args) {
    send_vec3("BrickColor", 1, 0.3, 0.3, true);
    send_vec3("MortarColor", 0.85, 1, 0.84, true);
    send_vec2("BrickSize", 0.6, 0.3, true);
    send_vec2("BrickPct", 0.9, 0.85, true);
    send_vec3("LightPosition", 5, 5, 10, true);
}

void set_wood1_uniforms(const CommandArgs& args) {
    send_float("GrainSizeRecip", 1);
    send_float("Scale", 1);
    send_vec3("LightPosition", 0, 0, 4);
    send_vec3("DarkColor", 0.6, 0.3, 0.1);
    send_vec3("spread", 0.15, 0.075, 0);
}

void set_wood2_uniforms(const CommandArgs& args) {
    create_noise_texture();
    send_vec3("LightPos", 0, 0, 4);
    send_float("Scale", 2);
    send_vec3("LightWoodColor", 0.6, 0.3, 0.1);
    send_vec3("DarkWoodColor", 0.4, 0.2, 0.07);
    send_float("RingFreq", 4);
    send_vec3("NoiseScale", 0.5, 0.1, 0.1);
    send_float("Noisiness", 3);
    send_int("Noise", 0);
    send_float("GrainThreshold", 0.5);
    send_float("LightGrains", 1);
    send_float("GrainScale", 27);
}

void set_toon_uniforms(const CommandArgs& args) {
    send_float("Edge", 0.5);
    send_float("Phong", 0.98);
    send_vec3("DiffuseColor", 0, 0.25, 1);
    send_vec3("PhongColor", 0.75, 0.75, 1);
}

void set_lattice_uniforms(const CommandArgs& args) {
    send_vec3("LightPosition", 4, 4, 4);
    send_vec3("LightColor", 0.9, 0.8, 0.7);
    send_vec3("EyePosition", 0, 0, 4);
    send_vec3("Specular", 0.2, 0.2, 0.2);
    send_vec3("Ambient", 0.2, 0.2, 0.2);
    send_float("Kd", 0.8);
    send_vec3("SurfaceColor", 0.9, 0.7, 0.25);
    send_vec2("Scale", 10, 10);
    send_vec2("Threshold", 0.13, 0.13);
    run_own_script("init-lattice-shader.pxs");
}

struct ShaderStyle {
    const char* name;
    void (*set_uniforms)(const CommandArgs& args);
};
// A style missing from this table still loads when its two files exist, but gets no starting
// uniforms from here. Names are compared exactly, after load_shader_style has capitalised the
// first letter.
const ShaderStyle kShaderStyles[] = {
    {"Gooch", set_gooch_uniforms},     {"Orb", set_orb_uniforms},           {"Fire", set_fire_uniforms},
    {"Inferno", set_inferno_uniforms}, {"Polkadot", set_polkadot_uniforms}, {"Eroded", set_eroded_uniforms},
    {"Cloud1", set_cloud_uniforms},    {"Brick", set_brick_uniforms},       {"Wood1", set_wood1_uniforms},
    {"Wood2", set_wood2_uniforms},     {"Toon", set_toon_uniforms},         {"Lattice", set_lattice_uniforms},
};

// Cases that break out of the switch set `dirty`; wrong arguments and unknown options return
// early. The style name is checked before gl_ready, so a bad name is reported even without
// graphics, while everything after that check is skipped then.
COMMAND_HANDLER(glsl_command) {
    const char* option = nargs >= 1 ? words[1] : "";
    enum { kShader, kColour, kMoff, kOff, kUse, kBrcl };
    const int which = match_option(option, {"shader", "colour", "moff", "off", "use", "brcl"});
    // a style names two files of the shaders folder and never leads out of it
    if (which == kShader && nargs >= 2 && !is_plain_file_name(words[2])) {
        report_formatted("!bad shader style name `%s'", words[2]);
        return;
    }
    if (!gl_ready()) return;
    switch (which) {
        case kShader:
            if (!args.require(2, "!Incorrect number of arguments.")) return;
            load_shader_style(args);
            break;
        case kColour:
            if (nargs >= 3) parse_colour_spec(words[2], nullptr, nullptr, nullptr, nullptr);
            break;
        case kMoff:
            if (!args.require(2, "!Incorrect number of arguments.")) return;
            moff = doubles[1];
            break;
        case kOff: delete_glsl_program(); break;
        case kUse: {
            const char* what = nargs >= 2 ? words[2] : "";
            const int scope = match_option(what, {"knots", "scenery", "all"});
            if (scope < 0) {
                report_formatted("!unknown option `%s'", what);
                return;
            }
            glsl_use_scope = scope + 1;
            break;
        }
        case kBrcl:
            if (!args.require(4, "!Incorrect number of arguments.")) return;
            if (glsl_program) send_vec3("BrickColor", doubles[1], doubles[2], doubles[3], true);
            break;
        default: report_formatted("!unknown option `%s'", option); return;
    }
    prm::dirty = 1;
}

}  // namespace

// Kinds 1 and 2 act alike. With no style loaded glsl_program is 0, so they too select no program,
// and a caller need not test for one first.
void use_shader_program(int kind) {
    if (!core::graphics_on) return;
    if (kind == 0)
        glUseProgram(0);
    else if (kind == 1 || kind == 2)
        glUseProgram(glsl_program);
}

// Serves as the first step of each load and as the clean-up of a failed build. It leaves
// glsl_uniform_kind and offset_floats alone, as the drawing functions stop on program 0 before
// they use them.
void delete_glsl_program() {
    set_silhouette(0);
    glsl_animate = 0;
    // With no window to make current the GL calls cannot be made, so the names are just forgotten.
    if (!gl_ready()) {
        glsl_program = glsl_vertex_shader = glsl_fragment_shader = glsl_noise_texture = 0;
        return;
    }
    // A program in use would only be marked for deletion, so it is taken out of use first.
    glUseProgram(0);
    if (glsl_program) {
        if (glsl_vertex_shader) glDetachShader(glsl_program, glsl_vertex_shader);
        if (glsl_fragment_shader) glDetachShader(glsl_program, glsl_fragment_shader);
        glDeleteProgram(glsl_program);
    }
    glsl_program = glsl_vertex_shader = glsl_fragment_shader = 0;
    if (glsl_noise_texture) {
        GLuint texture = glsl_noise_texture;
        glDeleteTextures(1, &texture);
        glsl_noise_texture = 0;
    }
}

char* read_shader_source(const char* name, const char* kind) {
    if (!is_plain_file_name(name)) return nullptr;
    // The 20 extra bytes cover `shaders/`, the dot, a four-letter kind and the closing zero, 14 in
    // all.
    char file_name[kWordSlotSize + 20];
    std::snprintf(file_name, sizeof file_name, "shaders/%s.%s", name, kind);
    FILE* f = nullptr;
    if (!open_file_on_path_quietly(file_name, "rb", &f)) return nullptr;
    std::string text;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
    std::fclose(f);
    if (text.empty()) return nullptr;
    char* source = new char[text.size() + 2];
    std::memcpy(source, text.data(), text.size());
    source[text.size()] = source[text.size() + 1] = '\0';
    return source;
}

int get_uniform_location_reporting(unsigned program, const char* name) {
    const int location = program ? glGetUniformLocation(program, name) : -1;
    if (location == -1) report_formatted("no such uniform named `%s'", name);
    return location;
}

// The first word from 3 on that is a prefix of the keyword decides, even when no word follows it
// or its colour does not parse; the default then stays. A short prefix can serve two keywords: in
// Fire, `c red` sets both col1 and col2.
void set_colour_from_words(double out[3], const char* keyword, const CommandArgs& args, double r, double g,
                           double b) {
    out[0] = r, out[1] = g, out[2] = b;
    const size_t keyword_length = std::strlen(keyword);
    for (int i = 3; i <= args.count(); i++) {
        const size_t n = std::strlen(args.word(i));
        // An empty word would match as a prefix of length 0, so it is skipped.
        if (n == 0 || n > keyword_length || strncasecmp(args.word(i), keyword, n) != 0) continue;
        if (i < args.count()) {
            double red, green, blue;
            if (parse_colour_spec(args.word(i + 1), nullptr, nullptr, nullptr, nullptr, &red, &green, &blue))
                out[0] = red, out[1] = green, out[2] = blue;
        }
        break;
    }
    if (prm::verbose >= 3) print_printf("setting %s to %f %f %f\n", keyword, out[0], out[1], out[2]);
}

void create_noise_texture() {
    if (!gl_ready()) return;
    GLuint texture = glsl_noise_texture;
    if (texture) glDeleteTextures(1, &texture);
    glGenTextures(1, &texture);
    glsl_noise_texture = texture;
    // Binding comes before make_noise_texture_3d because its parameter and image calls act on the
    // bound texture. The texture stays bound afterwards for the style's sampler.
    glBindTexture(GL_TEXTURE_3D, texture);
    make_noise_texture_3d();
}

// The old style goes first, so a load that fails at a later step leaves no shader at all. No name,
// or `none`, stops right there and acts like `glsl off`.
void load_shader_style(const CommandArgs& args) {
    delete_glsl_program();
    if (args.count() < 2 || !std::strcmp(args.word(2), "none")) return;
    char style[kWordSlotSize];
    std::snprintf(style, sizeof style, "%s", args.word(2));
    // Only the first letter is raised: `wood1` becomes Wood1, but `WOOD1` stays as it is and
    // matches no table entry.
    style[0] = (char)std::toupper((unsigned char)style[0]);
    char* vertex_source = read_shader_source(style, "vert");
    char* fragment_source = read_shader_source(style, "frag");
    if (!vertex_source || !fragment_source) {
        report_message("!one or more shaders not found");
        delete[] vertex_source;
        delete[] fragment_source;
        return;
    }
    if (gl_ready()) {
        // errors of earlier drawing are not the style's
        while (glGetError() != GL_NO_ERROR) {
        }
        if (build_program(style, vertex_source, fragment_source)) {
            // These resets come before set_uniforms because the styles overwrite them; kind 0
            // remains for those that set none. offset_floats can be read only from the linked
            // program.
            zero_offsets();
            glsl_uniform_kind = 0;
            offset_floats = floats_of_uniform("Offset");
            for (const ShaderStyle& s : kShaderStyles) {
                if (std::strcmp(s.name, style) != 0) continue;
                s.set_uniforms(args);
                break;
            }
        }
        // One check covers the compile, link and uniform calls together, the error queue having
        // been emptied beforehand. A uniform sent with the wrong type, for example, shows up here.
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR)
            report_formatted("!OpenGL error while loading shader style `%s': %s", style,
                             (const char*)gluErrorString(error));
    }
    delete[] vertex_source;
    delete[] fragment_source;
}

// An index outside the bead store, a missing program or kind 0 sends nothing. With moff 2, a Fire
// bead at (1, 0, 3) sends (2, 0, 6), while Inferno uses the position unscaled.
void set_bead_shader_uniforms(int bead) {
    if (!core::graphics_on || !glsl_program || bead < 0 || bead >= model::bead_count) return;
    const Point& p = model::bead_positions[bead];
    switch (glsl_uniform_kind) {
        case 1: send_offset(p.x, p.y, p.z); break;
        case 2: send_offset(p.x * moff, p.y * moff, p.z * moff, true); break;
        case 3: {
            const Point c = orb_colour(bead, program_clock_now());
            send_vec3("OrbColour", c.x, c.y, c.z);
            break;
        }
        default: break;
    }
}

// A component may pass its bound by up to one step before its speed flips; the next step brings it
// back. Eroded's y, for instance, goes just over 0.25 and then falls by 0.001 a step.
void advance_shader_offset() {
    if (!glsl_animate) return;
    for (int i = 0; i < 4; i++) {
        glsl_offset[i] += glsl_offset_speed[i];
        if (glsl_offset[i] < glsl_offset_lower[i] || glsl_offset[i] > glsl_offset_upper[i])
            glsl_offset_speed[i] = -glsl_offset_speed[i];
    }
    if (core::graphics_on && glsl_program) send_offset(glsl_offset[0], glsl_offset[1], glsl_offset[2]);
}

void register_glsl_commands() {
    register_command("orbit", orbit_command);
    register_command("orb", orb_command);
    register_command("glsl", glsl_command);
}
