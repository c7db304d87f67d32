// `imgout` and `lximgout`: what a window shows, as an image file or a depth map.
#include "export/image_output.h"
#include "export/tiled_image.h"

#include <GL/freeglut.h>

#include <cmath>
#include <cstdlib>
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
#include "core/strings.h"
#include "core/whole_file.h"
#include "core/window_requests.h"
#include "export/image_files.h"
#include "links/lua_engine.h"
#include "physics/link_extent.h"
#include "render/camera.h"
#include "render/image_readers.h"
#include "render/view.h"
#include "render/window_pixels.h"

using namespace exports;

namespace exports {
// The settings shared by the commands here: the writers read them, the options of `imgout` and
// `lximgout` change them.
ImageOutputSettings image_output;
}  // namespace exports

namespace {

struct FormatRow {
    int code;
    const char* name;       // in "current image format is `%s'" and the file ending
    const char* extension;  // appended to names without it
    const char* message;    // in "outputting view window as a %s image"
};

// One row per ImageFormat code. PNG has to stay at index 5, the row format_row falls back to.
const FormatRow kFormats[] = {
    {kImagePpm, "PPM", ".ppm", "PPM"},       {kImagePgm, "PGM", ".pgm", "PGM"},
    {kImageRaw, "RAW", ".raw", "RAW"},       {kImageBmp, "BMP", ".bmp", "BMP"},
    {kImageJpeg, "JPG", ".jpg", "JPEG"},     {kImagePng, "PNG", ".png", "PNG"},
    {kImageTiff, "TIF", ".tif", "TIFF"},     {kImageGif, "GIF", ".gif", "GIF"},
    {kImageJp2, "JP2", ".jp2", "JPEG 2000"},
};

// An unknown code gives the PNG row, so callers always get a row and need no check.
const FormatRow& format_row(int code) {
    for (const FormatRow& row : kFormats)
        if (row.code == code) return row;
    return kFormats[5];  // PNG
}

// The name ends with the ending, whatever the case of either.
bool name_ends_with(const std::string& name, const char* ending) {
    return ends_with_ignoring_case(ending, name.c_str());
}

}  // namespace

// Gives the code of the first row whose extension ends the name, whatever its case ("a.PNG" gives
// kImagePng), or 0 when none does.
int image_format_of_name(const std::string& name) {
    for (const FormatRow& row : kFormats)
        if (name_ends_with(name, row.extension)) return row.code;
    return 0;
}

void reset_image_output_settings() { image_output = ImageOutputSettings{}; }

// ---------------------------------------------------------------------------
// Images

void write_window_image(const char* file_name, int squish) {
    if (!core::graphics_on) return;
    if (squish < 1) {
        report_formatted_int("!bad value of %d for squish", squish);
        return;
    }
    if (secure_mode_refuses("writing image files")) return;
    std::string name = file_name;
    // An ending in the name wins over the `imgout format` setting: with PNG set, "a.gif" is still
    // written as GIF, while "a" becomes "a.png".
    int format = image_format_of_name(name);
    if (format == 0) format = image_output.format;
    const FormatRow& row = format_row(format);

    // From here on each way out makes the view window current again, since the output window may
    // be another one.
    make_window_current(image_output.window);
    int width = 0, height = 0;
    uint32_t* pixels = read_window_pixels(&width, &height, GL_BACK, GL_RGBA);
    if (!pixels) {
        make_window_current(kViewWindow);
        return;
    }
    // The result must keep at least 8 pixels a side. For a side of 100, a factor of 12 passes (8)
    // and 13 is refused (7). The test comes before the file is opened, so a refusal does not touch
    // the file.
    if (width / squish < 8 || height / squish < 8) {
        report_formatted_int("!value of squish (%d) is absurdly large!", squish);
        std::free(pixels);
        make_window_current(kViewWindow);
        return;
    }
    print_printf("outputting view window as a %s", row.message);
    if (!name_ends_with(name, row.extension)) name += row.extension;
    print_printf(" image\n");

    FILE* f = nullptr;
    if (!open_whole_file(name.c_str(), "wb", &f)) {
        std::free(pixels);
        make_window_current(kViewWindow);
        return;
    }
    if (squish == 1) {
        print_printf("saving image ... ");
    } else {
        print_printf("squishing image by factor of %d ... ", squish);
        squish_packed_pixels(pixels, &width, &height, squish, render::pixel_red_shift,
                             render::pixel_green_shift, render::pixel_blue_shift, render::pixel_alpha_shift);
    }
    // The image holds its own copy of the samples with the top row first, so the packed block can
    // go before the file is written.
    const RgbImage image = rgb_from_packed_pixels(pixels, width, height, render::pixel_red_shift,
                                                  render::pixel_green_shift, render::pixel_blue_shift);
    std::free(pixels);
    std::string error;
    const bool written = write_image_file(f, format, image, image_output.jpeg_quality, &error);
    // A complete image is closed as a finished file; after a failed write the file goes to
    // discard_whole_file, and the comma expression makes closed false.
    const bool closed = written ? close_file_checked(f) : (discard_whole_file(f), false);
    make_window_current(kViewWindow);
    if (!written) {
        print_printf("\n");
        report_formatted("!could not write the image file `%s': %s", name.c_str(), error.c_str());
        return;
    }
    // "Done!" is held back until the close succeeds, because buffered data can still fail to be
    // written at that point.
    if (closed) print_printf("Done!\nimage written to file `%s'\n", name.c_str());
}

