// The steps of `reset` as the table holds them: numbered 1 to 20 in the order they
// run, each under the name of what it resets.
#include <gtest/gtest.h>

#include <string>

#include "app/reset.h"

namespace {

TEST(ResetSteps, TableListsTheTwentyStepsInOrder) {
    std::string listing;
    for (const ResetStep& step : reset_steps()) {
        EXPECT_NE(step.run, nullptr) << step.name;
        listing += std::to_string(step.number) + " " + step.name + "\n";
    }
    EXPECT_EQ(listing,
              "1 r-mass saving and crossing codes\n"
              "2 keepview\n"
              "3 reset hooks\n"
              "4 timers, snapshots and counters\n"
              "5 sliders\n"
              "6 construction and drawing defaults\n"
              "7 delete the link\n"
              "8 link name\n"
              "9 silent\n"
              "10 mangle spheres\n"
              "11 panel on\n"
              "12 view home and drawing mode\n"
              "13 until settings\n"
              "14 rotation senses, exports and masses\n"
              "15 view, panel and GL state\n"
              "16 scripts, styles, 4-D and text\n"
              "17 parameters\n"
              "18 camera, hues and lights\n"
              "19 clean\n"
              "20 stop relaxing and user reset\n");
}

}  // namespace
