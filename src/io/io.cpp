#include "io/io.h"

#include "core/commands.h"
#include "core/registration.h"

std::string last_loaded_file = "/dev/null";

void register_io_commands() {}