// ---------------------------------------------------------------------------
// Depth maps

void write_depth_map(const char* file_name) {
    if (!core::graphics_on) return;
    if (secure_mode_refuses("writing depth maps")) return;
    std::string name = file_name;
    // The ending .fdm selects the float map; with any other name the result is an 8-bit PGM, and
    // .pgm is added further down if it is missing.
    const bool float_map = name_ends_with(name, ".fdm");
    make_window_current(kViewWindow);
    const int width = glutGet(GLUT_WINDOW_WIDTH), height = glutGet(GLUT_WINDOW_HEIGHT);
    if (width <= 0 || height <= 0) return;

    // The line of sight through the window centre, pointing towards the viewer.
    mark_view_matrices_stale();
    // Window depth 0 lies on the near clipping plane and 1 on the far one, so front minus back
    // points at the viewer.
    Point front, back;
    unproject_from_window(front, Point{width / 2.0, height / 2.0, 0.0});
    unproject_from_window(back, Point{width / 2.0, height / 2.0, 1.0});
    Point d;
    point_subtract(d, front, back);
    const double length = point_length(d);
    if (length > 0) point_scale(d, d, 1.0 / length);

    DepthMap map;
    map.width = width;
    map.height = height;
    map.near_distance = (float)image_output.depth_near;
    map.far_distance = (float)image_output.depth_far;
    // The range is given as distances along d from the origin, larger towards the viewer.
    // Projecting the point at each distance yields its window depth, the scale on which the depth
    // buffer is read.
    Point p, projected;
    point_scale(p, d, image_output.depth_far);
    project_to_window(projected, p);
    const double far_depth = projected.z;
    point_scale(p, d, image_output.depth_near);
    project_to_window(projected, p);
    const double near_depth = projected.z;
    if (prm::verbose >= 2) {
        Point origin;
        project_to_window(origin, Point{0, 0, 0});
        print_printf("depths %f %f %f    %f %f %f    near = %f, far = %f\n", far_depth, origin.z, near_depth,
                     d.x, d.y, d.z, image_output.depth_near, image_output.depth_far);
    }
    map.near_depth = (float)near_depth;
    map.far_depth = (float)far_depth;
    const size_t count = (size_t)width * height;
    float* depths = static_cast<float*>(std::malloc(count * sizeof(float)));
    if (!depths) {
        report_message("!can't get memory");
        return;
    }
    // Waits until drawing is complete, so the depth buffer read next belongs to the finished
    // picture.
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depths);
    map.values.resize(count);
    // Maps depth linearly to 0 at far and 1 at near. With far_depth 0.9 and near_depth 0.4 the
    // span is -0.5, so a depth of 0.65 gives -0.25 / -0.5 = 0.5. Points outside the range fall
    // below 0 or above 1, and just the PGM writer clamps them. A zero span cannot be divided by
    // and gives 0 throughout.
    const double span = near_depth - far_depth;
    for (size_t i = 0; i < count; i++)
        map.values[i] = span != 0 ? (float)((depths[i] - far_depth) / span) : 0.0f;
    std::free(depths);

    if (!float_map && !name_ends_with(name, ".pgm")) name += ".pgm";
    FILE* f = nullptr;
    if (!open_whole_file(name.c_str(), "wb", &f)) return;
    if (float_map)
        write_float_depth_map(f, map);
    else
        write_pgm_depth_map(f, map);
    if (!close_file_checked(f)) return;
    print_printf("%s buffer written to file `%s'\n", float_map ? "Floating point depth" : "Depth",
                 name.c_str());
}

