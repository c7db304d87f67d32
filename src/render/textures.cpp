/*
 * Makes the GL texture of the model from files, the screen, a checkerboard or a canvas painted row
 * by row. Each source leaves its pixels in pending_texture_image; upload_texture turns them into a
 * mipmapped GL texture, replaces the old one, applies the current modes and frees the pixels.
 * Modes can change without a new image, since apply_texture_modes acts on the texture already
 * bound. Repeat counts are stored per component of the model, and the coordinate hook computes the
 * quad coordinates, with or without the texture matrix.
 */
#include "render/textures.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/commands.h"
#include "core/files.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "core/window_requests.h"
#include "model/bead_store.h"
#include "physics/geometry.h"
#include "render/colours.h"
#include "render/drawing_styles.h"
#include "render/image_readers.h"
#include "render/view.h"

using namespace render;

namespace render {
int texture_on = 0;
// Owns its pixels, which are freed with std::free, so a source has to hand over malloc'd memory;
// null means nothing waits for upload.
PendingTexture pending_texture_image;
// Read by upload_texture to choose between four bytes a pixel (RGBA) and three (RGB).
unsigned char pending_texture_alpha = 0;
unsigned current_texture_id = 0;
float texture_env_mode = GL_MODULATE;
int texture_coordinate_mode = kTextureSphereMap;
// 0 asks for automatic counts, 4 around and a number from the length along; -1 takes the counts
// from the model's segments and beads.
int texture_repeat_u = 0, texture_repeat_v = 0;
double texture_alpha_factor = 1.0;
int texture_save_ppm = 0;
TextureCanvas texture_image;
}  // namespace render

namespace {

// GL is called only with graphics on and the view window current.
bool gl_ready() { return core::graphics_on && make_window_current(kViewWindow); }

void redraw_view() { request_window_redisplay(kViewWindow); }

// The view window's front buffer as RGB bytes, bottom row first, into the pending image.
bool read_view_pixels() {
    if (!gl_ready()) return false;
    int width = 0, height = 0;
    get_window_size(kViewWindow, &width, &height);
    if (width <= 0 || height <= 0) return false;
    unsigned char* pixels = (unsigned char*)std::malloc((size_t)width * height * 3);
    if (!pixels) {
        report_message("!not enough memory for the view's pixels");
        return false;
    }
    // The read buffer is GL state that outlasts this function, so its old value is kept and put
    // back after the read.
    GLint read_buffer = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &read_buffer);
    glReadBuffer(GL_FRONT);
    // Rows without padding: with the default alignment of 4, a row of 5 pixels would take 16 bytes
    // instead of 15 and the read would run past the allocation.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glReadBuffer((GLenum)read_buffer);
    // Frees the earlier image only once the new pixels are in hand, and before its pointer is
    // overwritten.
    clear_pending_texture();
    pending_texture_image = {pixels, width, height};
    return true;
}

// The coordinate modes by word, in matching order; -1 after the report.
int texture_mode_from_word(const char* word) {
    // Same order as the words below, because the match's index picks the entry.
    static const int kModes[] = {kTextureSphereMap, kTextureTubeCoordinates, kTextureEyeLinear,
                                 kTextureObjectLinear};
    const int which = match_option(word, {"environment", "normal", "eye", "object"});
    if (which < 0) {
        report_formatted("!unknown texture mode `%s'", word);
        print_output_text("choose from: environment normal eye object\n");
        return -1;
    }
    return kModes[which];
}

void set_texture_coordinate_mode(int mode) {
    texture_coordinate_mode = mode;
    apply_texture_modes();
}

bool set_texture_application_mode(const char* word) {
    static const GLenum kModes[] = {GL_DECAL, GL_MODULATE, GL_BLEND, GL_REPLACE};
    const int which = match_option(word, {"decal", "modulate", "blend", "replace"});
    if (which < 0) {
        report_formatted("!unknown texture application mode `%s'", word);
        print_output_text("choose from: decal modulate blend replace\n");
        return false;
    }
    texture_env_mode = (float)kModes[which];
    if (gl_ready()) glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, texture_env_mode);
    return true;
}

