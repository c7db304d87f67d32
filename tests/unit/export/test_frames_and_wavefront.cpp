// The frame-line expander of `frame`, and the index arithmetic of the OBJ/JVX writers.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "export/frames.h"
#include "export/wavefront.h"
#include "io/format_pattern.h"

namespace {

// Checks functions that need no store, files or fixture, by tables of inputs and by counting over
// small meshes. A row here pairs a printf-style pattern and a number with the status expected from
// expand_frame_line and, when that status is ok, the exact text. The mesh tests walk the faces
// given by wavefront_face_indices or by the icosahedron tables and count the uses of vertices and
// edges, so one wrong index shows up as a wrong count.
struct ExpandCase {
    const char* pattern;
    int number;
    FrameLineStatus status;
    const char* line;
};

TEST(FrameLine, ExpandsIntegerConversionsAndRefusesEveryOtherOne) {
    // The percent limit counts characters, not conversions: "%d%%%d" holds four and passes, while
    // "%%%%%%" holds six and is refused although it takes no number. Each conversion in a pattern
    // prints the same number, so 26 gives 26 26 32 26, the 32 being octal.
    const ExpandCase cases[] = {
        {"echo f%03d", 7, FrameLineStatus::ok, "echo f007"},
        {"image frame%03d.ppm", 7, FrameLineStatus::ok, "image frame007.ppm"},
        {"%d %i %o %u %x", 26, FrameLineStatus::too_many_percents, ""},
        {"%d %i %o %u", 26, FrameLineStatus::ok, "26 26 32 26"},
        {"%x %X %-4d| %+d", 255, FrameLineStatus::ok, "ff FF 255 | +255"},
        {"%#x %#o", 8, FrameLineStatus::ok, "0x8 010"},
        {"%.3d%%", 5, FrameLineStatus::ok, "005%"},
        {"100%% done", 1, FrameLineStatus::ok, "100% done"},
        {"no percent", 3, FrameLineStatus::ok, "no percent"},
        {"%d%%%d", 4, FrameLineStatus::ok, "4%4"},
        {"%%%%%%", 1, FrameLineStatus::too_many_percents, ""},
        {"echo %s", 1, FrameLineStatus::unsuitable, ""},
        {"echo %n", 1, FrameLineStatus::unsuitable, ""},
        {"echo %5$d", 1, FrameLineStatus::unsuitable, ""},
        {"echo %*d", 1, FrameLineStatus::unsuitable, ""},
        {"echo %ld", 1, FrameLineStatus::unsuitable, ""},
        {"echo %f", 1, FrameLineStatus::unsuitable, ""},
        {"echo %123d", 1, FrameLineStatus::unsuitable, ""},
        {"echo %#d", 1, FrameLineStatus::unsuitable, ""},
        {"echo %", 1, FrameLineStatus::unsuitable, ""},
        {"%d", -12, FrameLineStatus::ok, "-12"},
    };
    for (const ExpandCase& c : cases) {
        // A known starting text shows that a refused pattern leaves the caller's string untouched;
        // the row's own empty line is not compared then.
        std::string line = "unchanged";
        EXPECT_EQ(expand_frame_line(c.pattern, c.number, &line), c.status) << c.pattern;
        if (c.status == FrameLineStatus::ok)
            EXPECT_EQ(line, c.line) << c.pattern;
        else
            EXPECT_EQ(line, "unchanged") << c.pattern;
    }
}

TEST(FrameLine, ALineMustFitTheBufferWithItsTerminatingZero) {
    std::string line;
    const std::string fits(kFrameLineBufferSize - 2, 'a');  // 302 characters and one digit: 303
    EXPECT_EQ(expand_frame_line(fits + "%d", 7, &line), FrameLineStatus::ok);
    EXPECT_EQ(line.size(), (size_t)kFrameLineBufferSize - 1);
    // The same pattern with one more digit makes 302 + 2 = 304 characters, which fills the buffer
    // and leaves no room for the terminating zero.
    EXPECT_EQ(expand_frame_line(fits + "%d", 10, &line), FrameLineStatus::too_long);
    EXPECT_EQ(expand_frame_line(std::string(305, 'b'), 1, &line), FrameLineStatus::too_long);
    // the widest conversion cannot overrun: 99 columns of a small number
    EXPECT_EQ(expand_frame_line("%99d", 1, &line), FrameLineStatus::ok);
    EXPECT_EQ(line.size(), 99u);
}

TEST(FormatPattern, CountsConversions) {
    EXPECT_EQ(format_pattern_conversion_count("", PatternKind::integer), 0);
    EXPECT_EQ(format_pattern_conversion_count("%%", PatternKind::integer), 0);
    EXPECT_EQ(format_pattern_conversion_count("%d%x%o", PatternKind::integer), 3);
    // One unsuitable conversion turns the whole count into -1, even after a good one.
    EXPECT_EQ(format_pattern_conversion_count("%d%s", PatternKind::integer), -1);
    EXPECT_TRUE(format_pattern_is_suitable("a%04d.ppm", PatternKind::integer));
    // Good conversions are not enough to be suitable: two are refused where one is accepted.
    EXPECT_FALSE(format_pattern_is_suitable("%d%d", PatternKind::integer));
}

// The faces of a closed tube of R rings of N sides: every vertex in four faces, every
// edge in two, the last band joined to ring 0 turned by the seam offset.
TEST(WavefrontFaces, AClosedTubeIsAClosedQuadMesh) {
    for (int offset : {0, 1, 5, -2}) {
        const int n = 12, rings = 30, total = n * rings;
        std::map<int, int> vertex_uses;
        std::map<std::pair<int, int>, int> edge_uses;
        for (int k = 0; k < total; k++) {
            int v[4];
            // The third argument, 360 - 12 = 348, is where the last band starts; the seam offset
            // turns the faces from there on.
            wavefront_face_indices(k, n, total - n, offset, v);
            for (int i = 0; i < 4; i++) {
                ASSERT_GE(v[i], 1);
                ASSERT_LE(v[i], total);
                vertex_uses[v[i]]++;
                const int a = v[i], b = v[(i + 1) % 4];
                // The smaller index goes first, so two faces that run along an edge in opposite
                // directions count under one key.
                edge_uses[{std::min(a, b), std::max(a, b)}]++;
            }
        }
        EXPECT_EQ(vertex_uses.size(), (size_t)total);
        for (const auto& [v, uses] : vertex_uses) EXPECT_EQ(uses, 4) << v;
        for (const auto& [e, uses] : edge_uses) EXPECT_EQ(uses, 2) << e.first << "-" << e.second;
    }
    int v[4];
    // Face 351 is column 3 of the last band. Its first two corners stay in ring 29, at 352 and
    // 353; the other two land in ring 0 at columns 3 + 1 + 2 and 3 + 2, which are 7 and 6 counted
    // from one.
    wavefront_face_indices(12 * 29 + 3, 12, 12 * 29, 2, v);
    EXPECT_EQ(v[0], 12 * 29 + 4);
    EXPECT_EQ(v[1], 12 * 29 + 5);
    EXPECT_EQ(v[2], 7);
    EXPECT_EQ(v[3], 6);
}

TEST(JvxCylinder, PiecesAreTheRoundedLengthOverNineTenths) {
    EXPECT_EQ(jvx_cylinder_pieces(0.4), 1);
    EXPECT_EQ(jvx_cylinder_pieces(2.0), 2);
    // Zero length rounds to zero pieces and is raised to one, as is 0.4 / 0.9 = 0.44. The tie 1.35
    // / 0.9 = 1.5 goes up to 2.
    EXPECT_EQ(jvx_cylinder_pieces(0.0), 1);
    EXPECT_EQ(jvx_cylinder_pieces(1.35), 2);
    EXPECT_EQ(jvx_cylinder_pieces(9.0), 10);
}

TEST(Icosahedron, UnitVerticesAndFacesOfNeighbours) {
    for (const auto& v : kIcosahedronVertices)
        EXPECT_NEAR(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 1.0, 2e-6);
    const double r5 = 1 / std::sqrt(5.0);
    for (int i = 0; i < 12; i++)
        for (int j = i + 1; j < 12; j++) {
            const auto& a = kIcosahedronVertices[i];
            const auto& b = kIcosahedronVertices[j];
            const double d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
            // Two different vertices are neighbours (0.447), second neighbours (-0.447) or
            // opposite (-1); no other dot product can occur.
            EXPECT_TRUE(std::fabs(d - r5) < 2e-5 || std::fabs(d + r5) < 2e-5 || std::fabs(d + 1) < 2e-5)
                << i << " " << j << " " << d;
        }
    // each face's corners are neighbours (dot product 1/sqrt 5), each edge in two faces
    std::map<std::pair<int, int>, int> edges;
    for (const auto& f : kIcosahedronFaces)
        for (int i = 0; i < 3; i++) {
            const int a = f[i], b = f[(i + 1) % 3];
            const auto& p = kIcosahedronVertices[a];
            const auto& q = kIcosahedronVertices[b];
            EXPECT_NEAR(p[0] * q[0] + p[1] * q[1] + p[2] * q[2], r5, 2e-5);
            edges[{std::min(a, b), std::max(a, b)}]++;
        }
    // 20 faces of 3 sides, with two faces to a side, leave 30 edges.
    EXPECT_EQ(edges.size(), 30u);
    for (const auto& [e, uses] : edges) EXPECT_EQ(uses, 2);
}

}  // namespace
