// The descriptors watched beside standard input: a ready one has its handler run while
// the awaited descriptor is not ready, and the wait ends when it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/input_descriptors.h"

namespace {

int handled_fd = -1;
int handled_times = 0;
void drain(int fd) {
    char c;
    if (::read(fd, &c, 1) == 1) {
        handled_fd = fd;
        handled_times++;
    }
}

TEST(InputDescriptors, AReadyDescriptorIsServedUntilTheAwaitedOneIsReady) {
    int watched[2], awaited[2];
    ASSERT_EQ(::pipe(watched), 0);
    ASSERT_EQ(::pipe(awaited), 0);
    watch_input_descriptor(watched[0], drain);
    watch_input_descriptor(watched[0], drain);  // once only
    EXPECT_EQ(watched_descriptor_count(), 1);
    handled_times = 0;
    ASSERT_EQ(::write(watched[1], "a", 1), 1);
    EXPECT_FALSE(wait_for_descriptor(awaited[0], 100));  // served, the awaited one still silent
    EXPECT_EQ(handled_fd, watched[0]);
    EXPECT_EQ(handled_times, 1);
    ASSERT_EQ(::write(awaited[1], "b", 1), 1);
    EXPECT_TRUE(wait_for_descriptor(awaited[0], -1));
    EXPECT_EQ(handled_times, 1);
    unwatch_input_descriptor(watched[0]);
    EXPECT_EQ(watched_descriptor_count(), 0);
    for (int fd : {watched[0], watched[1], awaited[0], awaited[1]}) ::close(fd);
}

TEST(InputDescriptors, AClosedDescriptorIsNoLongerWatched) {
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    watch_input_descriptor(p[0], drain);
    ::close(p[0]);
    ::close(p[1]);
    EXPECT_FALSE(wait_for_descriptor(-1, 0));
    EXPECT_EQ(watched_descriptor_count(), 0);
}

}  // namespace