void upload_pending_and_redraw() {
    // Nothing is pending after a mere mode change, and upload_texture would report that as an
    // error.
    if (pending_texture_image.pixels) upload_texture();
    redraw_view();
    prm::dirty = 1;
}

COMMAND_HANDLER(texture_command) {
    if (!core::graphics_on) return;
    make_window_current(kViewWindow);
    // In the order of the option words below; a word that matches none gives -1 and is later taken
    // as a file name.
    enum { kChecker, kView, kOff, kOn, kReset, kWrite, kAppmode, kMode, kRepeat, kAlpha };
    const char* option = nargs >= 1 ? words[1] : "";
    const int which = nargs >= 1 ? match_option(option, {"checker", "view", "off", "on", "reset", "write",
                                                         "appmode", "mode", "repeat", "alpha"})
                                 : -1;
    switch (which) {
        case kChecker: {
            // words count from 1 and ints from 0, so ints[1] is word 2. `texture checker 64` makes
            // 64 by 64 pixels, and without numbers the size is 128 by 128.
            const int w = nargs >= 2 ? ints[1] : 128;
            const int h = nargs >= 3 ? ints[2] : w;
            if (!make_checkerboard_texture(w, h)) return;
            upload_pending_and_redraw();
            return;
        }
        case kView:
            if (read_view_pixels()) {
                upload_texture();
                redraw_view();
            }
            return;
        case kOff:
        case kOn:
            texture_on = which == kOn;
            redraw_view();
            return;
        case kReset:
            // Resets the modes and turns texturing off, but keeps the GL texture and the repeat
            // counts.
            clear_pending_texture();
            set_texture_coordinate_mode(kTextureSphereMap);
            set_texture_application_mode("modulate");
            texture_on = 0;
            redraw_view();
            return;
        case kWrite:
            texture_save_ppm = !texture_save_ppm;
            print_output_text(texture_save_ppm ? "Will save PPM file.\n" : "Will not save PPM file.\n");
            return;
        case kAppmode:
            if (!args.require(2, "!Incorrect number of arguments.")) return;
            if (!set_texture_application_mode(words[2])) return;
            upload_pending_and_redraw();
            return;
        case kMode: {
            if (!args.require(2, "!Incorrect number of arguments.")) return;
            const int mode = texture_mode_from_word(words[2]);
            if (mode < 0) return;
            set_texture_coordinate_mode(mode);
            upload_pending_and_redraw();
            return;
        }
        case kRepeat:
            if (!args.require(3, "!Incorrect number of arguments.")) return;
            texture_repeat_u = ints[1];
            texture_repeat_v = ints[2];
            // Stored above as well, because apply_texture_modes sets the repeats again from those
            // two values in tube mode.
            set_texture_repeats(texture_repeat_u, texture_repeat_v, 2);
            upload_pending_and_redraw();
            return;
        case kAlpha:
            if (!args.require(2, "!Incorrect number of arguments.")) return;
            // Used while a .pam file is read, so a texture already uploaded keeps its alpha until
            // the file is loaded again.
            texture_alpha_factor = doubles[1];
            upload_pending_and_redraw();
            return;
        default: break;
    }
    // a file, or a coordinate mode and a file
    if (nargs < 1 || nargs > 2) {
        report_message("!inappropriate use of `texture' command!");
        return;
    }
    if (nargs == 2) {
        const int mode = texture_mode_from_word(words[1]);
        if (mode < 0) return;
        set_texture_coordinate_mode(mode);
    }
    if (!load_texture_image(words[nargs])) return;
    upload_pending_and_redraw();
}

// ---- teximage

bool row_in_range(int low, int high) {
    // The caller passes low <= high, so one test at each end covers the whole range.
    if (low < 0) {
        report_formatted("!a bad value found (%d) for row number", low);
        return false;
    }
    if (high >= texture_image.height) {
        report_formatted("!a bad value found (%d) for row number", high);
        return false;
    }
    return true;
}

