// Holds the settings of `3dop` and draws the text read-outs over the view. A command goes from
// three_d_option_handler to set_3d_option, which matches the option word, converts the values and
// stores them in globals that the drawing code reads; reset_specials_defaults uses the same route
// to restore the defaults. The background image and the vertex-list shape are loaded here into a
// GL texture and a display list. draw_overlays runs the read-outs chosen in show_mask, which share
// text_pos_pending to form one line. GL_GLEXT_PROTOTYPES must be defined before the GL header is
// included, so that functions such as glWindowPos3d are declared.
#define GL_GLEXT_PROTOTYPES 1
#include "render/display_options.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "core/strings.h"
#include "core/window_requests.h"
#include "model/bead_store.h"
#include "physics/energy.h"
#include "physics/forces.h"
#include "physics/geometry.h"
#include "physics/writhe.h"
#include "render/camera.h"
#include "render/colours.h"
#include "render/component_colours.h"
#include "render/extras.h"
#include "render/image_readers.h"
#include "render/primitives.h"
#include "render/specials.h"
#include "render/stereo.h"
#include "render/text_drawing.h"
#include "render/tile_renderer.h"
#include "render/utility_sphere.h"
#include "render/view.h"

using namespace render;

using namespace show_bit;

namespace render {
std::string axis_labels[3] = {"x", "y", "z"};
int axis_label_font = 4;
double axis_length = 8.0;
// Packed as 0xAABBGGRR. Those without an initial value are 0 until reset_specials_defaults or a
// `3dop` command sets them.
unsigned int colx, coly, colz, colg, colG, cole, cols = 0xffffffff, colt = 0xffffff, cola, colb, colc, cold,
                                                 colD = 0xffffffff, colF, colo;
double oscale = 1.0;
int ostep = 20;
int ostart = 3;
double ooffset = 0.1;
// Window coordinates of the first read-out, with its depth; they go to glWindowPos3d unchanged.
double ipos_x = 10.0, ipos_y = 10.0, ipos_depth = 0.1;
// True until the first read-out of a frame is drawn. It decides between placing the text at ipos
// and adding ", " after the text before.
bool text_pos_pending = true;
double energy_value_cached = 0;
double ips_value = 0;
// Counts the frames drawn with the fps read-out since the last reset; sample_rate does not report
// a rate as stable until it reaches 58.
int frames_since_input = 0;
int ips_frames = 0;
// Heap strings owned by this array; null means that the slot is empty. Change them through
// set_overlay_strings, which replaces the old string.
char* overlay_strings[2] = {nullptr, nullptr};
}  // namespace render

