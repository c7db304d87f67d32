#include "core/exhibit.h"

#include <string>

#include "core/commands.h"
#include "core/registration.h"

// Interrupt scripts are named from this stem and a number.
static std::string interrupt_script_stem = "interrupt";

void set_interrupt_script(int, const char* prefix, int, int nargs) {
    interrupt_script_stem = nargs > 0 && prefix && *prefix ? prefix : "interrupt";
}

void run_pending_interrupt_scripts() {}

void register_exhibit_commands() {}