void fill_canvas_rows(int r1, int r2, int red, int green, int blue) {
    const int low = std::min(r1, r2), high = std::max(r1, r2);
    if (!row_in_range(low, high)) return;
    if (prm::verbose > 2)
        print_printf("setting row %d to %d to colour (%d, %d, %d)\n", low, high, red, green, blue);
    const size_t w = (size_t)texture_image.width;
    for (int r = low; r <= high; r++) {
        // Rows are packed, 3 bytes a pixel: with width 5, row 2 begins at byte 30.
        unsigned char* p = texture_image.rgb.data() + (size_t)r * w * 3;
        for (size_t x = 0; x < w; x++, p += 3)
            p[0] = (unsigned char)red, p[1] = (unsigned char)green, p[2] = (unsigned char)blue;
    }
    texture_image.rows_set = true;
}

void write_canvas() {
    if (secure_mode_refuses("writing a texture image")) return;
    if (texture_image.width <= 0) {
        report_message("!no texture image: make one with `teximage new W H'");
        return;
    }
    const char* name = "a.ppm";
    FILE* f = nullptr;
    if (!open_whole_file_at(name, "wb", &f)) {
        report_formatted("!can't open file `%s' for writing", name);
        return;
    }
    // A raw PPM: a text header with the size and the largest value 255, then the canvas bytes as
    // they are, so row 0 becomes the top row.
    std::fprintf(f, "P6\n%d %d\n255\n", texture_image.width, texture_image.height);
    std::fwrite(texture_image.rgb.data(), 1, texture_image.rgb.size(), f);
    close_file_checked(f);
}

bool byte_value(const signed char* kinds, const int* ints, int k) {
    return kinds[k - 1] == kKindInteger && ints[k - 1] >= 0 && ints[k - 1] <= 255;
}

// the options of `teximage`, each a whole word
enum class TextureWord { new_image, row, apply, write };
constexpr OptionRow<TextureWord> kTextureWords[] = {
    {"new", TextureWord::new_image, OptionMatch::exact},
    {"row", TextureWord::row, OptionMatch::exact},
    {"apply", TextureWord::apply, OptionMatch::exact},
    {"write", TextureWord::write, OptionMatch::exact},
};

COMMAND_HANDLER(teximage_command) {
    if (!core::graphics_on || nargs < 1) return;
    const char* option = words[1];
    const std::optional<TextureWord> choice = match_option_row(option, kTextureWords);
    if (choice == TextureWord::new_image) {
        if (nargs != 3) return;
        // long long keeps the product exact: 100000 by 100000 would overflow int and could pass
        // the limit.
        const long long w = ints[1], h = ints[2];
        if (w * h > 10000000 || w < 5 || h < 5) {
            report_message("!one or more bad values!");
            return;
        }
        // The new canvas is black, and `teximage apply` ignores it until a row is set.
        texture_image.rgb.assign((size_t)(w * h * 3), 0);
        texture_image.width = (int)w;
        texture_image.height = (int)h;
        texture_image.name = "texi";
        texture_image.rows_set = false;
        if (prm::verbose > 2)
            print_printf("`%s' texture image set to size %dx%d\n", texture_image.name.c_str(), (int)w,
                         (int)h);
    } else if (choice == TextureWord::row) {
        // Three or four words end in one colour word, five or six in three bytes; the even counts
        // carry a second row number.
        if (nargs == 3 || nargs == 4) {
            int red = 0, green = 0, blue = 0;
            if (!parse_colour_spec(words[nargs], &red, &green, &blue, nullptr)) return;
            fill_canvas_rows(ints[1], nargs == 4 ? ints[2] : ints[1], red, green, blue);
        } else if (nargs == 5 || nargs == 6) {
            // In `teximage row 2 4 255 0 0` nargs is 6 and first is 4, so words 4 to 6 are the
            // colour, held in ints[3] to ints[5].
            const int first = nargs - 2;
            for (int k = first; k <= nargs; k++) {
                if (!byte_value(kinds, ints, k)) {
                    report_formatted("!a bad value found (%s) for a colour byte", words[k]);
                    return;
                }
            }
            fill_canvas_rows(ints[1], nargs == 6 ? ints[2] : ints[1], ints[first - 1], ints[first],
                             ints[first + 1]);
        } else {
            report_message("!Incorrect number of arguments.");
        }
    } else if (choice == TextureWord::apply) {
        if (!texture_image.rows_set) return;
        // upload_texture frees the pending pixels, so it gets a copy and the canvas can be painted
        // further.
        unsigned char* pixels = (unsigned char*)std::malloc(texture_image.rgb.size());
        if (!pixels) return;
        std::memcpy(pixels, texture_image.rgb.data(), texture_image.rgb.size());
        clear_pending_texture();
        pending_texture_image = {pixels, texture_image.width, texture_image.height};
        // Set before the upload, which applies the mode to the new texture.
        texture_coordinate_mode = kTextureTubeCoordinates;
        upload_texture();
        // Comes after the upload, whose mode step sets the repeats from the stored counts; here
        // one repeat each way has to win.
        set_texture_repeats(1, 1, 2);
        prm::dirty = 1;
    } else if (choice == TextureWord::write) {
        write_canvas();
    }
}

}  // namespace