namespace {

// Separate histories, so that showing both rates at once does not mix their samples.
RateRing fps_ring, ips_ring;

// A number word as the interpreter reads it (fractions, booleans, named values).
double number_of(const char* word) {
    int i = 0;
    double d = 0;
    if (!word) return 0;
    parse_word_value(word, &i, &d);
    return d;
}
int integer_of(const char* word) {
    int i = 0;
    double d = 0;
    if (!word) return 0;
    parse_word_value(word, &i, &d);
    return i;
}

// The packed colour with full alpha from a colour specification; false after a report.
bool packed_colour_of(const char* spec, unsigned int* out) {
    // Whatever alpha the parser gives is replaced by 0xff, so 0x00336699 is stored as 0xff336699.
    unsigned int packed = 0;
    if (!parse_colour_spec(spec ? spec : "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           &packed))
        return false;
    *out = (packed & 0xffffffu) | 0xff000000u;
    return true;
}

// Ties an option name to the global it sets, so a new colour option needs only a row in the table
// below.
struct ColourOption {
    const char* name;
    unsigned int* target;
};
// Case matters in these names: colg and colG, or cold and colD, are different settings.
const ColourOption kColourOptions[] = {
    {"colx", &colx},   {"coly", &coly}, {"colz", &colz},
    {"colg", &colg},   {"colG", &colG}, {"cole", &cole},
    {"cols", &cols},   {"colt", &colt}, {"colp", &point_colour_packed},
    {"cola", &cola},   {"colb", &colb}, {"colc", &colc},
    {"cold", &cold},   {"colD", &colD}, {"colF", &colF},
    {"colus", &colus}, {"colo", &colo},
};

// Starts a read-out: at ipos for the first one of the frame, else after ", ".
void begin_read_out() {
    if (text_pos_pending) {
        // the window point itself (the unprojection of ipos, whatever matrices the
        // overlay pass runs under)
        glWindowPos3d(ipos_x, ipos_y, ipos_depth);
    } else {
        // The position is not set again, so the separator continues where the previous text ended.
        draw_panel_text(0, 0, ", ", 0, 0, 0);
    }
}

void draw_read_out(const std::string& text) {
    begin_read_out();
    draw_panel_text(0, 0, text.c_str(), 0, 0, 0);
    // Cleared only after drawing, because begin_read_out still has to see the old value.
    text_pos_pending = false;
}

}  // namespace

void set_overlay_strings(int kind, const char* text) {
    // Kind 0 empties both slots, kinds 1 and 2 replace slot 0 or 1, and any other kind is ignored.
    if (kind == 0) {
        replace_heap_string(&overlay_strings[0], nullptr);
        replace_heap_string(&overlay_strings[1], nullptr);
    } else if (kind == 1 || kind == 2) {
        replace_heap_string(&overlay_strings[kind - 1], text);
    }
}

// ---------------------------------------------------------------------------
// Settings

bool set_colour_option(unsigned int* target, std::span<const char* const> words) {
    // Gives "" for a missing word, so that fewer than three values can be passed without reading
    // past the span.
    auto w = [&](size_t i) { return i < words.size() ? words[i] : ""; };
    // A single word is a colour specification; two or more are hue, saturation and value. A
    // specification that fails to parse leaves the target unchanged.
    if (words.size() <= 1) return packed_colour_of(w(0), target);
    // The null outputs are allowed by ColourFunction; only the packed return value is needed here.
    const unsigned int packed =
        colour_function(nullptr, nullptr, nullptr, number_of(w(0)), number_of(w(1)), number_of(w(2)));
    *target = (packed & 0xffffffu) | 0xff000000u;
    return true;
}

bool set_point_option(const char* word, const char* value, int count) {
    // Without graphics the option counts as accepted although nothing is stored, so scripts run
    // the same way with and without a window.
    if (!core::graphics_on) return true;
    // GL state belongs to a window's context, so the setting must be made with the view window
    // current.
    make_window_current(kViewWindow);
    if (word && is_abbreviation_of(word, "size") && count >= 2) {
        const double s = number_of(value);
        // glPointSize accepts only sizes above zero.
        if (s <= 0) {
            report_formatted("!point size must be positive, not something like %f", s);
            return false;
        }
        glPointSize((float)s);
        print_printf("point size set to %f\n", s);
        return true;
    }
    if (word && is_abbreviation_of(word, "smooth") && count >= 2) {
        const bool on = integer_of(value) != 0;
        print_printf("point antialiasing %s", on ? "enabled\n" : "disabled\n");
        if (on)
            glEnable(GL_POINT_SMOOTH);
        else
            glDisable(GL_POINT_SMOOTH);
        return true;
    }
    report_formatted("!unrecognized options `%s'", word ? word : "");
    return false;
}

bool set_line_option(const char* word, const char* value, int count) {
    if (!core::graphics_on) return true;
    make_window_current(kViewWindow);
    // The words are compared whole here, unlike those of set_point_option, which may be
    // abbreviated.
    if (word && std::strcmp(word, "width") == 0 && count >= 2) {
        const double w = number_of(value);
        if (w <= 0) {
            report_formatted("!line width must be positive, not something like %f", w);
            return false;
        }
        set_line_width((float)w);
        // Kept beside the GL state, so that the chosen width can be read back without asking GL.
        line_width_setting = w;
        print_printf("line width set to %f\n", w);
        return true;
    }
    if (word && std::strcmp(word, "smooth") == 0 && count >= 2) {
        const bool on = integer_of(value) != 0;
        print_printf("line antialiasing %s", on ? "enabled\n" : "disabled\n");
        if (on)
            glEnable(GL_LINE_SMOOTH);
        else
            glDisable(GL_LINE_SMOOTH);
        return true;
    }
    report_formatted("!unrecognized options `%s'", word ? word : "");
    return false;
}

namespace {
// The options of `3dop`: whole words, but for bgimage (any prefix, before bead); the
// colour options are the names of kColourOptions.
enum class ThreeDWord {
    axes,
    font,
    ascale,
    oscale,
    ostep,
    ostart,
    ooffset,
    oshape,
    anagtex,
    gravity,
    ipos,
    point,
    line,
    bgimage,
    bead,
    maxnseg,
    maxncur,
    ochmax,
    shadow
};
constexpr OptionMatch kWhole = OptionMatch::exact;
// axes and axis, and likewise gravity and grav, share one value. Only bgimage lacks kWhole, so `b`
// or `bg` selects it while `bead` has to be written out.
constexpr OptionRow<ThreeDWord> kThreeDWords[] = {
    {"axes", ThreeDWord::axes, kWhole},       {"axis", ThreeDWord::axes, kWhole},
    {"font", ThreeDWord::font, kWhole},       {"ascale", ThreeDWord::ascale, kWhole},
    {"oscale", ThreeDWord::oscale, kWhole},   {"ostep", ThreeDWord::ostep, kWhole},
    {"ostart", ThreeDWord::ostart, kWhole},   {"ooffset", ThreeDWord::ooffset, kWhole},
    {"oshape", ThreeDWord::oshape, kWhole},   {"anagtex", ThreeDWord::anagtex, kWhole},
    {"gravity", ThreeDWord::gravity, kWhole}, {"grav", ThreeDWord::gravity, kWhole},
    {"ipos", ThreeDWord::ipos, kWhole},       {"point", ThreeDWord::point, kWhole},
    {"line", ThreeDWord::line, kWhole},       {"bgimage", ThreeDWord::bgimage},
    {"bead", ThreeDWord::bead, kWhole},       {"maxnseg", ThreeDWord::maxnseg, kWhole},
    {"maxncur", ThreeDWord::maxncur, kWhole}, {"ochmax", ThreeDWord::ochmax, kWhole},
    {"shadow", ThreeDWord::shadow, kWhole},
};
}  // namespace

// Returns true when the option was carried out and prm::dirty was set. False means a reported
// error or, for some options without a value, that the current value was printed and nothing
// changed.
bool set_3d_option(const char* option, std::span<const char* const> words) {
    if (!option) option = "";
    const int values = static_cast<int>(words.size());
    auto w = [&](int i) { return i < values && words[i] ? words[i] : ""; };
    const char *w1 = w(0), *w2 = w(1), *w3 = w(2);
    // An option without a match gives an empty optional, which equals none of the values below;
    // the chain then tries the colour names and finally reports it as unknown.
    const std::optional<ThreeDWord> word = match_option_row(option, kThreeDWords);
    if (word == ThreeDWord::axes) {
        if (values != 3) {
            report_message("needs three labels");
            return false;
        }
        axis_labels[0] = w1;
        axis_labels[1] = w2;
        axis_labels[2] = w3;
    } else if (word == ThreeDWord::font) {
        axis_label_font = integer_of(w1);
    } else if (word == ThreeDWord::ascale) {
        axis_length = number_of(w1);
    } else if (const ColourOption* colour = [&]() -> const ColourOption* {
                   // Searched only for the options not matched above. A null result makes the
                   // condition false, and the chain goes on to the next test.
                   for (const ColourOption& c : kColourOptions)
                       if (!std::strcmp(option, c.name)) return &c;
                   return nullptr;
               }()) {
        if (!set_colour_option(colour->target, words)) return false;
    } else if (word == ThreeDWord::oscale) {
        if (values < 1) {
            print_printf("%f\n", oscale);
            return false;
        }
        oscale = number_of(w1);
    } else if (word == ThreeDWord::ostep) {
        if (values < 1) {
            print_printf("%d\n", ostep);
            return false;
        }
        const int n = integer_of(w1);
        // Anything below 2 becomes 1, so the step is never zero or negative.
        ostep = n < 2 ? 1 : n;
    } else if (word == ThreeDWord::ostart) {
        if (values < 1) {
            print_printf("%d\n", ostart);
            return false;
        }
        const int n = integer_of(w1);
        // Negative numbers become 0.
        ostart = n < 1 ? 0 : n;
    } else if (word == ThreeDWord::ooffset) {
        if (values < 1) {
            print_printf("%f\n", ooffset);
            return false;
        }
        ooffset = number_of(w1);
    } else if (word == ThreeDWord::oshape) {
        if (values == 1) {
            std::string name = w1;
            // `cube` is read as cube.txt, and cube.txt stays as it is. The length test comes first
            // because size() - 4 would wrap round for shorter names.
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".txt") != 0) name += ".txt";
            load_vertex_list_shape(name.c_str());
        }
    } else if (word == ThreeDWord::anagtex) {
        // Only the presence of a value counts, not what it says.
        anagtex = values >= 1 ? 1 : 0;
        print_output_text(anagtex ? "on\n" : "off\n");
    } else if (word == ThreeDWord::gravity) {
        if (values == 3) {
            Point g{number_of(w1), number_of(w2), number_of(w3)};
            // A vector of length zero has no direction, so the previous gravity is kept.
            if (point_length(g) > 0) point_unit(physics::gravity_direction, g);
        } else {
            print_printf("gravity direction: (%f, %f, %f)\n", physics::gravity_direction.x,
                         physics::gravity_direction.y, physics::gravity_direction.z);
        }
    } else if (word == ThreeDWord::ipos) {
        ipos_x = number_of(w1);
        ipos_y = number_of(w2);
        // Two values put the depth back to 0.1 rather than keeping an earlier one.
        ipos_depth = values >= 3 ? number_of(w3) : 0.1;
    } else if (word == ThreeDWord::point) {
        if (!set_point_option(w1, w2, values)) return false;
    } else if (word == ThreeDWord::line) {
        if (!set_line_option(w1, w2, values)) return false;
    } else if (word == ThreeDWord::bgimage) {
        if (core::graphics_on) load_background_image(w1, w2, w3, values);
    } else if (word == ThreeDWord::bead) {
        if (core::graphics_on) rebuild_bead_sphere_list(integer_of(w1), integer_of(w2));
    } else if (word == ThreeDWord::maxnseg) {
        set_max_nseg(integer_of(w1));
    } else if (word == ThreeDWord::maxncur) {
        set_max_ncur(integer_of(w1));
    } else if (word == ThreeDWord::ochmax) {
        open_component_hue_max = number_of(w1);
        print_printf("open component hue maximum set to %f\n", open_component_hue_max);
    } else if (word == ThreeDWord::shadow) {
        shadow_component = integer_of(w1);
    } else {
        report_formatted("!unknown option `%s'", option);
        return false;
    }
    // Reached by every option that did not return above, so those branches need not ask for a
    // redraw themselves.
    prm::dirty = 1;
    return true;
}

