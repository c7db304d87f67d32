// The image readers on small files written by each test: row orders, header lines,
// PAM tuple types and alpha factors, PIX and MATTE run lengths, and the files they
// refuse (with the message, no image, and no write past a row).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/home.h"
#include "core/parameters.h"
#include "printed_text.h"
#include "render/image_readers.h"
#include "render/stereo.h"
#include "temp_folder.h"

namespace {

// Runs the image readers on files that each test builds from literal bytes, then compares pixels,
// sizes and printed text. SetUp fixes three pieces of global state, the channel shifts, the
// verbosity and the read path, and TearDown puts back the last two. Results with three bytes per
// pixel go through take_rgb, which copies and frees them; packed 32-bit results go through
// unpack(), and the test frees the buffer itself. The tests with tables of bad files preset the
// size to -1 to see that a refused load leaves the width alone.
struct ImageFiles : ::testing::Test {
    TempFolder folder{"pximages"};
    // Member initialisers run before SetUp, so these two hold the values from before the fixture
    // changed them.
    int saved_verbose = prm::verbose;
    std::vector<std::string> saved_read_path = core::read_path;
    void SetUp() override {
        set_pixel_shifts_for_host();
        prm::verbose = 0;
        core::read_path = {"."};
    }
    // Also runs after a failed ASSERT, so a test may raise the verbosity without resetting it on
    // every exit.
    void TearDown() override {
        prm::verbose = saved_verbose;
        core::read_path = saved_read_path;
    }

    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = folder.file(name);
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before a reader opens the path. Binary mode keeps line ends and sample bytes as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

struct Rgba {
    unsigned r, g, b, a;
    bool operator==(const Rgba&) const = default;
};
// The shift binds tighter than the mask, so each channel is moved down first and then cut to
// 0..255. The result is meaningful only once set_pixel_shifts_for_host() has run, which SetUp sees
// to.
Rgba unpack(uint32_t p) {
    return {p >> render::pixel_red_shift & 255, p >> render::pixel_green_shift & 255,
            p >> render::pixel_blue_shift & 255, p >> render::pixel_alpha_shift & 255};
}

// The image as a vector (the size is read after the reader filled it), the buffer freed.
std::vector<unsigned char> take_rgb(unsigned char* p, const int& w, const int& h) {
    std::vector<unsigned char> v;
    // A null image gives an empty vector, so a load that fails unexpectedly shows up as a failed
    // comparison and not as a crash.
    if (p) v.assign(p, p + (size_t)w * h * 3);
    std::free(p);
    return v;
}

// Ten bytes with the high byte first: width, height, four zero bytes, then the bits per pixel. A
// width of 3 becomes 0, 3. The tests pass 24 for PIX and 8 for MATTE.
std::string pix_header(int w, int h, int bits) {
    const unsigned char b[10] = {
        (unsigned char)(w >> 8),    (unsigned char)w,   (unsigned char)(h >> 8), (unsigned char)h, 0, 0, 0, 0,
        (unsigned char)(bits >> 8), (unsigned char)bits};
    return std::string((const char*)b, 10);
}

TEST_F(ImageFiles, PixelShiftsPutTheBytesInRgbaOrder) {
    const uint32_t p = pack_pixel(1, 2, 3, 4);
    unsigned char bytes[4];
    // Copying the bytes out tests their order in memory, which must be the same whatever the
    // host's byte order.
    std::memcpy(bytes, &p, 4);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(bytes[3], 4);
}

// The same two-row picture as PGM and PPM: PGM rows in file order, PPM bottom-up.
TEST_F(ImageFiles, PgmInFileOrderPpmBottomUp) {
    int w = 0, h = 0;
    // The samples 10 and 20 are each repeated three times, because the reader returns RGB even for
    // a grey file.
    auto grey = take_rgb(read_raw_pnm(write("a.pgm", "P5\n1 2\n255\n\x0a\x14").c_str(), &w, &h), w, h);
    EXPECT_EQ(grey, (std::vector<unsigned char>{10, 10, 10, 20, 20, 20}));
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 2);
    auto colour = take_rgb(
        read_raw_pnm(write("a.ppm", "P6\n1 2\n255\n\x0a\x0a\x0a\x14\x14\x14").c_str(), &w, &h), w, h);
    EXPECT_EQ(colour, (std::vector<unsigned char>{20, 20, 20, 10, 10, 10}));
    prm::verbose = 1;
    PrintedText printed;
    std::free(read_raw_pnm(folder.file("a.ppm").c_str(), &w, &h));
    EXPECT_EQ(printed.text(), "file of size 1x2 read.\n");
}

TEST_F(ImageFiles, HeaderLinesCommentsTabsAndSplitSize) {
    struct Case {
        const char* text;
        int w, h;
    } cases[] = {
        {"P6\n2 1\n# made by hand\n#\n\n255\r\nabcdef", 2, 1},  // comments before the maximum
        {"P6\n# c\n2\n1\n255\nabcdef", 2, 1},                   // width and height on two lines
        {"P6\n2\t1\n255\nabcdef", 2, 1},                        // a tab between them
        {"P6 9 9 255\n2 1\n255\nabcdef", 2, 1},                 // only the magic of a full line counts
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        auto rgb = take_rgb(read_raw_pnm(write("h.ppm", c.text).c_str(), &w, &h), w, h);
        // Each picture is a single row, so the bottom-up order of PPM cannot disturb the expected
        // bytes.
        EXPECT_EQ(rgb, (std::vector<unsigned char>{'a', 'b', 'c', 'd', 'e', 'f'})) << c.text;
        EXPECT_EQ(w, c.w) << c.text;
        EXPECT_EQ(h, c.h) << c.text;
    }
}

TEST_F(ImageFiles, BadPnmFilesAreRefusedWithTheirMessage) {
    // The fourth case promises 2 x 1 pixels, which is six bytes, but holds three; the third stops
    // before its maximum line.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"P3\n1 1\n255\n1 2 3\n", "not a PBM, PGM or PPM file"},
        {"P6\nabc\n255\nxyz", "Something horrible has happened!"},
        {"P6\n1 1\n", "end of file before end of data"},
        {"P6\n2 1\n255\nabc", "end of file before end of data"},
        {"P6\n0 1\n255\n", "unacceptable size of (0, 1) for image, aborting load"},
        {"P6\n8193 1\n255\n", "unacceptable size of (8193, 1) for image, aborting load"},
        {"P6\n1 1\n65535\nabcdef", "has samples of more than one byte (maximum 65535)"},
        {"P4\n8 1\n\xff", "Can handle only raw (binary) PPM or PGM files."},
    };
    for (const Case& c : cases) {
        PrintedText printed;
        int w = -1, h = -1;
        EXPECT_EQ(read_raw_pnm(write("bad.ppm", c.text).c_str(), &w, &h), nullptr) << c.text;
        EXPECT_NE(printed.text().find(c.message), std::string::npos) << c.text << " -> " << printed.text();
        EXPECT_EQ(w, -1);
    }
}