void clear_pending_texture() {
    std::free(pending_texture_image.pixels);
    pending_texture_image.pixels = nullptr;
}

unsigned create_mipmapped_texture(const unsigned char* pixels, int width, int height, unsigned format) {
    if (!gl_ready()) return 0;
    GLuint id = 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // GLU scales the image to sizes GL accepts and GL copies it, so width and height need not be
    // powers of two and the caller may free the pixels afterwards.
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, format, GL_UNSIGNED_BYTE, pixels);
    return id;
}

unsigned create_rgb_mipmapped_texture(const unsigned char* pixels, int width, int height) {
    return create_mipmapped_texture(pixels, width, height, GL_RGB);
}

void upload_texture() {
    if (!pending_texture_image.pixels) {
        report_message("!Attempt to bind null texture!");
        return;
    }
    const PendingTexture& p = pending_texture_image;
    char text[40];
    std::snprintf(text, sizeof text, "%d %d\n", p.width, p.height);
    write_text(stdout, text);
    if (gl_ready()) {
        // Deletes the earlier texture before its name is lost, so repeated uploads do not pile up
        // textures.
        if (current_texture_id) {
            GLuint old = current_texture_id;
            glDeleteTextures(1, &old);
        }
        current_texture_id =
            create_mipmapped_texture(p.pixels, p.width, p.height, pending_texture_alpha ? GL_RGBA : GL_RGB);
        glBindTexture(GL_TEXTURE_2D, current_texture_id);
        // Wrap modes belong to the texture object, and the new one starts with GL_CLAMP, so the
        // modes are applied again.
        apply_texture_modes();
    }
    clear_pending_texture();
}

void apply_texture_modes() {
    if (!gl_ready()) {
        // The repeats live in the component table and need no GL, so they are set here as well.
        if (texture_coordinate_mode == kTextureTubeCoordinates)
            set_texture_repeats(texture_repeat_u, texture_repeat_v, 2);
        return;
    }
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, texture_env_mode);
    auto generate = [](GLint how) {
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, how);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, how);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    };
    switch (texture_coordinate_mode) {
        case kTextureTubeCoordinates:
            // Tube coordinates are given with the vertices, so generated ones must be off, and
            // wrapping must repeat because the counts go beyond 1.
            glDisable(GL_TEXTURE_GEN_S);
            glDisable(GL_TEXTURE_GEN_T);
            set_texture_repeats(texture_repeat_u, texture_repeat_v, 2);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            break;
        case kTextureObjectLinear: generate(GL_OBJECT_LINEAR); break;
        case kTextureEyeLinear:
            generate(GL_EYE_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            break;
        case kTextureSphereMap: generate(GL_SPHERE_MAP); break;
        default: break;
    }
}

// Repeats along a component of length L: as many as keep the squares of U around the
// tube square.
static double repeats_along(int c, int u) {
    double ratio = 0, average = 0, total = 0;
    component_edge_length_stats(false, c, ratio, average, total);
    // Length divided by the tube's circumference, times the squares around: length 100, radius 0.5
    // and u = 4 give 100 / 3.1416 * 4 = 127.3, so 127 repeats.
    return (double)round_to_int(total / (2 * M_PI * prm::cyl_rad) * u);
}

