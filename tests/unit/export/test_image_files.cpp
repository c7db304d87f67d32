// The image writers on pixel blocks made here: squish, row order, the program's own
// formats byte for byte, the BMP layout, the library formats read back, the GIF
// quantiser and the depth maps.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "export/image_files.h"

namespace {

// Packed pixels with the channel shifts of this host: red 0, green 8, blue 16, alpha 24.
uint32_t pack(unsigned r, unsigned g, unsigned b, unsigned a = 255) { return r | g << 8 | b << 16 | a << 24; }

std::string written(int format, const RgbImage& image, double quality = 0.75) {
    FILE* f = std::tmpfile();
    std::string error;
    EXPECT_TRUE(write_image_file(f, format, image, quality, &error)) << error;
    std::fflush(f);
    std::string bytes;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back((char)c);
    std::fclose(f);
    return bytes;
}

// A 3 x 2 image, top row red, green, blue; bottom row white, black, grey 90.
RgbImage small_image() {
    RgbImage image;
    image.width = 3;
    image.height = 2;
    image.rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 90, 90, 90};
    return image;
}

TEST(ImageFiles, SquishAveragesBlocksAndDropsTheRightColumnsAndTopRows) {
    // 5 x 5, bottom row first; the value of pixel (x, y) is 10 x + y in red, 2 x in green.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 5; x++) pixels.push_back(pack(10 * x + y, 2 * x, 7, 0));
    int w = 5, h = 5;
    squish_packed_pixels(pixels.data(), &w, &h, 2, 0, 8, 16, 24);
    ASSERT_EQ(w, 2);
    ASSERT_EQ(h, 2);
    // block (0, 0): x 0..1, y 0..1: red mean (0 + 10 + 1 + 11) / 4 = 5, green 1
    EXPECT_EQ(pixels[0], pack(5, 1, 7, 255));
    // block (1, 1): x 2..3, y 2..3: red (22 + 32 + 23 + 33) / 4 = 27 (integer), green 5
    EXPECT_EQ(pixels[3], pack(27, 5, 7, 255));
}

TEST(ImageFiles, PackedPixelsComeOutTopRowFirst) {
    const uint32_t pixels[] = {pack(1, 2, 3), pack(4, 5, 6), pack(7, 8, 9),
                               pack(10, 11, 12)};  // bottom first
    const RgbImage image = rgb_from_packed_pixels(pixels, 2, 2, 0, 8, 16);
    const std::vector<unsigned char> expected = {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(image.rgb, expected);
}

TEST(ImageFiles, TheProgramsOwnFormatsByteForByte) {
    const RgbImage image = small_image();
    const std::string pixels(image.rgb.begin(), image.rgb.end());
    EXPECT_EQ(written(kImagePpm, image), "P6\n3 2\n255\n" + pixels);
    EXPECT_EQ(written(kImageRaw, image), pixels);
    // grey (R + G + B) / 3 by integer division: pure red gives 85
    EXPECT_EQ(written(kImagePgm, image), std::string("P5\n3 2\n255\n\x55\x55\x55\xff\x00\x5a", 17));
}

TEST(ImageFiles, BmpHeadersAndPaddedBottomUpRows) {
    const std::string bmp = written(kImageBmp, small_image());
    auto u32 = [&](size_t at) {
        return (uint32_t)(unsigned char)bmp[at] | (uint32_t)(unsigned char)bmp[at + 1] << 8 |
               (uint32_t)(unsigned char)bmp[at + 2] << 16 | (uint32_t)(unsigned char)bmp[at + 3] << 24;
    };
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);  // rows of 9 bytes padded to 12
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(u32(2), bmp.size());
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(18), 3u);
    EXPECT_EQ(u32(22), 2u);
    EXPECT_EQ((unsigned char)bmp[28], 24);
    // the first row in the file is the bottom one, blue green red
    EXPECT_EQ(bmp.substr(54, 12), std::string("\xff\xff\xff\x00\x00\x00\x5a\x5a\x5a\x00\x00\x00", 12));
    EXPECT_EQ(bmp.substr(66, 9), std::string("\x00\x00\xff\x00\xff\x00\xff\x00\x00", 9));
}