TEST_F(ImageFiles, PpmWithKeyCountsAndClearsTheKeyColour) {
    prm::verbose = 1;
    PrintedText printed;
    int w = 0, h = 0;
    uint32_t* p = read_ppm_with_key(write("k.ppm", "P6\n2 2\n255\n\1\2\3\4\5\6\1\2\3\1\2\3").c_str(), 1, 2, 3,
                                    1, &w, &h);
    ASSERT_NE(p, nullptr);
    // Bottom-up: the file's second row comes first.
    EXPECT_EQ(unpack(p[0]), (Rgba{1, 2, 3, 0}));
    // Index 2 is the start of the file's first row. Three of the four pixels equal the key 1, 2,
    // 3, which is the count in the message below; only 4, 5, 6 keeps alpha 255.
    EXPECT_EQ(unpack(p[2]), (Rgba{1, 2, 3, 0}));
    EXPECT_EQ(unpack(p[3]), (Rgba{4, 5, 6, 255}));
    std::free(p);
    EXPECT_NE(printed.text().find("file of size 2x2 read (3 trans).\n"), std::string::npos);
    // A grey file is refused here although read_raw_pnm accepts one.
    EXPECT_EQ(read_ppm_with_key(write("k.pgm", "P5\n1 1\n255\n\1").c_str(), 0, 0, 0, 0, &w, &h), nullptr);
    EXPECT_NE(printed.text().find("Can handle only raw (binary) PPM files."), std::string::npos);
}

// Width and height go into the header unchecked, so the refusal test can ask for 9000 or -4. The
// comment line makes each of these files exercise comment skipping too.
std::string pam(const char* type, int depth, const std::string& samples, int w = 1, int h = 1) {
    return "P7\nWIDTH " + std::to_string(w) + "\nHEIGHT " + std::to_string(h) + "\nDEPTH " +
           std::to_string(depth) + "\nMAXVAL 255\n# comment\nTUPLTYPE " + type + "\nENDHDR\n" + samples;
}

