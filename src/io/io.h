// Loading and saving knot files.
#pragma once

#include <string>

namespace io {
// The name of the last knot file loaded; empty for none. "/dev/null" before any load.
extern std::string last_loaded_file;
}  // namespace io
