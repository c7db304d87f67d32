#include "core/reset.h"

#include <set>

#include "core/output.h"
#include "core/parameters.h"

// Functions of modules whose state the reset sequence does not know; no order.
static std::set<void (*)()>& reset_hooks() {
    static std::set<void (*)()> hooks;
    return hooks;
}

void add_reset_hook(void (*hook)(), const char* name) {
    if (!reset_hooks().insert(hook).second) return;
    if (name && prm::verbose >= 3) print_formatted("adding %s\n", name);
}

void run_reset_hooks() {
    for (void (*hook)() : reset_hooks()) hook();
}