bool set_3d_option(const char* option, std::initializer_list<const char*> words) {
    // The span points into the caller's list, which lives only until the call ends, so
    // set_3d_option must not keep it.
    return set_3d_option(option, std::span<const char* const>(words.begin(), words.size()));
}

// Sets the defaults through set_3d_option, in the same text form a user would type, so that they
// pass the same conversions and limits. A nonzero anaglyph selects grey tones.
void reset_specials_defaults(double anaglyph) {
    const int saved_silent = prm::silent;
    prm::silent = 1;
    const bool grey = anaglyph != 0;
    set_3d_option("axes", {"x", "y", "z"});
    set_3d_option("ascale", {"8.0"});
    set_3d_option("font", {"4"});
    // No value means off.
    set_3d_option("anagtex", std::span<const char* const>());
    set_3d_option("ochmax", {"254.0"});
    struct Default {
        const char* option;
        const char* normal;
        const char* anaglyph;  // null: unchanged in anaglyph mode
    };
    static const Default kPacked[] = {
        {"cola", "xffffcc99", "xffcccccc"}, {"colb", "xff336699", "xff666666"},
        {"colc", "xffffcc99", "xffcccccc"}, {"cold", "xff99ccff", "xffcccccc"},
        {"colD", "xffffffff", nullptr},
    };
    for (const Default& d : kPacked) {
        // Skips colD in anaglyph mode, where it keeps its present colour.
        if (grey && !d.anaglyph) continue;
        set_3d_option(d.option, {grey ? d.anaglyph : d.normal});
    }
    // Colours given by hue and saturation, all with value 1. Saturation 0 makes them white in
    // anaglyph mode, whatever the hue; colG is so in both modes.
    struct HsvDefault {
        const char* option;
        const char* hue;
        const char* saturation;
        const char* anaglyph_saturation;
    };
    static const HsvDefault kHsv[] = {
        {"colx", "0", "0.5", "0"},  {"coly", "60", "0.5", "0"}, {"colz", "120", "0.5", "0"},
        {"colg", "33", "0.7", "0"}, {"colG", "33", "0", "0"},   {"cole", "33", "0.3", "0"},
    };
    for (const HsvDefault& d : kHsv)
        set_3d_option(d.option, {d.hue, grey ? d.anaglyph_saturation : d.saturation, "1"});
    // Passing through packed_colour_of gives colt full alpha, which its initial value above does
    // not have.
    set_3d_option("colt", {"xffffff"});
    set_3d_option("colF", {grey ? "x999999" : "xffff00"});
    // Assigned directly, because set_3d_option would force the alpha to 0xff and make this
    // 0xff000000 instead of 0.
    colo = 0;
    set_3d_option("gravity", {"0", "-1", "0"});
    set_3d_option("ipos", {"10.0", "10.0", "0.1"});
    set_3d_option("ostep", {"20"});
    set_3d_option("ostart", {"3"});
    set_3d_option("oscale", {"1.0"});
    set_3d_option("ooffset", {"0.1"});
    set_3d_option("colp", {"#fff"});
    cols = 0xffffffff;
    // Restored last, so the messages of all the calls above follow the silent setting.
    prm::silent = saved_silent;
}

