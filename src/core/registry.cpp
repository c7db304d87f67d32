/*
 * Prints the message for a name that a registry refused.
 */
#include "core/registry.h"

#include "core/output.h"

void report_duplicate_registration(const std::string& name) {
    report_formatted("!duplicate registration `%s'", name.c_str());
}