void set_texture_repeats(int u, int v, int mode) {
    if (model::component_count <= 0) return;
    if (u == -1) u = prm::nsegments;
    // Mode 0 and a count of 0 both mean 4 squares around; with u = 0, v = 3 and mode 2 the counts
    // are 4 and 3.
    const int U = mode == 0 || u == 0 ? 4 : u;
    double V = 0;
    if (mode >= 2) V = v == -1 ? (double)model::bead_count * prm::ncurve : v;
    for (int c = 0; c < model::component_count; c++) {
        Component& k = model::component_table[c];
        k.texture_repeat_around = U;
        if (mode >= 2) {
            if (V == 0) V = repeats_along(c, U);
            k.texture_repeat_along = V;
        } else {
            // Below mode 2, v is ignored and each component's count follows its own length.
            k.texture_repeat_along = repeats_along(c, U);
        }
        if (prm::Debug)
            print_printf("Component #%d: u_repeat = %f, v_repeat = %f\n", c, k.texture_repeat_around,
                         k.texture_repeat_along);
    }
}

bool load_texture_image(const char* name) {
    // Cleared first, so a failed load leaves nothing pending.
    clear_pending_texture();
    pending_texture_alpha = 0;
    int width = 0, height = 0;
    unsigned char* pixels = nullptr;
    if (ends_with_ignoring_case(".pix", name)) {
        pixels = read_pix_rgb(name, &width, &height);
    } else if (ends_with_ignoring_case(".pam", name)) {
        pending_texture_alpha = 1;
        pixels = (unsigned char*)load_pam_with_alpha(name, texture_alpha_factor, &width, &height);
    } else {
        // The 8 extra bytes leave room for the added ".ppm"; "brick" is read from "brick.ppm".
        char file[kWordSlotSize + 8];
        std::snprintf(file, sizeof file, "%s", name);
        if (!ends_with_ignoring_case(".ppm", file)) std::strcat(file, ".ppm");
        pixels = read_raw_pnm(file, &width, &height);
    }
    if (!pixels) return false;
    pending_texture_image = {pixels, width, height};
    return true;
}

bool make_checkerboard_texture(int width, int height) {
    if (width < 1 || width > kMaxImageSize || height < 1 || height > kMaxImageSize) {
        report_formatted_two_ints("Values of %d for width and/or %d for height are absurd.", width, height);
        return false;
    }
    if (prm::verbose) print_printf("Making a checkerboard texture of size %dx%d pixels.\n", width, height);
    unsigned char* pixels = (unsigned char*)std::malloc((size_t)width * height * 3);
    if (!pixels) {
        report_message("!not enough memory for the checkerboard");
        return false;
    }
    unsigned char* p = pixels;
    // Bit 3 of x and y decides: x = 8, y = 0 differ and give white, x = 8, y = 8 agree and give
    // black, so the squares are 8 pixels wide.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++, p += 3) p[0] = p[1] = p[2] = ((x ^ y) & 8) ? 255 : 0;
    clear_pending_texture();
    pending_texture_alpha = 0;
    pending_texture_image = {pixels, width, height};
    return true;
}

void register_texture_commands() {
    register_command("texture", texture_command);
    register_command("teximage", teximage_command);
}

namespace render {
TextureTransform texture_transform;
Matrix4 texture_matrix = home_view_rotation;
TextureCoordinateHook texture_coordinate_hook = default_texture_coordinate_hook;
}  // namespace render

void default_texture_coordinate_hook() { compute_quad_texture_coords(); }

void transformed_texture_coordinate_hook() {
    compute_quad_texture_coords();
    const Matrix4& m = texture_matrix;
    for (double* st : quad_texture_coords) {
        // Copies, because st[0] is overwritten before the second line needs the old s.
        const double s = st[0], t = st[1];
        // Column-major matrix applied to (s, t, 0, 1): m[12] and m[13] move the coordinates, the
        // others turn and scale them.
        st[0] = m[0] * s + m[4] * t + m[12];
        st[1] = m[1] * s + m[5] * t + m[13];
    }
}

void rebuild_texture_transform() {
    const TextureTransform& t = texture_transform;
    // Built from home_view_rotation and the stored transform each time, so changes belong in
    // texture_transform and not in the matrix.
    matrix4_compose_transform(texture_matrix, home_view_rotation, t.translation, t.rotation, t.scale);
    // Without this the default hook would leave the matrix unused.
    texture_coordinate_hook = transformed_texture_coordinate_hook;
    prm::dirty = 1;
    redraw_view();
}