// ---------------------------------------------------------------------------
// The background image

void load_background_image(const char* w1, const char* w2, const char* w3, int n) {
    // The tests below read the first character of these words, so null becomes "".
    if (!w1) w1 = "";
    if (!w2) w2 = "";
    if (!w3) w3 = "";
    // Only a second word starting with `o` makes this the transparency switch; otherwise `alpha`
    // goes on to the forms below and can be a file name.
    if (!std::strcmp(w1, "alpha") && w2[0] == 'o') {
        print_output_text("bgimage alpha turned ");
        if (!std::strcmp(w2, "off")) {
            bgimage_alpha_key = 0;
            print_output_text("off\n");
        } else if (!std::strcmp(w2, "on")) {
            bgimage_alpha_key = 1;
            print_printf("on, setting pixels with colour rgbi:%d/%d/%d to transparent\n", bgimage_key_rgb[0],
                         bgimage_key_rgb[1], bgimage_key_rgb[2]);
        } else {
            report_message("!odious use of command");
        }
        return;
    }
    if (n == 2 && w1[0] && is_abbreviation_of(w1, "scale")) {
        bgimage_default_scale = number_of(w2);
        print_printf("default scale set to %f\n", bgimage_default_scale);
        return;
    }
    if (n == 2 && w1[0] && is_abbreviation_of(w1, "multiplier")) {
        bgimage_scale_multiplier = number_of(w2);
        print_printf("default image scale multiplier set to %f\n", bgimage_scale_multiplier);
        return;
    }
    // Both corners share one z, so the image stays parallel to the screen plane of its
    // coordinates. Loading an image puts z back to 0, so the depth has to be set after the load.
    if (w1[0] && is_abbreviation_of(w1, "depth")) {
        if (n >= 2) bgimage_lower_left.z = bgimage_upper_right.z = number_of(w2);
        print_printf("image depth is %f\n", bgimage_lower_left.z);
        prm::dirty = 1;
        request_window_redisplay(kViewWindow);
        return;
    }
    if (n == 0) {
        print_output_text("\n");
        return;
    }
    // With a name alone the scale of the last load is used again as stored, without applying the
    // multiplier a second time.
    double scale = bgimage_scale;
    if (n == 1) {
        print_output_text("\n");
    } else {
        scale = number_of(w2);
        // 0 stands for the default. With a default of 10 and a multiplier of 2, a scale word of 0
        // gives 20 pixels per unit, and 5 gives 10.
        if (scale == 0) scale = bgimage_default_scale;
        scale *= bgimage_scale_multiplier;
        bgimage_scale = scale;
        const bool background = n >= 3 && w3[0] && is_abbreviation_of(w3, "background");
        print_printf("bgimage_scale set to %f%s", bgimage_scale,
                     background ? ", image used as a background\n" : "\n");
        if (background) backdrop_on = 1;
    }
    // The old texture goes before the new image is read, so after a failed read there is no
    // background texture and bgimage_texture is 0.
    if (bgimage_texture) {
        glDeleteTextures(1, &bgimage_texture);
        bgimage_texture = 0;
    }
    make_window_current(kViewWindow);
    int width = 0, height = 0;
    uint32_t* pixels = nullptr;
    std::string name = w1;
    // `*` takes the picture from the view window's front buffer instead of a file.
    if (name == "*") {
        get_window_size(kViewWindow, &width, &height);
        if (width <= 0 || height <= 0) return;
        // The cast makes the product size_t from the start, so a large window cannot overflow int.
        // The buffer is released by std::free at the end, as are those from the readers, so each
        // branch has to supply memory that std::free accepts.
        pixels = static_cast<uint32_t*>(std::malloc((size_t)width * height * 4));
        if (!pixels) return;
        glReadBuffer(GL_FRONT);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    } else if (ends_with_ignoring_case(".pix", name.c_str())) {
        pixels = read_pix_with_key(name.c_str(), bgimage_key_rgb[0], bgimage_key_rgb[1], bgimage_key_rgb[2],
                                   bgimage_alpha_key, &width, &height);
    } else if (ends_with_ignoring_case(".pam", name.c_str())) {
        pixels = load_pam_opaque(name.c_str(), &width, &height);
    } else {
        // A name with none of the known endings is taken as a PPM file: `sky` becomes sky.ppm.
        if (!ends_with_ignoring_case(".ppm", name.c_str())) name += ".ppm";
        pixels = read_ppm_with_key(name.c_str(), bgimage_key_rgb[0], bgimage_key_rgb[1], bgimage_key_rgb[2],
                                   bgimage_alpha_key, &width, &height);
    }
    if (!pixels) return;
    glGenTextures(1, &bgimage_texture);
    glBindTexture(GL_TEXTURE_2D, bgimage_texture);
    // This filter needs a full set of mipmap levels, which gluBuild2DMipmaps makes below; it also
    // rescales sizes that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Generated coordinates would override the ones given with the vertices when the image is
    // drawn.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    if (prm::verbose)
        print_printf("Background texture image of size %d x %d loaded from file `%s' (%d).\n", width, height,
                     name.c_str(), (int)bgimage_texture);
    // The scale can still be 0 if the default or the multiplier is 0, hence the fallback before
    // dividing. An image of 640 x 480 at scale 32 reaches from -10 to 10 in x and from -7.5 to 7.5
    // in y, centred on the origin.
    const double s = scale != 0 ? scale : 1.0;
    bgimage_lower_left = Point{-width / 2.0 / s, -height / 2.0 / s, 0};
    bgimage_upper_right = Point{width / 2.0 / s, height / 2.0 / s, 0};
    if (bgimage_fit_1280 == 1 && width > 0) {
        // Gives every image the width that 1280 pixels would have at this scale. In the example
        // above f is 2, so x runs from -20 to 20 and y from -15 to 15; the proportions stay.
        const double f = 1280.0 / width;
        bgimage_lower_left.x *= f;
        bgimage_lower_left.y *= f;
        bgimage_upper_right.x *= f;
        bgimage_upper_right.y *= f;
    }
    std::free(pixels);
}