TEST_F(ImageFiles, PamTypesGiveTheirColoursAndAlphas) {
    struct Case {
        const char* type;
        int depth;
        // A std::string with an explicit length can hold a zero sample, which a plain literal
        // would lose as its terminator.
        std::string samples;
        // With 0 a GRAYSCALE sample is inverted: 200 gives 255 - 200 = 55 for colour and alpha.
        // With 1 the colour stays 200 while the alpha is still 55.
        int grey;
        // Scales the alpha only: 255 * 0.5 = 127.5 rounds to 128, 200 * 0.5 gives 100, and 200 * 2
        // = 400 is held at 255.
        double factor;
        Rgba pixel;
    } cases[] = {
        {"GRAYSCALE", 1, std::string(1, 0), 0, 1, {255, 255, 255, 255}},  // inverted, alpha the inverted grey
        {"GRAYSCALE", 1, std::string("\xc8"), 0, 1, {55, 55, 55, 55}},
        {"GRAYSCALE", 1, std::string("\xc8"), 1, 1, {200, 200, 200, 55}},
        {"GRAYSCALE_ALPHA", 2, "\x10\x20", 0, 1, {16, 16, 16, 32}},
        {"SLIDE", 1, "\x10", 0, 1, {239, 239, 239, 239}},
        {"RGB", 3, "\x01\x02\x03", 0, 1, {1, 2, 3, 255}},
        {"RGB", 3, "\x01\x02\x03", 0, 0.5, {1, 2, 3, 128}},
        {"RGB_ALPHA", 4, "\x01\x02\x03\xc8", 0, 0.5, {1, 2, 3, 100}},
        {"RGB_ALPHA", 4, "\x01\x02\x03\x05", 0, 0.5, {1, 2, 3, 3}},  // 2.5 rounds away from zero
        {"RGBA", 4, "\x01\x02\x03\xc8", 0, 2.0, {1, 2, 3, 255}},     // clamped, not wrapped
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        uint32_t* p =
            load_pam(write("t.pam", pam(c.type, c.depth, c.samples)).c_str(), c.grey, c.factor, &w, &h);
        ASSERT_NE(p, nullptr) << c.type;
        EXPECT_EQ(unpack(p[0]), c.pixel) << c.type << " factor " << c.factor;
        std::free(p);
    }
}

TEST_F(ImageFiles, PamRowsBottomUpAndAnaglyphGrey) {
    int w = 0, h = 0;
    // The length 6 keeps the two zero samples at the end, where a C string would stop early.
    const std::string path = write("r.pam", pam("RGB", 3, std::string("\x03\x06\x09\x1e\x00\x00", 6), 1, 2));
    prm::verbose = 2;
    PrintedText loading;
    uint32_t* p = load_pam_opaque(path.c_str(), &w, &h);
    // Silent again, so that the exact comparison at the end of the test sees the anaglyph note
    // without a loading line.
    prm::verbose = 0;
    EXPECT_EQ(loading.text(), "loading 1x2x3 PAM image of type 255/2\n");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(unpack(p[0]), (Rgba{30, 0, 0, 255}));
    EXPECT_EQ(unpack(p[1]), (Rgba{3, 6, 9, 255}));
    std::free(p);
    render::anaglyph_on = 1;
    p = load_pam_opaque(path.c_str(), &w, &h);
    // Reset before the ASSERT, which returns from the test on failure; TearDown does not restore
    // this flag, so it would stay on for later tests.
    render::anaglyph_on = 0;
    ASSERT_NE(p, nullptr);
    // The grey is the plain mean of the channels: (30 + 0 + 0) / 3 = 10, and (3 + 6 + 9) / 3 = 6
    // for the other row.
    EXPECT_EQ(unpack(p[0]), (Rgba{10, 10, 10, 255}));
    EXPECT_EQ(unpack(p[1]), (Rgba{6, 6, 6, 255}));
    std::free(p);
    // With the flag anagtex the colours stay, after a note.
    PrintedText printed;
    render::anaglyph_on = 1, render::anagtex = 1;
    p = load_pam_opaque(path.c_str(), &w, &h);
    render::anaglyph_on = 0, render::anagtex = 0;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(unpack(p[1]), (Rgba{3, 6, 9, 255}));
    EXPECT_EQ(printed.text(), "loading anaglyph texture\n");
    std::free(p);
}

