#include "core/commands.h"
#include "core/output.h"
#include "core/runtime.h"
#include "physics/crossings.h"
#include "physics/homfly.h"

using namespace physics;

namespace {

// `id,identify': with the crossing limits passed, the identification scripts name the
// link from the catalogue (its words are not read).
COMMAND_HANDLER(identify_command) {
    if (!check_crossing_limits()) return;
    if (secure_mode_refuses("identifying the knot")) return;
    if (!homfly_lua_file_runner) {
        report_message("!no Lua for the HOMFLY scripts");
        return;
    }
    homfly_lua_file_runner("pxtoolsSettings", "pxtools");
    homfly_lua_file_runner("PX-identify", "pxtools");
}

}  // namespace

void register_identify_commands() { register_command("id,identify", identify_command); }