// A depth-range word: a number, or "min" or "max" and a number (the smallest or
// largest z of the beads plus it). False when the word is none of these.
static bool depth_range_value(const char* word, double* out) {
    // base stays 0 for a plain number. *out is written only when the word is accepted.
    double base = 0;
    const char* number = word;
    if (std::strncmp(word, "min", 3) == 0 || std::strncmp(word, "max", 3) == 0) {
        Point high, low, centre;
        double radius = 0;
        compute_link_extent(high, low, centre, radius);
        // The second letter tells "min" from "max"; the bare word stands for the extent itself.
        base = word[1] == 'i' ? low.z : high.z;
        number = word + 3;
        if (*number == 0) {
            *out = base;
            return true;
        }
    }
    char* end = nullptr;
    const double v = std::strtod(number, &end);
    // Refuses a word with no number, with text after the number, or with an infinite or NaN value.
    // With a lowest z of -5, "min-2" gives -5 + -2 = -7.
    if (end == number || *end != 0 || !std::isfinite(v)) return false;
    *out = base + v;
    return true;
}

// nargs counts the word `depth` itself: alone it prints the range, with one word more it writes a
// depth map to that name, with two more it sets near and far.
static void depth_words(CommandWord* words, int nargs) {
    if (nargs == 1) {
        print_printf("near = %f, far = %f\n", image_output.depth_near, image_output.depth_far);
    } else if (nargs == 2) {
        write_depth_map(words[2]);
    } else if (nargs == 3) {
        double near_value = 0, far_value = 0;
        // Both words are parsed into locals first, so one bad value leaves the old range
        // untouched.
        if (!depth_range_value(words[2], &near_value) || !depth_range_value(words[3], &far_value)) {
            report_message("!bad value for near or far");
            return;
        }
        // Equal values would give a zero span in write_depth_map. Either one may be the larger.
        if (near_value == far_value) {
            report_message("!Values of near and far must be different.");
            return;
        }
        image_output.depth_near = near_value;
        image_output.depth_far = far_value;
        print_printf("near = %f, far = %f\n", image_output.depth_near, image_output.depth_far);
    }
}

// ---------------------------------------------------------------------------
// Commands

// the options of `imgout`, each a whole word
enum class ImageWord { squish, format, quality, depth, window };
// Exact matching matters, because a word that is no option is taken as a file name: `imgout
// formats` writes an image.
constexpr OptionRow<ImageWord> kImageWords[] = {
    {"squish", ImageWord::squish, OptionMatch::exact},   {"format", ImageWord::format, OptionMatch::exact},
    {"quality", ImageWord::quality, OptionMatch::exact}, {"depth", ImageWord::depth, OptionMatch::exact},
    {"window", ImageWord::window, OptionMatch::exact},
};

