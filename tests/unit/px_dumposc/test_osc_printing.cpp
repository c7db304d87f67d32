// The OSC listener's printing: one line per message, the address's slashes as blanks,
// the arguments after it; bundles give a line per message; what is no packet, nothing.
#include <gtest/gtest.h>
#include <lo/lo.h>

#include <vector>

#include "osc_lines.h"

namespace {

// liblo allocates the buffer when it gets no destination (nullptr), so its length comes back
// through size. The bytes go into a vector that owns them, the buffer is freed here, and the
// message stays the caller's to free.
std::vector<char> serialised(lo_message m, const char* path) {
    size_t size = 0;
    void* data = lo_message_serialise(m, path, nullptr, &size);
    std::vector<char> bytes((char*)data, (char*)data + size);
    free(data);
    return bytes;
}

TEST(OscPrinting, MessagesBecomeCommandLines) {
    lo_message m = lo_message_new();
    lo_message_add_string(m, "hi");
    std::vector<char> bytes = serialised(m, "/echo");
    EXPECT_EQ(osc_packet_lines(bytes.data(), bytes.size()), "echo hi\n");
    lo_message_free(m);

    m = lo_message_new();
    lo_message_add_int32(m, 3);
    lo_message_add_float(m, 0.5f);
    lo_message_add_double(m, 2.25);
    lo_message_add_string(m, "two\nlines");
    bytes = serialised(m, "/panel/set");
    // The line break inside the last string comes out as a blank, which keeps one message on one
    // line. 0.5 and 2.25 are exact in binary, so no rounding can show in the expected digits.
    EXPECT_EQ(osc_packet_lines(bytes.data(), bytes.size()), "panel set 3 0.5 2.25 two lines\n");
    lo_message_free(m);
}

TEST(OscPrinting, ABundleGivesALinePerMessage) {
    lo_bundle b = lo_bundle_new(LO_TT_IMMEDIATE);
    lo_message one = lo_message_new();
    lo_message_add_string(one, "a");
    lo_message two = lo_message_new();
    lo_message_add_string(two, "b");
    lo_bundle_add_message(b, "/echo", one);
    lo_bundle_add_message(b, "/echo", two);
    size_t size = 0;
    void* data = lo_bundle_serialise(b, nullptr, &size);
    EXPECT_EQ(osc_packet_lines(data, size), "echo a\necho b\n");
    free(data);
    // Frees the two messages along with the bundle; a further lo_message_free on either would free
    // it twice.
    lo_bundle_free_recursive(b);
}

TEST(OscPrinting, WhatIsNoPacketPrintsNothing) {
    const char junk[] = "echo hi\n";
    // The length leaves out the literal's closing zero byte, and the text begins with neither an
    // address slash nor a bundle header.
    EXPECT_EQ(osc_packet_lines(junk, sizeof junk - 1), "");
    EXPECT_EQ(osc_packet_lines(nullptr, 0), "");
}

}  // namespace