// ---------------------------------------------------------------------------
// The vertex-list shape

VertexListShape parse_vertex_list(const char* text, size_t length) {
    VertexListShape shape;
    // One polygon exists from the start, so back() is valid for the first vertex.
    shape.polygons.emplace_back();
    size_t at = 0;
    char line[102];
    while (at < length) {
        // one line as a 102-byte fgets reads it: up to 101 characters, the newline included
        size_t n = 0;
        // The last byte is kept for the terminator. A line of 150 characters is therefore read as
        // two, and the remaining 49 are judged as a line of their own.
        while (at < length && n < sizeof line - 1) {
            const char c = text[at++];
            line[n++] = c;
            if (c == '\n') break;
        }
        line[n] = 0;
        Point p;
        // Text after the third number is ignored. Any line without three numbers, blank ones
        // included, ends the polygon: four points, a blank line and three points give two polygons
        // and 7 vertices. Repeated blank lines leave empty polygons, which draw nothing.
        if (std::sscanf(line, "%lf %lf %lf", &p.x, &p.y, &p.z) == 3) {
            shape.polygons.back().push_back(p);
            shape.vertex_count++;
        } else {
            shape.polygons.emplace_back();
        }
    }
    return shape;
}

void load_vertex_list_shape(const char* path) {
    if (!core::graphics_on || !path) return;
    FILE* f = nullptr;
    // If the file cannot be opened, the present shape stays.
    if (!open_regular_file_on_path_quietly(path, "r", kTextFileSizeLimit, &f) || !f) return;
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
        text.append(buffer, n);
        // Reading stops soon after 1 MiB, so the text can exceed that by less than one buffer.
        if (text.size() > (1u << 20)) break;
    }
    std::fclose(f);
    const VertexListShape shape = parse_vertex_list(text.data(), text.size());
    make_window_current(kViewWindow);
    // The old list is deleted before the vertex count is checked, so a bad file leaves no shape
    // and shape_list is 0.
    if (shape_list) glDeleteLists(shape_list, 1);
    if (shape.vertex_count < kMinShapeVertices || shape.vertex_count > kMaxShapeVertices) {
        report_formatted_int("bad number of vertices (%d)!", shape.vertex_count);
        shape_list = 0;
        return;
    }
    shape_list = glGenLists(1);
    // Only records the commands; nothing is drawn until the list is called.
    glNewList(shape_list, GL_COMPILE);
    // Saved and restored inside the list, so its scale does not reach what is drawn after it. A
    // coordinate of 10 in the file becomes 1.
    glPushMatrix();
    glScaled(0.1, 0.1, 0.1);
    for (const auto& polygon : shape.polygons) {
        glBegin(GL_POLYGON);
        for (const Point& p : polygon) glVertex3d(p.x, p.y, p.z);
        glEnd();
    }
    glPopMatrix();
    glEndList();
    prm::dirty = 1;
}

