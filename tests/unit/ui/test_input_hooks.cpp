// The input slots a scripting engine fills: a special key it consumes does nothing else.
#include <gtest/gtest.h>

#include <string>

#include "core/parameters.h"
#include "model/store_test_support.h"
#include "ui/input_hooks.h"
#include "ui/keyboard.h"

using namespace store_test;

namespace {

constexpr int kHomeKey = 106;  // GLUT's code; Home puts the translations back to zero

TEST(SpecialKeyHook, ConsumedKeysStopThere) {
    register_commands_once();
    fresh_store();
    const auto saved = ui::special_key_hook;
    static std::string name;
    static bool consume = true;
    ui::special_key_hook = [](const char* key_name, int key_code, int x, int y) {
        name = std::string(key_name) + " " + std::to_string(key_code) + " " + std::to_string(x) + " " +
               std::to_string(y);
        return consume;
    };
    prm::trx = 5;
    special_key_input(kHomeKey, 3, 4);
    EXPECT_EQ(name, "home 106 3 4");
    EXPECT_EQ(prm::trx, 5);
    consume = false;
    special_key_input(kHomeKey, 3, 4);
    EXPECT_EQ(prm::trx, 0);
    ui::special_key_hook = nullptr;
    prm::trx = 5;
    special_key_input(kHomeKey, 3, 4);
    EXPECT_EQ(prm::trx, 0);
    ui::special_key_hook = saved;
    fresh_store();
}

}  // namespace
