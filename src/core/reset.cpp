/*
 * Keeps the reset hooks in one registry built on first use, so a hook registered during another
 * module's static initialization finds it ready.
 */
#include "core/reset.h"

#include "core/output.h"
#include "core/parameters.h"
#include "core/registry.h"

// Functions of modules whose state the reset sequence does not know, by rank.
static NamedRegistry<void (*)()>& reset_hooks() {
    static NamedRegistry<void (*)()> hooks;
    return hooks;
}

void add_reset_hook(void (*hook)(), const char* name, int rank, bool announce) {
    // Checked before add, which would refuse the repeat as a duplicate; the rank given first
    // stays.
    if (void (**present)() = reset_hooks().find(name); present && *present == hook) return;
    if (!added_or_reported(reset_hooks().add(name, hook, rank), name)) return;
    if (announce && prm::verbose >= 3) print_formatted("adding %s\n", name);
}

void run_reset_hooks() {
    for (const auto& item : reset_hooks().items()) item.entry();
}

std::vector<std::string> reset_hook_names() { return reset_hooks().names(); }