// ---------------------------------------------------------------------------
// The read-outs

bool sample_rate(RateRing& ring, long t, double per_sample, int frames, double* average) {
    // One sample after 20 ms is stored as 1 x 1000 / 20 = 50 per second. Two calls in the same
    // millisecond would divide by zero, so the slot then keeps its older rate.
    if (t != ring.last_time) ring.slots[ring.index] = per_sample * 1000.0 / (double)(t - ring.last_time);
    ring.last_time = t;
    ring.index = (ring.index + 1) % 54;
    // The average is renewed only after more than 555 ms, which keeps the displayed number
    // readable.
    if (t - ring.average_time > 555) {
        double sum = 0;
        for (double v : ring.slots) sum += v;
        *average = sum / 54;
        ring.average_time = t;
    }
    // By 58 frames all 54 slots have been passed at least once. Until then average_time is held at
    // 0, so the average is worked out afresh rather than kept from the filling phase.
    if (frames < 58) {
        ring.average_time = 0;
        return false;
    }
    return true;
}

std::string acn_monitor_text() {
    double acn = 0, writhe = 0;
    compute_acn_and_writhe(acn, writhe);
    return format_string("acn = %f, space writhe = %f", acn, writhe);
}

std::string rog_monitor_text() { return format_string("rog = %f", radius_of_gyration_first_component()); }

