// Programs started without waiting leave every later wait for a foreground program intact,
// and are reaped at the safe points without blocking.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/runtime.h"

namespace {

TEST(BackgroundPrograms, AForegroundWaitStillSeesTheExitStatusAfterABackgroundStart) {
    const char* background[] = {"true", nullptr};
    ASSERT_EQ(run_program_in_background(background), 0);
    const char* foreground[] = {"sh", "-c", "exit 3", nullptr};
    EXPECT_EQ(run_system_command(foreground), 3);
    EXPECT_EQ(run_program_unreported(foreground, false), 3);
}

TEST(BackgroundPrograms, EndedChildrenAreReapedWithoutWaitingForRunningOnes) {
    reap_background_programs();
    const char* quick[] = {"true", nullptr};
    // the sleeper outlasts the wait below by far, so that a loaded machine (where even
    // `true' may take a second or two to end) cannot make the test pass or fail by luck
    const char* slow[] = {"sleep", "8", nullptr};
    ASSERT_EQ(run_program_in_background(quick), 0);
    ASSERT_EQ(run_program_unreported(slow, true), 0);
    EXPECT_EQ(background_programs_running(), 2);
    auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < 600 && background_programs_running() > 1; k++) {
        reap_background_programs();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The quick one is gone, the sleeping one still runs and reaping never waited for it.
    EXPECT_EQ(background_programs_running(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
}

}  // namespace
