// Movie playback on an injected clock: forward, reverse and tweened steps show one frame
// per step at most, the end line runs once, and the cursors stay inside the frame list.
#include <gtest/gtest.h>

#include <string>

#include "core/aliases.h"
#include "core/interpreter.h"
#include "export/movie.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/store_test_support.h"

namespace {

void (*recorded_step)() = nullptr;
void record_step(void (*step)()) { recorded_step = step; }

struct MovieFixture : ::testing::Test {
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(200, 8);
        exports::install_movie_step = record_step;
        reset_movies();
        // three frames: a ring of 6 beads moved up by 0, 1 and 2
        Movie m;
        m.name = "A";
        for (int f = 0; f < 3; f++) {
            store_test::fresh_store(200, 8);
            store_test::add_component(store_test::circle(6, 3.0, f * 1.0), true);
            Knot k;
            scene_to_knot(k);
            m.frames.push_back(k);
        }
        m.time = 3.0;  // one second a frame
        m.atend = "alias ended \"echo x\"";
        exports::movies["A"] = m;
    }
    void TearDown() override {
        reset_movies();
        exports::install_movie_step = nullptr;
        core::alias_dictionary.remove_prefix("ended");
    }
    static double height() { return model::bead_positions[0].z; }
    static bool ended() { return core::alias_dictionary.has("ended"); }
};

TEST_F(MovieFixture, ForwardShowsOneFramePerDueStepAndRunsTheEndLineOnce) {
    ASSERT_TRUE(start_movie_playback("A", false, 100.0));
    EXPECT_TRUE(movie_is_playing());
    run_movie_step(MovieStep::forward, 100.0);  // due at once
    EXPECT_EQ(height(), 0.0);
    run_movie_step(MovieStep::forward, 100.5);  // not yet
    EXPECT_EQ(height(), 0.0);
    run_movie_step(MovieStep::forward, 150.0);  // long after: still one frame only
    EXPECT_EQ(height(), 1.0);
    EXPECT_FALSE(ended());
    run_movie_step(MovieStep::forward, 151.0);
    EXPECT_EQ(height(), 2.0);
    EXPECT_TRUE(ended());
    EXPECT_EQ(recorded_step, nullptr);
    EXPECT_FALSE(movie_is_playing());
    core::alias_dictionary.remove_prefix("ended");
    run_movie_step(MovieStep::forward, 152.0);  // a stray step after the end does nothing
    EXPECT_FALSE(ended());
}

TEST_F(MovieFixture, ReverseRunsFromTheLastFrameToTheFirst) {
    ASSERT_TRUE(start_movie_playback("", true, 0.0));
    run_movie_step(MovieStep::reverse, 0.0);
    EXPECT_EQ(height(), 2.0);
    run_movie_step(MovieStep::reverse, 1.0);
    EXPECT_EQ(height(), 1.0);
    run_movie_step(MovieStep::reverse, 2.0);
    EXPECT_EQ(height(), 0.0);
    EXPECT_TRUE(ended());
}

TEST_F(MovieFixture, TweenInterpolatesBetweenNeighbouringFrames) {
    exports::movies["A"].tween = true;
    ASSERT_TRUE(start_movie_playback("A", false, 10.0));
    run_movie_step(MovieStep::tween, 10.25);
    EXPECT_NEAR(height(), 0.25, 1e-12);
    run_movie_step(MovieStep::tween, 10.75);
    EXPECT_NEAR(height(), 0.75, 1e-12);
    run_movie_step(MovieStep::tween, 30.0);  // one frame on at most, p = 0
    EXPECT_NEAR(height(), 1.0, 1e-12);
    EXPECT_FALSE(ended());
    run_movie_step(MovieStep::tween, 30.5);
    EXPECT_NEAR(height(), 1.5, 1e-12);
    run_movie_step(MovieStep::tween, 31.5);  // the target passes the last frame: the end
    EXPECT_TRUE(ended());
    EXPECT_EQ(recorded_step, nullptr);
}

// An end line set by a line running in secure mode (a knot file's) keeps the mark.
TEST_F(MovieFixture, AnEndLineStoredInSecureModeRunsInSecureMode) {
    exports::movies["A"].atend_secure = true;
    ASSERT_TRUE(start_movie_playback("A", false, 0.0));
    const std::string out = store_test::output_of([] {
        for (double t = 0; t < 5; t += 1) run_movie_step(MovieStep::forward, t);
    });
    EXPECT_FALSE(ended());
    EXPECT_NE(out.find("not allowed in secure mode"), std::string::npos) << out;
}

TEST_F(MovieFixture, RefusalsOfPlayback) {
    exports::movies["B"].name = "B";  // no frames
    EXPECT_FALSE(start_movie_playback("B", false, 0));
    EXPECT_FALSE(start_movie_playback("nosuch", false, 0));
    exports::movies["A"].tween = true;
    exports::movies["A"].time = 0;
    EXPECT_FALSE(start_movie_playback("A", false, 0));
    EXPECT_FALSE(movie_is_playing());
}

}  // namespace
