// The 4D page's example buttons: each script they run is on the read path, so all six
// buttons appear when the page is built, each with its command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "../printed_text.h"
#include "../ui/panel_test_support.h"
#include "core/home.h"
#include "fourd/fourd_panel.h"
#include "model/store_test_support.h"
#include "ui/command_buttons.h"
#include "ui/panel.h"
#include "ui/platform.h"

namespace {

TEST(FourdExamples, AllSixButtonsFindTheirScripts) {
    if (platform_ready()) GTEST_SKIP() << "these tests run without a display";
    store_test::register_commands_once();
    const char* home = std::getenv("PLEXORUM_HOME");
    const std::vector<std::string> saved_read = core::read_path;
    core::read_path = {std::string(home ? home : "home") + "/demos"};
    panel_test::PanelWindow window;
    window.open(false);
    forget_4d_panel();
    {
        PrintedText out;
        build_4d_panel();
    }
    std::set<std::string> labels;
    for (PanelObject* o = first_panel_object(); o; o = o->next)
        if (o->button) labels.insert(o->button->label);
    for (const char* label : {"tsinit", "tsinit2", "tsinit4", "slice", "120-cell", "tscheck"})
        EXPECT_TRUE(labels.count(label)) << label;
    window.restore();
    core::read_path = saved_read;
}

}  // namespace