static COMMAND_HANDLER(imgout_command) {
    if (nargs == 0) {
        write_window_image("knot-pict", image_output.squish);
        return;
    }
    const char* word = words[1];
    const std::optional<ImageWord> option = match_option_row(word, kImageWords);
    if (option == ImageWord::squish) {
        // Stored as given; write_window_image is where a factor below 1 is refused.
        if (nargs >= 2) image_output.squish = ints[1];
        print_formatted_int("Image output squishing factor set to %d.\n", image_output.squish);
    } else if (option == ImageWord::format) {
        if (nargs >= 2) {
            const std::string lower = lowercase_string(words[2]);
            // The position in this list indexes codes, so the two must be kept in step; `tiff` and
            // `tif`, for instance, are 5 and 6, both kImageTiff.
            const int option = match_option(lower.c_str(), {"ppm", "pgm", "raw", "png", "pngt", "tiff", "tif",
                                                            "jpeg", "jpg", "bmp", "jp2", "gif"});
            const int codes[] = {kImagePpm,  kImagePgm,  kImageRaw,  kImagePng, kImagePng, kImageTiff,
                                 kImageTiff, kImageJpeg, kImageJpeg, kImageBmp, kImageJp2, kImageGif};
            if (option < 0) {
                report_message("!unrecognized format, choose one of: png tif jpg ppm pgm raw jp2 bmp gif");
                return;
            }
            if (option == 4) report_message("!option `PNGT' no longer available, using PNG");
            image_output.format = codes[option];
        }
        print_printf("current image format is `%s'\n", format_row(image_output.format).name);
    } else if (option == ImageWord::quality) {
        if (nargs >= 2) {
            // Given as 0 to 100 but kept as 0 to 1, the scale write_image_file takes: 85 is stored
            // as 0.85.
            if (doubles[1] < 0 || doubles[1] > 100) {
                report_message("!quality out of range, valid range is from 0 to 100");
                return;
            }
            image_output.jpeg_quality = doubles[1] / 100.0;
        }
        print_printf("current JPG image quality is %.0f\n", image_output.jpeg_quality * 100);
    } else if (option == ImageWord::depth) {
        depth_words(words, nargs);
    } else if (option == ImageWord::window && nargs == 2) {
        const std::string lower = lowercase_string(words[2]);
        // The position found is stored as the window number itself, so this list and kWindowNames
        // must follow the same order.
        const int option = match_option(lower.c_str(), {"view", "cpanel", "command"});
        if (option < 0)
            report_message("!invalid window name, use one of: view cpanel command");
        else
            image_output.window = option;
        static const char* const kWindowNames[] = {"View", "Control Panel", "Command"};
        print_printf("will output %s window\n", kWindowNames[image_output.window]);
    } else {
        // Any other word is a file name. A second word is a squish factor for this image alone;
        // the stored one stays as it is.
        write_window_image(word, nargs >= 2 ? ints[1] : image_output.squish);
    }
}

static COMMAND_HANDLER(lximgout_command) {
    if (nargs >= 1 && std::strcmp(words[1], "-path") == 0) {
        if (nargs == 2) {
            if (secure_mode_refuses("setting the image converter")) return;
            image_output.converter_path = words[2];
        } else if (nargs == 1) {
            print_printf("%s\n", image_output.converter_path.empty() ? "not set"
                                                                     : image_output.converter_path.c_str());
        } else {
            print_printf("Usage:\n  lximgout -path /path/to/convert\n");
        }
        return;
    }
    if (nargs >= 1 && std::strcmp(words[1], "-dpi") == 0) {
        if (nargs != 2) {
            print_printf("lximgout -dpi DPI\n");
            return;
        }
        // A value outside 30 to 1022 does not keep the previous setting but puts it back to 72.
        if (ints[1] < 30 || ints[1] > 1022) {
            report_formatted_int("!bad value of %d for DPI", ints[1]);
            image_output.dpi = 72;
            return;
        }
        image_output.dpi = ints[1];
        print_formatted_int("lximgout DPI set to %d\n", image_output.dpi);
        return;
    }
    // The rendering is the Lua script PX-lximgout: it writes files and may start the
    // converter, so it never runs in secure mode. Its settings reach it as Lua strings set
    // through the engine, never as Lua source made from the names.
    if (secure_mode_refuses("rendering images through Lua")) return;
    std::string file = nargs >= 1 ? words[1] : "knot.png";
    if (nargs >= 1 && !name_ends_with(file, ".png")) file += ".png";
    int view_height = 0, view_width = 0;
    get_window_size(kViewWindow, &view_width, &view_height);
    const std::string tiles = nargs >= 2 ? words[2] : "5";
    const std::string height = nargs >= 3 ? words[3] : std::to_string(view_height);
    LuaVM& vm = ensure_default_lua_vm();
    set_lua_global_string(vm, "convertPath",
                          image_output.converter_path.empty() ? "not set" : image_output.converter_path);
    set_lua_global_string(vm, "luxoFilename", file);
    set_lua_global_string(vm, "luxoNumTiles", tiles);
    set_lua_global_string(vm, "luxoImageHeight", height);
    set_lua_global_string(vm, "luxoImageDPI", std::to_string(image_output.dpi));
    // The globals must be set before this call, as the script takes its settings from them.
    run_own_lua_file(&vm, "PX-lximgout");
}

// Registers the commands of the tiled image module as well, so callers need just this one call.
void register_image_output_commands() {
    register_command("imgout", imgout_command);
    register_command("lximgout", lximgout_command);
    register_tiled_image_commands();
}
