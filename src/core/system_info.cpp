/*
 * Keeps the version, build and prompt in global variables and answers machine queries from one
 * cached uname result. The getters hand out pointers into this storage rather than copies.
 */
#include "core/system_info.h"

#include <sys/utsname.h>

#include <cstdio>
#include <string>

#include "core/options.h"
#include "core/output.h"

using namespace core;

namespace core {
float program_version = 1.022f;
int build_number = 5099;
const char* build_suffix = "";
}  // namespace core

static std::string prompt = "Plexorum> ";

const char* prompt_text() { return prompt.c_str(); }

// Assigning may move the text, so pointers obtained earlier from prompt_text must not be used
// afterwards.
void set_prompt_text(const char* text) { prompt = text ? text : ""; }

// Only the pointer is kept: the suffix must outlive its use.
void set_build_suffix(const char* suffix) { build_suffix = suffix; }

// ---------------------------------------------------------------------------
// Machine

static const struct utsname& system_names() {
    // Filled on the first call only.
    static struct utsname names = [] {
        struct utsname u {};
        if (uname(&u) != 0) {
            std::snprintf(u.sysname, sizeof u.sysname, "%s", "Linux");
            std::snprintf(u.machine, sizeof u.machine, "%s", "unknown");
        }
        return u;
    }();
    return names;
}

const char* architecture_name() { return system_names().machine; }
const char* platform_name() { return system_names().sysname; }

void copy_architecture_name(char* out, size_t size) {
    if (size > 0) std::snprintf(out, size, "%s", architecture_name());
}
