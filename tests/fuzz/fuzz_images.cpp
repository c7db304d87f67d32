// The image readers on a file from outside: the first byte picks the reader (raw PNM,
// PPM with a colour key, PAM with a grey flag and an alpha factor, PIX/MATTE as RGB
// bytes or keyed), the rest is the file. An accepted image must have a size within
// 1..8192 and a buffer of exactly that many pixels (the sanitizers watch every write
// and the read of each pixel below); a refused one leaves the sizes untouched.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/parameters.h"
#include "fuzz_support.h"
#include "render/image_readers.h"
#include "render/stereo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

namespace {

bool size_ok(int w, int h) { return w >= 1 && w <= kMaxImageSize && h >= 1 && h <= kMaxImageSize; }

template <typename T>
void check_image(T* pixels, int w, int h, size_t values_per_pixel) {
    if (!pixels) {
        if (w != -1 || h != -1) std::abort();
        return;
    }
    if (!size_ok(w, h)) std::abort();
    unsigned sum = 0;
    const size_t n = (size_t)w * h * values_per_pixel;
    for (size_t i = 0; i < n; i++) sum += (unsigned)pixels[i];
    volatile unsigned keep = sum;
    (void)keep;
    std::free(pixels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    const int kind = data[0];
    const std::string path = fuzz::write_private_file("input.img", data + 1, size - 1);
    prm::verbose = 2;
    render::anaglyph_on = kind >> 7;
    render::anagtex = kind >> 6 & 1;
    int w = -1, h = -1;
    switch (kind & 7) {
        case 0: check_image(read_raw_pnm(path.c_str(), &w, &h), w, h, 3); break;
        case 1: check_image(read_ppm_with_key(path.c_str(), 0, 0, 0, 1, &w, &h), w, h, 1); break;
        case 2: check_image(load_pam_opaque(path.c_str(), &w, &h), w, h, 1); break;
        case 3: check_image(load_pam(path.c_str(), 1, 3.5, &w, &h), w, h, 1); break;
        case 4: check_image(load_pam_with_alpha(path.c_str(), -0.5, &w, &h), w, h, 1); break;
        case 5: check_image(read_pix_rgb(path.c_str(), &w, &h), w, h, 3); break;
        default:
            check_image(read_pix_with_key(path.c_str(), 255, 255, 255, kind & 1, &w, &h), w, h, 1);
            break;
    }
    render::anaglyph_on = 0;
    render::anagtex = 0;
    return 0;
}
