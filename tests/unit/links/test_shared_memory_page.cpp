// The shared page between the -shm parent and child: what a parent line posts, the order
// the child collects the slots in, and the line ends removed from a parent line.
#include <gtest/gtest.h>

#include <cstring>

#include "links/shared_memory.h"

namespace {

struct Page {
    unsigned char bytes[kShmPageSize] = {};
    const char* slot(int k) const { return (const char*)bytes + kShmFirstSlot + kShmSlotSize * k; }
};

TEST(SharedMemoryPage, LineEndsAloneAreRemoved) {
    const struct {
        const char* line;
        const char* text;
    } rows[] = {
        {"|echo hi\n", "|echo hi"},  // a plain line feed keeps the last character of the line
        {"|echo hi\r\n", "|echo hi"}, {"?", "?"}, {"\n", ""}, {"x", "x"},
    };
    for (const auto& row : rows) EXPECT_EQ(strip_line_ends(row.line), row.text) << row.line;
}

TEST(SharedMemoryPage, EachPrefixPostsIntoItsSlotWithASlashFirst) {
    Page page;
    const char* lines[] = {"@five", "#four", "$three", "|two", "/one"};
    for (const char* line : lines) EXPECT_EQ(apply_parent_line(page.bytes, line, 0.5), ParentLine::kPosted);
    EXPECT_STREQ(page.slot(1), "/two");
    // collected in slot order whatever order they came in, each slot emptied
    const std::vector<std::string> got = collect_slot_commands(page.bytes);
    const std::vector<std::string> want{"one", "two", "three", "four", "five"};
    EXPECT_EQ(got, want);
    for (int k = 0; k < kShmSlotCount; k++) EXPECT_EQ(page.slot(k)[0], 0);
    EXPECT_TRUE(collect_slot_commands(page.bytes).empty());
}

TEST(SharedMemoryPage, ALaterPostReplacesAnUncollectedOne) {
    Page page;
    apply_parent_line(page.bytes, "|echo a long first command", 0.5);
    apply_parent_line(page.bytes, "|echo b", 0.5);
    EXPECT_EQ(collect_slot_commands(page.bytes), std::vector<std::string>{"echo b"});
}

TEST(SharedMemoryPage, QuitStatusAndParameterLines) {
    Page page;
    EXPECT_EQ(apply_parent_line(page.bytes, "$quit", 0.25), ParentLine::kQuit);
    EXPECT_EQ(apply_parent_line(page.bytes, "?", 0.25), ParentLine::kStatusRequest);
    EXPECT_EQ(shm_page_double(page.bytes, kShmChildStatusDouble), 0.25);
    EXPECT_EQ(apply_parent_line(page.bytes, "par3 1.5", 0.25), ParentLine::kParameter);
    EXPECT_EQ(shm_page_double(page.bytes, 3), 1.5);
    EXPECT_EQ(apply_parent_line(page.bytes, "scale = 2.5", 0.25), ParentLine::kParameter);
    EXPECT_EQ(shm_page_double(page.bytes, 10), 2.5);
    EXPECT_EQ(apply_parent_line(page.bytes, "cyl-rad = 0.7", 0.25), ParentLine::kParameter);
    EXPECT_EQ(shm_page_double(page.bytes, 11), 0.7);
    // a bad digit posts nothing; other lines neither
    Page untouched;
    EXPECT_EQ(apply_parent_line(untouched.bytes, "parx 1", 0.25), ParentLine::kNothing);
    EXPECT_EQ(apply_parent_line(untouched.bytes, "hello", 0.25), ParentLine::kNothing);
    EXPECT_EQ(apply_parent_line(untouched.bytes, "", 0.25), ParentLine::kNothing);
    EXPECT_EQ(std::memcmp(untouched.bytes, Page().bytes, kShmPageSize), 0);
}

TEST(SharedMemoryPage, AnUnterminatedSlotIsReadWithinItsBounds) {
    Page page;
    std::memset(page.bytes + kShmFirstSlot, 'x', kShmSlotSize * kShmSlotCount);
    page.bytes[kShmFirstSlot] = '/';
    const std::vector<std::string> got = collect_slot_commands(page.bytes);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), (size_t)kShmSlotSize - 1);
}

}  // namespace
