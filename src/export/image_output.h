// `imgout` and `lximgout`: window images and depth maps.
#pragma once

#include <string>

// The settings of `imgout` and `lximgout`, for the whole run.
struct ImageOutputSettings {
    int squish = 1;              // reduction factor of written images
    int format = 32;             // ImageFormat used when a name has no known ending (PNG)
    double jpeg_quality = 0.75;  // 0 to 1
    int window = 0;              // 0 view, 1 control panel, 2 command window
    double depth_near = 5, depth_far = -5;
    std::string converter_path;  // empty: not set
    int dpi = 72;
};
namespace exports {
extern ImageOutputSettings image_output;
}  // namespace exports

// The format (an ImageFormat code) that the name's ending gives (".ppm", ".JPG", ...,
// any case), or 0 for none.
int image_format_of_name(const std::string& name);
// `imgout FILE [N]`: the image window's pixels, reduced by N, as FILE in the format
// of its ending or of the format setting. Nothing without graphics.
void write_window_image(const char* file_name, int squish);
// `imgout depth FILE`: the view window's depth buffer between the near and far
// points, as a float map (".fdm") or a PGM.
void write_depth_map(const char* file_name);
void reset_image_output_settings();
void register_image_output_commands();