TEST(ImageFiles, PngReadsBackPixelForPixel) {
    const RgbImage image = small_image();
    const std::string png = written(kImagePng, image);
    png_image read;
    std::memset(&read, 0, sizeof read);
    read.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&read, png.data(), png.size()));
    read.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(read));
    ASSERT_TRUE(png_image_finish_read(&read, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(read.width, 3u);
    EXPECT_EQ(read.height, 2u);
    EXPECT_EQ(pixels, image.rgb);
}

TEST(ImageFiles, LibraryFormatsStartWithTheirSignatures) {
    RgbImage image;
    image.width = 40;
    image.height = 30;
    for (int i = 0; i < 40 * 30; i++)
        image.rgb.insert(image.rgb.end(), {(unsigned char)i, 128, (unsigned char)(3 * i)});
    struct Case {
        int format;
        std::string signature;
    };
    for (const Case& c : {Case{kImageJpeg, "\xff\xd8\xff"}, Case{kImageTiff, "II*"}, Case{kImageGif, "GIF8"},
                          Case{kImageJp2, std::string("\0\0\0\x0cjP  ", 8)}}) {
        const std::string bytes = written(c.format, image);
        EXPECT_EQ(bytes.substr(0, c.signature.size()), c.signature) << "format " << c.format;
    }
    // quality changes the JPEG
    EXPECT_LT(written(kImageJpeg, image, 0.1).size(), written(kImageJpeg, image, 1.0).size());
}

TEST(ImageFiles, GifPaletteIsExactForFewColoursAndNearestForMany) {
    const RgbImage few = small_image();
    std::vector<unsigned char> palette, indices;
    quantise_to_256_colours(few, palette, indices);
    for (size_t i = 0; i < 6; i++)
        for (int c = 0; c < 3; c++) EXPECT_EQ(palette[3 * indices[i] + c], few.rgb[3 * i + c]);

    // 4096 colours: each pixel lands on an entry close to it
    RgbImage many;
    many.width = 64;
    many.height = 64;
    for (int i = 0; i < 4096; i++)
        many.rgb.insert(many.rgb.end(), {(unsigned char)(i % 16 * 17), (unsigned char)(i / 16 % 16 * 17),
                                         (unsigned char)(i / 256 * 17)});
    quantise_to_256_colours(many, palette, indices);
    int worst = 0;
    for (size_t i = 0; i < 4096; i++)
        for (int c = 0; c < 3; c++)
            worst = std::max(worst, std::abs(palette[3 * indices[i] + c] - many.rgb[3 * i + c]));
    EXPECT_LE(worst, 40);
}

TEST(ImageFiles, DepthMapsTopRowFirst) {
    DepthMap map;
    map.width = 2;
    map.height = 2;
    map.near_distance = 5;
    map.far_distance = -5;
    map.near_depth = 0.25f;
    map.far_depth = 0.75f;
    map.values = {0.0f, 0.5f, 1.0f, 1.5f};  // bottom row first
    FILE* f = std::tmpfile();
    write_float_depth_map(f, map);
    EXPECT_EQ(std::ftell(f), 28 + 4 * 4);
    std::rewind(f);
    unsigned char head[12];
    ASSERT_EQ(std::fread(head, 1, 12, f), 12u);
    EXPECT_EQ(std::string((char*)head, 4), "PXDM");
    EXPECT_EQ(head[7], 2);
    std::fseek(f, 28, SEEK_SET);
    unsigned char first[4];
    ASSERT_EQ(std::fread(first, 1, 4, f), 4u);
    EXPECT_EQ(first[0], 0x3f);  // 1.0f = 3f800000: the top row's first value
    EXPECT_EQ(first[1], 0x80);
    std::fclose(f);

    f = std::tmpfile();
    write_pgm_depth_map(f, map);
    std::rewind(f);
    char text[32] = {};
    ASSERT_EQ(std::fread(text, 1, 15, f), 15u);
    // clamped to 0..1, times 255, rounded: top row 255 255, bottom 0 128
    EXPECT_EQ(std::string(text, 15), std::string("P5\n2 2\n255\n\xff\xff\x00\x80", 15));
    std::fclose(f);
}

}  // namespace