std::string edge_length_monitor_text() {
    // The loop adds one pair per component, the ratio first and then the average, each with three
    // decimals.
    std::string text = "Length (mx / mn : aver) =";
    for (int c = 0; c < model::component_count; c++) {
        double ratio = 0, average = 0, total = 0;
        component_edge_length_stats(false, c, ratio, average, total);
        text += format_string(" (%.3f %.3f)", ratio, average);
    }
    return text;
}

std::string euler_monitor_text() {
    // The angles are printed in the reverse of this order, z first.
    double ax = 0, ay = 0, az = 0;
    rotation_matrix_to_euler_angles(ax, ay, az, view_rotation_matrix);
    // + 0.0 turns a negative zero into 0 (no "-0.0" on the screen)
    return format_string("%.1f %.1f %.1f", az + 0.0, ay + 0.0, ax + 0.0);
}

void draw_energy_monitor() {
    // The energy function can be costly, so it runs only when the value is marked stale; otherwise
    // the cached number is shown again.
    if (energy_label_stale && physics::current_energy_function)
        energy_value_cached = physics::current_energy_function();
    // The text serves as a printf format for one double, so it is used only after the check;
    // otherwise the plain default applies.
    const char* format = physics::energy_format && energy_format_is_valid(physics::energy_format)
                             ? physics::energy_format
                             : "E = %f";
    char text[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(text, sizeof text, format, energy_value_cached);
#pragma GCC diagnostic pop
    draw_read_out(text);
}

void draw_acn_monitor() { draw_read_out(acn_monitor_text()); }
void draw_rog_monitor() { draw_read_out(rog_monitor_text()); }
void draw_edge_length_monitor() { draw_read_out(edge_length_monitor_text()); }
void draw_euler_monitor() { draw_read_out(euler_monitor_text()); }

void draw_fps_monitor() {
    const long t = program_run_milliseconds_rounded();
    // Each call counts as one frame, hence the 1.0. The counter goes up afterwards, so frames 0 to
    // 57 show "stabilizing".
    const bool stable = sample_rate(fps_ring, t, 1.0, frames_since_input, &prm::fps);
    frames_since_input++;
    draw_read_out(stable ? format_string("fps = %.2f", prm::fps) : std::string("stabilizing"));
}

void draw_ips_monitor() {
    const long t = program_run_milliseconds_rounded();
    const long count = prm::iteration;
    // The sample is the number of iterations since the last call: 30 of them in 15 ms give 2000
    // per second. last_count must be updated after this call, since the difference is taken from
    // it.
    const bool stable =
        sample_rate(ips_ring, t, (double)(count - ips_ring.last_count), ips_frames, &ips_value);
    ips_ring.last_count = count;
    ips_frames++;
    draw_read_out(stable ? format_string("ips = %.2f", ips_value) : std::string("stabilizing"));
}

void draw_overlays() {
    // Returning here skips the glPopAttrib at the end, so the matching push must be made under the
    // same condition.
    if (!show_mask || !core::graphics_on) return;
    const unsigned int mask = (unsigned int)show_mask;
    // Drops the projection and view left by the stereo modes, so they do not shift the overlays;
    // GL_MODELVIEW stays the current matrix mode.
    if (core::hardware_stereo_on || anaglyph_on || core::split_stereo_on) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    // The colour has to come before the first read-out, because GL fixes the colour of raster text
    // when the raster position is set.
    set_gl_colour_packed(cole);
    // Reset on each call, so the first read-out shown starts at ipos whichever bits of the mask
    // are on.
    text_pos_pending = true;
    if (mask & kShowEnergy) draw_energy_monitor();
    if (mask & kShowAcn) draw_acn_monitor();
    if (mask & kShowRog) draw_rog_monitor();
    if (mask & kShowLenrat) draw_edge_length_monitor();
    if (mask & kShowFps) draw_fps_monitor();
    if (mask & kShowIps) draw_ips_monitor();
    if (mask & kShowEuler) draw_euler_monitor();
    if (mask & kShowBackdrop) draw_backdrop();
    if (mask & kShowOverlayStrings) {
        for (char* text : overlay_strings)
            if (text) draw_read_out(text);
    }
    // saved by draw_specials
    glPopAttrib();
}

// ---------------------------------------------------------------------------
// The command

namespace {

COMMAND_HANDLER(three_d_option_handler) {
    if (nargs < 1) {
        // Reported here because without an option word the count passed below would be -1.
        report_formatted("!unknown option `%s'", "");
        return;
    }
    // the words after the option
    const char* values[kMaxArguments];
    // Shifts the words so that values[0] is the one after the option: `3dop ipos 5 7` passes "5"
    // and "7".
    for (int k = 2; k <= args.count(); k++) values[k - 2] = args.word(k);
    set_3d_option(args.word(1), std::span<const char* const>(values, (size_t)(args.count() - 1)));
}

}  // namespace

// The three names lead to the same handler.
void register_display_option_commands() { register_command("3dop,3doptions,set", three_d_option_handler); }

// After this the fps read-out shows "stabilizing" again for 58 frames, so a pause does not distort
// the displayed rate.
void reset_frames_since_input() { frames_since_input = 0; }