TEST_F(ImageFiles, BadPamFilesAreRefused) {
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {"P6\n", "not a PAM file"},
        {"P7\nWIDTH 1\nXYZ 3\nENDHDR\n", "unknown header entry `XYZ 3'"},
        {"P7\nWIDTH 1\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nTUPLTYPE CMYK\nENDHDR\n",
         "can't understand header information"},
        {"P7\nWIDTH 1\nHEIGHT 1\n", "end of file before end of data"},
        {pam("RGB", 3, "", 9000, 1), "image too large"},
        {pam("RGB", 3, "", -4, 1), "can't understand header information"},
        {pam("RGB", 3, "\1\2"), "end of file before end of data"},
        {"P7\nWIDTH 1\nHEIGHT 1\nDEPTH 3\nMAXVAL 65535\nTUPLTYPE RGB\nENDHDR\nabcdef",
         "has samples of more than one byte (maximum 65535)"},
    };
    for (const Case& c : cases) {
        PrintedText printed;
        int w = -1, h = -1;
        EXPECT_EQ(load_pam_with_alpha(write("bad.pam", c.text).c_str(), 1.0, &w, &h), nullptr) << c.text;
        EXPECT_NE(printed.text().find(c.message), std::string::npos) << c.text << " -> " << printed.text();
        EXPECT_EQ(w, -1);
    }
}

TEST_F(ImageFiles, PixAndMatteRunLengths) {
    PrintedText printed;
    int w = 0, h = 0;
    // 3 x 2 PIX: row 0 is two red pixels and one blue (a zero-count packet between),
    // row 1 three green ones. Packets are count, blue, green, red.
    const std::string pix = pix_header(3, 2, 24) + std::string("\2\0\0\xff\0\1\1\1\1\xff\0\0\3\0\xff\0", 16);
    // This reader keeps the file's row order, unlike read_pix_with_key below, which turns the same
    // file bottom-up.
    auto rgb = take_rgb(read_pix_rgb(write("a.pix", pix).c_str(), &w, &h), w, h);
    EXPECT_EQ(rgb,
              (std::vector<unsigned char>{255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 255, 0, 0, 255, 0}));
    EXPECT_NE(printed.text().find("Image is 24-bit PIX.\n"), std::string::npos);

    uint32_t* p = read_pix_with_key(write("b.pix", pix).c_str(), 0, 255, 0, 1, &w, &h);
    ASSERT_NE(p, nullptr);
    // Green is the key colour passed above, so its alpha is cleared.
    EXPECT_EQ(unpack(p[0]), (Rgba{0, 255, 0, 0}));  // bottom-up: the green row first
    // The last pixel of the last stored row is the blue one that ends row 0 of the file.
    EXPECT_EQ(unpack(p[5]), (Rgba{0, 0, 255, 255}));
    std::free(p);

    // MATTE packets are a count and one grey value: one pixel of 16, then one of 32.
    const std::string matte = pix_header(2, 1, 8) + std::string("\1\x10\1\x20", 4);
    rgb = take_rgb(read_pix_rgb(write("a.matte", matte).c_str(), &w, &h), w, h);
    EXPECT_EQ(rgb, (std::vector<unsigned char>{16, 16, 16, 32, 32, 32}));
    EXPECT_NE(printed.text().find("Image is 8-bit MATTE.\n"), std::string::npos);
}

TEST_F(ImageFiles, BadPixFilesAreRefused) {
    // Runs are checked against the row, not the whole image. In the third case the first packet
    // fills row 0, one pixel goes into row 1, and a run of 2 would then need three places in a row
    // of two.
    struct Case {
        std::string bytes;
        const char* message;
    } cases[] = {
        {pix_header(2, 1, 16) + std::string("\2\0\0\0", 4), "is not a PIX or MATTE file"},
        {pix_header(2, 1, 24) + std::string("\3\0\0\0", 4), "a run of 3 pixels passes the end of row 0"},
        {pix_header(2, 2, 8) + std::string("\2\0\1\0\2\0", 6), "a run of 2 pixels passes the end of row 1"},
        {pix_header(2, 1, 24) + std::string("\1\0\0\0", 4), "end of file before end of data"},
        {pix_header(0, 1, 24), "unacceptable size of (0, 1) for image, aborting load"},
        {std::string("\0\1", 2), "end of file before end of data"},
    };
    for (const Case& c : cases) {
        PrintedText printed;
        int w = -1, h = -1;
        EXPECT_EQ(read_pix_rgb(write("bad.pix", c.bytes).c_str(), &w, &h), nullptr) << c.message;
        // The file is written afresh and given to the second reader, since both must refuse the
        // same bytes.
        EXPECT_EQ(read_pix_with_key(write("bad.pix", c.bytes).c_str(), 0, 0, 0, 0, &w, &h), nullptr)
            << c.message;
        EXPECT_NE(printed.text().find(c.message), std::string::npos) << c.message << " -> " << printed.text();
        EXPECT_EQ(w, -1);
    }
}

TEST_F(ImageFiles, MissingFileIsReported) {
    PrintedText printed;
    int w = 0, h = 0;
    EXPECT_EQ(read_raw_pnm(folder.file("none.ppm").c_str(), &w, &h), nullptr);
    EXPECT_NE(printed.text().find("can't open file"), std::string::npos);
}

}  // namespace
