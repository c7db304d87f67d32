// The words of `scenery` as a user with graphics types them: which word each form
// reaches, and the refusals.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "scenery/graphics_lines_support.h"
#include "scenery/scenery.h"

namespace {

TEST(SceneryWords, EachFormReachesItsWord) {
    store_test::register_commands_once();
    prm::silent = 0;
    const struct {
        std::initializer_list<const char*> lines;
        const char* shown;
        int set_key, priority;
    } cases[] = {
        // "sn" is snsize written whole; a longer prefix is the next word it abbreviates
        {{"scenery sn"}, "Scenery snapshot is ", 0, 0},
        {{"scenery snc 0.5"}, "scenery snapshot cyl-rad is 0.500000\n", 0, 0},
        // group and priority take exactly one value; otherwise p is push and g nothing
        {{"scenery g 3", "scenery p 7"}, "", 3, 7},
        {{"scenery p 7", "scenery p", "scenery pri 2 3", "scenery pop"},
         " *** scenery: unknown option `pri'\n",
         0,
         7},
        {{"scenery g"}, " *** scenery: unknown option `g'\n", 0, 0},
        {{"scenery zz"}, " *** scenery: unknown option `zz'\n", 0, 0},
        {{"scenery rotate x"},
         " *** Unknown option, choose from: none  billboard  orientation  yorientation  walk\n",
         0,
         0},
        {{"scenery set a bogus"},
         "unknown option `bogus', choose from: rotate offset alpha colour autorotate\n",
         0,
         0},
        {{"scenery object x zz 1"},
         " *** Unknown option, try one of:  bead  bcomp  ecomp  arclength  txt\n",
         0,
         0},
        {{"scenery zrot 2 3"}, "2.000000 * T + 3.000000\n", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.lines.begin());
        scenery_init();
        const std::string shown = lines_with_graphics(c.lines);
        if (*c.shown)
            EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
        else
            EXPECT_EQ(shown, "");
        EXPECT_EQ(scenery::scenery_settings.set_key, c.set_key);
        EXPECT_EQ(scenery::scenery_settings.priority, c.priority);
    }
    scenery_init();
}

}  // namespace
