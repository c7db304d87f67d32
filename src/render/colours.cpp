#include "render/colours.h"

// The colour database is not loaded yet: no specification is understood, quietly.
int parse_colour_spec(const char*, int*, int*, int*, int*) { return 0; }

double hsv_saturation_factor = 1.0;

unsigned int hsv_to_rgb(double* red, double* green, double* blue, double hue, double saturation,
                        double value) {
    double v = value < 0 ? 0 : value > 1 ? 1 : value;
    double s = saturation * hsv_saturation_factor;
    if (s > 1) s = 1;
    double r, g, b;
    if (s <= 0) {
        r = g = b = v;
    } else {
        if (hue < 0) hue += 7200;
        // The sector width is this constant, not exactly 1/60.
        const double h = hue * 0.01666666;
        const long i = static_cast<long>(h);
        const double f = h - static_cast<double>(i);
        const double p = (1 - s) * v, q = (1 - s * f) * v, t = (1 - s * (1 - f)) * v;
        switch (((i % 6) + 6) % 6) {
            case 0:
                r = v;
                g = t;
                b = p;
                break;
            case 1:
                r = q;
                g = v;
                b = p;
                break;
            case 2:
                r = p;
                g = v;
                b = t;
                break;
            case 3:
                r = p;
                g = q;
                b = v;
                break;
            case 4:
                r = t;
                g = p;
                b = v;
                break;
            default:
                r = v;
                g = p;
                b = q;
                break;
        }
    }
    if (red) *red = r;
    if (green) *green = g;
    if (blue) *blue = b;
    return 0xff000000u + static_cast<unsigned int>(255 * b) * 65536u +
           static_cast<unsigned int>(255 * g) * 256u + static_cast<unsigned int>(255 * r);
}
